/*
 * Runs a modal search over a caller's SELECT and hands back the chosen row or the ticked values.
 * Open drives it: prepararAbertura opens the plain statement to learn its columns and fits the
 * panels, combos and grid to them, then B_LocalizaClick rebuilds the statement with a condition
 * and reopens it. The grid reads Query through DataSource1, and coletarResultado takes the answer
 * from that same open dataset. Callers fill parametrosPesquisa before each Open, because it is
 * reset on the way out. A search that finds exactly one row confirms by itself, even before the
 * dialog is shown.
 */
#include "TF_PesquisaGlobal5Report.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/TF_PesquisaGlobal5ReportSql.h"

#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModalShow.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace Sql = TF_PesquisaGlobal5ReportSql;

namespace ui {

namespace {

// Without focus of its own, a clicked button leaves the keyboard where it was, in the search text
// or in the grid.
QToolButton *botao(QWidget *parent, const char *name, const QString &caption = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Shows the hourglass while SQL work runs; restores the cursor however the work ends.
struct CursorEspera {
    // Qt keeps override cursors on a stack, so each push here needs the one pop in the destructor;
    // nested scopes are fine.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The order counts: DefaultOperator is a 1-based position in the list shown, so with this one 3
// selects "Contendo". The statement catalogue also numbers its variants by position, so an
// operator inserted in the middle renumbers those after it.
const QStringList &TF_PesquisaGlobal5Report::operadores()
{
    static const QStringList list{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
    return list;
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(db::Connection *database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(700, 480);

    auto *toolBar = new QWidget(this);
    auto *tools = new QHBoxLayout(toolBar);
    tools->setContentsMargins(4, 2, 4, 2);
    B_OK = botao(toolBar, "B_OK");
    B_Cancela = botao(toolBar, "B_Cancela");
    B_Localiza = botao(toolBar, "B_Localiza");
    B_Tabela = botao(toolBar, "B_Tabela");
    B_Tabela->setVisible(false);
    for (QWidget *w : {B_OK, B_Cancela, B_Localiza, B_Tabela})
        tools->addWidget(w);
    tools->addStretch(1);

    pnlPesquisa = new QFrame(this);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    auto *search = new QHBoxLayout(pnlPesquisa);
    ComboBox1 = new QComboBox(pnlPesquisa);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(pnlPesquisa);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    definirOperadores(operadores());
    Word_Search = new QLineEdit(pnlPesquisa);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(pnlPesquisa);
    RadioMinuscula = new QRadioButton(pnlPesquisa);
    RadioIdentico = new QRadioButton(pnlPesquisa);
    // The three buttons share a parent, which makes them exclusive, so from here on one of them is
    // checked.
    RadioMaiuscula->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2)})
        search->addWidget(w);
    search->addWidget(Word_Search, 1);
    for (QWidget *w : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        search->addWidget(w);

    pnlAtivo = new QFrame(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *active = new QHBoxLayout(pnlAtivo);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    active->addStretch(1);

    // The order matters: the model keeps a pointer to Query, and criarGrade attaches the model to
    // the grid, so the dataset comes first, the model second and the grid last.
    Query = std::make_unique<db::Dataset>();
    if (m_database)
        Query->setConnection(m_database);
    DataSource1 = new db::DatasetModel(Query.get(), this);
    cxGrid1 = criarGrade();

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *multi = new QHBoxLayout(pnlMultiplasSelecao);
    b_SelecionarTodos = botao(pnlMultiplasSelecao, "b_SelecionarTodos", QStringLiteral("☑"));
    b_DesmarcarTodos = botao(pnlMultiplasSelecao, "b_DesmarcarTodos", QStringLiteral("☐"));
    b_InverterSelecao = botao(pnlMultiplasSelecao, "b_InverterSelecao", QStringLiteral("⇄"));
    for (QWidget *w : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        multi->addWidget(w);
    multi->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(pnlPesquisa);
    layout->addWidget(pnlAtivo);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(pnlMultiplasSelecao);

    PopupMenu1 = new QMenu(this);
    Localizar1 = PopupMenu1->addAction(QString());
    Localizar1->setShortcut(Qt::Key_F3);
    OK1 = PopupMenu1->addAction(QString());
    Cancela1 = PopupMenu1->addAction(QString());
    // Also registered on the dialog itself, so that F3 works while the popup menu is closed.
    addAction(Localizar1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    connect(B_OK, &QToolButton::clicked, this, guarded(this, &TF_PesquisaGlobal5Report::B_OKClick));
    connect(OK1, &QAction::triggered, this, guarded(this, &TF_PesquisaGlobal5Report::B_OKClick));
    connect(B_Cancela, &QToolButton::clicked, this, guarded(this, &TF_PesquisaGlobal5Report::B_CancelaClick));
    connect(Cancela1, &QAction::triggered, this, guarded(this, &TF_PesquisaGlobal5Report::B_CancelaClick));
    connect(B_Localiza, &QToolButton::clicked, this, guarded(this, &TF_PesquisaGlobal5Report::B_LocalizaClick));
    connect(Localizar1, &QAction::triggered, this, guarded(this, &TF_PesquisaGlobal5Report::B_LocalizaClick));
    // The boxes use clicked, which setChecked does not emit, so Open can preset them without
    // starting a search each time.
    connect(chkAtivos, &QCheckBox::clicked, this, guarded(this, &TF_PesquisaGlobal5Report::B_LocalizaClick));
    connect(chkInativos, &QCheckBox::clicked, this, guarded(this, &TF_PesquisaGlobal5Report::B_LocalizaClick));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            guarded(this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            guarded(this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            guarded(this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick));
    // Lets eventFilter take Enter in the text as "search" before the dialog's keyPressEvent would
    // take it as "OK".
    Word_Search->installEventFilter(this);
    B_Localiza->setEnabled(false);
    parametrosPesquisa.reset();
    traduzir();
}

void TF_PesquisaGlobal5Report::traduzir()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    Localizar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    // Captions are rebuilt from the operator kept as item data, so a language change keeps both
    // the selected comparison and what it means to the search.
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, SearchCondition::operatorCaption(ComboBox2->itemData(i).toString()));
}

void TF_PesquisaGlobal5Report::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduzir();
    QDialog::changeEvent(event);
}

// Query is a member and dies before the base class deletes the child widgets. Taking the model off
// the grid first keeps the grid from reading rows of a dataset that is gone.
TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() { cxGrid1->setModel(nullptr); }

// Builds a grid already wired to the model, the styler, the event filter and the header, so that
// the constructor and renovarGrade get the same behaviour. DataSource1 must exist by then.
BandedGrid *TF_PesquisaGlobal5Report::criarGrade()
{
    auto *grid = new BandedGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    grid->setReadOnly(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // The highlight has the same colours in an inactive window, so the selected row stays easy to
    // see there.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    grid->setPalette(palette);
    grid->setModel(DataSource1);
    // Runs for each cell as it is drawn and looks the flag up in Query by row, so it works
    // although the flag's column is hidden. Only the text "1" counts as active; rows with any
    // other value, an empty one included, turn red.
    grid->setCellStyler([this](const QModelIndex &index, BandedGrid::CellStyle &style) {
        style.text = Qt::black;
        if (pnlAtivo->isVisibleTo(this) && Query->isActive()) {
            const db::Field *ativo = Query->findField(parametrosPesquisa.nomeCampoAtivo);
            if (ativo && Query->stringAt(index.row(), ativo->index()) != QLatin1String("1"))
                style.text = Qt::red;
        }
    });
    connect(grid, &QAbstractItemView::doubleClicked, this,
            guarded(this, &TF_PesquisaGlobal5Report::cxGrid1DblClick));
    grid->installEventFilter(this);
    // The clicked position is 0-based and ORDER BY counts from 1: a click on the third title
    // passes 2 and gives "ORDER BY 3". The order stays in m_orderBy for later searches until
    // another replaces it. As the click runs a whole search, a list of one row is confirmed by it.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        runGuarded(this, [this, column] {
            if (!m_variante.ordenaPorTitulo || !Query->isActive())
                return;
            // Ascending by the clicked column (its position, so no name needs quoting).
            m_orderBy = Sql::OrdenaPor(column + 1);
            B_LocalizaClick();
        });
    });
    return grid;
}

void TF_PesquisaGlobal5Report::renovarGrade()
{
    // The grid keeps a column's kind for good: a single selection after a multiple one gets a
    // grid without the tick column.
    BandedGrid *nova = criarGrade();
    layout()->replaceWidget(cxGrid1, nova);
    // The new widget would otherwise come last in the tab order; this puts it back behind the
    // check boxes, where the first grid was created.
    setTabOrder(chkInativos, nova);
    // The model outlives the old grid, so the two are parted before the deletion. cxGrid1 must
    // then point to the new grid, since eventFilter recognises the list by that pointer.
    cxGrid1->setModel(nullptr);
    delete cxGrid1;
    cxGrid1 = nova;
}

// Upper case is the fallback when neither of the other two is checked. The result must go to both
// sides of a comparison, the column expression and the value, or they would be folded differently.
SearchCondition::CaseMode TF_PesquisaGlobal5Report::modo() const
{
    if (RadioMinuscula->isChecked())
        return SearchCondition::CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return SearchCondition::CaseMode::Identical;
    return SearchCondition::CaseMode::Upper;
}

SearchCondition::Predicate TF_PesquisaGlobal5Report::Predicado(const QString &operador, const QString &valor) const
{
    return SearchCondition::predicate(operador, valor, modo());
}

// Replaces the whole list, which also changes what a DefaultOperator position refers to. The shown
// text is only a caption; the search reads the item data.
void TF_PesquisaGlobal5Report::definirOperadores(const QStringList &lista)
{
    ComboBox2->clear();
    for (const QString &operador : lista)
        ComboBox2->addItem(SearchCondition::operatorCaption(operador), operador);
}

// Starts from a fresh statement each time, so no condition of an earlier search survives, while
// the current m_orderBy is put in again. Query is left closed with no parameter bound; the caller
// adds its condition and opens it.
void TF_PesquisaGlobal5Report::montarConsultaBase()
{
    Query->close();
    Query->sql().setLines(Sql::ConsultaBase(parametrosPesquisa.Sql, m_orderBy));
}

// Fits the one reused dialog to the current parameters, so what an earlier opening may have
// changed is set again either way. The steps depend on their order: the columns are known only
// once the query is open, and the search list is trimmed before its length decides which columns
// show. Throws on failure, which Open turns into an empty result.
void TF_PesquisaGlobal5Report::prepararAbertura()
{
    if (!m_database)
        throw std::runtime_error("Sem conexão com o banco de dados.");
    Query->setConnection(m_database);
    m_multipla = parametrosPesquisa.utilizaMultiplasSelecao && m_variante.multipla;
    // A variant without the filter drops the caller's field name too, which keeps the panel hidden
    // and the flag out of the later steps.
    if (!m_variante.filtroAtivo)
        parametrosPesquisa.nomeCampoAtivo.clear();

    // 1. Multiple selection shows its bar and the tick column.
    pnlMultiplasSelecao->setVisible(m_multipla);
    if (!m_multipla && cxGrid1->columnKind(0) != BandedGrid::ColumnKind::Text)
        renovarGrade();

    // 2. The active flag.
    if (m_variante.filtroAtivo && parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
        parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    // A name given by the caller wins over the guess above. The guess can only look at the
    // statement's text, because the query is not open yet and its columns are still unknown.
    const QString ativo = parametrosPesquisa.nomeCampoAtivo;
    pnlAtivo->setVisible(!ativo.isEmpty());
    // Hiding the boxes does not switch the filter off: the panel stays, and Open's preset of
    // "Ativos" alone then limits the list to active rows.
    chkAtivos->setVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);
    chkInativos->setVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);

