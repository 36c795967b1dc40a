#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"

#include "conference/TF_ConferenciaFisicaRedespachoDetalheSql.h"

#include "conference/model/SituacaoConferencia.h"
#include "data/Formatos.h"
#include "data/RotinasBanco.h"
#include "db/Connection.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaToolBar.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Sql = TF_ConferenciaFisicaRedespachoDetalheSql;

TF_ConferenciaFisicaRedespachoDetalhe::TF_ConferenciaFisicaRedespachoDetalhe(
    db::Connection &connection, QWidget *parent)
    : ui::TF_Single_Form5(parent), Q_CabecalhoDetalhes(connection), Q_ItemOrdemCompra(connection),
      m_connection(connection)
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
    ordem->addRow(m_lblTituloDocumento, lblDocumento);
    ordem->addRow(m_lblTituloSituacao, lblSituacao);
    topo->addWidget(grpOrdemCompra);
    layout->addLayout(topo);

    Q_CabecalhoDetalhes.setSql(Sql::Cabecalho());

    Q_ItemOrdemCompra.setSql(Sql::Itens());
    Q_ItemOrdemCompra.updateSql().modifySql().setText(Sql::ItensModifica());

    Grid_ItensOrdemCompra = new ui::BandedGrid(clientArea());
    Grid_ItensOrdemCompra->setObjectName(QStringLiteral("Grid_ItensOrdemCompra"));
    View_ItensOrdemCompra = new db::DatasetModel(&Q_ItemOrdemCompra, this);
    View_ItensOrdemCompra->setColumns({QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("MATERIAL"),
                                       QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                                       QStringLiteral("QUANTIDADE_CONFERIDA")});
    View_ItensOrdemCompra->setErrorHandler([this](std::exception_ptr erro) {
        ui::runGuarded(this, [&] { std::rethrow_exception(erro); });
    });
    auto *grid = Grid_ItensOrdemCompra;
    grid->setModel(View_ItensOrdemCompra);
    for (int coluna = 0; coluna < 3; ++coluna) {
        grid->setColumnReadOnly(coluna, true);
        grid->setColumnFocusable(coluna, false);
    }
    grid->setNumberColumn(3, 3, 11); // numeric(15,4)
    grid->setRowColors(Qt::white, QColor(0xF1, 0xEF, 0xED));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 90);
    grid->setColumnWidth(1, 380);
    grid->setColumnWidth(2, 80);
    grid->setCellStyler([grid](const QModelIndex &index, ui::BandedGrid::CellStyle &estilo) {
        if (index.column() == 3)
            estilo.background = grid->isColumnReadOnly(3) ? corSomenteLeitura() : corEditavel();
    });
    layout->addWidget(grid, 1);
    traduzir();
}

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
    Grid_ItensOrdemCompra->setModel(nullptr);
}

QColor TF_ConferenciaFisicaRedespachoDetalhe::corEditavel() { return QColor(0xFF, 0xFF, 0xE1); }

QColor TF_ConferenciaFisicaRedespachoDetalhe::corSomenteLeitura() { return QColor(0xD4, 0xD0, 0xC8); }

void TF_ConferenciaFisicaRedespachoDetalhe::FormShow()
{
    ui::TF_Single_Form5::FormShow();
    ui::OrganizaToolBar(ToolBar1);
    AbreTela();
}

void TF_ConferenciaFisicaRedespachoDetalhe::AbreTela()
{
    B_Conferir->setEnabled(true);
    const QString situacao = situacao_fechamento_redespacho.trimmed();
    if (situacao == QLatin1String("A") || situacao == QLatin1String("R") ||
        situacao == QLatin1String("C"))
        B_Conferir->setEnabled(false);
    m_reabrir = situacao != QLatin1String("P");
    B_Conferir->setText(m_reabrir ? tr("&Reabrir") : tr("&Fechar"));
    Grid_ItensOrdemCompra->setColumnReadOnly(3, m_reabrir);
    Grid_ItensOrdemCompra->viewport()->update();

    Q_ItemOrdemCompra.close();
    Q_ItemOrdemCompra.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero_ordem_compra);
    Q_ItemOrdemCompra.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano_ordem_compra);
    Q_ItemOrdemCompra.open();
    Q_CabecalhoDetalhes.close();
    Q_CabecalhoDetalhes.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero_ordem_compra);
    Q_CabecalhoDetalhes.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano_ordem_compra);
    Q_CabecalhoDetalhes.open();
    MostraCabecalho();
}

