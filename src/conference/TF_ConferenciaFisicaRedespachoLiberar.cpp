/*
 * Builds the release dialog around m_liberacao, which holds the order dataset and returns the
 * outcomes; the code here shows them and moves the focus. FormShow opens the list from the fields
 * the opener filled, a key edit goes to ChaveAcessoEditValueChanged, and B_LiberarClick confirms,
 * writes and then closes the screen or keeps it open. A refused step leaves its handler as
 * db::Abort, so both handlers are connected through the ui guards.
 */
#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"

#include "conference/DelegateChaveNFe.h"
#include "conference/OutcomeDialogs.h"
#include "db/Abort.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaBarraFerramentas.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

TF_ConferenciaFisicaRedespachoLiberar::TF_ConferenciaFisicaRedespachoLiberar(
    db::Connection &connection, QWidget *parent)
    : ui::TF_Single_Form5(parent), m_liberacao(connection),
      Q_LiberacaoConferenciaFisica(m_liberacao.ordens())
{
    setObjectName(QStringLiteral("F_ConferenciaFisicaRedespachoLiberar"));
    resize(760, 420);

    // "&Sair" first, then the screen's own button.
    ui::setTag(B_Sair, 1);
    B_Liberar = addToolButton(QStringLiteral("B_Liberar"), QString(), 2, 70);
    connect(B_Liberar, &QToolButton::clicked, this,
            ui::guarded(this, &TF_ConferenciaFisicaRedespachoLiberar::B_LiberarClick));

    auto *layout = new QVBoxLayout(clientArea());
    auto *campos = new QGridLayout;
    auto *lblPlaca = m_lblPlaca = new QLabel(clientArea());
    edtPlaca = new QLineEdit(clientArea());
    edtPlaca->setObjectName(QStringLiteral("edtPlaca"));
    // "LLL 0A00": three letters, a blank, a digit, a letter or digit and two digits, in upper
    // case (Qt's mask letters for the same places).
    edtPlaca->setInputMask(QStringLiteral(">AAA 9N99"));
    edtPlaca->setMaximumWidth(110);
    lblPlaca->setBuddy(edtPlaca);
    auto *lblMotorista = m_lblMotorista = new QLabel(clientArea());
    edtMotorista = new QLineEdit(clientArea());
    edtMotorista->setObjectName(QStringLiteral("edtMotorista"));
    edtMotorista->setMaxLength(60);
    // textEdited fires for typing only, not for setText, so the upper-casing does not call itself.
    // setText moves the cursor to the end, hence the saved position: without it, a letter typed
    // mid-name would throw the cursor behind the last one.
    connect(edtMotorista, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = edtMotorista->cursorPosition();
        edtMotorista->setText(texto.toUpper());
        edtMotorista->setCursorPosition(cursor);
    });
    lblMotorista->setBuddy(edtMotorista);
    campos->addWidget(lblPlaca, 0, 0);
    campos->addWidget(lblMotorista, 0, 1);
    campos->addWidget(edtPlaca, 1, 0);
    campos->addWidget(edtMotorista, 1, 1);
    campos->setColumnStretch(1, 1);
    layout->addLayout(campos);

    grd_LiberacaoConferenciaFisica = new ui::BandedGrid(clientArea());
    grd_LiberacaoConferenciaFisica->setObjectName(QStringLiteral("grd_LiberacaoConferenciaFisica"));
    // The column order given here fixes the indexes 0 to 3 used for bands, widths, captions and
    // the styler below.
    view_LiberacaoConferenciaFisica = new db::DatasetModel(&Q_LiberacaoConferenciaFisica, this);
    view_LiberacaoConferenciaFisica->setColumns({QStringLiteral("ANO_ORDEM_COMPRA"),
                                                 QStringLiteral("NUMERO_ORDEM_COMPRA"),
                                                 QStringLiteral("RAZAO_SOCIAL"),
                                                 QStringLiteral("CHAVE_ACESSO_NFE")});
    // The model hands over a caught exception; rethrowing it inside runGuarded gives it the same
    // treatment as one thrown by a handler of this screen.
    view_LiberacaoConferenciaFisica->setErrorHandler([this](std::exception_ptr erro) {
        ui::runGuarded(this, [&] { std::rethrow_exception(erro); });
    });
    grd_LiberacaoConferenciaFisica->setModel(view_LiberacaoConferenciaFisica);
    auto *grid = grd_LiberacaoConferenciaFisica;
    m_bandaLiberacao = grid->addBand(QString());
    m_bandaChave = grid->addBand(QString());
    grid->bandedHeader()->setBandsVisible(false);
    for (int coluna = 0; coluna < 4; ++coluna)
        grid->setColumnBand(coluna, coluna < 3 ? m_bandaLiberacao : m_bandaChave);
    // With the order columns read-only and out of the focus chain, the key is the one cell the
    // user can reach and edit.
    for (int coluna = 0; coluna < 3; ++coluna) {
        grid->setColumnReadOnly(coluna, true);
        grid->setColumnFocusable(coluna, false);
    }
    grid->setHeaderColor(3, corCabecalhoChave());
    grid->setItemDelegateForColumn(3, new DelegateChaveNFe(grid));
    grid->setRowColors(Qt::white, corLinhaImpar());
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 80);
    grid->setColumnWidth(2, 260);
    grid->setColumnWidth(3, 340);
    // The key column keeps its own tint instead of the row colours: row 0 gets lightness 229, row
    // 1 the darker 216. Without a valid odd-row colour, rows all get 229.
    grid->setCellStyler([grid](const QModelIndex &index, ui::BandedGrid::CellStyle &estilo) {
        estilo.text = QApplication::palette().color(QPalette::WindowText);
        if (index.column() == 3) {
            const bool impar = grid->oddRowColor().isValid() && index.row() % 2 == 1;
            estilo.background = tonalidade(corCabecalhoChave(), impar ? 216 : 229);
        }
    });
    connect(grid, &ui::BandedGrid::cellValueChanged, this, [this](const QModelIndex &index) {
        if (index.column() == colunaChave())
            ui::runGuarded(this, [this] { ChaveAcessoEditValueChanged(); });
    });
    layout->addWidget(grid, 1);
    traduzir();
}