    // 3. The base query, opened unfiltered to learn its columns.
    montarConsultaBase();
    {
        CursorEspera espera;
        Query->open();
    }
    const int colunas = Query->fieldCount();
    if (colunas > (m_multipla ? maxColunasMultiplas : maxColunasSimples))
        throw std::runtime_error("A consulta tem mais colunas do que a grade de pesquisa.");

    // 4. The search panel and the column list.
    const bool palavra = !m_variante.usaStyle || parametrosPesquisa.Style == pgStyle::pgWordSearch;
    // Hiding the panel does not stop searching by it: the combos are still filled and preselected
    // below, and the first search reads them.
    pnlPesquisa->setVisible(palavra);
    B_Localiza->setVisible(palavra);
    Localizar1->setEnabled(palavra);
    // Each column by its caption; the item keeps the column's name, which the search uses.
    const QStringList nomes = Query->fieldNames();
    auto titulo = [&](int c) {
        const QString t = parametrosPesquisa.titulos.value(c);
        return t.isEmpty() ? nomes.value(c) : t;
    };
    ComboBox1->clear();
    for (int c = 0; c < nomes.size(); ++c)
        ComboBox1->addItem(titulo(c), nomes.at(c));

    // 5. The grid: every column of the statement, the tick column first in multiple selection.
    DataSource1->setColumns(nomes);
    for (int c = 0; c < colunas; ++c) {
        cxGrid1->setColumnCaption(c, titulo(c));
        cxGrid1->setColumnReadOnly(c, true);
    }
    if (m_multipla) {
        // Ticks live in the statement's own first column as 1 or 0, so in multiple selection the
        // caller's SELECT must begin with a column meant for them. It is made writable in both the
        // model and the grid; marcar writes it and coletarResultado reads it.
        DataSource1->setColumnReadOnly(Query->field(0).fieldName(), false);
        cxGrid1->setCheckColumn(0, 1, 0);
        cxGrid1->setColumnReadOnly(0, false);
        cxGrid1->setColumnCaption(0, QString());
    }
    // The active flag has its own boxes, so it is no search column. Going backwards keeps the
    // indexes still to be visited valid after a removal.
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (!ativo.isEmpty() && ComboBox1->itemData(i).toString().toUpper() == ativo.toUpper())
            ComboBox1->removeItem(i);
    int oculta = -1;
    if (!m_variante.colunaOculta.isEmpty()) {
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemData(i).toString().compare(m_variante.colunaOculta, Qt::CaseInsensitive) == 0)
                ComboBox1->removeItem(i);
        if (const db::Field *field = Query->findField(m_variante.colunaOculta))
            oculta = field->index();
    }
    // As many data columns are shown as names are left (the tick column counts among them), in
    // statement order; the last grid column (the active flag's) is never shown.
    const int n = ComboBox1->count();
    for (int c = 0; c < colunas; ++c) {
        // The tick column takes grid position 0, so in single selection data columns count from 1.
        // With four columns, the flag last, n is 3: both modes show c 0 to 2 and hide c 3. With
        // ten columns in single selection and none removed, c 9 falls on position 10 and is hidden
        // by the limit of 9.
        const int gridColumn = m_multipla ? c : c + 1;
        bool visivel = gridColumn <= 9 && (m_multipla ? (c == 0 || c <= n - 1) : c + 1 <= n);
        cxGrid1->setColumnHidden(c, !visivel || c == oculta);
    }

