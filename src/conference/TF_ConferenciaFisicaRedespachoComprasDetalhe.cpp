#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"

#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalheSql.h"

#include "conference/model/SituacaoConferencia.h"
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "data/ChaveNFe.h"
#include "data/Formatos.h"
#include "data/RotinasBanco.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedGridDelegate.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModalShow.h"
#include "ui/framework/ModuleObjects.h"
#include "ui/framework/OrganizaToolBar.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"
#include "ui/framework/WindowsColor.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace Sit = SituacaoConferencia;
namespace Sql = TF_ConferenciaFisicaRedespachoComprasDetalheSql;

namespace {

using Tela = TF_ConferenciaFisicaRedespachoComprasDetalhe;

const QColor clInfoBk(255, 255, 225);
const QColor cinza = ui::windowsColor(13160660);

bool vazio(const db::Field &f) { return f.isNull() || f.asString().trimmed().isEmpty(); }

// Two values of one field: both null, or equal.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    const bool nuloA = !a.isValid() || a.isNull(), nuloB = !b.isValid() || b.isNull();
    return nuloA || nuloB ? nuloA == nuloB : a == b;
}

// The main screen's current purchase row, which the screen works on.
db::Dataset &compras()
{
    if (!F_ConferenciaFisicaRedespacho)
        throw std::runtime_error(
            TF_ConferenciaFisicaRedespachoComprasDetalhe::tr(
                "A tela principal da Conferência Física não está aberta.")
                .toStdString());
    return *F_ConferenciaFisicaRedespacho->Qr_Compras;
}

} // namespace

TF_ConferenciaFisicaRedespachoComprasDetalhe::TF_ConferenciaFisicaRedespachoComprasDetalhe(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ConferenciaFisicaRedespachoComprasDetalhe"));
    criaConsultas();
    criaControles();
    traduzir();
}

TF_ConferenciaFisicaRedespachoComprasDetalhe::~TF_ConferenciaFisicaRedespachoComprasDetalhe()
{
    Grid_ItensOrdemCompra->setModel(nullptr);
    delete View_ItensOrdemCompra;
}