// Needs the button, labels, grid and band ids, so the constructor calls it last.
void TF_ConferenciaFisicaRedespachoLiberar::traduzir()
{
    setWindowTitle(tr("Liberar Conferência Física"));
    B_Liberar->setText(tr("&Liberar"));
    m_lblPlaca->setText(tr("Placa Veículo"));
    m_lblMotorista->setText(tr("Motorista"));
    auto *grid = grd_LiberacaoConferenciaFisica;
    grid->setBandCaption(m_bandaLiberacao, tr("Liberação"));
    grid->setBandCaption(m_bandaChave, tr("Chave Acesso"));
    grid->setColumnCaption(0, tr("Ano OC"));
    grid->setColumnCaption(1, tr("Número OC"));
    grid->setColumnCaption(2, tr("Fornecedor"));
    grid->setColumnCaption(3, tr("Chave Acesso"));
}

// The dataset lives in m_liberacao, which is destroyed before the QWidget base deletes the child
// grid. Detaching the model first keeps the grid from reading rows that are gone.
TF_ConferenciaFisicaRedespachoLiberar::~TF_ConferenciaFisicaRedespachoLiberar()
{
    grd_LiberacaoConferenciaFisica->setModel(nullptr);
}

QColor TF_ConferenciaFisicaRedespachoLiberar::corCabecalhoChave() { return QColor(0xFF, 0xFF, 0x80); }

// 15593713 is EDEFF1 in BGR, so the bytes are reversed here: red F1, green EF, blue ED.
QColor TF_ConferenciaFisicaRedespachoLiberar::corLinhaImpar() { return QColor(0xF1, 0xEF, 0xED); }