    // 6. Widths.
    if (n > 3) {
        // Widths are measured on the unfiltered rows open at this moment, not on the first
        // search's result. In multiple selection n still includes the tick column here, so two
        // data columns stretch and three are sized by content.
        cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
    } else {
        cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }

    // 7. The tick column is no search column.
    if (m_multipla && ComboBox1->count() > 0)
        ComboBox1->removeItem(0);

    // 8. Preselections.
    ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
    // Both defaults count from 1 in the lists as they now stand, after the removals. A field of 0
    // becomes index -1, no column selected, and the search then runs without a condition.
    ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
}

// An empty optional covers both a cancel and a failure, so the caller cannot tell them apart. In
// multiple selection an empty list inside the optional is a different answer: confirmed with
// nothing ticked.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    try {
        prepararAbertura();
    } catch (...) {
        // Leaves the dialog as after a normal run, closed and with parameters reset, so the next
        // caller does not inherit half-prepared settings.
        Query->close();
        parametrosPesquisa.reset();
        return std::nullopt;
    }

    // 9. On show: the check boxes start as "Ativos" only and the first search runs, already
    // filtered by the preselected column and comparison with an empty text.
    m_confirmado = false;
    Word_Search->clear();
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    runGuarded(this, [this] { B_LocalizaClick(); });
    // If the first search found a single row, confirmar has already set the flag and the dialog is
    // never shown. The flag therefore has to be cleared before that search and read after it.
    const int resultado = m_confirmado ? int(QDialog::Accepted) : showModal(*this);

    std::optional<QStringList> linhas;
    if (resultado == QDialog::Accepted) {
        try {
            linhas = coletarResultado();
        } catch (...) {
            linhas.reset();
        }
    }
    // Only now, since coletarResultado needs ResultField and the rows of the open query.
    parametrosPesquisa.reset();
    Query->close();
    return linhas;
}

