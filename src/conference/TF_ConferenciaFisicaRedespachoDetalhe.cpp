/*
 * Shows one redispatch order's count, with header labels over an item grid, and lets the user
 * close or reopen it. The opener fills in the order's key and situation first; FormShow then calls
 * AbreTela, which derives the button's mode from the situation, opens the datasets held by
 * m_conferencia and fills the labels. B_ConferirClick hands the change to m_conferencia and either
 * ends the window or runs AbreTela again with the new situation. Leaving by reject() saves the
 * typed quantities first and keeps the window open when that does not succeed.
 */
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"

#include "conference/OutcomeDialogs.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/Formatos.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaBarraFerramentas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Only widgets and bindings are set up here. No dataset is opened, because the opener assigns the
// order's key after construction; FormShow does the opening.
TF_ConferenciaFisicaRedespachoDetalhe::TF_ConferenciaFisicaRedespachoDetalhe(
    db::Connection &connection, QWidget *parent)
    : ui::TF_Single_Form5(parent), m_conferencia(connection),
      Q_CabecalhoDetalhes(m_conferencia.cabecalho()), Q_ItemOrdemCompra(m_conferencia.itens())
{
    setObjectName(QStringLiteral("F_ConferenciaFisicaRedespachoDetalhe"));
    resize(820, 520);

    // "&Sair" first, then the screen's own button.
    ui::setTag(B_Sair, 1);
    B_Conferir = addToolButton(QStringLiteral("B_Conferir"), QString(), 2, 70);
    connect(B_Conferir, &QToolButton::clicked, this,
            ui::guarded(this, &TF_ConferenciaFisicaRedespachoDetalhe::B_ConferirClick));

    auto *layout = new QVBoxLayout(clientArea());
    auto *topo = new QHBoxLayout;
    auto *cabecalho = new QFormLayout;
    lblDestino = new QLabel(clientArea());
    lblFornecedor = new QLabel(clientArea());
    lblEmissao = new QLabel(clientArea());
    lblPrevisaoEntrega = new QLabel(clientArea());
    m_lblTituloDestino = new QLabel(clientArea());
    m_lblTituloFornecedor = new QLabel(clientArea());
    m_lblTituloEmissao = new QLabel(clientArea());
    m_lblTituloPrevisaoEntrega = new QLabel(clientArea());
    cabecalho->addRow(m_lblTituloDestino, lblDestino);
    cabecalho->addRow(m_lblTituloFornecedor, lblFornecedor);
    cabecalho->addRow(m_lblTituloEmissao, lblEmissao);
    cabecalho->addRow(m_lblTituloPrevisaoEntrega, lblPrevisaoEntrega);
    topo->addLayout(cabecalho, 1);
    grpOrdemCompra = new QGroupBox(clientArea());
    auto *ordem = new QFormLayout(grpOrdemCompra);
    lblDocumento = new QLabel(grpOrdemCompra);
    lblSituacao = new QLabel(grpOrdemCompra);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    QFont negrito = lblSituacao->font();
    negrito.setBold(true);
    lblSituacao->setFont(negrito);
    QPalette vermelho = lblSituacao->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lblSituacao->setPalette(vermelho);
    m_lblTituloDocumento = new QLabel(grpOrdemCompra);
    m_lblTituloSituacao = new QLabel(grpOrdemCompra);
    // Names of companies and suppliers come from the database: a tag in them is text.
    for (QLabel *l : {lblDestino, lblFornecedor, lblEmissao, lblPrevisaoEntrega, lblDocumento, lblSituacao})
        l->setTextFormat(Qt::PlainText);
    ordem->addRow(m_lblTituloDocumento, lblDocumento);
    ordem->addRow(m_lblTituloSituacao, lblSituacao);
    topo->addWidget(grpOrdemCompra);
    layout->addLayout(topo);

    Grid_ItensOrdemCompra = new ui::BandedGrid(clientArea());
    Grid_ItensOrdemCompra->setObjectName(QStringLiteral("Grid_ItensOrdemCompra"));
    View_ItensOrdemCompra = new db::DatasetModel(&Q_ItemOrdemCompra, this);
    // The order of this list fixes the column numbers used in the rest of the class: 3 is the
    // counted quantity.
    View_ItensOrdemCompra->setColumns({QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("MATERIAL"),
                                       QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                                       QStringLiteral("QUANTIDADE_CONFERIDA")});
    // The model delivers a failure as a stored exception. Rethrowing it inside runGuarded gives it
    // the same handling as an error in a guarded handler.
    View_ItensOrdemCompra->setErrorHandler([this](std::exception_ptr erro) {
        ui::runGuarded(this, [&] { std::rethrow_exception(erro); });
    });
    auto *grid = Grid_ItensOrdemCompra;
    grid->setModel(View_ItensOrdemCompra);
    // The material's code, name and unit are never typed here. Column 3 is left out because
    // AbreTela switches it between editable and read-only.
    for (int coluna = 0; coluna < 3; ++coluna) {
        grid->setColumnReadOnly(coluna, true);
        grid->setColumnFocusable(coluna, false);
    }
    // Of the 15 digits, 4 are decimals, which leaves 15 - 4 = 11 before the point; that is the
    // last argument.
    grid->setNumberColumn(3, 3, 11); // numeric(15,4)
    grid->setRowColors(Qt::white, QColor(0xF1, 0xEF, 0xED));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 90);
    grid->setColumnWidth(1, 380);
    grid->setColumnWidth(2, 80);
    // The read-only state is asked from the grid at each painting, so the colour follows AbreTela
    // without a new styler.
    grid->setCellStyler([grid](const QModelIndex &index, ui::BandedGrid::CellStyle &estilo) {
        if (index.column() == 3)
            estilo.background = grid->isColumnReadOnly(3) ? corSomenteLeitura() : corEditavel();
    });
    layout->addWidget(grid, 1);
    // Must stay last: it writes to labels, button, group and grid, which all have to exist by now.
    traduzir();
}