// Statements ------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::criaConsultas()
{
    db::Connection &banco = Data_Base();

    Q_CabecalhoDetalhes = std::make_unique<db::Dataset>(banco);
    Q_CabecalhoDetalhes->sql().setLines(Sql::Cabecalho());
    db::UpdateSql &cabecalho = Q_CabecalhoDetalhes->updateSql();
    cabecalho.modifySql().setLines(Sql::CabecalhoModifica());

    // Blind count: the ordered quantity is never selected.
    Q_ItemConferenciaFisica = std::make_unique<db::Dataset>(banco);
    Q_ItemConferenciaFisica->sql().setLines(Sql::Itens());
    db::UpdateSql &itens = Q_ItemConferenciaFisica->updateSql();
    itens.modifySql().setLines(Sql::ItensModifica());
    itens.insertSql().setLines(Sql::ItensInsere());
    itens.deleteSql().setLines(Sql::ItensExclui());

    Q_EspecieSerie = std::make_unique<db::Query>(banco);
    Q_EspecieSerie->sql().setLines(Sql::EspecieSerie());

    Q_CabecalhoDetalhes->beforeOpen = [this](db::Dataset &) { Q_CabecalhoDetalhesBeforeOpen(); };
    Q_CabecalhoDetalhes->afterOpen = [this](db::Dataset &) { Q_CabecalhoDetalhesAfterOpen(); };
    Q_CabecalhoDetalhes->beforePost = [this](db::Dataset &) { Q_CabecalhoDetalhesBeforePost(); };
    Q_CabecalhoDetalhes->afterPost = [this](db::Dataset &) { Q_CabecalhoDetalhesAfterPost(); };
    Q_ItemConferenciaFisica->beforeOpen = [this](db::Dataset &) { Q_ItemConferenciaFisicaBeforeOpen(); };
    Q_ItemConferenciaFisica->onNewRecord = [this](db::Dataset &) { Q_ItemConferenciaFisicaNewRecord(); };
    Q_ItemConferenciaFisica->afterScroll = [this](db::Dataset &) { Q_ItemConferenciaFisicaAfterScroll(); };
    Q_ItemConferenciaFisica->afterPost = [this](db::Dataset &) { Q_ItemConferenciaFisicaAfterPost(); };
    Q_ItemConferenciaFisica->beforePost = [this](db::Dataset &) { Q_ItemConferenciaFisicaBeforePost(); };
    // The receipt prints what is stored: not while counts on the screen are still unsaved.
    Q_ItemConferenciaFisica->stateChanged = [this] {
        const db::DatasetState estado = Q_ItemConferenciaFisica->state();
        B_Recibo->setEnabled(estado != db::DatasetState::Edit && estado != db::DatasetState::Insert &&
                             Q_CabecalhoDetalhes->isActive() && !Q_CabecalhoDetalhes->isEmpty());
    };
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::done(int result)
{
    // A screen going away is not a user leaving the key edit.
    m_fechando = true;
    TF_Single_Form5::done(result);
}

bool TF_ConferenciaFisicaRedespachoComprasDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_ChaveNFE && event->type() == QEvent::FocusOut && !m_saindoChave && !m_fechando &&
        isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a menu is not leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_saindoChave = true;
            ui::runGuarded(this, [this] { Edit_ChaveNFEExit(); });
            m_saindoChave = false;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

// Opening ---------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::FormShow()
{
    TF_Single_Form5::FormShow();
    ui::OrganizaToolBar(ToolBar1);

    quantidadeEditavel(true);
    B_Conferir->setEnabled(true);

    db::Dataset &linha = compras();
    if (linha.fieldByName(QStringLiteral("ORIGEM_RECEB_PARCIAL")).asFloat() > 0 &&
        linha.fieldByName(QStringLiteral("SITUACAO")).asString() == QLatin1String("A")) {
        db::Query inicio(Data_Base());
        inicio.sql().setLines(Sql::IniciaConferencia());
        inicio.paramByName(QStringLiteral("id_conferencia_fisica_oc"))
            .setFloat(linha.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
        inicio.execSql();
    }

    Q_CabecalhoDetalhes->close();
    Q_CabecalhoDetalhes->open();
    if (Q_CabecalhoDetalhes->isEmpty()) {
        // Nothing to count: the order is no longer approved, or its redispatch was not accepted.
        for (QWidget *w : {static_cast<QWidget *>(B_Gravar), static_cast<QWidget *>(B_Conferir),
                           static_cast<QWidget *>(B_Recibo), static_cast<QWidget *>(gbOrdemCompra),
                           static_cast<QWidget *>(Grid_ItensOrdemCompra),
                           static_cast<QWidget *>(onl_botoes_conferencia)})
            w->setEnabled(false);
        m_fechando = true;
        ui::dialogs().warning(
            tr("A Conferência Física da Ordem de Compra %1 não está disponível: a Ordem de Compra não "
               "está aprovada ou o seu Redespacho não foi aceito.")
                .arg(Sit::DocumentoOC(linha.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat(),
                                      linha.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat())));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        throw db::Abort();
    }
    Q_CabecalhoDetalhes->edit();

    const QString s =
        SituacaoConferencia(Q_CabecalhoDetalhes->fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
    if (s == QLatin1String("C"))
        B_Conferir->setEnabled(false);
    m_situacaoLida = s;
    m_conferirFecha = s == QLatin1String("E");
    B_Conferir->setText(m_conferirFecha ? tr("&Conferido") : tr("&Reabrir"));
    if (!m_conferirFecha)
        quantidadeEditavel(false);
    B_Gravar->setEnabled(B_Conferir->isEnabled());
    for (QLineEdit *e : {Edt_Documento, Edt_Serie, Edit_ChaveNFE})
        e->setEnabled(B_Gravar->isEnabled());
    const QColor fundo = Edt_Documento->isEnabled() ? palette().color(QPalette::Base)
                                                    : palette().color(QPalette::Window);
    for (QLineEdit *e : {Edt_Documento, Edt_Serie, Edit_ChaveNFE}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, fundo);
        e->setPalette(p);
    }
    mostraCabecalho();

    Q_ItemConferenciaFisica->close();
    Q_ItemConferenciaFisica->open();

    B_IncluirItemOC->setEnabled(s == QLatin1String("E"));
    atualizaBotoesItens();
    ui::OrganizaToolBar(ToolBar1);
}

QString TF_ConferenciaFisicaRedespachoComprasDetalhe::SituacaoConferencia(double idConferencia)
{
    db::Query q(Data_Base());
    q.sql().setLines(Sql::SituacaoDaConferencia());
    q.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(idConferencia);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

QString TF_ConferenciaFisicaRedespachoComprasDetalhe::SituacaoRedespacho()
{
    db::Query q(Data_Base());
    q.sql().setLines(Sql::SituacaoRedespacho());
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA"))
        .setFloat(Q_CabecalhoDetalhes->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat());
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .setFloat(Q_CabecalhoDetalhes->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat());
    q.open();
    return q.isEmpty() ? QStringLiteral("P") : q.field(0).asString();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_CabecalhoDetalhesBeforeOpen()
{
    db::Dataset &linha = compras();
    const db::Field &id = linha.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"));
    db::Param &pid = Q_CabecalhoDetalhes->paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"));
    if (id.isNull())
        pid.setNull(db::FieldType::Float);
    else
        pid.setFloat(id.asFloat());
    Q_CabecalhoDetalhes->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .setFloat(linha.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat());
    Q_CabecalhoDetalhes->paramByName(QStringLiteral("ANO_ORDEM_COMPRA"))
        .setFloat(linha.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat());
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_CabecalhoDetalhesAfterOpen()
{
    mostraCabecalho();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaBeforeOpen()
{
    for (const char *campo : {"NUMERO_ORDEM_COMPRA", "ANO_ORDEM_COMPRA", "ID_CONFERENCIA_FISICA_OC"})
        Q_ItemConferenciaFisica->paramByName(QString::fromLatin1(campo))
            .setFloat(Q_CabecalhoDetalhes->fieldByName(QString::fromLatin1(campo)).asFloat());
}

// Header on screen ------------------------------------------------------------------------------

bool TF_ConferenciaFisicaRedespachoComprasDetalhe::cabecalhoEditando() const
{
    return Q_CabecalhoDetalhes->state() == db::DatasetState::Edit ||
           Q_CabecalhoDetalhes->state() == db::DatasetState::Insert;
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::editaCabecalho()
{
    if (Q_CabecalhoDetalhes->isActive() && !Q_CabecalhoDetalhes->isEmpty() && !cabecalhoEditando())
        Q_CabecalhoDetalhes->edit();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::campoCabecalho(const char *campo, const QVariant &valor)
{
    if (!Q_CabecalhoDetalhes->isActive() || Q_CabecalhoDetalhes->isEmpty())
        return;
    editaCabecalho();
    Q_CabecalhoDetalhes->fieldByName(QString::fromLatin1(campo)).setValue(valor);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::mostraCabecalho()
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    if (!c.isActive() || c.isEmpty())
        return;
    auto texto = [&c](const char *campo) { return c.fieldByName(QString::fromLatin1(campo)).asString(); };
    auto data = [&c](const char *campo) {
        return c.fieldByName(QString::fromLatin1(campo)).asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    };
    lblDestino->setText(texto("EMPRESA_DESTINO"));
    lblDocumentoOC->setText(texto("DOCUMENTO_OC"));
    lblEmissao->setText(data("DATA_EMISSAO"));
    lblPrevisaoEntrega->setText(data("PREVISAO_ENTREGA"));
    lblFornecedorCompra->setText(texto("FORNECEDOR_COMPRA"));
    lblFornecedorCnpjCompra->setText(texto("FORNECEDOR_CNPJ_COMPRA"));
    lblFornecedorNota->setText(texto("FORNECEDOR_COMPRA_NOTA"));
    lblFornecedorCnpjNota->setText(texto("FORNECEDOR_CNPJ_NOTA"));
    lblPlacaVeiculo->setText(texto("PLACA_VEICULO"));
    mostraSituacao();
    if (Edit_ChaveNFE->text() != texto("CHAVE_ACESSO_NFE") || !Edit_ChaveNFE->hasFocus())
        Edit_ChaveNFE->setText(texto("CHAVE_ACESSO_NFE"));
    const db::Field &numero = c.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA"));
    Edt_Documento->setText(numero.isNull() ? QString() : QString::number(numero.asInteger()));
    Edt_Serie->setText(texto("SERIE"));
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::mostraSituacao()
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    if (!c.isActive() || c.isEmpty())
        return;
    const QString codigo = Sit::CodigoConferencia(c.fieldByName(QStringLiteral("SITUACAO")).asString(),
                                                  c.fieldByName(QStringLiteral("SITUACAO_NOTA")).asString());
    lblSituacao->setText(Sit::LegendaCompra(codigo));
    QColor cor = F_ConferenciaFisicaRedespacho ? F_ConferenciaFisicaRedespacho->CorSituacao(codigo) : QColor();
    if (!cor.isValid())
        cor = palette().color(QPalette::WindowText);
    QPalette p = lblSituacao->palette();
    p.setColor(QPalette::WindowText, cor);
    lblSituacao->setPalette(p);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::limpaNota()
{
    campoCabecalho("NUMERO_NOTA_ENTRADA", QVariant());
    campoCabecalho("SERIE", QVariant());
    campoCabecalho("SEQUENCIAL_NOTA_ENTRADA", QVariant());
}

// The NF-e key ----------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Edit_ChaveNFEExit()
{
    if (!Q_CabecalhoDetalhes->isActive() || Q_CabecalhoDetalhes->isEmpty() || !Edit_ChaveNFE->isEnabled())
        return;
    const QString chave = Sit::CaracteresChaveNFe(Edit_ChaveNFE->text()).trimmed();
    if (chave.isEmpty()) {
        campoCabecalho("CHAVE_ACESSO_NFE", QVariant());
        limpaNota();
        mostraCabecalho();
        return;
    }
    // A refused key never reaches the header, so no later save can store it.
    ValidarChaveAcesso(chave);
    campoCabecalho("CHAVE_ACESSO_NFE", chave);
    try {
        CarregarDadosChaveAcesso(chave);
    } catch (const db::Abort &) {
        throw;
    } catch (...) {
        // The invoice data of the key could not be read: saving reads them again.
        m_chaveSemDados = chave;
        throw;
    }
    m_chaveSemDados.clear();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::ValidarChaveAcesso(const QString &chave)
{
    const QString mensagem =
        ValidaChaveNFe(chave.trimmed(), 0, QString(), QDateTime::currentDateTime(), 55, 0, 0, QString());
    if (!mensagem.trimmed().isEmpty()) {
        ui::dialogs().error(tr("Atenção! %1. Por favor, verifique!").arg(mensagem));
        Edit_ChaveNFE->setFocus();
        throw db::Abort();
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::CarregarDadosChaveAcesso(const QString &chave)
{
    if (!cabecalhoEditando())
        return;
    Edt_Documento->setEnabled(true);
    Edt_Serie->setEnabled(true);

    QString cnpj = chave.mid(6, 14);
    QString formatado;
    if (!cnpj.trimmed().isEmpty()) {
        db::Query fornecedor(Data_Base());
        fornecedor.sql().setLines(Sql::FornecedorPorCnpj());
        fornecedor.paramByName(QStringLiteral("CPF_CNPJ")).setString(cnpj);
        fornecedor.open();
        FormataCNPJ(cnpj, formatado);
        if (!fornecedor.isEmpty()) {
            campoCabecalho("CODIGO_FORNECEDOR_NOTA", fornecedor.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asVariant());
            campoCabecalho("FORNECEDOR_COMPRA_NOTA", fornecedor.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asVariant());
            campoCabecalho("CGC_MATRIZ_NOTA", fornecedor.fieldByName(QStringLiteral("CGC_MATRIZ")).asVariant());
            campoCabecalho("FORNECEDOR_CNPJ_NOTA", formatado);
        } else {
            campoCabecalho("CODIGO_FORNECEDOR_NOTA", QVariant());
            campoCabecalho("FORNECEDOR_COMPRA_NOTA", QVariant());
            campoCabecalho("FORNECEDOR_CNPJ_NOTA", QVariant());
        }
    }
    if (vazio(Q_CabecalhoDetalhes->fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA")))) {
        limpaNota();
        mostraCabecalho();
        ui::dialogs().error(
            tr("Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (%1). "
               "Por favor, verifique!")
                .arg(formatado));
        throw db::Abort();
    }

    campoCabecalho("NUMERO_NOTA_ENTRADA", chave.mid(25, 9));
    QString serie = chave.mid(22, 3);
    const QString modelo = chave.mid(20, 2);
    Q_EspecieSerie->close();
    Q_EspecieSerie->paramByName(QStringLiteral("SERIE")).setString(serie);
    Q_EspecieSerie->paramByName(QStringLiteral("CODIGO")).setString(modelo);
    Q_EspecieSerie->open();
    if (!Q_EspecieSerie->isEmpty() && !Q_EspecieSerie->fieldByName(QStringLiteral("FORMATO_SERIE")).isNull())
        serie = Q_EspecieSerie->fieldByName(QStringLiteral("SERIE_FORMATADA")).asString();
    Q_EspecieSerie->close();
    campoCabecalho("SERIE", serie);
    Edt_Documento->setEnabled(false);
    Edt_Serie->setEnabled(false);
    mostraCabecalho();
}

// Saving ----------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_CabecalhoDetalhesBeforePost()
{
    if (!ValidarNumeroDocumentoSerieChaveNfe)
        return;
    db::Dataset &c = *Q_CabecalhoDetalhes;
    auto recusa = [](const QString &texto, QWidget *controle) {
        ui::dialogs().warning(texto);
        if (controle && controle->isEnabled() && controle->isVisible())
            controle->setFocus();
        throw db::Abort();
    };
    if (vazio(c.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE"))))
        recusa(tr("Atenção! Não foi possível Fechar a Conferência porque a Chave de Acesso não foi "
                  "informada!"),
               Edit_ChaveNFE);
    if (vazio(c.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA"))))
        recusa(tr("Atenção! O Número do Documento deve ser informado!"), Edt_Documento);
    if (vazio(c.fieldByName(QStringLiteral("SERIE"))))
        recusa(tr("Atenção! A Série deve ser informada!"), Edt_Serie);
    if (c.fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA")).asFloat() ==
        c.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asFloat())
        return;
    const QString matrizCompra = c.fieldByName(QStringLiteral("CGC_MATRIZ_COMPRA")).asString().trimmed();
    const QString matrizNota = c.fieldByName(QStringLiteral("CGC_MATRIZ_NOTA")).asString().trimmed();
    if (!matrizCompra.isEmpty() && !matrizNota.isEmpty() && matrizCompra == matrizNota)
        return;
    recusa(tr("Não foi possível Fechar porque o Fornecedor da Nota não é o mesmo da Ordem de Compra ou "
              "não pertence a mesma Rede!"),
           Edit_ChaveNFE);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::postaCabecalho()
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    // A header whose last write failed still holds its change: it is checked and written again,
    // never taken as saved.
    if (!cabecalhoEditando() && c.isActive() && !c.isEmpty() && c.updatesPending())
        c.edit();
    if (!cabecalhoEditando())
        return;
    if (!c.updatesPending() && !cabecalhoAlterado()) {
        // Nothing of the invoice was changed here: writing it back would put back what another
        // workstation stored meanwhile. Closing checks the invoice as it is stored now.
        c.cancel();
        if (!ValidarNumeroDocumentoSerieChaveNfe)
            return;
        c.close();
        c.open();
        c.edit();
    }
    c.post();
}

bool TF_ConferenciaFisicaRedespachoComprasDetalhe::cabecalhoAlterado() const
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    for (const char *campo : {"NUMERO_NOTA_ENTRADA", "SERIE", "CODIGO_FORNECEDOR_NOTA", "CHAVE_ACESSO_NFE"}) {
        const db::Field &f = c.fieldByName(QString::fromLatin1(campo));
        if (!mesmoValor(f.asVariant(), f.oldValue()))
            return true;
    }
    return false;
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_CabecalhoDetalhesAfterPost()
{
    // Inside a save's transaction the change log is forgotten by the save, once it commits.
    const bool propria = !Data_Base().inTransaction();
    Q_CabecalhoDetalhes->applyUpdates();
    if (propria)
        Q_CabecalhoDetalhes->commitUpdates();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::GravarItens()
{
    switch (gravaItens(true)) {
    case Gravacao::Gravada:
        return;
    case Gravacao::Fechada:
        conferenciaFechada();
        break;
    case Gravacao::Alterada:
        contagemAlterada();
        break;
    }
    throw db::Abort();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::gravaTudo(const std::function<void()> &mais)
{
    db::Connection &banco = Data_Base();
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    const bool propria = !banco.inTransaction();
    if (propria)
        banco.startTransaction();
    Gravacao gravacao = Gravacao::Gravada;
    try {
        postaCabecalho();
        if (itens.isActive() && !itens.isEmpty()) {
            if (itens.state() == db::DatasetState::Browse)
                itens.edit();
            gravacao = gravaItens(true);
        }
        if (gravacao == Gravacao::Gravada && mais)
            mais();
        if (propria && gravacao == Gravacao::Gravada)
            banco.commit();
        else if (propria)
            banco.rollback();
    } catch (...) {
        if (propria)
            banco.rollback();
        if (itens.isActive() && !itens.isEmpty() && itens.state() == db::DatasetState::Browse)
            itens.edit();
        throw;
    }
    // The user is told once the transaction is over.
    switch (gravacao) {
    case Gravacao::Gravada:
        break;
    case Gravacao::Fechada:
        conferenciaFechada();
        throw db::Abort();
    case Gravacao::Alterada:
        contagemAlterada();
        throw db::Abort();
    }
    if (propria) {
        Q_CabecalhoDetalhes->commitUpdates();
        itens.commitUpdates();
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::leCabecalho()
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    if (c.isActive())
        return;
    c.open();
    if (!c.isEmpty())
        c.edit();
}

TF_ConferenciaFisicaRedespachoComprasDetalhe::Gravacao
TF_ConferenciaFisicaRedespachoComprasDetalhe::gravaItens(bool postaLinha)
{
    db::Connection &banco = Data_Base();
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    const bool propria = !banco.inTransaction();
    if (propria)
        banco.startTransaction();
    // The change log is forgotten only once the transaction is committed: a rolled-back save
    // keeps every typed count for the retry.
    Gravacao gravacao = Gravacao::Gravada;
    m_gravandoItens = true;
    try {
        // A row only looked at is not written: it would put back what another workstation
        // stored meanwhile.
        if (postaLinha && (itens.modified() || itens.state() == db::DatasetState::Insert))
            itens.post();
        else if (postaLinha)
            itens.cancel();
        if (itens.updatesPending()) {
            // The conference's row is held until the counts are written, so that closing it on
            // another workstation waits for them or is seen here.
            db::Query situacao(banco);
            situacao.sql().setLines(Sql::SituacaoTravada());
            situacao.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
                .setFloat(Q_CabecalhoDetalhes->fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
            situacao.open();
            if (situacao.isEmpty() || situacao.field(0).asString() != QLatin1String("E")) {
                gravacao = Gravacao::Fechada;
            } else {
                try {
                    itens.applyUpdates();
                } catch (const db::RowChanged &) {
                    gravacao = Gravacao::Alterada;
                }
            }
        }
        if (propria && gravacao == Gravacao::Gravada)
            banco.commit();
        else if (propria)
            banco.rollback();
    } catch (...) {
        m_gravandoItens = false;
        if (propria)
            banco.rollback();
        if (postaLinha && itens.isActive() && !itens.isEmpty() && itens.state() == db::DatasetState::Browse)
            itens.edit();
        throw;
    }
    m_gravandoItens = false;
    if (gravacao == Gravacao::Gravada && propria)
        itens.commitUpdates();
    else if (postaLinha && itens.isActive() && !itens.isEmpty() && itens.state() == db::DatasetState::Browse)
        itens.edit();
    return gravacao;
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::conferenciaFechada()
{
    m_fechadaPorOutro = true;
    ui::dialogs().warning(tr("As quantidades não foram gravadas: a Conferência Física da Ordem de Compra %1 foi "
                             "fechada por outro usuário enquanto esta tela estava aberta.")
                              .arg(Q_CabecalhoDetalhes->fieldByName(QStringLiteral("DOCUMENTO_OC")).asString()));
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::contagemAlterada()
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    if (!itens.isActive())
        return;
    // The rows typed here, with the count and material each had when it was read.
    const QStringList campos = {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME_MATERIAL"),
                                QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("UNIDADE_MEDIDA"),
                                QStringLiteral("QUANTIDADE_CONFERIDA")};
    struct Digitada {
        QVariant id;
        bool nova;
        QVariant quantidadeLida, materialLido;
        QVariantList valores;
    };
    std::vector<Digitada> digitadas;
    const QString chave = QStringLiteral("ID_ITEM_CONFERENCIA_FISICA_OC");
    const int atual = itens.recNo();
    itens.cancel();
    itens.disableControls();
    QStringList linhas;
    try {
        for (itens.first(); !itens.eof(); itens.next()) {
            const db::UpdateStatus status = itens.updateStatus();
            if (status != db::UpdateStatus::Modified && status != db::UpdateStatus::Inserted)
                continue;
            Digitada d{itens.fieldByName(chave).asVariant(), status == db::UpdateStatus::Inserted,
                       itens.fieldByName(QStringLiteral("QUANTIDADE_CONFERIDA")).oldValue(),
                       itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).oldValue(), {}};
            for (const QString &campo : campos)
                d.valores << itens.fieldByName(campo).asVariant();
            digitadas.push_back(std::move(d));
        }
        // Read again, so that the stored counts are the ones the next save writes over; what was
        // typed goes back on top of them.
        itens.close();
        itens.open();
        m_gravandoItens = true;
        for (const Digitada &d : digitadas) {
            const auto linha = [&](const QString &quantidade) {
                linhas << d.valores.at(0).toString() + QStringLiteral(" - ") + d.valores.at(1).toString() +
                              QStringLiteral(": ") + quantidade;
            };
            if (!d.nova && itens.locate(chave, d.id)) {
                const db::Field &gravada = itens.fieldByName(QStringLiteral("QUANTIDADE_CONFERIDA"));
                if (!mesmoValor(gravada.asVariant(), d.quantidadeLida) ||
                    !mesmoValor(itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asVariant(), d.materialLido))
                    linha(gravada.isNull() ? tr("sem quantidade") : FormatFloat(QString(), gravada.asFloat()));
                itens.edit();
            } else {
                if (!d.nova)
                    linha(tr("excluído"));
                itens.append();
            }
            // Checked when they were typed.
            m_materialVerificado = d.valores.at(0);
            m_unidadeVerificada = d.valores.at(2);
            for (int i = 0; i < campos.size(); ++i)
                itens.fieldByName(campos.at(i)).setValue(d.valores.at(i));
            itens.post();
        }
    } catch (...) {
        m_gravandoItens = false;
        itens.enableControls();
        throw;
    }
    m_gravandoItens = false;
    if (itens.recordCount() > 0)
        itens.setRecNo(qBound(1, atual, itens.recordCount()));
    itens.enableControls();
    aplicaRegraEdicao();
    atualizaBotoesItens();
    // The line breaks are arguments: the translation files hold no control characters.
    const QString quebra = QStringLiteral("\r");
    ui::dialogs().warning(
        //: %1 is a line break; %2 the materials another user saved, one a line, each with the count stored
        tr("As quantidades não foram gravadas: outro usuário alterou a contagem desta Conferência Física "
           "enquanto esta tela estava aberta.%1%2%1As quantidades digitadas continuam na tela; grave de novo "
           "para substituir as do outro usuário.")
            .arg(quebra, linhas.join(quebra)));
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaAfterPost()
{
    if (!m_gravandoItens) {
        // Leaving a row writes it.
        switch (gravaItens(false)) {
        case Gravacao::Gravada:
            break;
        case Gravacao::Fechada:
            conferenciaFechada();
            throw db::Abort();
        case Gravacao::Alterada:
            // Read again once the cursor has moved on, not in the middle of the dataset's post.
            QMetaObject::invokeMethod(
                this, [this] { ui::runGuarded(this, [this] { contagemAlterada(); }); }, Qt::QueuedConnection);
            break;
        }
    }
    aplicaRegraEdicao();
    atualizaBotoesItens();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::VincularNotaEntrada()
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    db::Query q(Data_Base());
    q.sql().setLines(Sql::VinculaNotaEntrada());
    for (const char *campo : {"NUMERO_NOTA_ENTRADA", "CODIGO_FORNECEDOR_NOTA", "CODIGO_EMPRESA",
                              "ID_CONFERENCIA_FISICA_OC"}) {
        const db::Field &f = c.fieldByName(QString::fromLatin1(campo));
        db::Param &p = q.paramByName(QString::fromLatin1(campo));
        if (f.isNull())
            p.setNull(db::FieldType::Float);
        else
            p.setFloat(f.asFloat());
    }
    const db::Field &serie = c.fieldByName(QStringLiteral("SERIE"));
    if (serie.isNull())
        q.paramByName(QStringLiteral("SERIE")).setNull(db::FieldType::String);
    else
        q.paramByName(QStringLiteral("SERIE")).setString(serie.asString());
    q.execSql();
}

bool TF_ConferenciaFisicaRedespachoComprasDetalhe::ExisteQuantidadeConferida()
{
    db::Query q(Data_Base());
    q.sql().setLines(Sql::QuantidadeConferida());
    q.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
        .setFloat(Q_CabecalhoDetalhes->fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
    q.open();
    return q.field(0).asFloat() > 0;
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::chavePendente()
{
    // A toolbar click takes no focus: a key still being typed is taken as if the user had left
    // the edit, so it is checked and saved with the rest.
    if (!Q_CabecalhoDetalhes->isActive() || Q_CabecalhoDetalhes->isEmpty() || !Edit_ChaveNFE->isEnabled())
        return;
    const QString digitada = Sit::CaracteresChaveNFe(Edit_ChaveNFE->text());
    if (digitada != Q_CabecalhoDetalhes->fieldByName(QStringLiteral("CHAVE_ACESSO_NFE")).asString() ||
        (!m_chaveSemDados.isEmpty() && digitada.trimmed() == m_chaveSemDados))
        Edit_ChaveNFEExit();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_GravarClick()
{
    leCabecalho();
    chavePendente();
    ValidarNumeroDocumentoSerieChaveNfe = false;
    bool vinculando = false;
    try {
        gravaTudo([this, &vinculando] {
            db::Dataset &c = *Q_CabecalhoDetalhes;
            const bool igual =
                c.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA")).asFloat() == Numero_Nota_Entrada &&
                c.fieldByName(QStringLiteral("SERIE")).asString() == Serie &&
                c.fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA")).asFloat() == Codigo_Fornecedor_Nota;
            // The link's own failure is told as a warning; the commit's is not the link's.
            vinculando = !igual;
            if (!igual)
                VincularNotaEntrada();
            vinculando = false;
        });
    } catch (const db::Abort &) {
        throw;
    } catch (const std::exception &erro) {
        if (!vinculando)
            throw;
        ui::dialogs().warning(tr("Erro:%1").arg(QString::fromUtf8(erro.what())));
        return;
    }
    m_fechando = true;
    accept();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_ConferirClick()
{
    leCabecalho();
    chavePendente();
    db::Dataset &c = *Q_CabecalhoDetalhes;
    if (c.fieldByName(QStringLiteral("REDESPACHO")).asInteger() == 1) {
        const QString r = SituacaoRedespacho();
        if (r == QLatin1String("R")) {
            ui::dialogs().warning(
                tr("Operação não permitida! O Redespacho desta Ordem de Compra foi Recusado! "));
            throw db::Abort();
        }
        if (r != QLatin1String("A")) {
            ui::dialogs().warning(tr("Operação não permitida! Esta Ordem de Compra é de Redespacho e não "
                                     "passou pela Tela de Controle para o Aceite!"));
            throw db::Abort();
        }
    }
    const QString alvo = m_conferirFecha ? QStringLiteral("F") : QStringLiteral("E");

    // What was typed, the invoice's link and the new situation are stored together; without a
    // count, or when another user changed the situation meanwhile, what was typed is stored and
    // the situation stays.
    bool semQuantidade = false;
    bool situacaoAlterada = false;
    ValidarNumeroDocumentoSerieChaveNfe = true;
    try {
        gravaTudo([&] {
            ValidarNumeroDocumentoSerieChaveNfe = false;
            if (!vazio(c.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA"))) &&
                !vazio(c.fieldByName(QStringLiteral("SERIE"))) &&
                !vazio(c.fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA"))) &&
                vazio(c.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))))
                VincularNotaEntrada();
            semQuantidade = !ExisteQuantidadeConferida();
            if (!semQuantidade)
                situacaoAlterada = !GravaSituacao(alvo);
        });
    } catch (...) {
        ValidarNumeroDocumentoSerieChaveNfe = false;
        throw;
    }
    ValidarNumeroDocumentoSerieChaveNfe = false;
    if (semQuantidade) {
        ui::dialogs().warning(tr("Atenção! Nenhuma \"Quantidade Conferida\" foi informada!"));
        throw db::Abort();
    }
    if (situacaoAlterada) {
        ui::dialogs().warning(tr("A situação da Conferência Física da Ordem de Compra %1 foi alterada por outro "
                                 "usuário enquanto esta tela estava aberta.")
                                  .arg(c.fieldByName(QStringLiteral("DOCUMENTO_OC")).asString()));
        FormShow();
        throw db::Abort();
    }

    if (alvo == QLatin1String("F")) {
        m_fechando = true;
        accept();
    } else {
        FormShow();
    }
}

bool TF_ConferenciaFisicaRedespachoComprasDetalhe::GravaSituacao(const QString &alvo)
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    db::Query situacao(Data_Base());
    situacao.sql().setLines(Sql::GravaSituacao());
    situacao.paramByName(QStringLiteral("SITUACAO")).setString(alvo);
    situacao.paramByName(QStringLiteral("USUARIO_FECHAMENTO")).setString(UsuarioAtual());
    situacao.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
        .setFloat(c.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
    situacao.paramByName(QStringLiteral("SITUACAO_LIDA")).setString(m_situacaoLida);
    return situacao.execSql() > 0;
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_ReciboClick()
{
    if (!F_ConferenciaFisicaRedespacho)
        throw std::runtime_error(
            tr("A tela principal da Conferência Física não está aberta.").toStdString());
    F_ConferenciaFisicaRedespacho->VisualizaRecibo(*Q_CabecalhoDetalhes);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_SairClick()
{
    // A failed save keeps the screen open with the typed counts; counts of a conference another
    // user closed meanwhile have nowhere to go, as the user was told.
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    if (itens.isActive() && !itens.isEmpty() && !Edt_Documento->text().trimmed().isEmpty() && !m_fechadaPorOutro) {
        if (itens.state() == db::DatasetState::Browse)
            itens.edit();
        GravarItens();
    }
    m_fechando = true;
    if (Q_CabecalhoDetalhes->isActive())
        Q_CabecalhoDetalhes->cancel();
    TF_Single_Form5::B_SairClick();
}

// Unplanned items -------------------------------------------------------------------------------

bool TF_ConferenciaFisicaRedespachoComprasDetalhe::linhaManual() const
{
    const db::Dataset &itens = *Q_ItemConferenciaFisica;
    return itens.isActive() && !itens.isEmpty() &&
           itens.valueAt(itens.recNo() - 1, QStringLiteral("ORIGEM")).toString().trimmed() == QLatin1String("M");
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::quantidadeEditavel(bool editavel)
{
    m_corQuantidade = editavel ? clInfoBk : cinza;
    Grid_ItensOrdemCompra->setColumnReadOnly(colunaQuantidade(), !editavel);
    Grid_ItensOrdemCompra->viewport()->update();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::abreCampos(bool abertos)
{
    for (int col : {colunaMaterial(), colunaNome(), colunaUnidade()}) {
        Grid_ItensOrdemCompra->setColumnReadOnly(col, !abertos);
        Grid_ItensOrdemCompra->setColumnFocusable(col, abertos);
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::aplicaRegraEdicao()
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    if (!itens.isActive() || itens.isEmpty()) {
        abreCampos(false);
        return;
    }
    abreCampos(linhaManual() && vazio(itens.fieldByName(QStringLiteral("CODIGO_MATERIAL"))));
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaAfterScroll()
{
    aplicaRegraEdicao();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::atualizaBotoesItens()
{
    B_ExcluirItemOC->setEnabled(B_IncluirItemOC->isEnabled() && Q_ItemConferenciaFisica->isActive() &&
                                !Q_ItemConferenciaFisica->isEmpty());
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaNewRecord()
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    for (const char *campo : {"ID_CONFERENCIA_FISICA_OC", "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA"})
        itens.fieldByName(QString::fromLatin1(campo))
            .setValue(Q_CabecalhoDetalhes->fieldByName(QString::fromLatin1(campo)).asVariant());
    itens.fieldByName(QStringLiteral("ID_ITEM_CONFERENCIA_FISICA_OC"))
        .setFloat(ProximoValorSequencia(Sql::SequenciaItem()));
    itens.fieldByName(QStringLiteral("ORIGEM")).setString(QStringLiteral("M"));
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_IncluirItemOCClick()
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    itens.append();
    abreCampos(true);
    Grid_ItensOrdemCompra->setFocus();
    Grid_ItensOrdemCompra->setCurrentIndex(View_ItensOrdemCompra->index(itens.recNo() - 1, colunaMaterial()));
    atualizaBotoesItens();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_ExcluirItemOCClick()
{
    if (!linhaManual()) {
        ui::dialogs().warning(tr("Não é permitido excluir materiais originados da Ordem de Compra"));
        throw db::Abort();
    }
    if (!ui::dialogs().question(tr("Confirma a exclusão do registro?")))
        return;
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    itens.deleteRecord();
    try {
        itens.applyUpdates();
    } catch (...) {
        // The item stays on the screen, to be deleted again.
        itens.cancelDeletions();
        throw;
    }
    itens.commitUpdates();
    // After the last hand-added row is gone the button follows the list again.
    atualizaBotoesItens();
    aplicaRegraEdicao();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::LocalizarMaterialClick()
{
    ui::TF_PesquisaGlobal5Report *pesquisa = ui::F_PesquisaGlobal5Report;
    if (!pesquisa)
        throw std::runtime_error(tr("A pesquisa de materiais não está disponível.").toStdString());
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    // The conference id is a number read from the row, written as a number.
    const QString idConferencia =
        QString::number(itens.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asInteger());
    pesquisa->parametrosPesquisa.Sql =
        Sql::PesquisaMaterial(idConferencia);
    pesquisa->parametrosPesquisa.titulos = {tr("Nome"), tr("Código"), tr("Unidade")};
    pesquisa->parametrosPesquisa.utilizaMultiplasSelecao = false;
    const std::optional<QStringList> linha = pesquisa->Open();
    if (!linha || linha->size() < 3)
        return;
    if (itens.state() == db::DatasetState::Browse)
        itens.edit();
    itens.fieldByName(QStringLiteral("NOME_MATERIAL")).setString(linha->at(0));
    itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setString(linha->at(1));
    itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setString(linha->at(2));
    // Taken from the lookup's own list: nothing to check again.
    m_materialVerificado = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
    m_unidadeVerificada = itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
    for (int col : {colunaNome(), colunaUnidade()}) {
        Grid_ItensOrdemCompra->setColumnReadOnly(col, true);
        Grid_ItensOrdemCompra->setColumnFocusable(col, false);
    }
    QMetaObject::invokeMethod(Grid_ItensOrdemCompra, &ui::BandedGrid::moveToNextCell, Qt::QueuedConnection);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::LocalizarUnidadeClick()
{
    ui::TF_PesquisaGlobal5Report *pesquisa = ui::F_PesquisaGlobal5Report;
    if (!pesquisa)
        throw std::runtime_error(tr("A pesquisa de unidades de medida não está disponível.").toStdString());
    pesquisa->parametrosPesquisa.Sql =
        Sql::PesquisaUnidade();
    pesquisa->parametrosPesquisa.titulos = {tr("Descrição"), tr("Código")};
    pesquisa->parametrosPesquisa.utilizaMultiplasSelecao = false;
    const std::optional<QStringList> linha = pesquisa->Open();
    if (!linha || linha->size() < 2)
        return;
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    if (itens.state() == db::DatasetState::Browse)
        itens.edit();
    itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setString(linha->at(1));
    itens.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).setString(linha->at(1));
    m_unidadeVerificada = linha->at(1);
    QMetaObject::invokeMethod(Grid_ItensOrdemCompra, &ui::BandedGrid::moveToNextCell, Qt::QueuedConnection);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::View_ItensOrdemCompraFocusedItemChanged(int colunaAnterior)
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    if (!itens.isActive() ||
        (itens.state() != db::DatasetState::Edit && itens.state() != db::DatasetState::Insert) || !linhaManual())
        return;
    if (colunaAnterior == colunaMaterial() && !vazio(itens.fieldByName(QStringLiteral("CODIGO_MATERIAL"))))
        saiMaterial();
    else if (colunaAnterior == colunaUnidade())
        saiUnidade();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::saiMaterial()
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    const double codigo = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat();
    const QString texto = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();

    db::Query existe(Data_Base());
    existe.sql().setLines(Sql::MaterialNaConferencia());
    existe.paramByName(QStringLiteral("CODIGO_MATERIAL")).setFloat(codigo);
    existe.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
        .setFloat(itens.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
    existe.open();
    if (!existe.isEmpty()) {
        ui::dialogs().information(tr("O material %1 - %2 já existe nesta conferência.")
                                      .arg(texto, existe.fieldByName(QStringLiteral("nome")).asString()));
        itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setNull();
        itens.fieldByName(QStringLiteral("NOME_MATERIAL")).setNull();
        // The focus stays on the material.
        const QModelIndex atual = Grid_ItensOrdemCompra->currentIndex();
        QMetaObject::invokeMethod(
            Grid_ItensOrdemCompra,
            [grid = Grid_ItensOrdemCompra, row = atual.row(), col = colunaMaterial()] {
                grid->setCurrentIndex(grid->model()->index(row, col));
            },
            Qt::QueuedConnection);
        throw db::Abort();
    }

    db::Query nome(Data_Base());
    nome.sql().setLines(Sql::NomeMaterial());
    nome.paramByName(QStringLiteral("CODIGO_MATERIAL")).setFloat(codigo);
    nome.open();
    if (!nome.isEmpty()) {
        itens.fieldByName(QStringLiteral("NOME_MATERIAL")).setString(nome.fieldByName(QStringLiteral("nome")).asString());
        m_materialVerificado = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
    } else {
        ui::dialogs().information(tr("Material não encontrado."));
        itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setNull();
        itens.fieldByName(QStringLiteral("NOME_MATERIAL")).setNull();
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaBeforePost()
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    if (!linhaManual())
        return;
    // Only what was typed in this edit: a saved row's own code is not a duplicate of itself.
    auto digitado = [](const db::Field &f, const QVariant &verificado) {
        return !vazio(f) && f.asString() != f.oldValue().toString() && f.asString() != verificado.toString();
    };
    const db::Field &material = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL"));
    if (digitado(material, m_materialVerificado)) {
        saiMaterial(); // a duplicate stops here
        if (vazio(itens.fieldByName(QStringLiteral("CODIGO_MATERIAL"))))
            throw db::Abort(); // not found: the user was told, the row waits for a code
    }
    const db::Field &unidade = itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    if (digitado(unidade, m_unidadeVerificada)) {
        saiUnidade();
        if (vazio(itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"))))
            throw db::Abort();
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::saiUnidade()
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    db::Query q(Data_Base());
    q.sql().setLines(Sql::UnidadeMedida());
    q.paramByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"))
        .setString(itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString());
    q.open();
    if (!q.isEmpty()) {
        const QString codigo = q.field(0).asString();
        itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setString(codigo);
        itens.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).setString(codigo);
        m_unidadeVerificada = codigo;
    } else {
        ui::dialogs().information(tr("Unidade de Medida não encontrada."));
        itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setNull();
        itens.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).setNull();
    }
}

// Opener ----------------------------------------------------------------------------------------

void AbreComprasDetalhe(TF_ConferenciaFisicaRedespacho &, const EntradaComprasDetalhe &entrada)
{
    // No owner: released here when the modal show returns, also after a failure.
    auto tela = std::make_unique<TF_ConferenciaFisicaRedespachoComprasDetalhe>();
    tela->Numero_Nota_Entrada = entrada.Numero_Nota_Entrada;
    tela->Serie = entrada.Serie;
    tela->Codigo_Fornecedor_Nota = entrada.Codigo_Fornecedor_Nota;
    ui::showModal(*tela);
}
