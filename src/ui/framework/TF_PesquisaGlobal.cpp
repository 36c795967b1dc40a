/*
 * Lets the user pick a row of the caller's query and returns one of its columns. Open remembers
 * the SQL, runs the query unless it is already active, shows the dialog and copies the chosen row
 * into Results, which GetResults reads. While the dialog is up, B_LocalizaClick reruns the query
 * with a new search pattern and ordenarPor reruns it with a new order. Both work on the same Query
 * that the grid shows through DataSource1.
 */
#include "TF_PesquisaGlobal.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/TF_PesquisaGlobalSql.h"

#include "ui/framework/BandedGrid.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModalShow.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

// Without a connection Query still exists, so the caller can prepare it before setDatabase
// supplies one.
TF_PesquisaGlobal::TF_PesquisaGlobal(db::Connection *database, QWidget *parent)
    : QDialog(parent)
    , Query(database ? std::make_unique<db::Dataset>(*database) : std::make_unique<db::Dataset>())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(640, 420);

    auto *toolBar = new QWidget(this);
    auto *tools = new QHBoxLayout(toolBar);
    auto button = [toolBar, tools](const char *name) {
        auto *b = new QToolButton(toolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(b);
        return b;
    };
    B_OK = button("B_OK");
    B_Cancela = button("B_Cancela");
    B_Localiza = button("B_Localiza");
    tools->addStretch(1);

    pnlPesquisa = new QFrame(this);
    auto *search = new QHBoxLayout(pnlPesquisa);
    Edit_WordSearch = new QLineEdit(pnlPesquisa);
    RadioConteudo = new QRadioButton(pnlPesquisa);
    RadioIniciado = new QRadioButton(pnlPesquisa);
    RadioFinalizado = new QRadioButton(pnlPesquisa);
    // The three radio buttons exclude one another because they share a parent.
    RadioConteudo->setChecked(true);
    search->addWidget(Edit_WordSearch, 1);
    search->addWidget(RadioConteudo);
    search->addWidget(RadioIniciado);
    search->addWidget(RadioFinalizado);

    Grid = new BandedGrid(this);
    Grid->setReadOnly(true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model gets a plain pointer; Query stays owned by the dialog.
    DataSource1 = new db::DatasetModel(Query.get(), this);
    DataSource1->setReadOnly(true);
    Grid->setModel(DataSource1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(pnlPesquisa);
    layout->addWidget(Grid, 1);

    connect(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });
    connect(B_Localiza, &QToolButton::clicked, this, guarded(this, &TF_PesquisaGlobal::B_LocalizaClick));
    connect(Edit_WordSearch, &QLineEdit::returnPressed, this, guarded(this, &TF_PesquisaGlobal::B_LocalizaClick));
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { runGuarded(this, [this, column] { ordenarPor(column); }); });
    traduzir();
}

void TF_PesquisaGlobal::traduzir()
{
    setWindowTitle(tr("Pesquisa"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    RadioConteudo->setText(tr("Conteúdo"));
    RadioIniciado->setText(tr("Iniciado por"));
    RadioFinalizado->setText(tr("Finalizado por"));
}

void TF_PesquisaGlobal::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduzir();
    QDialog::changeEvent(event);
}

void TF_PesquisaGlobal::setDatabase(db::Connection *database) { Query->setConnection(database); }

// Query is a member and is destroyed before the child widgets, so the grid has to let go of the
// model while the rows still exist.
TF_PesquisaGlobal::~TF_PesquisaGlobal() { Grid->setModel(nullptr); }

QVariant TF_PesquisaGlobal::Open()
{
    // Emptied first, so that after a cancelled search GetResults returns null and not the previous
    // row.
    Results.clear();
    m_ordemColuna = -1;
    m_descendente = false;
    // Each sort starts from this text, so order clauses never pile up.
    m_original = Query->sql().lines();
    // The panel needs both the flag and the word-search style; otherwise the user just picks from
    // the rows.
    const bool painel = WordSearch && Style == pgStyle::pgWordSearch;
    pnlPesquisa->setVisible(painel);
    B_Localiza->setVisible(painel);
    // A query the caller has already opened keeps its rows.
    if (!Query->isActive())
        Query->open();
    // Accepting an empty result counts as no choice.
    if (showModal(*this) != QDialog::Accepted || Query->isEmpty())
        return QVariant();
    for (int c = 0; c < Query->fieldCount(); ++c)
        Results << Query->field(c).asVariant();
    return GetResults(ResultField);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // With three columns, index 3 reads element 2, while 0 and 4 give null.
    return index >= 1 && index <= Results.size() ? Results.at(index - 1) : QVariant();
}

void TF_PesquisaGlobal::B_LocalizaClick()
{
    // Typing " abc " gives "%ABC%" for content, "ABC%" for beginning and "%ABC" for ending.
    QString texto = Edit_WordSearch->text().trimmed().toUpper();
    if (RadioConteudo->isChecked())
        texto = u'%' + texto + u'%';
    else if (RadioIniciado->isChecked())
        texto += u'%';
    else
        texto.prepend(u'%');
    Query->close();
    Query->paramByName(QStringLiteral("WordSearch")).setString(texto);
    Query->open();
}

void TF_PesquisaGlobal::ordenarPor(int column)
{
    if (!Query->isActive())
        return;
    // The first click on a column sorts ascending, the second descending; another column starts
    // ascending again. The initial -1 matches no column.
    m_descendente = column == m_ordemColuna ? !m_descendente : false;
    m_ordemColuna = column;
    // The text before this click, perhaps already sorted, to return to if the new order fails.
    const QStringList anterior = Query->sql().lines();
    // Header sections count from 0, the order column from 1.
    const QStringList ordenada = TF_PesquisaGlobalSql::Ordenada(m_original, column + 1, m_descendente);
    try {
        Query->sql().setLines(ordenada);
        Query->open();
    } catch (const std::exception &) {
        dialogs().warning(tr("Erro no filtro!"));
        Query->sql().setLines(anterior);
        Query->open();
    }
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent *event)
{
    // Enter in the search field also reaches the dialog, but there returnPressed has already
    // started the search, so it must not accept.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Edit_WordSearch->hasFocus()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
