/*
 * Drives the modal dialog for counting one purchase row of the main screen, leaving the decisions
 * to model::ConferenciaCompra. The constructor copies the row's keys into that model and hooks the
 * model's datasets to the redraw routines; FormShow then opens the count and derives from it which
 * controls are usable. Handlers pass the user's action to the model and receive an Outcome; a
 * refusal is shown and ends the action with db::Abort, so code after it is not reached. An item
 * row is checked when a column is left, again before it is posted, and stored right after. The
 * flags m_fechando and m_saindoChave keep the key edit's loss of focus from being handled while
 * the screen closes or while such a loss is already being handled.
 */
#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"

#include "conference/OutcomeDialogs.h"
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/model/SituacaoConferencia.h"
#include "db/Abort.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModalShow.h"
#include "ui/framework/ModuleObjects.h"
#include "ui/framework/OrganizaBarraFerramentas.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"
#include "ui/framework/WindowsColor.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>
#include <optional>
#include <stdexcept>

namespace Sit = SituacaoConferencia;

namespace {

using Tela = TF_ConferenciaFisicaRedespachoComprasDetalhe;

const QColor clInfoBk(255, 255, 225);
const QColor cinza = ui::windowsColor(13160660);

// The purchase row the opener's list stands on.
model::LinhaCompra linhaCompra(TF_ConferenciaFisicaRedespacho &principal)
{
    db::Dataset &compras = *principal.Qr_Compras;
    // Without a current row there are no keys to build the count from. The exception leaves the
    // constructor's initializer list, so no half-built screen comes into being.
    if (!compras.isActive() || compras.isEmpty())
        throw std::runtime_error(
            TF_ConferenciaFisicaRedespachoComprasDetalhe::tr(
                "A tela principal da Conferência Física não está aberta.")
                .toStdString());
    auto campo = [&compras](const char *nome) -> db::Field & { return compras.fieldByName(QString::fromLatin1(nome)); };
    model::LinhaCompra linha;
    linha.idConferencia = campo("ID_CONFERENCIA_FISICA_OC").asVariant();
    linha.anoOrdemCompra = campo("ANO_ORDEM_COMPRA").asFloat();
    linha.numeroOrdemCompra = campo("NUMERO_ORDEM_COMPRA").asFloat();
    linha.origemRecebParcial = campo("ORIGEM_RECEB_PARCIAL").asFloat();
    linha.situacao = campo("SITUACAO").asString();
    return linha;
}

// Insert counts as well as Edit: a newly added row holds unsaved values just like a changed one.
bool editando(const db::Dataset &d)
{
    return d.state() == db::DatasetState::Edit || d.state() == db::DatasetState::Insert;
}

} // namespace

TF_ConferenciaFisicaRedespachoComprasDetalhe::TF_ConferenciaFisicaRedespachoComprasDetalhe(
    TF_ConferenciaFisicaRedespacho &principal, const EntradaComprasDetalhe &entrada, QWidget *parent)
    : TF_Single_Form5(parent), m_principal(principal),
      m_conferencia(*principal.Qr_Compras->connection(), linhaCompra(principal), entrada),
      Q_CabecalhoDetalhes(&m_conferencia.cabecalho()), Q_ItemConferenciaFisica(&m_conferencia.itens())
{
    setObjectName(QStringLiteral("F_ConferenciaFisicaRedespachoComprasDetalhe"));
    // The callbacks set here use controls that criaControles has yet to build, so nothing may
    // open, move or edit the datasets between these two calls.
    ligaConsultas();
    criaControles();
    traduzir();
}

TF_ConferenciaFisicaRedespachoComprasDetalhe::~TF_ConferenciaFisicaRedespachoComprasDetalhe()
{
    // The grid is detached before its model is deleted. Both happen in the destructor body because
    // members, and with m_conferencia the datasets, are destroyed only after it.
    Grid_ItensOrdemCompra->setModel(nullptr);
    delete View_ItensOrdemCompra;
}