// Sets the fixed texts again. The button's caption is chosen from m_reabrir, so a call in mid-use
// keeps the current action, and the header is redrawn because the situation is shown as a caption.
void TF_ConferenciaFisicaRedespachoDetalhe::traduzir()
{
    setWindowTitle(tr("Detalhes Conferência Física de Suprimentos"));
    B_Conferir->setText(m_reabrir ? tr("&Reabrir") : tr("&Fechar"));
    m_lblTituloDestino->setText(tr("Destino"));
    m_lblTituloFornecedor->setText(tr("Fornecedor"));
    m_lblTituloEmissao->setText(tr("Emissão"));
    m_lblTituloPrevisaoEntrega->setText(tr("Previsão de Entrega"));
    // Blanks on both sides keep the caption clear of the frame's corner.
    grpOrdemCompra->setTitle(QStringLiteral("   %1   ").arg(tr("Ordem Compra")));
    m_lblTituloDocumento->setText(tr("Documento"));
    m_lblTituloSituacao->setText(tr("Situação"));
    auto *grid = Grid_ItensOrdemCompra;
    grid->setColumnCaption(0, tr("Material"));
    grid->setColumnCaption(1, tr("Nome"));
    grid->setColumnCaption(2, tr("Unidade"));
    grid->setColumnCaption(3, tr("Quantidade Conferida"));
    MostraCabecalho();
}

TF_ConferenciaFisicaRedespachoDetalhe::~TF_ConferenciaFisicaRedespachoDetalhe()
{
    // The datasets are members and are destroyed before the base class deletes the child widgets.
    // Without this the grid would still hold a model whose dataset is gone.
    Grid_ItensOrdemCompra->setModel(nullptr);
}

QColor TF_ConferenciaFisicaRedespachoDetalhe::corEditavel() { return QColor(0xFF, 0xFF, 0xE1); }

// The number 13160660 is 0xC8D0D4 with blue in the high byte, hence red D4, green D0 and blue C8
// here.
QColor TF_ConferenciaFisicaRedespachoDetalhe::corSomenteLeitura() { return QColor(0xD4, 0xD0, 0xC8); }

void TF_ConferenciaFisicaRedespachoDetalhe::FormShow()
{
    ui::TF_Single_Form5::FormShow();
    ui::OrganizaBarraFerramentas(ToolBar1);
    AbreTela();
}

