/*
 * Runs the physical count of one purchase order: opening the conference, typing the invoice and
 * the counts, saving, closing and leaving. The header and item datasets keep edits in a change
 * log; a save writes the log inside a transaction and forgets it once that has committed, so a
 * failed save can be repeated. abre() has to come first, because the items take their keys from
 * the header and the situation read there guards the later change of situation. Changes by other
 * users are met with row locks and comparisons with the values read, and are reported as an
 * Outcome.
 */
#include "conference/model/ConferenciaCompra.h"

#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalheSql.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/ChaveNFe.h"
#include "data/Formatos.h"
#include "data/RotinasBanco.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"

#include <QDateTime>

#include <vector>

namespace Sit = SituacaoConferencia;
namespace Sql = TF_ConferenciaFisicaRedespachoComprasDetalheSql;

namespace model
{

namespace
{

bool vazio(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// Two values of one field: both null, or equal.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    // An invalid QVariant and a null one are taken as the same absence. Null against null is
    // equal, null against 0 is a difference, and two present values are compared with ==, so a
    // count erased or typed for the first time shows as a change.
    const bool nuloA = !a.isValid() || a.isNull(), nuloB = !b.isValid() || b.isNull();
    return nuloA || nuloB ? nuloA == nuloB : a == b;
}

bool editando(const db::Dataset &d)
{
    return d.state() == db::DatasetState::Edit || d.state() == db::DatasetState::Insert;
}

} // namespace

// Pure rules ------------------------------------------------------------------------------------

EdicaoNaSituacao edicaoNaSituacao(const QString &situacao)
{
    const bool emConferencia = situacao == QLatin1String("E");
    // A concluded conference belongs to its entry invoice.
    const bool concluida = situacao == QLatin1String("C");
    // The four flags by situation: 'E' gives true four times, 'C' gives false four times, and
    // another situation, such as 'F' or 'A', gives true followed by three times false.
    return {!concluida, emConferencia, emConferencia, emConferencia};
}

bool mesmoFornecedorOuRede(const NotaDoCabecalho &nota)
{
    if (nota.codigoFornecedorNota == nota.codigoFornecedor)
        return true;
    // Suppliers with different codes still match when their head offices do. Blank head offices
    // are ruled out first: otherwise two suppliers without one would compare equal and pass as the
    // same network.
    const QString compra = nota.cgcMatrizCompra.trimmed(), daNota = nota.cgcMatrizNota.trimmed();
    return !compra.isEmpty() && !daNota.isEmpty() && compra == daNota;
}

Outcome validaFechamento(const NotaDoCabecalho &nota)
{
    // The first failed check is reported together with the field to correct, in the order key,
    // number, series, supplier. CarregarDadosChaveAcesso() fills the supplier of the invoice from
    // the key, which is why a supplier refusal points to the key field as well.
    if (nota.chaveAcesso.trimmed().isEmpty())
        return Outcome::refused(
            ConferenciaCompra::tr(
                "Atenção! Não foi possível Fechar a Conferência porque a Chave de Acesso não foi "
                "informada!"),
            QStringLiteral("CHAVE_ACESSO_NFE"));
    if (nota.numeroNota.trimmed().isEmpty())
        return Outcome::refused(
            ConferenciaCompra::tr("Atenção! O Número do Documento deve ser informado!"),
            QStringLiteral("NUMERO_NOTA_ENTRADA"));
    if (nota.serie.trimmed().isEmpty())
        return Outcome::refused(ConferenciaCompra::tr("Atenção! A Série deve ser informada!"),
                                QStringLiteral("SERIE"));
    if (mesmoFornecedorOuRede(nota))
        return Outcome::ok();
    return Outcome::refused(
        ConferenciaCompra::tr(
            "Não foi possível Fechar porque o Fornecedor da Nota não é o mesmo da Ordem de Compra "
            "ou não pertence a mesma Rede!"),
        QStringLiteral("CHAVE_ACESSO_NFE"));
}

Outcome validaRedespacho(const QString &situacaoRedespacho)
{
    if (situacaoRedespacho == QLatin1String("R"))
        return Outcome::refused(ConferenciaCompra::tr(
            "Operação não permitida! O Redespacho desta Ordem de Compra foi Recusado! "));
    // Whatever is neither 'R' nor 'A' ends here, including the 'P' that SituacaoRedespacho()
    // returns when it finds no row.
    if (situacaoRedespacho != QLatin1String("A"))
        return Outcome::refused(ConferenciaCompra::tr(
            "Operação não permitida! Esta Ordem de Compra é de Redespacho e não "
            "passou pela Tela de Controle para o Aceite!"));
    return Outcome::ok();
}

bool linhaManual(const QVariant &origem)
{
    return origem.toString().trimmed() == QLatin1String("M");
}

bool materialEditavel(const QVariant &origem, const QVariant &codigoMaterial)
{
    // A hand-added row takes a material just while it has none. Once the code is filled in, the
    // row is closed to another one; rows of the order are closed from the start.
    return linhaManual(origem) &&
           (codigoMaterial.isNull() || codigoMaterial.toString().trimmed().isEmpty());
}

Outcome exclusao(const QVariant &origem)
{
    // Rows of the order are refused. For a hand-added row the result is a question, so
    // excluiItem() is meant to be called after the user has agreed.
    if (!linhaManual(origem))
        return Outcome::refused(ConferenciaCompra::tr(
            "Não é permitido excluir materiais originados da Ordem de Compra"));
    return Outcome::question(ConferenciaCompra::tr("Confirma a exclusão do registro?"));
}

// The count ------------------------------------------------------------------------------------

ConferenciaCompra::ConferenciaCompra(db::Connection &banco, const LinhaCompra &linha,
                                     const EntradaComprasDetalhe &entrada)
    : m_banco(banco), m_linha(linha), m_entrada(entrada), m_cabecalho(banco), m_itens(banco),
      m_especieSerie(banco)
{
    m_cabecalho.sql().setLines(Sql::Cabecalho());
    m_cabecalho.updateSql().modifySql().setLines(Sql::CabecalhoModifica());

    // Blind count: the ordered quantity is never selected.
    m_itens.sql().setLines(Sql::Itens());
    db::UpdateSql &itens = m_itens.updateSql();
    itens.modifySql().setLines(Sql::ItensModifica());
    itens.insertSql().setLines(Sql::ItensInsere());
    itens.deleteSql().setLines(Sql::ItensExclui());

    m_especieSerie.sql().setLines(Sql::EspecieSerie());

    // The hooks capture this, so the object must stay at one address while its datasets are in
    // use. The two beforeOpen hooks bind the parameters at each open, which lets a close()
    // followed by an open() read the data again without further preparation.
    m_cabecalho.beforeOpen = [this](db::Dataset &) { cabecalhoAntesDeAbrir(); };
    m_cabecalho.afterPost = [this](db::Dataset &) { cabecalhoDepoisDeGravar(); };
    m_itens.beforeOpen = [this](db::Dataset &) { itensAntesDeAbrir(); };
    m_itens.onNewRecord = [this](db::Dataset &) { novoItem(); };
}

void ConferenciaCompra::cabecalhoAntesDeAbrir()
{
    db::Param &id = m_cabecalho.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"));
    if (m_linha.idConferencia.isNull() || !m_linha.idConferencia.isValid())
        id.setNull(db::FieldType::Float);
    else
        id.setFloat(m_linha.idConferencia.toDouble());
    m_cabecalho.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .setFloat(m_linha.numeroOrdemCompra);
    m_cabecalho.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(m_linha.anoOrdemCompra);
}

void ConferenciaCompra::cabecalhoDepoisDeGravar()
{
    // Inside a save's transaction the change log is forgotten by the save, once it commits.
    const bool propria = !m_banco.inTransaction();
    // Posting the header therefore writes it to the database at once. If the change log were
    // cleared here during gravaTudo(), a rollback would undo the stored row while the dataset took
    // the edit as saved, and a retry would write nothing.
    m_cabecalho.applyUpdates();
    if (propria)
        m_cabecalho.commitUpdates();
}

void ConferenciaCompra::itensAntesDeAbrir()
{
    // The keys come from the header row as read, not from the list row, so the header has to be
    // open before the items.
    for (const char *campo :
         {"NUMERO_ORDEM_COMPRA", "ANO_ORDEM_COMPRA", "ID_CONFERENCIA_FISICA_OC"})
        m_itens.paramByName(QString::fromLatin1(campo))
            .setFloat(m_cabecalho.fieldByName(QString::fromLatin1(campo)).asFloat());
}

void ConferenciaCompra::novoItem()
{
    for (const char *campo :
         {"ID_CONFERENCIA_FISICA_OC", "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA"})
        m_itens.fieldByName(QString::fromLatin1(campo))
            .setValue(m_cabecalho.fieldByName(QString::fromLatin1(campo)).asVariant());
    // The id is drawn when the row is created, not when it is saved, so a row abandoned afterwards
    // leaves its number unused.
    m_itens.fieldByName(QStringLiteral("ID_ITEM_CONFERENCIA_FISICA_OC"))
        .setFloat(ProximoValorSequencia(Sql::SequenciaItem(), m_banco));
    // Origin 'M' marks the row as hand-added: linhaManual() tests it, and on it depend the editing
    // of the material and the permission to delete the row.
    m_itens.fieldByName(QStringLiteral("ORIGEM")).setString(QStringLiteral("M"));
}

// Opening ---------------------------------------------------------------------------------------

Outcome ConferenciaCompra::abre()
{
    // Runs before the header and the situation are read, so that both reflect what it stored. Run
    // afterwards, m_situacaoLida could be older than the row, and GravaSituacao() would take the
    // difference for another user's change.
    if (m_linha.origemRecebParcial > 0 && m_linha.situacao == QLatin1String("A")) {
        db::Query inicio(m_banco);
        inicio.sql().setLines(Sql::IniciaConferencia());
        inicio.paramByName(QStringLiteral("id_conferencia_fisica_oc"))
            .setFloat(m_linha.idConferencia.toDouble());
        try {
            inicio.execSql();
        } catch (const db::LockNotAvailable &) {
            return ordemOcupada();
        }
    }

    m_cabecalho.close();
    m_cabecalho.open();
    if (m_cabecalho.isEmpty())
        // Nothing to count: the order is no longer approved, or its redispatch was not accepted.
        return Outcome::refused(
            tr("A Conferência Física da Ordem de Compra %1 não está disponível: a Ordem de Compra "
               "não "
               "está aprovada ou o seu Redespacho não foi aceito.")
                .arg(Sit::DocumentoOC(m_linha.anoOrdemCompra, m_linha.numeroOrdemCompra)));
    m_cabecalho.edit();

    // Kept as the situation the user is looking at. GravaSituacao() sends it along with the new
    // one, so a change made by another workstation in the meantime is noticed instead of
    // overwritten.
    m_situacaoLida = SituacaoConferencia(
        m_cabecalho.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());

    m_itens.close();
    m_itens.open();
    return Outcome::ok();
}

QString ConferenciaCompra::SituacaoConferencia(double idConferencia)
{
    db::Query q(m_banco);
    q.sql().setLines(Sql::SituacaoDaConferencia());
    q.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(idConferencia);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

QString ConferenciaCompra::SituacaoRedespacho()
{
    db::Query q(m_banco);
    q.sql().setLines(Sql::SituacaoRedespacho());
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA"))
        .setFloat(m_cabecalho.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat());
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
        .setFloat(m_cabecalho.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat());
    q.open();
    // No row is treated as 'P', which validaRedespacho() refuses, so a missing order does not pass
    // as accepted.
    return q.isEmpty() ? QStringLiteral("P") : q.field(0).asString();
}

// Header ----------------------------------------------------------------------------------------

bool ConferenciaCompra::cabecalhoAberto() const
{
    return m_cabecalho.isActive() && !m_cabecalho.isEmpty();
}

bool ConferenciaCompra::cabecalhoEditando() const
{
    return editando(m_cabecalho);
}

void ConferenciaCompra::editaCabecalho()
{
    if (cabecalhoAberto() && !cabecalhoEditando())
        m_cabecalho.edit();
}

void ConferenciaCompra::campoCabecalho(const QString &campo, const QVariant &valor)
{
    // Without a header row the value is dropped silently; a caller that has to know checks
    // cabecalhoAberto() first.
    if (!cabecalhoAberto())
        return;
    editaCabecalho();
    m_cabecalho.fieldByName(campo).setValue(valor);
}

void ConferenciaCompra::leCabecalho()
{
    // An open header is not read again, since that would discard what was typed in it.
    if (m_cabecalho.isActive())
        return;
    m_cabecalho.open();
    if (!m_cabecalho.isEmpty())
        m_cabecalho.edit();
}

void ConferenciaCompra::limpaNota()
{
    for (const char *campo : {"NUMERO_NOTA_ENTRADA", "SERIE", "SEQUENCIAL_NOTA_ENTRADA"})
        campoCabecalho(QString::fromLatin1(campo), QVariant());
}

Outcome ConferenciaCompra::validaFechamento()
{
    NotaDoCabecalho nota;
    db::Dataset &c = m_cabecalho;
    auto campo = [&c](const char *nome) -> const db::Field & {
        return c.fieldByName(QString::fromLatin1(nome));
    };
    auto textoDe = [&campo](const char *nome) {
        const db::Field &f = campo(nome);
        return f.isNull() ? QString() : f.asString();
    };
    nota.chaveAcesso = textoDe("CHAVE_ACESSO_NFE");
    nota.numeroNota = textoDe("NUMERO_NOTA_ENTRADA");
    nota.serie = textoDe("SERIE");
    nota.codigoFornecedorNota = campo("CODIGO_FORNECEDOR_NOTA").asFloat();
    nota.codigoFornecedor = campo("CODIGO_FORNECEDOR").asFloat();
    nota.cgcMatrizCompra = campo("CGC_MATRIZ_COMPRA").asString();
    nota.cgcMatrizNota = campo("CGC_MATRIZ_NOTA").asString();
    // The qualifier is needed: without it the member function of the same name hides the free one.
    return model::validaFechamento(nota);
}

bool ConferenciaCompra::cabecalhoAlterado()
{
    db::Dataset &c = m_cabecalho;
    // A change in a header field outside this list is not noticed, and postaCabecalho() then
    // cancels it unless updates are already pending. A new editable header field has to be added
    // here to be saved.
    for (const char *campo :
         {"NUMERO_NOTA_ENTRADA", "SERIE", "CODIGO_FORNECEDOR_NOTA", "CHAVE_ACESSO_NFE"}) {
        const db::Field &f = c.fieldByName(QString::fromLatin1(campo));
        if (!mesmoValor(f.asVariant(), f.oldValue()))
            return true;
    }
    return false;
}

Outcome ConferenciaCompra::postaCabecalho()
{
    db::Dataset &c = m_cabecalho;
    // A header whose last write failed still holds its change: it is checked and written again,
    // never taken as saved.
    if (!cabecalhoEditando() && cabecalhoAberto() && c.updatesPending())
        c.edit();
    if (!cabecalhoEditando())
        return Outcome::ok();
    if (!c.updatesPending() && !cabecalhoAlterado()) {
        // Nothing of the invoice was changed here: writing it back would put back what another
        // workstation stored meanwhile. Closing checks the invoice as it is stored now.
        c.cancel();
        if (!ValidarNumeroDocumentoSerieChaveNfe)
            return Outcome::ok();
        // Closing and opening brings in the invoice as stored now, since cancel() goes back to the
        // values read earlier. The row is put into edit again so that the check and the post below
        // work on it.
        c.close();
        c.open();
        c.edit();
    }
    if (ValidarNumeroDocumentoSerieChaveNfe) {
        const Outcome recusa = validaFechamento();
        if (recusa.stops())
            return recusa;
    }
    c.post();
    return Outcome::ok();
}

// The NF-e key ----------------------------------------------------------------------------------

void ConferenciaCompra::limpaChave()
{
    campoCabecalho(QStringLiteral("CHAVE_ACESSO_NFE"), QVariant());
    limpaNota();
}

Outcome ConferenciaCompra::ValidarChaveAcesso(const QString &chave) const
{
    // ValidaChaveNFe answers with a message, and a blank one means that the key is accepted. The
    // header is not touched, so a key can be checked before it is handed to
    // CarregarDadosChaveAcesso().
    const QString mensagem = ValidaChaveNFe(chave.trimmed(), 0, QString(),
                                            QDateTime::currentDateTime(), 55, 0, 0, QString());
    if (mensagem.trimmed().isEmpty())
        return Outcome::ok();
    return Outcome::error(tr("Atenção! %1. Por favor, verifique!").arg(mensagem),
                          QStringLiteral("CHAVE_ACESSO_NFE"));
}

Outcome ConferenciaCompra::CarregarDadosChaveAcesso(const QString &chave)
{
    // A refused key never reaches the header, so no later save can store it: the caller checked it.
    campoCabecalho(QStringLiteral("CHAVE_ACESSO_NFE"), chave);
    // campoCabecalho() puts an open header into edit, so a header not in edit at this point has no
    // row, and there is nowhere to put the invoice data.
    if (!cabecalhoEditando()) {
        m_chaveSemDados.clear();
        return Outcome::ok();
    }
    try {
        // The NF-e key has fixed positions, counted here from 0: 6 to 19 the issuer's CNPJ, 20 and
        // 21 the model, 22 to 24 the series, 25 to 33 the invoice number. On a key cut short mid()
        // returns less or empty text, and a blank CNPJ skips the supplier search.
        const QString cnpj = chave.mid(6, 14);
        QString formatado;
        if (!cnpj.trimmed().isEmpty()) {
            db::Query fornecedor(m_banco);
            fornecedor.sql().setLines(Sql::FornecedorPorCnpj());
            fornecedor.paramByName(QStringLiteral("CPF_CNPJ")).setString(cnpj);
            fornecedor.open();
            QString digitos = cnpj;
            FormataCNPJ(digitos, formatado);
            const bool achado = !fornecedor.isEmpty();
            // Nulls for an unknown supplier overwrite the fields of the key read before. The check
            // that follows then sees an empty supplier code and refuses, rather than leaving the
            // former supplier beside a new key.
            auto valor = [&](const char *campo) {
                return achado ? fornecedor.fieldByName(QString::fromLatin1(campo)).asVariant()
                              : QVariant();
            };
            campoCabecalho(QStringLiteral("CODIGO_FORNECEDOR_NOTA"), valor("CODIGO_FORNECEDOR"));
            campoCabecalho(QStringLiteral("FORNECEDOR_COMPRA_NOTA"), valor("RAZAO_SOCIAL"));
            // A key of no known supplier keeps the head office read before.
            if (achado)
                campoCabecalho(QStringLiteral("CGC_MATRIZ_NOTA"), valor("CGC_MATRIZ"));
            campoCabecalho(QStringLiteral("FORNECEDOR_CNPJ_NOTA"),
                           achado ? QVariant(formatado) : QVariant());
        }
        // Number, series and link are cleared because they may belong to an earlier key. The key
        // itself stays in the header.
        if (vazio(m_cabecalho.fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA")))) {
            limpaNota();
            return Outcome::error(tr("Atenção! Não localizado uma entidade para o CNPJ/CPF da "
                                     "Chave de Acesso NFe (%1). "
                                     "Por favor, verifique!")
                                      .arg(formatado),
                                  QStringLiteral("CHAVE_ACESSO_NFE"));
        }

        campoCabecalho(QStringLiteral("NUMERO_NOTA_ENTRADA"), chave.mid(25, 9));
        QString serie = chave.mid(22, 3);
        const QString modelo = chave.mid(20, 2);
        // The table may hold a formatted series for this series and model. Without a row, or with
        // a null FORMATO_SERIE, the three digits of the key stay as they are, for example '001'.
        m_especieSerie.close();
        m_especieSerie.paramByName(QStringLiteral("SERIE")).setString(serie);
        m_especieSerie.paramByName(QStringLiteral("CODIGO")).setString(modelo);
        m_especieSerie.open();
        if (!m_especieSerie.isEmpty() &&
            !m_especieSerie.fieldByName(QStringLiteral("FORMATO_SERIE")).isNull())
            serie = m_especieSerie.fieldByName(QStringLiteral("SERIE_FORMATADA")).asString();
        m_especieSerie.close();
        campoCabecalho(QStringLiteral("SERIE"), serie);
    } catch (...) {
        // The invoice data of the key could not be read: saving reads them again.
        m_chaveSemDados = chave;
        throw;
    }
    m_chaveSemDados.clear();
    return Outcome::ok();
}

bool ConferenciaCompra::chavePendente(const QString &digitada)
{
    if (!cabecalhoAberto())
        return false;
    // True when the typed key still has to be processed: it differs from the one in the header, or
    // it is the key whose invoice data could not be read. Without the second test a failed lookup
    // would leave the key looking finished, since it enters the header before the lookup.
    return digitada != m_cabecalho.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE")).asString() ||
           (!m_chaveSemDados.isEmpty() && digitada.trimmed() == m_chaveSemDados);
}

// Saving ----------------------------------------------------------------------------------------

Outcome ConferenciaCompra::gravaTudo(const std::function<Outcome()> &mais)
{
    // Begins a transaction or joins one already open; began() tells which. Here and in
    // gravaItens() the difference decides who reports a lock failure and who forgets the change
    // logs.
    db::Transaction transacao(m_banco);
    Gravacao gravacao = Gravacao::Gravada;
    Outcome outcome;
    // Returns the current item row to edit after a failed save, so that the user can go on typing.
    // A row in a state other than browse is left as it is.
    auto itensEmEdicao = [this] {
        if (m_itens.isActive() && !m_itens.isEmpty() && m_itens.state() == db::DatasetState::Browse)
            m_itens.edit();
    };
    try {
        outcome = postaCabecalho();
        if (!outcome.stops() && m_itens.isActive() && !m_itens.isEmpty()) {
            if (m_itens.state() == db::DatasetState::Browse)
                m_itens.edit();
            // Joins this transaction, so the counts are not final until the commit below.
            gravacao = gravaItens(true);
        }
        // The extra step runs after header and items are written and before the commit, so it sees
        // them, and a refusal or exception from it undoes them as well.
        if (!outcome.stops() && gravacao == Gravacao::Gravada && mais)
            outcome = mais();
        if (!outcome.stops() && gravacao == Gravacao::Gravada)
            transacao.commit();
        else
            transacao.rollback();
    } catch (const db::LockNotAvailable &) {
        if (!transacao.began())
            throw; // the caller's transaction is aborted: it is the caller's to tell
        transacao.rollback();
        itensEmEdicao();
        return ordemOcupada();
    } catch (...) {
        // the guard rolls back as the exception leaves its scope
        itensEmEdicao();
        throw;
    }
    // The header or the extra step refused the save. An item failure is told further down, since
    // its message also acts on the datasets.
    if (outcome.stops() && gravacao == Gravacao::Gravada) {
        itensEmEdicao();
        return outcome;
    }
    // The user is told once the transaction is over.
    if (gravacao != Gravacao::Gravada)
        return mensagemGravacao(gravacao);
    // A save that joined a larger transaction keeps its change logs, because the outer one may
    // still roll back.
    if (transacao.began()) {
        m_cabecalho.commitUpdates();
        m_itens.commitUpdates();
    }
    return outcome;
}

Gravacao ConferenciaCompra::gravaItens(bool postaLinha)
{
    // With postaLinha the row being edited is posted or cancelled first; without it, as from
    // gravaLinha(), the rows already in the change log are written and the current edit is left
    // alone. The result is a code and not a message, because the messages may read the items again
    // and the transaction can still be open here.
    db::Transaction transacao(m_banco);
    // The change log is forgotten only once the transaction is committed: a rolled-back save
    // keeps every typed count for the retry.
    Gravacao gravacao = Gravacao::Gravada;
    auto itensEmEdicao = [this, postaLinha] {
        if (postaLinha && m_itens.isActive() && !m_itens.isEmpty() &&
            m_itens.state() == db::DatasetState::Browse)
            m_itens.edit();
    };
    // While this is set gravaLinha() returns at once, so a row left during the post does not start
    // a second save within this one. Each way out of the method has to reset it, or later rows
    // would not be written on leaving.
    m_gravandoItens = true;
    try {
        // A row only looked at is not written: it would put back what another workstation
        // stored meanwhile.
        if (postaLinha && (m_itens.modified() || m_itens.state() == db::DatasetState::Insert))
            m_itens.post();
        else if (postaLinha)
            m_itens.cancel();
        if (m_itens.updatesPending()) {
            // The conference's row is held until the counts are written, so that closing it on
            // another workstation waits for them or is seen here.
            db::Query situacao(m_banco);
            situacao.sql().setLines(Sql::SituacaoTravada());
            situacao.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
                .setFloat(
                    m_cabecalho.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
            situacao.open();
            // Counts go in only while the stored conference is in 'E'. A conference that is gone
            // or in another situation gives Fechada, and the change log stays unwritten.
            if (situacao.isEmpty() || situacao.field(0).asString() != QLatin1String("E")) {
                gravacao = Gravacao::Fechada;
            } else {
                try {
                    m_itens.applyUpdates();
                } catch (const db::RowChanged &) {
                    gravacao = Gravacao::Alterada;
                }
            }
        }
        if (gravacao == Gravacao::Gravada)
            transacao.commit();
        else
            transacao.rollback();
    } catch (const db::LockNotAvailable &) {
        m_gravandoItens = false;
        if (!transacao.began())
            throw; // a joined save: the one that began the transaction tells the user
        transacao.rollback();
        gravacao = Gravacao::Ocupada;
    } catch (...) {
        m_gravandoItens = false;
        transacao.rollback();
        itensEmEdicao();
        throw;
    }
    m_gravandoItens = false;
    // A joined save takes the else branch even when it succeeded: the outer save clears the change
    // log after its own commit.
    if (gravacao == Gravacao::Gravada && transacao.began())
        m_itens.commitUpdates();
    else
        itensEmEdicao();
    return gravacao;
}

Outcome ConferenciaCompra::mensagemGravacao(Gravacao gravacao)
{
    // To be called after the transaction has ended, since two of the cases do more than build a
    // text: Fechada marks the conference as closed for sai(), and Alterada reads the items again.
    switch (gravacao) {
    case Gravacao::Gravada:
        break;
    case Gravacao::Fechada:
        return conferenciaFechada();
    case Gravacao::Alterada:
        return contagemAlterada();
    case Gravacao::Ocupada:
        return ordemOcupada();
    }
    return Outcome::ok();
}

Outcome ConferenciaCompra::ordemOcupada()
{
    const QString documento =
        cabecalhoAberto() ? m_cabecalho.fieldByName(QStringLiteral("DOCUMENTO_OC")).asString()
                          : Sit::DocumentoOC(m_linha.anoOrdemCompra, m_linha.numeroOrdemCompra);
    return Outcome::refused(Sit::OrdemEmGravacao(documento));
}

Outcome ConferenciaCompra::GravarItens()
{
    return mensagemGravacao(gravaItens(true));
}

Gravacao ConferenciaCompra::gravaLinha()
{
    // Leaving a row writes it, unless a save is writing the rows itself.
    return m_gravandoItens ? Gravacao::Gravada : gravaItens(false);
}

Outcome ConferenciaCompra::conferenciaFechada()
{
    // Tells sai() not to repeat the save, which would be refused again and keep the user from
    // leaving the screen.
    m_fechadaPorOutro = true;
    return Outcome::refused(
        tr("As quantidades não foram gravadas: a Conferência Física da Ordem de Compra %1 foi "
           "fechada por outro usuário enquanto esta tela estava aberta.")
            .arg(m_cabecalho.fieldByName(QStringLiteral("DOCUMENTO_OC")).asString()));
}

Outcome ConferenciaCompra::contagemAlterada()
{
    // Works in three steps: remember the rows typed here, read the items again, and put the typed
    // values back as new edits. Say the count was read as 10, typed as 12 and stored meanwhile as
    // 11: the message lists 11, the row shows 12 again, and its old value is now 11, so the next
    // save starts from the stored row and writes 12.
    db::Dataset &itens = m_itens;
    if (!itens.isActive())
        return Outcome::ok();
    // The rows typed here, with the count and material each had when it was read.
    const QStringList campos = {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME_MATERIAL"),
                                QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                                QStringLiteral("UNIDADE_MEDIDA"),
                                QStringLiteral("QUANTIDADE_CONFERIDA")};
    // Holds copies of the values, since the dataset is closed and read again before they are used.
    struct Digitada {
        QVariant id;
        bool nova;
        QVariant quantidadeLida, materialLido;
        QVariantList valores;
    };
    std::vector<Digitada> digitadas;
    const QString chave = QStringLiteral("ID_ITEM_CONFERENCIA_FISICA_OC");
    const int atual = itens.recNo();
    // Ends the edit of the current row before the walk; rows already posted keep their place in
    // the change log.
    itens.cancel();
    itens.disableControls();
    QStringList linhas;
    try {
        for (itens.first(); !itens.eof(); itens.next()) {
            const db::UpdateStatus status = itens.updateStatus();
            if (status != db::UpdateStatus::Modified && status != db::UpdateStatus::Inserted)
                continue;
            Digitada d{itens.fieldByName(chave).asVariant(),
                       status == db::UpdateStatus::Inserted,
                       itens.fieldByName(QStringLiteral("QUANTIDADE_CONFERIDA")).oldValue(),
                       itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).oldValue(),
                       {}};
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
                linhas << d.valores.at(0).toString() + QStringLiteral(" - ") +
                              d.valores.at(1).toString() + QStringLiteral(": ") + quantidade;
            };
            // A row added here is not looked for, as it was not among the rows read. One that was
            // read but cannot be found is gone from the conference: it is listed as deleted and
            // added again.
            if (!d.nova && itens.locate(chave, d.id)) {
                const db::Field &gravada =
                    itens.fieldByName(QStringLiteral("QUANTIDADE_CONFERIDA"));
                // Compared with the value read, not with the typed one, so a row that just the
                // user here changed is not listed. The material is compared too, because a changed
                // material makes the count mean something else.
                if (!mesmoValor(gravada.asVariant(), d.quantidadeLida) ||
                    !mesmoValor(itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asVariant(),
                                d.materialLido))
                    linha(gravada.isNull() ? tr("sem quantidade")
                                           : FormatFloat(QString(), gravada.asFloat(), moduleLocale()));
                itens.edit();
            } else {
                if (!d.nova)
                    linha(tr("excluído"));
                // append() runs novoItem(), so the row comes back with a new id and origin 'M',
                // whatever it had before.
                itens.append();
            }
            // Checked when they were typed.
            m_materialVerificado = d.valores.at(0);
            m_unidadeVerificada = d.valores.at(2);
            // campos and valores run in step: index 0 is the material code, 1 its name and 2 the
            // unit, and the message and the verified codes above rely on that order.
            for (int i = 0; i < campos.size(); ++i)
                itens.fieldByName(campos.at(i)).setValue(d.valores.at(i));
            // Goes to the change log alone; the counts reach the database when the user saves
            // again.
            itens.post();
        }
    } catch (...) {
        m_gravandoItens = false;
        itens.enableControls();
        throw;
    }
    m_gravandoItens = false;
    // Fewer rows may have come back: from row 8 with 6 rows left, the cursor goes to row 6.
    if (itens.recordCount() > 0)
        itens.setRecNo(qBound(1, atual, itens.recordCount()));
    itens.enableControls();
    // The line breaks are arguments: the translation files hold no control characters.
    const QString quebra = QStringLiteral("\r");
    return Outcome::refused(
        //: %1 is a line break; %2 the materials another user saved, one a line, each with the count
        //: stored
        tr("As quantidades não foram gravadas: outro usuário alterou a contagem desta Conferência "
           "Física "
           "enquanto esta tela estava aberta.%1%2%1As quantidades digitadas continuam na tela; "
           "grave de novo "
           "para substituir as do outro usuário.")
            .arg(quebra, linhas.join(quebra)));
}

void ConferenciaCompra::VincularNotaEntrada()
{
    db::Query q(m_banco);
    q.sql().setLines(Sql::VinculaNotaEntrada());
    // Missing numbers are sent as typed nulls, so that an absent value does not reach the
    // statement as a figure.
    for (const char *campo : {"NUMERO_NOTA_ENTRADA", "CODIGO_FORNECEDOR_NOTA", "CODIGO_EMPRESA",
                              "ID_CONFERENCIA_FISICA_OC"}) {
        const db::Field &f = m_cabecalho.fieldByName(QString::fromLatin1(campo));
        db::Param &p = q.paramByName(QString::fromLatin1(campo));
        if (f.isNull())
            p.setNull(db::FieldType::Float);
        else
            p.setFloat(f.asFloat());
    }
    const db::Field &serie = m_cabecalho.fieldByName(QStringLiteral("SERIE"));
    if (serie.isNull())
        q.paramByName(QStringLiteral("SERIE")).setNull(db::FieldType::String);
    else
        q.paramByName(QStringLiteral("SERIE")).setString(serie.asString());
    q.execSql();
}

bool ConferenciaCompra::ExisteQuantidadeConferida()
{
    db::Query q(m_banco);
    q.sql().setLines(Sql::QuantidadeConferida());
    q.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
        .setFloat(m_cabecalho.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
    q.open();
    return q.field(0).asFloat() > 0;
}

bool ConferenciaCompra::GravaSituacao(const QString &alvo)
{
    db::Query situacao(m_banco);
    situacao.sql().setLines(Sql::GravaSituacao());
    situacao.paramByName(QStringLiteral("SITUACAO")).setString(alvo);
    situacao.paramByName(QStringLiteral("USUARIO_FECHAMENTO")).setString(UsuarioAtual(m_banco));
    situacao.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
        .setFloat(m_cabecalho.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
    // The situation read at opening goes with the update. When no row is changed, the method
    // returns false and conferir() reports that another user altered the situation.
    situacao.paramByName(QStringLiteral("SITUACAO_LIDA")).setString(m_situacaoLida);
    return situacao.execSql() > 0;
}

Outcome ConferenciaCompra::gravar()
{
    ValidarNumeroDocumentoSerieChaveNfe = false;
    bool vinculando = false;
    try {
        return gravaTudo([this, &vinculando] {
            db::Dataset &c = m_cabecalho;
            // Compared with the invoice the main screen handed over when this one was opened. If
            // it is unchanged, the link is not written again.
            const bool igual =
                c.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA")).asFloat() ==
                    m_entrada.Numero_Nota_Entrada &&
                c.fieldByName(QStringLiteral("SERIE")).asString() == m_entrada.Serie &&
                c.fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA")).asFloat() ==
                    m_entrada.Codigo_Fornecedor_Nota;
            // The link's own failure is told as a warning; the commit's is not the link's.
            vinculando = !igual;
            if (!igual)
                VincularNotaEntrada();
            vinculando = false;
            return Outcome::ok();
        });
    } catch (const std::exception &erro) {
        if (!vinculando)
            throw;
        // The exception has already left gravaTudo(), whose transaction was rolled back, so the
        // counts are not stored either; they remain in the change log for another save.
        return Outcome::refused(tr("Erro:%1").arg(QString::fromUtf8(erro.what())));
    }
}

ConferenciaCompra::ResultadoConferir ConferenciaCompra::conferir()
{
    db::Dataset &c = m_cabecalho;
    // Tested before a write, and with the acceptance read from the database, as it may have
    // changed since the screen was opened.
    if (c.fieldByName(QStringLiteral("REDESPACHO")).asInteger() == 1) {
        const Outcome redespacho = validaRedespacho(SituacaoRedespacho());
        if (redespacho.stops())
            return {redespacho, Seguinte::Fica};
    }
    const QString alvo = conferirFecha() ? QStringLiteral("F") : QStringLiteral("E");

    // What was typed, the invoice's link and the new situation are stored together; without a
    // count, or when another user changed the situation meanwhile, what was typed is stored and
    // the situation stays.
    bool semQuantidade = false;
    bool situacaoAlterada = false;
    ValidarNumeroDocumentoSerieChaveNfe = true;
    Outcome gravado;
    try {
        gravado = gravaTudo([&] {
            ValidarNumeroDocumentoSerieChaveNfe = false;
            // Links the invoice when number, series and supplier are known and no link exists yet;
            // a header that already has SEQUENCIAL_NOTA_ENTRADA is left alone.
            if (!vazio(c.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA"))) &&
                !vazio(c.fieldByName(QStringLiteral("SERIE"))) &&
                !vazio(c.fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA"))) &&
                vazio(c.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))))
                VincularNotaEntrada();
            // Asked after the items were written and inside the same transaction, so the counts
            // typed a moment ago are included.
            semQuantidade = !ExisteQuantidadeConferida();
            if (!semQuantidade)
                situacaoAlterada = !GravaSituacao(alvo);
            // The result is ok even without a count or with a changed situation, because a refusal
            // here would roll back what was typed. The two flags carry the news past the commit.
            return Outcome::ok();
        });
    } catch (...) {
        ValidarNumeroDocumentoSerieChaveNfe = false;
        throw;
    }
    ValidarNumeroDocumentoSerieChaveNfe = false;
    if (gravado.stops())
        return {gravado, Seguinte::Fica};
    if (semQuantidade)
        return {Outcome::refused(tr("Atenção! Nenhuma \"Quantidade Conferida\" foi informada!")),
                Seguinte::Fica};
    if (situacaoAlterada)
        return {
            Outcome::refused(
                tr("A situação da Conferência Física da Ordem de Compra %1 foi alterada por outro "
                   "usuário enquanto esta tela estava aberta.")
                    .arg(c.fieldByName(QStringLiteral("DOCUMENTO_OC")).asString())),
            Seguinte::Abre};
    return {Outcome::ok(), alvo == QLatin1String("F") ? Seguinte::Fecha : Seguinte::Abre};
}

Outcome ConferenciaCompra::sai(const QString &documento)
{
    // A failed save keeps the screen open with the typed counts; counts of a conference another
    // user closed meanwhile have nowhere to go, as the user was told.
    if (m_itens.isActive() && !m_itens.isEmpty() && !documento.trimmed().isEmpty() &&
        !m_fechadaPorOutro) {
        if (m_itens.state() == db::DatasetState::Browse)
            m_itens.edit();
        const Outcome gravado = GravarItens();
        if (gravado.stops())
            return gravado;
    }
    // Only the counts are saved on leaving; an invoice typed but not yet saved is dropped here.
    if (m_cabecalho.isActive())
        m_cabecalho.cancel();
    return Outcome::ok();
}

// Hand-added items ------------------------------------------------------------------------------

QVariant ConferenciaCompra::origemAtual() const
{
    // recNo() counts from 1 and valueAt() from 0, hence the subtraction. Without a row the result
    // is an invalid value, which linhaManual() reads as not hand-added.
    return m_itens.isActive() && !m_itens.isEmpty()
               ? m_itens.valueAt(m_itens.recNo() - 1, QStringLiteral("ORIGEM"))
               : QVariant();
}

bool ConferenciaCompra::linhaManual() const
{
    return model::linhaManual(origemAtual());
}

bool ConferenciaCompra::materialEditavel()
{
    return linhaManual() && vazio(m_itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")));
}

void ConferenciaCompra::incluiItem()
{
    m_itens.append();
}

Outcome ConferenciaCompra::exclusao() const
{
    return model::exclusao(origemAtual());
}

void ConferenciaCompra::excluiItem()
{
    m_itens.deleteRecord();
    try {
        // The deletion is written at once, without waiting for the next save of the counts.
        m_itens.applyUpdates();
    } catch (...) {
        // The item stays on the screen, to be deleted again.
        m_itens.cancelDeletions();
        throw;
    }
    m_itens.commitUpdates();
}

Verificacao ConferenciaCompra::saiMaterial()
{
    // A typed material has to pass two checks: it is not in the conference already, and it exists.
    // Either failure clears code and name, so the user starts again from an empty field. The typed
    // text is read before that, as the message still needs it.
    db::Dataset &itens = m_itens;
    const double codigo = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat();
    const QString texto = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
    auto limpa = [&itens] {
        itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setNull();
        itens.fieldByName(QStringLiteral("NOME_MATERIAL")).setNull();
    };

    db::Query existe(m_banco);
    existe.sql().setLines(Sql::MaterialNaConferencia());
    existe.paramByName(QStringLiteral("CODIGO_MATERIAL")).setFloat(codigo);
    existe.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
        .setFloat(itens.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat());
    existe.open();
    if (!existe.isEmpty()) {
        const QString nome = existe.fieldByName(QStringLiteral("nome")).asString();
        limpa();
        return {Verificacao::Resultado::Repetida,
                Outcome::information(
                    tr("O material %1 - %2 já existe nesta conferência.").arg(texto, nome),
                    QStringLiteral("CODIGO_MATERIAL"))};
    }

    db::Query nome(m_banco);
    nome.sql().setLines(Sql::NomeMaterial());
    nome.paramByName(QStringLiteral("CODIGO_MATERIAL")).setFloat(codigo);
    nome.open();
    if (nome.isEmpty()) {
        limpa();
        return {Verificacao::Resultado::Desconhecida,
                Outcome::information(tr("Material não encontrado."),
                                     QStringLiteral("CODIGO_MATERIAL"))};
    }
    itens.fieldByName(QStringLiteral("NOME_MATERIAL"))
        .setString(nome.fieldByName(QStringLiteral("nome")).asString());
    m_materialVerificado = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
    return {};
}

Verificacao ConferenciaCompra::saiUnidade()
{
    db::Dataset &itens = m_itens;
    db::Query q(m_banco);
    q.sql().setLines(Sql::UnidadeMedida());
    q.paramByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"))
        .setString(itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString());
    q.open();
    if (q.isEmpty()) {
        itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setNull();
        itens.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).setNull();
        return {Verificacao::Resultado::Desconhecida,
                Outcome::information(tr("Unidade de Medida não encontrada."),
                                     QStringLiteral("CODIGO_UNIDADE_MEDIDA"))};
    }
    // The code as stored replaces the typed one and fills the caption field as well.
    const QString codigo = q.field(0).asString();
    itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setString(codigo);
    itens.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).setString(codigo);
    m_unidadeVerificada = codigo;
    return {};
}

Verificacao ConferenciaCompra::verificaLinha()
{
    if (!linhaManual())
        return {};
    // Only what was typed in this edit: a saved row's own code is not a duplicate of itself.
    auto digitado = [](const db::Field &f, const QVariant &verificado) {
        // A field is checked when it is filled, differs from its old value and was not verified
        // before. Material 15 typed on a new row is searched once; leaving the row again with 15
        // finds it equal to m_materialVerificado and skips the search.
        return !vazio(f) && f.asString() != f.oldValue().toString() &&
               f.asString() != verificado.toString();
    };
    if (digitado(m_itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")), m_materialVerificado)) {
        // The unit is looked at once the material is accepted, so the user gets one message at a
        // time.
        const Verificacao material = saiMaterial();
        if (!material.aceita())
            return material;
    }
    if (digitado(m_itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")), m_unidadeVerificada))
        return saiUnidade();
    return {};
}

QString ConferenciaCompra::pesquisaMaterial()
{
    // The conference id goes into the statement's text: a whole number or nothing.
    return Sql::PesquisaMaterial(
        m_itens.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asWholeNumber());
}

QString ConferenciaCompra::pesquisaUnidade() const
{
    return Sql::PesquisaUnidade();
}

void ConferenciaCompra::tomaMaterial(const QString &nome, const QString &codigo,
                                     const QString &unidade)
{
    if (m_itens.state() == db::DatasetState::Browse)
        m_itens.edit();
    m_itens.fieldByName(QStringLiteral("NOME_MATERIAL")).setString(nome);
    m_itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setString(codigo);
    m_itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setString(unidade);
    // Taken from the lookup's own list: nothing to check again.
    m_materialVerificado = m_itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
    // Read back from the field rather than taken from the argument, so the remembered text has the
    // form that verificaLinha() compares.
    m_unidadeVerificada = m_itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
}

void ConferenciaCompra::tomaUnidade(const QString &codigo)
{
    if (m_itens.state() == db::DatasetState::Browse)
        m_itens.edit();
    m_itens.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setString(codigo);
    m_itens.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).setString(codigo);
    // Marks the unit as checked, so that leaving the row does not look it up again.
    m_unidadeVerificada = codigo;
}

} // namespace model
