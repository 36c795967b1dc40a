/*
 * Loads one redispatch order, stores its counts and moves its situation between 'P' and 'F'.
 * abre() comes first: it keeps the year, number and situation that the later saves and messages
 * use. conferir() and gravaAoSair() both store the counts through gravaItens(), which joins a
 * transaction already open or begins its own. The list's change log is dropped only by the level
 * that began the transaction, so a rollback further out leaves the typed counts ready to be saved
 * again.
 */
#include "conference/model/ConferenciaRedespacho.h"

#include "conference/TF_ConferenciaFisicaRedespachoDetalheSql.h"
#include "conference/model/SituacaoConferencia.h"

#include "data/RotinasBanco.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"

namespace model
{

namespace Sql = TF_ConferenciaFisicaRedespachoDetalheSql;

ConferenciaRedespacho::ConferenciaRedespacho(db::Connection &connection)
    : m_connection(connection), m_cabecalho(connection), m_itens(connection)
{
    m_cabecalho.setSql(Sql::Cabecalho());
    m_itens.setSql(Sql::Itens());
    // This text replaces the update statement of the list, the one applyUpdates() in gravaItens()
    // relies on for changed rows.
    m_itens.updateSql().modifySql().setText(Sql::ItensModifica());
}

bool ConferenciaRedespacho::podeConferir(const QString &situacao)
{
    // Surrounding blanks are ignored, so "A " is refused like "A". An empty code passes, as only
    // three codes are excluded.
    const QString s = situacao.trimmed();
    return s != QLatin1String("A") && s != QLatin1String("R") && s != QLatin1String("C");
}

bool ConferenciaRedespacho::contagemAberta(const QString &situacao)
{
    return situacao.trimmed() == QLatin1String("P");
}

void ConferenciaRedespacho::abre(double anoOrdemCompra, double numeroOrdemCompra, const QString &situacao)
{
    m_ano = anoOrdemCompra;
    m_numero = numeroOrdemCompra;
    m_situacao = situacao;
    // Both datasets are closed before their parameters change, so a second abre() reads the rows
    // again.
    m_itens.close();
    m_itens.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(m_numero);
    m_itens.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(m_ano);
    m_itens.open();
    m_cabecalho.close();
    m_cabecalho.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(m_numero);
    m_cabecalho.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(m_ano);
    m_cabecalho.open();
}

void ConferenciaRedespacho::mantemEdicao()
{
    // Only a browsing list with rows is put in edit; one already in edit or insert keeps what is
    // being typed.
    if (m_itens.isActive() && m_itens.state() == db::DatasetState::Browse && !m_itens.isEmpty())
        m_itens.edit();
}

void ConferenciaRedespacho::gravaItens()
{
    db::Transaction transacao(m_connection);
    try {
        // The row being typed must be posted first, or applyUpdates() would not include it.
        if (m_itens.state() == db::DatasetState::Edit || m_itens.state() == db::DatasetState::Insert)
            m_itens.post();
        m_itens.applyUpdates();
        transacao.commit();
    } catch (...) {
        // the guard rolls back as the exception leaves its scope
        mantemEdicao();
        throw;
    }
    // Inside a caller's transaction the change log stays, because the caller may still roll these
    // updates back.
    if (transacao.began())
        m_itens.commitUpdates();
}

void ConferenciaRedespacho::gravaSituacao(const QString &alvo)
{
    db::Query atualiza(m_connection);
    atualiza.setSql(Sql::FechaRedespacho());
    atualiza.paramByName(QStringLiteral("SITUACAO")).setString(alvo);
    atualiza.paramByName(QStringLiteral("USUARIO_FECHAMENTO")).setString(UsuarioAtual(m_connection));
    // The closing date is the server's day, without the time.
    atualiza.paramByName(QStringLiteral("DATA_FECHAMENTO")).setDate(DataServidor(m_connection).date());
    atualiza.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(m_ano);
    atualiza.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(m_numero);
    atualiza.execSql();
}

ConferenciaRedespacho::Conferencia ConferenciaRedespacho::conferir()
{
    // The target is worked out from the situation held: 'P' gives 'F', and any other code, such as
    // 'F', gives 'P'.
    const QString alvo = contagemAberta() ? QStringLiteral("F") : QStringLiteral("P");
    // The counts and the situation are stored together or not at all.
    db::Transaction transacao(m_connection);
    try {
        if (m_itens.isActive() && !m_itens.isEmpty()) {
            if (m_itens.state() == db::DatasetState::Browse)
                m_itens.edit();
            // gravaItens() finds this transaction open and joins it, so its commit does not end it
            // and the log waits for the commit below.
            gravaItens();
        }
        gravaSituacao(alvo);
        transacao.commit();
    } catch (const db::LockNotAvailable &) {
        if (!transacao.began())
            throw; // the caller's transaction is aborted: it is the caller's to tell
        // Rolled back here, before the list returns to edit and the unchanged situation is handed
        // back.
        transacao.rollback();
        mantemEdicao();
        return {m_situacao, false, ordemOcupada()};
    } catch (...) {
        // the guard rolls back as the exception leaves its scope
        mantemEdicao();
        throw;
    }
    if (transacao.began())
        m_itens.commitUpdates();
    // Only a reopening changes the situation held, which makes contagemAberta() true; after a
    // closing the old code stays.
    if (alvo == QLatin1String("P"))
        m_situacao = alvo;
    return {alvo, alvo == QLatin1String("F")};
}

Outcome ConferenciaRedespacho::gravaAoSair()
{
    if (m_itens.isActive() && !m_itens.isEmpty()) {
        if (m_itens.state() == db::DatasetState::Browse)
            m_itens.edit();
        try {
            gravaItens();
        } catch (const db::LockNotAvailable &) {
            // The guard inside gravaItens() is already gone, so a transaction still open here can
            // only be the caller's.
            if (m_connection.inTransaction())
                throw; // the caller's transaction is aborted: it is the caller's to tell
            return ordemOcupada();
        }
    }
    return Outcome::ok();
}

Outcome ConferenciaRedespacho::ordemOcupada() const
{
    return Outcome::refused(
        SituacaoConferencia::OrdemEmGravacao(SituacaoConferencia::DocumentoOC(m_ano, m_numero)));
}

} // namespace model