QStringList TF_PesquisaGlobal5Report::coletarResultado()
{
    QStringList linhas;
    const int colunas = Query->fieldCount();
    auto linhaInteira = [&](int row) {
        QStringList valores;
        for (int c = 0; c < colunas; ++c)
            valores << Query->stringAt(row, c);
        return valores;
    };
    if (!m_multipla) {
        if (Query->isEmpty())
            throw std::runtime_error("Nenhum registro.");
        // recNo counts from 1 and stringAt from 0, so record 3 is read as row 2.
        return linhaInteira(Query->recNo() - 1);
    }
    // The only row comes back whole, ticked or not, since a one-row search confirms before anyone
    // could tick it. Callers in multiple selection must expect this other shape: one text per
    // column instead of one per row.
    if (Query->recordCount() == 1)
        return linhaInteira(0);
    // Counts from 0, unlike DefaultField: with the columns tick, code, name, a value of 1 returns
    // the codes. Checked here because it comes from the caller.
    const int campo = parametrosPesquisa.ResultField.toInt();
    if (campo < 0 || campo >= colunas)
        throw std::runtime_error("Campo de resultado inválido.");
    for (int row = 0; row < Query->recordCount(); ++row)
        if (Query->stringAt(row, 0) == QLatin1String("1"))
            linhas << Query->stringAt(row, campo);
    return linhas;
}