// Runs at the first showing and again after a close or reopen that keeps the window. Everything is
// derived from situacao_fechamento_redespacho, so that field must be current before the call.
void TF_ConferenciaFisicaRedespachoDetalhe::AbreTela()
{
    const bool podeConferir = model::ConferenciaRedespacho::podeConferir(situacao_fechamento_redespacho);
    m_reabrir = !model::ConferenciaRedespacho::contagemAberta(situacao_fechamento_redespacho);
    B_Conferir->setEnabled(podeConferir);
    B_Conferir->setText(m_reabrir ? tr("&Reabrir") : tr("&Fechar"));
    Grid_ItensOrdemCompra->setColumnReadOnly(3, m_reabrir);
    // Cells already painted keep their old background until a repaint, since the styler reads the
    // read-only state only then.
    Grid_ItensOrdemCompra->viewport()->update();

    // Year first, then number: both are doubles, so swapped arguments would still compile.
    m_conferencia.abre(ano_ordem_compra, numero_ordem_compra, situacao_fechamento_redespacho);
    MostraCabecalho();
}

void TF_ConferenciaFisicaRedespachoDetalhe::MostraCabecalho()
{
    // Also before the first opening (the screen's texts are set at its creation).
    const bool semLinha = !Q_CabecalhoDetalhes.isActive() || Q_CabecalhoDetalhes.isEmpty();
    // The field is looked up only when there is a row, so a closed or empty header gives blank
    // labels.
    auto texto = [this, semLinha](const char *campo) {
        return semLinha
                   ? QString()
                   : Q_CabecalhoDetalhes.fieldByName(QLatin1String(campo)).asString();
    };
    auto data = [this, semLinha](const char *campo) {
        return semLinha
                   ? QString()
                   : DataParaTexto(Q_CabecalhoDetalhes.fieldByName(QLatin1String(campo)).asDate());
    };
    lblDestino->setText(texto("EMPRESA_DESTINO"));
    lblFornecedor->setText(texto("FORNECEDOR"));
    lblEmissao->setText(data("DATA_EMISSAO"));
    lblPrevisaoEntrega->setText(data("PREVISAO_ENTREGA"));
    lblDocumento->setText(texto("DOCUMENTO_OC"));
    // The stored code is turned into its caption. Without a row the label stays blank instead of
    // showing a caption for an empty code.
    lblSituacao->setText(semLinha ? QString()
                                  : SituacaoConferencia::LegendaRedespacho(texto("SITUACAO_REDESPACHO")));
}

void TF_ConferenciaFisicaRedespachoDetalhe::GravaItens() { m_conferencia.gravaItens(); }

void TF_ConferenciaFisicaRedespachoDetalhe::GravaSituacao(const QString &alvo)
{
    m_conferencia.gravaSituacao(alvo);
}

// A stopping outcome is shown and nothing else happens: the list is not refreshed, and the window
// keeps its mode and its rows.
void TF_ConferenciaFisicaRedespachoDetalhe::B_ConferirClick()
{
    const model::ConferenciaRedespacho::Conferencia feita = m_conferencia.conferir();
    if (feita.outcome.stops()) {
        showOutcome(feita.outcome);
        return;
    }

    // Runs before the window ends or reloads, in both cases. The callback is optional, so an unset
    // one is skipped.
    if (AtualizaListaPrincipal)
        AtualizaListaPrincipal();

    if (feita.fechaTela) {
        accept();
        return;
    }
    // AbreTela reads this field. Left at the old value, the button would offer the action that was
    // just done.
    situacao_fechamento_redespacho = m_conferencia.situacao();
    AbreTela();
}

void TF_ConferenciaFisicaRedespachoDetalhe::reject()
{
    // Becomes true only after the last step. A refused edit, a stopping outcome or an exception
    // caught by the guard leaves it false, and the window stays open.
    bool gravou = false;
    ui::runGuarded(this, [this, &gravou] {
        if (!ConfirmaEdicao()) // closing the window is no toolbar click
            return;
        if (const model::Outcome saida = m_conferencia.gravaAoSair(); saida.stops()) {
            showOutcome(saida);
            return;
        }
        gravou = true;
    });
    if (gravou)
        ui::TF_Single_Form5::reject();
}