// Hue and saturation stay and only the lightness is replaced. For the header colour FFFF80, 216
// gives 216/240 = 0.9 and thus FFFFCC. Qt reports hue -1 for greys, which is turned into 0.
QColor TF_ConferenciaFisicaRedespachoLiberar::tonalidade(const QColor &cor, int luminosidade)
{
    float matiz = 0, saturacao = 0, claridade = 0;
    cor.getHslF(&matiz, &saturacao, &claridade);
    return QColor::fromHslF(matiz < 0 ? 0 : matiz, saturacao, luminosidade / 240.0f);
}

// Looks the column up by field name, while the constructor's styling uses index 3 directly; moving
// the key column means changing both.
int TF_ConferenciaFisicaRedespachoLiberar::colunaChave() const
{
    return view_LiberacaoConferenciaFisica->columnOf(QStringLiteral("CHAVE_ACESSO_NFE"));
}

// The list is opened here and not in the constructor because the opener sets id_Conferencia_OC and
// situacao_OC after construction.
void TF_ConferenciaFisicaRedespachoLiberar::FormShow()
{
    ui::TF_Single_Form5::FormShow();
    ui::OrganizaBarraFerramentas(ToolBar1);
    AbreLista();
}

void TF_ConferenciaFisicaRedespachoLiberar::AbreLista()
{
    m_liberacao.abre(id_Conferencia_OC, situacao_OC);
}

// `linha` counts from 0; a negative one focuses the grid and leaves the current cell alone.
// Painting is off meanwhile, so both moves appear as one. It ends by turning updates on, so call
// it outside any other freeze of the grid.
void TF_ConferenciaFisicaRedespachoLiberar::FocaChave(int linha)
{
    auto *grid = grd_LiberacaoConferenciaFisica;
    grid->setUpdatesEnabled(false);
    grid->setFocus(Qt::OtherFocusReason);
    if (linha >= 0)
        grid->setCurrentIndex(view_LiberacaoConferenciaFisica->index(linha, colunaChave()));
    grid->setUpdatesEnabled(true);
}

void TF_ConferenciaFisicaRedespachoLiberar::ChaveAcessoEditValueChanged()
{
    // Moving the focus back to the grid commits the editor once more: that is not a new value.
    if (!Q_LiberacaoConferenciaFisica.isActive() || m_validandoChave)
        return;
    // Covers the message as well as the focus change below, and is undone on both the return and
    // the throw.
    const QScopedValueRollback<bool> validando(m_validandoChave, true);
    const model::Outcome chave = m_liberacao.chaveDigitada();
    if (showOutcome(chave))
        return;
    // Records count from 1 and model rows from 0: record 3 is row 2.
    FocaChave(Q_LiberacaoConferenciaFisica.recNo() - 1);
    // After the focus moved: leaving the editor commits it once more, and that starts afresh.
    grd_LiberacaoConferenciaFisica->refuseEdit();
    throw db::Abort();
}

// Declining the confirmation ends here with nothing written. Otherwise the result steers the rest:
// its outcome is shown, its row, if any, gets the focus, and fechaTela decides whether the screen
// closes.
void TF_ConferenciaFisicaRedespachoLiberar::B_LiberarClick()
{
    if (!showOutcome(model::Liberacao::confirmacao()))
        return;

    model::Liberacao::Resultado feito;
    {
        // The grid's display is frozen while the rows are written.
        grd_LiberacaoConferenciaFisica->setUpdatesEnabled(false);
        // Thaws the grid even if libera throws. The block ends before the outcome is shown, so the
        // message and FocaChave work on a live grid.
        const auto descongela =
            qScopeGuard([this] { grd_LiberacaoConferenciaFisica->setUpdatesEnabled(true); });
        feito = m_liberacao.libera(edtPlaca->text(), edtMotorista->text());
    }
    showOutcome(feito.outcome);
    if (feito.linha >= 0)
        FocaChave(feito.linha);
    // The throw skips accept(), so the screen stays open with the plate, driver and keys as typed.
    if (!feito.fechaTela)
        throw db::Abort();
    accept();
}