void TF_ConferenciaFisicaRedespachoDetalhe::MostraCabecalho()
{
    // Also before the first opening (the screen's texts are set at its creation).
    const bool semLinha = !Q_CabecalhoDetalhes.isActive() || Q_CabecalhoDetalhes.isEmpty();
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
    lblSituacao->setText(semLinha ? QString()
                                  : SituacaoConferencia::LegendaRedespacho(texto("SITUACAO_REDESPACHO")));
}

void TF_ConferenciaFisicaRedespachoDetalhe::GravaItens()
{
    auto &itens = Q_ItemOrdemCompra;
    const bool propria = !m_connection.inTransaction();
    try {
        if (propria)
            m_connection.startTransaction();
        if (itens.state() == db::DatasetState::Edit || itens.state() == db::DatasetState::Insert)
            itens.post();
        itens.applyUpdates();
        if (propria)
            m_connection.commit();
    } catch (...) {
        if (propria)
            m_connection.rollback();
        // The typed counts stay in the change log, ready to be saved again.
        if (itens.isActive() && itens.state() == db::DatasetState::Browse && !itens.isEmpty())
            itens.edit();
        throw;
    }
    if (propria)
        itens.commitUpdates();
}

void TF_ConferenciaFisicaRedespachoDetalhe::B_ConferirClick()
{
    const QString alvo = m_reabrir ? QStringLiteral("P") : QStringLiteral("F");
    // The counts and the situation are stored together or not at all.
    const bool propria = !m_connection.inTransaction();
    if (propria)
        m_connection.startTransaction();
    try {
        if (Q_ItemOrdemCompra.isActive() && !Q_ItemOrdemCompra.isEmpty()) {
            if (Q_ItemOrdemCompra.state() == db::DatasetState::Browse)
                Q_ItemOrdemCompra.edit();
            GravaItens();
        }
        GravaSituacao(alvo);
        if (propria)
            m_connection.commit();
    } catch (...) {
        if (propria)
            m_connection.rollback();
        // The typed counts stay in the change log, ready to be saved again.
        if (Q_ItemOrdemCompra.isActive() && Q_ItemOrdemCompra.state() == db::DatasetState::Browse &&
            !Q_ItemOrdemCompra.isEmpty())
            Q_ItemOrdemCompra.edit();
        throw;
    }
    if (propria)
        Q_ItemOrdemCompra.commitUpdates();

    if (AtualizaListaPrincipal)
        AtualizaListaPrincipal();

    if (alvo == QLatin1String("F")) {
        accept();
        return;
    }
    situacao_fechamento_redespacho = QStringLiteral("P");
    AbreTela();
}

void TF_ConferenciaFisicaRedespachoDetalhe::GravaSituacao(const QString &alvo)
{
    db::Query atualiza(m_connection);
    atualiza.setSql(Sql::FechaRedespacho());
    atualiza.paramByName(QStringLiteral("SITUACAO")).setString(alvo);
    atualiza.paramByName(QStringLiteral("USUARIO_FECHAMENTO")).setString(UsuarioAtual(m_connection));
    // The closing date is the server's day, without the time.
    atualiza.paramByName(QStringLiteral("DATA_FECHAMENTO")).setDate(DataServidor(m_connection).date());
    atualiza.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano_ordem_compra);
    atualiza.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero_ordem_compra);
    atualiza.execSql();
}

void TF_ConferenciaFisicaRedespachoDetalhe::reject()
{
    bool gravou = false;
    ui::runGuarded(this, [this, &gravou] {
        if (!ConfirmaEdicao()) // closing the window is no toolbar click
            return;
        if (Q_ItemOrdemCompra.isActive() && !Q_ItemOrdemCompra.isEmpty()) {
            if (Q_ItemOrdemCompra.state() == db::DatasetState::Browse)
                Q_ItemOrdemCompra.edit();
            GravaItens();
        }
        gravou = true;
    });
    if (gravou)
        ui::TF_Single_Form5::reject();
}