// What the screen draws of the count's datasets.
void TF_ConferenciaFisicaRedespachoComprasDetalhe::ligaConsultas()
{
    Q_CabecalhoDetalhes->afterOpen = [this](db::Dataset &) { Q_CabecalhoDetalhesAfterOpen(); };
    // Which cells are open depends on the current row, so the rule is applied anew at each cursor
    // move.
    Q_ItemConferenciaFisica->afterScroll = [this](db::Dataset &) { Q_ItemConferenciaFisicaAfterScroll(); };
    Q_ItemConferenciaFisica->afterPost = [this](db::Dataset &) { Q_ItemConferenciaFisicaAfterPost(); };
    // Runs ahead of the post, so an Abort thrown there keeps the row from being posted; the
    // afterPost handler above sees only rows that passed.
    Q_ItemConferenciaFisica->beforePost = [this](db::Dataset &) { Q_ItemConferenciaFisicaBeforePost(); };
    // The receipt prints what is stored: not while counts on the screen are still unsaved.
    Q_ItemConferenciaFisica->stateChanged = [this] {
        // The header must be open too, because B_ReciboClick takes the conference's keys from its
        // current row.
        B_Recibo->setEnabled(!editando(*Q_ItemConferenciaFisica) && m_conferencia.cabecalhoAberto());
    };
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::done(int result)
{
    // A screen going away is not a user leaving the key edit.
    m_fechando = true;
    // The flag has to be set before this call: hiding the dialog can take the focus from the key
    // edit, and the resulting FocusOut reaches eventFilter.
    TF_Single_Form5::done(result);
}

bool TF_ConferenciaFisicaRedespachoComprasDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_ChaveNFE && event->type() == QEvent::FocusOut && !m_saindoChave && !m_fechando &&
        isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a menu is not leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Leaving the key can show a message or move the focus back, and either may cause
            // another FocusOut. The flag makes that nested event pass without a second check.
            m_saindoChave = true;
            // Edit_ChaveNFEExit may throw db::Abort, and exceptions must not travel through Qt's
            // event delivery, hence the guard.
            ui::runGuarded(this, [this] { Edit_ChaveNFEExit(); });
            m_saindoChave = false;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

// Opening ---------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::FormShow()
{
    // Runs when the screen is shown and again from B_ConferirClick after a change of situation.
    // Each control must therefore be set for both answers here, not just switched off, or it would
    // keep the state of the previous situation.
    TF_Single_Form5::FormShow();
    ui::OrganizaBarraFerramentas(ToolBar1);

    quantidadeEditavel(true);
    B_Conferir->setEnabled(true);

    const model::Outcome aberta = m_conferencia.abre();
    if (aberta.stops()) {
        for (QWidget *w : {static_cast<QWidget *>(B_Gravar), static_cast<QWidget *>(B_Conferir),
                           static_cast<QWidget *>(B_Recibo), static_cast<QWidget *>(gbOrdemCompra),
                           static_cast<QWidget *>(Grid_ItensOrdemCompra),
                           static_cast<QWidget *>(onl_botoes_conferencia)})
            w->setEnabled(false);
        // Set before the message appears, since the message box takes the focus and would
        // otherwise have the key checked for a count that did not open.
        m_fechando = true;
        showOutcome(aberta);
        // The close is queued because the dialog is still in the middle of being shown; the event
        // loop rejects it afterwards. The Abort below skips the rest of the setup.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        throw db::Abort();
    }

    const model::EdicaoNaSituacao edicao = m_conferencia.edicao();
    B_Conferir->setEnabled(edicao.conferirHabilitado);
    B_Conferir->setText(edicao.conferirFecha ? tr("&Conferido") : tr("&Reabrir"));
    quantidadeEditavel(edicao.quantidadeEditavel);
    // Saving follows the confer button, and the three edits follow saving. A conferirHabilitado of
    // false thus switches off both buttons and the key, number and series, whatever
    // quantidadeEditavel says.
    B_Gravar->setEnabled(B_Conferir->isEnabled());
    for (QLineEdit *e : {Edt_Documento, Edt_Serie, Edit_ChaveNFE})
        e->setEnabled(B_Gravar->isEnabled());
    // One edit can stand for all three here, as the loop above has just given them the same state.
    const QColor fundo = Edt_Documento->isEnabled() ? palette().color(QPalette::Base)
                                                    : palette().color(QPalette::Window);
    for (QLineEdit *e : {Edt_Documento, Edt_Serie, Edit_ChaveNFE}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, fundo);
        e->setPalette(p);
    }
    mostraCabecalho();

    // Must come before atualizaBotoesItens, which reads this button's state to decide about
    // deletion.
    B_IncluirItemOC->setEnabled(edicao.incluiItens);
    atualizaBotoesItens();
    ui::OrganizaBarraFerramentas(ToolBar1);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_CabecalhoDetalhesAfterOpen()
{
    mostraCabecalho();
}

// Header on screen ------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::mostraCabecalho()
{
    db::Dataset &c = *Q_CabecalhoDetalhes;
    // With no header row the labels keep what they last showed.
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
    // The text is left alone only when the edit has the focus and already reads the same as the
    // stored key; setText would throw the cursor to the end and drop the selection.
    if (Edit_ChaveNFE->text() != texto("CHAVE_ACESSO_NFE") || !Edit_ChaveNFE->hasFocus())
        Edit_ChaveNFE->setText(texto("CHAVE_ACESSO_NFE"));
    const db::Field &numero = c.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA"));
    // A null number leaves the edit blank, so a missing invoice number is not shown as a figure.
    Edt_Documento->setText(numero.isNull() ? QString() : QString::number(numero.asInteger()));
    Edt_Serie->setText(texto("SERIE"));
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::mostraSituacao()
{
    if (!m_conferencia.cabecalhoAberto())
        return;
    db::Dataset &c = *Q_CabecalhoDetalhes;
    // The caption and the colour both come from one code, worked out from two situations: the
    // conference's own and that of its invoice.
    const QString codigo = Sit::CodigoConferencia(c.fieldByName(QStringLiteral("SITUACAO")).asString(),
                                                  c.fieldByName(QStringLiteral("SITUACAO_NOTA")).asString());
    lblSituacao->setText(Sit::LegendaCompra(codigo));
    // Asking the main screen keeps the colour equal to that of its check boxes. A code it has no
    // colour for gives an invalid QColor, and the normal text colour is used.
    QColor cor = m_principal.CorSituacao(codigo);
    if (!cor.isValid())
        cor = palette().color(QPalette::WindowText);
    QPalette p = lblSituacao->palette();
    p.setColor(QPalette::WindowText, cor);
    lblSituacao->setPalette(p);
}

// The NF-e key ----------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Edit_ChaveNFEExit()
{
    if (!m_conferencia.cabecalhoAberto() || !Edit_ChaveNFE->isEnabled())
        return;
    const QString chave = Sit::CaracteresChaveNFe(Edit_ChaveNFE->text()).trimmed();
    // An emptied edit is a request to remove the key, not an invalid key: the count clears it and
    // the header is drawn again from what is left.
    if (chave.isEmpty()) {
        m_conferencia.limpaChave();
        mostraCabecalho();
        return;
    }
    // Throws on a refused key, so the data are loaded only for one that was accepted.
    ValidarChaveAcesso(chave);
    CarregarDadosChaveAcesso(chave);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::ValidarChaveAcesso(const QString &chave)
{
    const model::Outcome recusada = m_conferencia.ValidarChaveAcesso(chave);
    if (recusada.isOk())
        return;
    showOutcome(recusada);
    Edit_ChaveNFE->setFocus();
    // The Abort also ends whatever led here, be it the focus change or a save started from the
    // toolbar.
    throw db::Abort();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::CarregarDadosChaveAcesso(const QString &chave)
{
    // Number and series are typed only while the key gives none.
    Edt_Documento->setEnabled(true);
    Edt_Serie->setEnabled(true);
    const model::Outcome lida = m_conferencia.CarregarDadosChaveAcesso(chave);
    // Drawn before the result is examined, so the header shows the count's current data even when
    // reading the key failed. In that case number and series stay enabled for typing.
    mostraCabecalho();
    if (lida.stops()) {
        showOutcome(lida);
        throw db::Abort();
    }
    Edt_Documento->setEnabled(false);
    Edt_Serie->setEnabled(false);
}

// Called by both toolbar actions that store the count. An Abort from Edit_ChaveNFEExit is
// deliberately not caught here: it ends the caller too, and gravar or conferir is not reached with
// a refused key.
void TF_ConferenciaFisicaRedespachoComprasDetalhe::chavePendente()
{
    // A toolbar click takes no focus: a key still being typed is taken as if the user had left
    // the edit, so it is checked and saved with the rest.
    if (Edit_ChaveNFE->isEnabled() && m_conferencia.chavePendente(Sit::CaracteresChaveNFe(Edit_ChaveNFE->text())))
        Edit_ChaveNFEExit();
}

// Saving ----------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_CabecalhoDetalhesBeforePost(const model::Outcome &recusa)
{
    // Called from recusa, not hooked to the dataset. The field named by the refusal selects the
    // edit to focus: "SERIE" leads to Edt_Serie, but if the key already supplied the series that
    // edit is disabled and only the message appears. Other field names move no focus.
    showOutcome(recusa);
    QWidget *controle = recusa.field == QLatin1String("CHAVE_ACESSO_NFE")      ? static_cast<QWidget *>(Edit_ChaveNFE)
                        : recusa.field == QLatin1String("NUMERO_NOTA_ENTRADA") ? static_cast<QWidget *>(Edt_Documento)
                        : recusa.field == QLatin1String("SERIE")               ? static_cast<QWidget *>(Edt_Serie)
                                                                               : nullptr;
    if (controle && controle->isEnabled() && controle->isVisible())
        controle->setFocus();
}

// Does not return, so callers need no return after it. The message comes first, then the item
// columns and buttons are brought in line with the count as it now stands, and the Abort comes
// last.
void TF_ConferenciaFisicaRedespachoComprasDetalhe::recusa(const model::Outcome &outcome)
{
    if (outcome.field.isEmpty())
        showOutcome(outcome);
    else
        Q_CabecalhoDetalhesBeforePost(outcome);
    // A save refused over another user's counts read them again.
    aplicaRegraEdicao();
    atualizaBotoesItens();
    throw db::Abort();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_GravarClick()
{
    m_conferencia.leCabecalho();
    chavePendente();
    // Comes after chavePendente because that step may still change the key or stop the action.
    const model::Outcome gravado = m_conferencia.gravar();
    if (gravado.stops())
        recusa(gravado);
    m_fechando = true;
    accept();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_ConferirClick()
{
    using Seguinte = model::ConferenciaCompra::Seguinte;
    m_conferencia.leCabecalho();
    chavePendente();
    const model::ConferenciaCompra::ResultadoConferir conferido = m_conferencia.conferir();
    // This case must be tested first, since recusa below would throw without reloading the screen.
    // Without a refusal, Fecha closes the dialog, Abre sets it up again for the new situation, and
    // any other value leaves it as it is.
    if (conferido.outcome.stops() && conferido.seguinte == Seguinte::Abre) {
        // Another user changed the situation meanwhile: the screen shows it as it is now.
        showOutcome(conferido.outcome);
        FormShow();
        throw db::Abort();
    }
    if (conferido.outcome.stops())
        recusa(conferido.outcome);
    if (conferido.seguinte == Seguinte::Fecha) {
        m_fechando = true;
        accept();
    } else if (conferido.seguinte == Seguinte::Abre) {
        FormShow();
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_ReciboClick()
{
    m_principal.VisualizaRecibo(*Q_CabecalhoDetalhes);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_SairClick()
{
    // The number is passed as typed, straight from the edit. If the count refuses the exit, recusa
    // throws and the dialog stays open.
    const model::Outcome saida = m_conferencia.sai(Edt_Documento->text());
    if (saida.stops())
        recusa(saida);
    m_fechando = true;
    TF_Single_Form5::B_SairClick();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaAfterPost()
{
    // The two cases that call recusa directly have no break because it never returns. Alterada
    // does go on to the refresh below, and its message follows later.
    switch (m_conferencia.gravaLinha()) {
    case model::Gravacao::Gravada:
        break;
    case model::Gravacao::Fechada:
        recusa(m_conferencia.conferenciaFechada());
    case model::Gravacao::Ocupada:
        recusa(m_conferencia.ordemOcupada());
    case model::Gravacao::Alterada:
        // Read again once the cursor has moved on, not in the middle of the dataset's post.
        QMetaObject::invokeMethod(
            this, [this] { ui::runGuarded(this, [this] { recusa(m_conferencia.contagemAlterada()); }); },
            Qt::QueuedConnection);
        break;
    }
    aplicaRegraEdicao();
    atualizaBotoesItens();
}

// Unplanned items -------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::quantidadeEditavel(bool editavel)
{
    m_corQuantidade = editavel ? clInfoBk : cinza;
    Grid_ItensOrdemCompra->setColumnReadOnly(colunaQuantidade(), !editavel);
    // The new colour is only a member value until the cells are painted again, so the repaint has
    // to be requested.
    Grid_ItensOrdemCompra->viewport()->update();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::abreCampos(bool abertos)
{
    // Read-only and focusable are switched together, so closed columns are also passed over when
    // moving through the grid.
    for (int col : {colunaMaterial(), colunaNome(), colunaUnidade()}) {
        Grid_ItensOrdemCompra->setColumnReadOnly(col, !abertos);
        Grid_ItensOrdemCompra->setColumnFocusable(col, abertos);
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::aplicaRegraEdicao()
{
    // The answer concerns the current row, so this is repeated after whatever may change that row
    // or its status: a scroll, a post, a deletion or a refusal.
    abreCampos(m_conferencia.materialEditavel());
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaAfterScroll()
{
    aplicaRegraEdicao();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::atualizaBotoesItens()
{
    // Deletion needs the right to add items as well as a row to delete: with adding allowed but an
    // empty list, the button is off.
    B_ExcluirItemOC->setEnabled(B_IncluirItemOC->isEnabled() && Q_ItemConferenciaFisica->isActive() &&
                                !Q_ItemConferenciaFisica->isEmpty());
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_IncluirItemOCClick()
{
    m_conferencia.incluiItem();
    abreCampos(true);
    Grid_ItensOrdemCompra->setFocus();
    // recNo counts from 1 and model rows from 0, so record 4 is row 3. The cursor lands on the
    // material, the first thing to fill in on the new row.
    Grid_ItensOrdemCompra->setCurrentIndex(
        View_ItensOrdemCompra->index(Q_ItemConferenciaFisica->recNo() - 1, colunaMaterial()));
    atualizaBotoesItens();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::B_ExcluirItemOCClick()
{
    // The outcome is either a refusal, handled by recusa, or a question. Only a confirmed question
    // gets as far as excluiItem; otherwise the list is untouched.
    const model::Outcome pergunta = m_conferencia.exclusao();
    if (pergunta.stops())
        recusa(pergunta);
    if (!showOutcome(pergunta))
        return;
    m_conferencia.excluiItem();
    // After the last hand-added row is gone the button follows the list again.
    atualizaBotoesItens();
    aplicaRegraEdicao();
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::LocalizarMaterialClick()
{
    ui::TF_PesquisaGlobal5Report *pesquisa = ui::F_PesquisaGlobal5Report;
    if (!pesquisa)
        throw std::runtime_error(tr("A pesquisa de materiais não está disponível.").toStdString());
    pesquisa->parametrosPesquisa.Sql = m_conferencia.pesquisaMaterial();
    pesquisa->parametrosPesquisa.titulos = {tr("Nome"), tr("Código"), tr("Unidade")};
    pesquisa->parametrosPesquisa.utilizaMultiplasSelecao = false;
    const std::optional<QStringList> linha = pesquisa->Open();
    // A cancelled search, or a row with fewer than the three cells read below, leaves the item
    // unchanged.
    if (!linha || linha->size() < 3)
        return;
    m_conferencia.tomaMaterial(linha->at(0), linha->at(1), linha->at(2));
    // Name and unit now come from the chosen material, so they are locked while the code stays
    // open. The lock holds until abreCampos next sets these columns.
    for (int col : {colunaNome(), colunaUnidade()}) {
        Grid_ItensOrdemCompra->setColumnReadOnly(col, true);
        Grid_ItensOrdemCompra->setColumnFocusable(col, false);
    }
    // Queued so that the move happens after this handler has finished with the current cell.
    QMetaObject::invokeMethod(Grid_ItensOrdemCompra, &ui::BandedGrid::moveToNextCell, Qt::QueuedConnection);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::LocalizarUnidadeClick()
{
    ui::TF_PesquisaGlobal5Report *pesquisa = ui::F_PesquisaGlobal5Report;
    if (!pesquisa)
        throw std::runtime_error(tr("A pesquisa de unidades de medida não está disponível.").toStdString());
    pesquisa->parametrosPesquisa.Sql = m_conferencia.pesquisaUnidade();
    pesquisa->parametrosPesquisa.titulos = {tr("Descrição"), tr("Código")};
    pesquisa->parametrosPesquisa.utilizaMultiplasSelecao = false;
    const std::optional<QStringList> linha = pesquisa->Open();
    if (!linha || linha->size() < 2)
        return;
    // The unit is taken from the second cell, titled as the code; the description only helps the
    // user choose.
    m_conferencia.tomaUnidade(linha->at(1));
    QMetaObject::invokeMethod(Grid_ItensOrdemCompra, &ui::BandedGrid::moveToNextCell, Qt::QueuedConnection);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::mostraVerificacao(const model::Verificacao &verificacao)
{
    if (verificacao.aceita())
        return;
    // Noted before the message is shown and captured by value, because the grid may stand on
    // another row by the time the queued call runs.
    const int linha = Grid_ItensOrdemCompra->currentIndex().row();
    showOutcome(verificacao.outcome);
    if (verificacao.resultado == model::Verificacao::Resultado::Repetida)
        // The focus stays on the material.
        QMetaObject::invokeMethod(
            Grid_ItensOrdemCompra,
            [grid = Grid_ItensOrdemCompra, linha, col = colunaMaterial()] {
                grid->setCurrentIndex(grid->model()->index(linha, col));
            },
            Qt::QueuedConnection);
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::View_ItensOrdemCompraFocusedItemChanged(int colunaAnterior)
{
    db::Dataset &itens = *Q_ItemConferenciaFisica;
    // Only a hand-added row under edit is checked; moving across the columns of other rows passes
    // without a query to the count.
    if (!itens.isActive() || !editando(itens) || !m_conferencia.linhaManual())
        return;
    // A blank code is let through here, so the user can leave the column without a message;
    // verificaLinha still judges the row before it is posted.
    if (colunaAnterior == colunaMaterial() &&
        !itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString().trimmed().isEmpty()) {
        const model::Verificacao material = m_conferencia.saiMaterial();
        mostraVerificacao(material);
        // The Abort ends the column change, and the call queued by mostraVerificacao then returns
        // to the material. Other failed checks show their message and let the move stand.
        if (material.resultado == model::Verificacao::Resultado::Repetida)
            throw db::Abort();
    } else if (colunaAnterior == colunaUnidade()) {
        mostraVerificacao(m_conferencia.saiUnidade());
    }
}

void TF_ConferenciaFisicaRedespachoComprasDetalhe::Q_ItemConferenciaFisicaBeforePost()
{
    // A code or unit not found was cleared: the row waits for one.
    const model::Verificacao verificacao = m_conferencia.verificaLinha();
    if (verificacao.aceita())
        return;
    mostraVerificacao(verificacao);
    // Stops the post, so a row that failed its check is not handed to gravaLinha.
    throw db::Abort();
}

// Opener ----------------------------------------------------------------------------------------

void AbreComprasDetalhe(TF_ConferenciaFisicaRedespacho &principal, const EntradaComprasDetalhe &entrada)
{
    // No owner: released here when the modal show returns, also after a failure.
    auto tela = std::make_unique<TF_ConferenciaFisicaRedespachoComprasDetalhe>(principal, entrada);
    // Reached only with a purchase row to work on, since the constructor throws when the main list
    // is closed or empty.
    ui::showModal(*tela);
}
