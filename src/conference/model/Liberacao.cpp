#include "conference/model/Liberacao.h"

#include "conference/TF_ConferenciaFisicaRedespachoLiberarSql.h"

#include "conference/model/SituacaoConferencia.h"
#include "data/ChaveNFe.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"

#include <QDateTime>

namespace model
{

namespace Sql = TF_ConferenciaFisicaRedespachoLiberarSql;

namespace {

const QString Chave = QStringLiteral("CHAVE_ACESSO_NFE");
const QString Ano = QStringLiteral("ANO_ORDEM_COMPRA");
const QString Numero = QStringLiteral("NUMERO_ORDEM_COMPRA");

// Keeps item models deaf while the rows are walked, and lets them hear again however it ends.
class DisabledControls
{
public:
    explicit DisabledControls(db::Dataset &dataset) : m_dataset(dataset) { m_dataset.disableControls(); }
    ~DisabledControls() { m_dataset.enableControls(); }
    DisabledControls(const DisabledControls &) = delete;
    DisabledControls &operator=(const DisabledControls &) = delete;

private:
    db::Dataset &m_dataset;
};

void postPendingEdit(db::Dataset &dataset)
{
    if (dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert)
        dataset.post();
}

} // namespace

Liberacao::Liberacao(db::Connection &connection) : m_connection(connection), m_ordens(connection)
{
    m_ordens.setSql(Sql::Ordens());
}

void Liberacao::abre(double idConferencia, const QString &situacao)
{
    m_idConferencia = idConferencia;
    m_situacao = situacao;
    m_ordens.close();
    m_ordens.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(m_idConferencia);
    m_ordens.open();
}

Outcome Liberacao::confirmacao()
{
    return Outcome::question(tr("Confirma a liberação das Ordens de Compra para Conferência Física?"));
}

Outcome Liberacao::validaChave(const QString &chave)
{
    if (chave.trimmed().isEmpty())
        return Outcome::ok();
    const QString mensagem =
        ValidaChaveNFe(chave.trimmed(), 0, QString(), QDateTime::currentDateTime(), 55, 0, 0, QString());
    if (mensagem.trimmed().isEmpty())
        return Outcome::ok();
    return Outcome::error(tr("Atenção! %1 Por favor, verifique!").arg(mensagem), Chave);
}

Outcome Liberacao::verificaCampos(const QString &placa, const QString &motorista, const QStringList &chaves)
{
    QString falta;
    if (placa.trimmed().isEmpty())
        falta = QStringLiteral("PLACA_VEICULO");
    else if (motorista.trimmed().isEmpty())
        falta = QStringLiteral("NOME_MOTORISTA");
    else
        for (const QString &chave : chaves)
            if (chave.trimmed().isEmpty()) {
                falta = Chave;
                break;
            }
    if (falta.isEmpty())
        return Outcome::ok();
    return Outcome::refused(tr("Para Confirmar a Liberação é necessário informar os campos Placa Veículo, "
                               "Motorista e preencher a Chave de Acesso em todas as Ordens de Compra!"),
                            falta);
}

QString Liberacao::mensagemNaoLiberadas(const QStringList &ordens)
{
    QString linhas; // one a line
    for (const QString &ordem : ordens)
        linhas += ordem + QStringLiteral("\r\n");
    // The line break is an argument: the translation files hold no control characters.
    const QString quebra = QStringLiteral("\r");
    return ordens.size() == 1
               //: %1 is a line break; %2 the order, a line break after it
               ? tr("A Ordem de compra: %1%2não foi liberada porque a situação (no momento da liberação) "
                    "encontra-se diferente de \"Aguardando Chegada\".")
                     .arg(quebra, linhas)
               //: %1 is a line break; %2 the orders, one a line
               : tr("As Ordens de compra: %1%2não foram liberadas porque a situação (no momento da "
                    "liberação) encontra-se diferente de \"Aguardando Chegada\".")
                     .arg(quebra, linhas);
}

QString Liberacao::mensagemLiberadasPorOutroUsuario(const QStringList &ordens)
{
    const QString lista = ordens.join(QStringLiteral(", "));
    return ordens.size() == 1
               ? tr("A liberação não foi gravada: a Ordem de compra %1 já foi liberada por outro usuário "
                    "enquanto esta tela estava aberta.")
                     .arg(lista)
               : tr("A liberação não foi gravada: as Ordens de compra %1 já foram liberadas por outro "
                    "usuário enquanto esta tela estava aberta.")
                     .arg(lista);
}

Outcome Liberacao::chaveDigitada()
{
    if (!m_ordens.isActive())
        return Outcome::ok();
    postPendingEdit(m_ordens);
    return validaChave(m_ordens.fieldByName(Chave).asString());
}

Liberacao::Resultado Liberacao::libera(const QString &placa, const QString &motorista)
{
    postPendingEdit(m_ordens);

    QStringList chaves;
    for (int linha = 0; linha < m_ordens.recordCount(); ++linha)
        chaves << m_ordens.valueAt(linha, Chave).toString();
    if (const Outcome campos = verificaCampos(placa, motorista, chaves); campos.stops())
        return {campos, -1, false};

    if (m_situacao != SituacaoConferencia::Compra::AguardandoChegada) {
        QStringList naoLiberadas;
        for (int linha = 0; linha < m_ordens.recordCount(); ++linha)
            naoLiberadas << m_ordens.valueAt(linha, Ano).toString() + QLatin1Char('/') +
                                m_ordens.valueAt(linha, Numero).toString();
        if (naoLiberadas.isEmpty())
            return {Outcome::ok(), -1, true};
        return {Outcome::warning(mensagemNaoLiberadas(naoLiberadas)), -1, true};
    }

    // A key that fails the check is never written: the release stops on it.
    for (int linha = 0; linha < chaves.size(); ++linha) {
        if (const Outcome chave = validaChave(chaves.at(linha)); chave.stops()) {
            m_ordens.setRecNo(linha + 1);
            return {chave, linha, false};
        }
    }
    QStringList liberadas;
    try {
        liberadas = gravaLiberacoes(placa, motorista);
    } catch (const db::LockNotAvailable &) {
        if (m_connection.inTransaction())
            throw; // the caller's transaction is aborted: it is the caller's to tell
        // the transaction's guard rolled every order back as the exception left it
        return {Outcome::refused(SituacaoConferencia::OrdemEmGravacao(m_ordemEmGravacao)), -1, false};
    }
    if (!liberadas.isEmpty())
        return {Outcome::warning(mensagemLiberadasPorOutroUsuario(liberadas)), -1, true};
    return {Outcome::ok(), -1, true};
}

QStringList Liberacao::gravaLiberacoes(const QString &placa, const QString &motorista)
{
    // Two releases of one order wait for each other on the order's row; the check runs after the
    // wait, so it sees a release the other has just written. A release of a finished conference
    // (an earlier delivery) leaves the order awaiting its next truck.
    db::Query trava(m_connection);
    trava.setSql(Sql::TravaOrdem());
    db::Query liberada(m_connection);
    liberada.setSql(Sql::OrdemLiberada());
    db::Query insere(m_connection);
    insere.setSql(Sql::InsereLiberacao());
    // An order with a conference of its own (not yet released) takes its release row on that
    // conference, so that the list shows it released with its own plate and key; an order
    // without one carries the current order's conference until its own is generated.

    const DisabledControls disabled(m_ordens);
    // All the orders of one truck are released together or not at all.
    db::Transaction transacao(m_connection);
    QStringList liberadas;
    for (int linha = 0; linha < m_ordens.recordCount(); ++linha) {
        const double ano = m_ordens.valueAt(linha, Ano).toDouble();
        const double numero = m_ordens.valueAt(linha, Numero).toDouble();
        m_ordemEmGravacao = SituacaoConferencia::DocumentoOC(ano, numero);
        for (db::Query *q : {&trava, &liberada}) {
            q->close();
            q->paramByName(Ano).setFloat(ano);
            q->paramByName(Numero).setFloat(numero);
            q->open();
        }
        if (!liberada.isEmpty())
            liberadas << SituacaoConferencia::DocumentoOC(ano, numero);
    }
    if (!liberadas.isEmpty()) {
        transacao.rollback();
        return liberadas;
    }
    for (int linha = 0; linha < m_ordens.recordCount(); ++linha) {
        m_ordemEmGravacao = SituacaoConferencia::DocumentoOC(m_ordens.valueAt(linha, Ano).toDouble(),
                                                             m_ordens.valueAt(linha, Numero).toDouble());
        insere.paramByName(Ano).setFloat(m_ordens.valueAt(linha, Ano).toDouble());
        insere.paramByName(Numero).setFloat(m_ordens.valueAt(linha, Numero).toDouble());
        insere.paramByName(QStringLiteral("PLACA_VEICULO")).setString(placa);
        insere.paramByName(QStringLiteral("NOME_MOTORISTA")).setString(motorista.toUpper());
        insere.paramByName(Chave).setString(m_ordens.valueAt(linha, Chave).toString().trimmed());
        insere.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(m_idConferencia);
        insere.execSql();
    }
    transacao.commit();
    return {};
}

} // namespace model