// Each call rebuilds the statement from the base query, so it can be repeated at will. If
// reopening fails, Query stays closed, and handlers that need rows check isActive first.
void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // 1. The active filter needs one of its boxes.
    if (pnlAtivo->isVisibleTo(this) && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        dialogs().information(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    // Declared after the message above, so the hourglass does not lie over a box waiting for an
    // answer.
    CursorEspera espera;
    // 2.-3. The base query again, without its old condition lines.
    montarConsultaBase();
    db::SqlText &sql = Query->sql();

    // 4.-6. The condition: the chosen column against the bound text.
    QString condicao = Sql::SemCondicao();
    // Without a selected column the neutral condition stays and the statement has no search
    // parameter, which is why the binding below depends on comColuna too.
    SearchCondition::Predicate predicado;
    const bool comColuna = ComboBox1->currentIndex() >= 0;
    if (comColuna) {
        predicado = Predicado(ComboBox2->currentData().toString(), Word_Search->text());
        condicao = Sql::Condicao(SearchCondition::columnExpression(ComboBox1->currentData().toString(),
                                                                   modo(), predicado.like)
                                 + predicado.sql);
    }

    // 7. The active flag.
    std::optional<QString> filtro;
    // isVisibleTo asks whether the panel would show with the dialog, so it is already right for
    // the first search, which runs before the dialog is visible.
    if (pnlAtivo->isVisibleTo(this)) {
        const bool ativos = chkAtivos->isChecked(), inativos = chkInativos->isChecked();
        // Equal boxes can only mean both checked, as neither was turned away above. That gives an
        // empty filter line, while a hidden panel leaves filtro unset and adds no line at all.
        filtro = ativos == inativos ? QString() : Sql::FiltroAtivo(parametrosPesquisa.nomeCampoAtivo, ativos);
    }
    sql.setLines(Sql::ComCondicao(sql.lines(), condicao, filtro));

    // 8. Reopen.
    if (comColuna)
        Query->paramByName(SearchCondition::parameterName()).setString(predicado.value);
    Query->open();

    // 9. One row confirms at once; more go to the first.
    if (Query->recordCount() == 1)
        confirmar();
    else if (Query->recordCount() > 1)
        Query->first();
}

void TF_PesquisaGlobal5Report::confirmar()
{
    // Before the dialog is shown there is nothing to accept, so the flag alone tells Open to skip
    // showing it; afterwards accept ends the modal loop.
    m_confirmado = true;
    if (isVisible())
        accept();
}

void TF_PesquisaGlobal5Report::cxGrid1DblClick()
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    // In multiple selection only ticked rows are returned, so the double-clicked row is ticked
    // before confirming. Rows ticked earlier are returned with it.
    if (m_multipla) {
        const QModelIndex tick = DataSource1->index(cxGrid1->currentIndex().row(), 0);
        cxGrid1->setChecked(tick, true);
    }
    B_OKClick();
}

// Only "1" counts as ticked, so an inversion turns an empty value into 1. The current record is
// noted first and put back at the end, leaving the user's row selected after the walk.
void TF_PesquisaGlobal5Report::marcar(int modo)
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    const int atual = Query->recNo();
    for (int row = 0; row < DataSource1->rowCount(); ++row) {
        const QModelIndex tick = DataSource1->index(row, 0);
        bool marcado = modo == 1;
        if (modo < 0)
            marcado = Query->stringAt(row, 0) != QLatin1String("1");
        DataSource1->setData(tick, marcado ? 1 : 0, Qt::EditRole);
    }
    Query->setRecNo(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { marcar(1); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { marcar(0); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { marcar(-1); }

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Word_Search->setFocus(Qt::OtherFocusReason);
    Word_Search->selectAll();
}

// Reached by an Enter that the focused control did not use; it confirms without going on to
// QDialog's own handling.
void TF_PesquisaGlobal5Report::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runGuarded(this, [this] { B_OKClick(); });
        return;
    }
    QDialog::keyPressEvent(event); // Esc cancels
}

bool TF_PesquisaGlobal5Report::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runGuarded(this, [this] { B_LocalizaClick(); });
            // The search may have closed the dialog by finding one row, so focus moves only while
            // it is still open. From the list, a second Enter then confirms the current row.
            if (isVisible())
                cxGrid1->setFocus(Qt::OtherFocusReason);
            // Stops the key here; passed on, the same Enter would reach keyPressEvent and confirm
            // the dialog as well.
            return true;
        }
    }
    if (watched == cxGrid1 && event->type() == QEvent::KeyPress) {
        // Enter in the list confirms, as the dialog's "OK" menu entry does.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runGuarded(this, [this] { B_OKClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ui
