/*
 * Searches the purchase and redispatch lists, decides which buttons apply, ticks orders and
 * prepares what the conference, release and label screens receive. A search binds its filter, and
 * once the purchase list is open leDireitosDaBusca() reads the rights of the company remembered
 * from that filter, which botoesCompras() then uses. preparaLiberacao() may generate a conference
 * and keeps its id until DescartaConferenciaSemLiberacao() removes it or the next release resets
 * it. Actions work on the current row or on the ticked rows, and the walks that write the release
 * clause or undo releases put the current row back.
 */
#include "conference/model/ListaConferencias.h"

#include "conference/TF_ConferenciaFisicaRedespachoSql.h"

#include "conference/model/SituacaoConferencia.h"
#include "data/ErroTraduzido.h"
#include "data/RotinasBanco.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "db/StoredProc.h"
#include "db/Transaction.h"

#include <QDateTime>

#include <vector>

namespace model
{

namespace Sit = SituacaoConferencia;
namespace Sql = TF_ConferenciaFisicaRedespachoSql;

namespace
{

// Keeps a dataset's item models quiet for a walk over its rows; enabling them again resets them.
struct ControlesDesligados {
    explicit ControlesDesligados(db::Dataset &d) : m_d(d) { m_d.disableControls(); }
    ~ControlesDesligados() { m_d.enableControls(); }
    ControlesDesligados(const ControlesDesligados &) = delete;
    ControlesDesligados &operator=(const ControlesDesligados &) = delete;
    db::Dataset &m_d;
};

// A walk that moves the current row puts it back where it was, also when it fails.
struct LinhaMantida {
    explicit LinhaMantida(db::Dataset &d) : m_d(d), m_linha(d.recNo()) {}
    ~LinhaMantida()
    {
        // After restaura() there is nothing left to do; this path serves walks left early, by an
        // exception for instance.
        if (m_restaurada)
            return;
        // A destructor must not let an exception out: during the unwinding of another one it would
        // end the program.
        try {
            m_d.setRecNo(m_linha);
        } catch (...) {
            // the walk's own failure is the one that reaches the user
        }
    }
    LinhaMantida(const LinhaMantida &) = delete;
    LinhaMantida &operator=(const LinhaMantida &) = delete;
    void restaura()
    {
        // The flag is set before the move, so if setRecNo() throws here the destructor does not
        // try again. Unlike in the destructor, that failure reaches the caller.
        m_restaurada = true;
        m_d.setRecNo(m_linha);
    }
    db::Dataset &m_d;
    int m_linha;
    bool m_restaurada = false;
};

bool marcado(const QVariant &v)
{
    // The comparison is by text, so the number 1 and the string "1" both count as ticked; null, 0
    // and other values do not.
    return !v.isNull() && v.toString() == QLatin1String("1");
}

QDateTime meiaNoite(const QDate &dia)
{
    // Both ends of a period go through here, so the final date reaches the statement as the start
    // of that day, not its end.
    return QDateTime(dia, QTime(0, 0));
}

} // namespace

// Only the statement texts and settings are given here. Parameters are bound by the filter and
// action methods, and the connection is kept by reference, so it must outlive this object.
ListaConferencias::ListaConferencias(db::Connection &banco) : m_banco(banco)
{
    m_empresas = std::make_unique<db::Query>(banco);
    m_empresas->sql().setLines(Sql::Empresas());

    m_compras = std::make_unique<db::Dataset>(banco);
    // Compiling this statement costs more than running it, and its sort fits in memory.
    m_compras->setStatementSettings({{QStringLiteral("jit"), QStringLiteral("off")},
                                     {QStringLiteral("work_mem"), QStringLiteral("64MB")}});
    m_compras->sql().setLines(Sql::Compras());

    m_redespachos = std::make_unique<db::Dataset>(banco);
    m_redespachos->sql().setLines(Sql::Redespachos());

    m_parametroConfCega = std::make_unique<db::Query>(banco);
    m_parametroConfCega->sql().setLines(Sql::ParametroConfCega());

    // The procedures are kept for reuse; each action prepares them and sets their parameters
    // before running them.
    m_geraConferencia = std::make_unique<db::StoredProc>(banco, Sql::GeraConferenciaFisicaOc());
    m_geraOrdemCompraRedespacho =
        std::make_unique<db::StoredProc>(banco, Sql::GeraOrdemCompraRedespacho());
}

// The unique_ptr members need the complete db types to delete what they hold, and those are
// included here.
ListaConferencias::~ListaConferencias() = default;

QVariant ListaConferencias::empresaDaSessao() const
{
    return EmpresaAtual(m_banco);
}

QDate ListaConferencias::dataDoServidor() const
{
    // The day comes from the server, so a wrong workstation clock does not shift it.
    return DataServidor(m_banco).date();
}

// Searches --------------------------------------------------------------------------------------

Outcome ListaConferencias::validaPeriodo(const QDate &inicial, const QDate &final)
{
    // Equal dates pass, so a period of one day is accepted; only a final date before the initial
    // one is refused, and the refusal names DATA_FIM.
    if (final < inicial)
        return Outcome::refused(tr("Data Final deve ser maior que a Data Inicial!"),
                                QStringLiteral("DATA_FIM"));
    return Outcome::ok();
}

// Binds the parameters without opening the list. The caller opens it and then calls
// leDireitosDaBusca().
void ListaConferencias::filtraCompras(const Filtro &filtro)
{
    // Bound by position: the dates, the company, then the five situation switches.
    m_compras->param(0).setDateTime(meiaNoite(filtro.dataInicial));
    m_compras->param(1).setDateTime(meiaNoite(filtro.dataFinal));
    // Kept for the rights, which must belong to the company searched, even if another is chosen on
    // the screen before the next search.
    m_empresaPesquisa = filtro.empresa;
    // An invalid variant means no company was given; it is bound as a null of the float type, not
    // as company 0.
    if (filtro.empresa.isValid())
        m_compras->param(2).setFloat(filtro.empresa.toDouble());
    else
        m_compras->param(2).setNull(db::FieldType::Float);
    // Switch 0 goes to parameter 3 and switch 4 to parameter 7, so the order of filtro.situacoes
    // must follow that of the statement.
    for (int i = 0; i < 5; ++i)
        m_compras->param(3 + i).setInteger(filtro.situacoes[size_t(i)] ? 1 : 0);
}

void ListaConferencias::filtraRedespachos(const Filtro &filtro)
{
    // This statement is bound by name, and its switches are the texts 'S' and 'N', where the
    // purchase list takes 1 and 0.
    db::Param &codigo = m_redespachos->paramByName(QStringLiteral("CODIGO_EMPRESA"));
    if (filtro.empresa.isValid())
        codigo.setFloat(filtro.empresa.toDouble());
    else
        codigo.setNull(db::FieldType::Float);
    m_redespachos->paramByName(QStringLiteral("DATA_INICIO"))
        .setDateTime(meiaNoite(filtro.dataInicial));
    m_redespachos->paramByName(QStringLiteral("DATA_FIM")).setDateTime(meiaNoite(filtro.dataFinal));
    // The position in this array pairs each name with a switch: situacoes[0] fills AGUARDANDO and
    // situacoes[4] fills CONCLUIDO. Reordering one side alone would filter by the wrong
    // situations.
    const char *const chaves[] = {"AGUARDANDO", "CONFERENCIA_FISICA", "ACEITO", "RECUSADO",
                                  "CONCLUIDO"};
    for (size_t i = 0; i < 5; ++i)
        m_redespachos->paramByName(QString::fromLatin1(chaves[i]))
            .setString(filtro.situacoes[i] ? QStringLiteral("S") : QStringLiteral("N"));
}

// Rights ----------------------------------------------------------------------------------------

ListaConferencias::Direitos ListaConferencias::LeDireitos(const QVariant &empresa)
{
    Direitos d;
    // Without a company the query is not run and the default rights are returned.
    if (!empresa.isValid())
        return d;
    db::Query &q = *m_parametroConfCega;
    q.close();
    q.paramByName(QStringLiteral("codigo_empresa")).setFloat(empresa.toDouble());
    q.open();
    if (!q.isEmpty()) {
        // temLinha tells a company that has a parameter row with both flags at 0 from one with no
        // row at all; botoesCompras() relies on that difference for releasing.
        d.temLinha = true;
        d.liberar = int(q.fieldByName(QStringLiteral("liberar")).asInteger());
        d.conferir = int(q.fieldByName(QStringLiteral("conferir")).asInteger());
    }
    q.close();
    return d;
}

// Call it after the purchase list is opened: it looks at the rows found, and an empty result
// resets the rights without a query.
void ListaConferencias::leDireitosDaBusca()
{
    // The rights are read at each open of the list, for the company it was searched with.
    m_direitos = m_compras->isEmpty() ? Direitos{} : LeDireitos(m_empresaPesquisa);
}

ListaConferencias::CaixasIniciais ListaConferencias::caixasIniciais(const Direitos &direitos)
{
    // The first box follows the release flag and the other two the conference flag: liberar 1 with
    // conferir 0 gives true, false, false.
    return {direitos.liberar == 1, direitos.conferir == 1, direitos.conferir == 1};
}

// Buttons ---------------------------------------------------------------------------------------

bool ListaConferencias::desfazLiberacao(const QString &situacao)
{
    // Any situation other than awaiting arrival makes the release button undo instead of release.
    return situacao != Sit::Compra::AguardandoChegada;
}

ListaConferencias::Botoes ListaConferencias::botoesCompras(bool temLinhas, const QString &situacao,
                                                           const Direitos &direitos,
                                                           int selecaoAlterada)
{
    // Works on its arguments alone, so the rules can be applied without an open list. With no
    // rows, every button set here stays off.
    Botoes b;
    b.imprimirEtiqueta = temLinhas;
    if (!temLinhas)
        return b;
    // The LIBERAR flag itself is not what allows releasing: the row is.
    b.liberar = direitos.temLinha && selecaoAlterada == 1;
    // The receipt needs the conference right and a count that has ended, as conferred or
    // concluded; conferring needs the same right but any situation past awaiting arrival.
    b.recibo = direitos.conferir == 1 &&
               (situacao == Sit::Compra::Conferido || situacao == Sit::Compra::Concluido);
    b.conferir = direitos.conferir == 1 && situacao != Sit::Compra::AguardandoChegada;
    return b;
}

ListaConferencias::Botoes ListaConferencias::botoesCompras(int selecaoAlterada) const
{
    // The situation is read only when there is a current row; a closed or empty list goes on with
    // an empty code, which the no-rows exit never looks at.
    const bool temLinhas = m_compras->isActive() && !m_compras->isEmpty();
    const QString situacao =
        temLinhas ? m_compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString()
                  : QString();
    return botoesCompras(temLinhas, situacao, m_direitos, selecaoAlterada);
}

ListaConferencias::Botoes ListaConferencias::botoesRedespacho(bool temLinhas)
{
    // The company's rights play no part here: rows alone enable conferring and labels, and the
    // other buttons keep their defaults.
    Botoes b;
    b.imprimirEtiqueta = temLinhas;
    b.conferir = temLinhas;
    return b;
}

// Ticks -----------------------------------------------------------------------------------------

Outcome ListaConferencias::ValidaSelecao(const QStringList &situacoesMarcadas,
                                         const QString &situacao)
{
    // Each ticked situation must equal the given one exactly. With nothing ticked the loop has
    // nothing to refuse, so the first tick is accepted.
    for (const QString &s : situacoesMarcadas)
        if (s != situacao)
            return Outcome::refused(
                tr("Não é permitido selecionar Ordens de Compra com situações diferentes!"),
                QStringLiteral("SELECIONADO"));
    return Outcome::ok();
}

Outcome ListaConferencias::ValidaSelecao(const QString &situacao) const
{
    // The column positions are looked up once, before the walk. Rows are read by number, so the
    // current row does not move and no controls need silencing.
    const int selecionado = m_compras->fieldByName(QStringLiteral("SELECIONADO")).index();
    const int situacaoCompra = m_compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).index();
    QStringList marcadas;
    for (int row = 0; row < m_compras->recordCount(); ++row)
        if (marcado(m_compras->valueAt(row, selecionado)))
            marcadas << m_compras->valueAt(row, situacaoCompra).toString();
    return ValidaSelecao(marcadas, situacao);
}

void ListaConferencias::desmarcaAtual()
{
    // A row already in edit is not put in edit again; its pending changes are posted together with
    // the cleared tick.
    if (m_compras->state() == db::DatasetState::Browse)
        m_compras->edit();
    m_compras->fieldByName(QStringLiteral("SELECIONADO")).setInteger(0);
    m_compras->post();
}

int ListaConferencias::novaMarcacao(Marcacao marcacao, bool mesmaSituacao, bool marcada)
{
    // This comes before the chosen action: an order in another situation ends unticked even when
    // inverting, so a bulk tick cannot mix situations. With reference X, Inverter turns an
    // unticked X row to 1 and an unticked Y row to 0.
    if (!mesmaSituacao)
        return 0;
    switch (marcacao) {
    case Marcacao::Marcar:
        return 1;
    case Marcacao::Desmarcar:
        return 0;
    case Marcacao::Inverter:
        return marcada ? 0 : 1;
    }
    // Reached only by a value outside the enumeration; it then leaves the row unticked.
    return 0;
}

void ListaConferencias::aplicaMarcacao(Marcacao marcacao)
{
    db::Dataset &compras = *m_compras;
    if (!compras.isActive())
        return;
    // The keys are copied first and each order is then located by key, so the walk does not depend
    // on row positions while rows are being edited and posted.
    std::vector<std::pair<QVariant, QVariant>> ordens;
    for (int row = 0; row < compras.recordCount(); ++row)
        ordens.emplace_back(compras.valueAt(row, QStringLiteral("ANO_ORDEM_COMPRA")),
                            compras.valueAt(row, QStringLiteral("NUMERO_ORDEM_COMPRA")));
    // Read before the walk moves the current row: the row the user stands on decides which
    // situation may be ticked.
    const QString referencia = compras.fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
    ControlesDesligados desligados(compras);
    for (const auto &[ano, numero] : ordens) {
        // An order that can no longer be located is skipped and the others still get their tick.
        if (!compras.locate(QStringLiteral("ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA"), {ano, numero}))
            continue;
        db::Field &tick = compras.fieldByName(QStringLiteral("SELECIONADO"));
        const bool mesma =
            compras.fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString() == referencia;
        // The old tick is read before edit() and setInteger(), as inverting depends on it.
        const int novo = novaMarcacao(marcacao, mesma, marcado(tick.asVariant()));
        compras.edit();
        tick.setInteger(novo);
        compras.post();
    }
}

int ListaConferencias::QuantidadeSelecionados() const
{
    if (!m_compras->isActive())
        return 0;
    int n = 0;
    for (int row = 0; row < m_compras->recordCount(); ++row)
        if (marcado(m_compras->valueAt(row, QStringLiteral("SELECIONADO"))))
            ++n;
    return n;
}

// Actions ---------------------------------------------------------------------------------------

EntradaComprasDetalhe ListaConferencias::preparaConferencia()
{
    db::Dataset &compras = *m_compras;
    // Cleared even when the order already has a conference, so that earlier conferences listed for
    // another order do not remain under this key.
    LimpaClausulaIn(Sit::ChaveConferenciasAnteriores, m_banco);
    try {
        // Only an order without a conference (id 0) goes through the lock and the generation;
        // otherwise just the entry data below is built.
        if (compras.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat() == 0) {
            const double ano = compras.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
            const double numero = compras.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
            const double idLiberacao =
                compras.fieldByName(QStringLiteral("ID_LIBERACAO_CONFERE_FISICA")).asFloat();
            db::Transaction transacao(m_banco);
            // The release row is held first: of two workstations conferring the order at once, the
            // later finds the conference the earlier generated on it, and counts that one.
            db::Query liberacao(m_banco);
            liberacao.sql().setLines(Sql::LiberacaoTravada());
            liberacao.paramByName(QStringLiteral("ID_LIBERACAO_CONFERE_FISICA")).setFloat(idLiberacao);
            liberacao.open();
            db::Query anteriores(m_banco);
            anteriores.sql().setLines(Sql::ConferenciasAnteriores());
            // The first column of the locked release row tells the next query which conference the
            // release carries. With no row, or a null there, the parameter is bound as null.
            if (liberacao.isEmpty() || liberacao.field(0).isNull())
                anteriores.paramByName(QStringLiteral("DA_LIBERACAO")).setNull(db::FieldType::Float);
            else
                anteriores.paramByName(QStringLiteral("DA_LIBERACAO"))
                    .setFloat(liberacao.field(0).asFloat());
            anteriores.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano);
            anteriores.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
            anteriores.open();
            // A row whose second column is 1 means the conference of this release already exists;
            // the others are earlier ones and go to the clause. Rows (10, 0) and (11, 1) put 10 in
            // the clause, set gerada, and the procedure is not run.
            bool gerada = false;
            for (; !anteriores.eof(); anteriores.next()) {
                if (anteriores.field(1).asInteger() == 1)
                    gerada = true;
                else
                    InsereClausulaIn(Sit::ChaveConferenciasAnteriores, anteriores.field(0).asFloat(),
                                     m_banco);
            }
            // Checked under the lock on the release row, which is held until the commit; checking
            // before it would let two workstations both generate.
            if (!gerada) {
                db::StoredProc &sp = *m_geraConferencia;
                sp.prepare();
                sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA")).setFloat(ano);
                sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(numero);
                sp.paramByName(QStringLiteral("P_ID_LIBERACAO_CONFERE_FISICA")).setFloat(idLiberacao);
                sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).setFloat(0);
                sp.execProc();
            }
            transacao.commit();
        }
    } catch (const db::LockNotAvailable &) {
        // The guard declared in the try block has already been destroyed, so an open transaction
        // here belongs to the caller.
        if (m_banco.inTransaction())
            throw; // the caller's transaction is aborted: it is the caller's to tell
        // Nothing was generated: the guard rolled back; the user is told whose order it is.
        const QString documento = compras.fieldByName(QStringLiteral("DOCUMENTO_OC")).asString();
        // A busy order leaves this method as an exception, not as an Outcome as in
        // DesfazerLiberacao(), because the return value is the entry for the next screen.
        throw ErroTraduzido(Sit::OrdemEmGravacao(documento, false), Sit::OrdemEmGravacao(documento));
    }
    // The invoice data come from the current row as the list was last read; the list is not
    // reopened after a generation.
    EntradaComprasDetalhe entrada;
    entrada.Numero_Nota_Entrada =
        compras.fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA")).asFloat();
    entrada.Serie = compras.fieldByName(QStringLiteral("SERIE")).asString();
    entrada.Codigo_Fornecedor_Nota =
        compras.fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA")).asFloat();
    return entrada;
}

EntradaRedespachoDetalhe ListaConferencias::preparaConferenciaRedespacho()
{
    // The entry is filled before the procedure runs, so it carries the situation the list showed.
    // The procedure runs at every call, with no check here for an earlier run.
    EntradaRedespachoDetalhe entrada;
    entrada.ano_ordem_compra =
        m_redespachos->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
    entrada.numero_ordem_compra =
        m_redespachos->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
    entrada.situacao_fechamento_redespacho =
        m_redespachos->fieldByName(QStringLiteral("SITUACAO")).asString();
    db::StoredProc &sp = *m_geraOrdemCompraRedespacho;
    sp.prepare();
    sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA")).setFloat(entrada.ano_ordem_compra);
    sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(entrada.numero_ordem_compra);
    sp.execProc();
    return entrada;
}

Outcome ListaConferencias::validaLiberacao(bool desfazer) const
{
    // Both ways need at least one ticked order. Undoing asks its question here, while releasing
    // returns ok, as Liberacao::confirmacao() holds the question for that.
    if (desfazer) {
        if (QuantidadeSelecionados() == 0)
            return Outcome::refused(
                tr("É necessário selecionar as Ordens de Compra que deseja desfazer a liberação!"),
                QStringLiteral("SELECIONADO"));
        return Outcome::question(
            tr("Deseja desfazer a liberação das Ordens de Compra selecionadas?"));
    }
    if (QuantidadeSelecionados() == 0)
        return Outcome::refused(
            tr("É necessário selecionar as Ordens de Compra que deseja liberar!"),
            QStringLiteral("SELECIONADO"));
    return Outcome::ok();
}

EntradaLiberar ListaConferencias::preparaLiberacao(bool abaCompras)
{
    EntradaLiberar entrada;
    // Reset before anything else, so an id left by an earlier release is not discarded on behalf
    // of this one. The redispatch path returns with it at 0 and so has nothing to discard.
    m_conferenciaGerada = 0;
    if (!abaCompras) {
        entrada.Redespacho = 1;
        entrada.situacao_fechamento_redespacho =
            m_redespachos->fieldByName(QStringLiteral("SITUACAO")).asString();
        return entrada;
    }
    db::Dataset &compras = *m_compras;
    const double idConferencia =
        compras.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat();
    // The release rows need a conference id to carry, so one is generated now if the current order
    // has none. No release exists yet, hence the 0 passed as its id.
    if (idConferencia == 0) {
        db::StoredProc &sp = *m_geraConferencia;
        sp.prepare();
        sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA"))
            .setFloat(compras.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat());
        sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA"))
            .setFloat(compras.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat());
        sp.paramByName(QStringLiteral("P_ID_LIBERACAO_CONFERE_FISICA")).setFloat(0);
        sp.paramByName(QStringLiteral("P_SITUACAO")).setString(QStringLiteral("E"));
        // Goes in as null and is read back after execProc() with the id generated.
        sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).setNull(db::FieldType::Float);
        sp.execProc();
        entrada.id_Conferencia_OC =
            sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).asFloat();
        // Remembered only for a conference made here. One that already existed leaves the member
        // at 0, so leaving the release screen does not delete it.
        m_conferenciaGerada = entrada.id_Conferencia_OC;
    } else {
        entrada.id_Conferencia_OC = idConferencia;
    }
    entrada.Redespacho = 0;
    entrada.situacao_OC = compras.fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
    entrada.OrigemRecebParcial =
        int(compras.fieldByName(QStringLiteral("ORIGEM_RECEB_PARCIAL")).asInteger());
    // Writes the ticked orders, not just the current one, for the release screen to list; the
    // current row is where it was when this returns.
    GravaOrdensSelecionadas();
    return entrada;
}

void ListaConferencias::DescartaConferenciaSemLiberacao()
{
    // Nothing to do when the last preparation generated no conference, or when it was already
    // discarded.
    if (m_conferenciaGerada <= 0)
        return;
    // Nothing was released (the screen left, answered No or its write failed): the conference
    // made for the release goes too, unless something was counted on it meanwhile.
    db::Query descarta(m_banco);
    descarta.sql().setLines(Sql::DescartaConferencia());
    descarta.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(m_conferenciaGerada);
    descarta.execSql();
    // Cleared only after the statement succeeds: if it throws, the id stays and a later call can
    // try again, while a call after a success does nothing.
    m_conferenciaGerada = 0;
}

void ListaConferencias::GravaOrdensSelecionadas()
{
    db::Dataset &compras = *m_compras;
    // The previous selection is removed first, or its orders would be listed along with the new
    // ones.
    LimpaClausulaIn(Sit::ChaveOrdensLiberacao, m_banco);
    struct Linha {
        QVariant ano, numero, origem;
        bool marcada;
    };
    // Keys and ticks are copied before the walk, which then looks rows up by key and takes the
    // tick from the copy.
    std::vector<Linha> linhas;
    for (int row = 0; row < compras.recordCount(); ++row)
        linhas.push_back({compras.valueAt(row, QStringLiteral("ANO_ORDEM_COMPRA")),
                          compras.valueAt(row, QStringLiteral("NUMERO_ORDEM_COMPRA")),
                          compras.valueAt(row, QStringLiteral("ORIGEM_RECEB_PARCIAL")),
                          marcado(compras.valueAt(row, QStringLiteral("SELECIONADO")))});
    ControlesDesligados desligados(compras);
    // The release screen reads the current row: it stays where it was after the walk.
    LinhaMantida mantida(compras);
    // ORIGEM_RECEB_PARCIAL is part of the key, so two rows of one order with different origins are
    // told apart. An unticked row is located too but writes nothing.
    for (const Linha &l : linhas) {
        if (compras.locate(
                QStringLiteral("ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA;ORIGEM_RECEB_PARCIAL"),
                {l.ano, l.numero, l.origem}) &&
            l.marcada)
            InsereClausulaIn(Sit::ChaveOrdensLiberacao,
                             compras.fieldByName(QStringLiteral("DOCUMENTO_OC")).asString(),
                             m_banco);
    }
    // Called explicitly so that a failure to return to the row is reported; the destructor would
    // swallow it.
    mantida.restaura();
}

Outcome ListaConferencias::DesfazerLiberacao()
{
    db::Dataset &compras = *m_compras;
    QStringList recusadas;
    // Declared before the row keeper and so destroyed after it: the current row is already back
    // when the item models start listening again.
    ControlesDesligados desligados(compras);
    LinhaMantida mantida(compras);
    db::Query conferencia(m_banco);
    conferencia.sql().setLines(Sql::ConferenciaPropria());
    db::Query exclusao(m_banco);
    exclusao.sql().setLines(Sql::ExcluiLiberacao());
    // The selected orders' releases are undone together or not at all.
    db::Transaction transacao(m_banco);
    // Lives outside the try block so that the handler can name the order being processed when the
    // lock was refused.
    QString documento;
    try {
        for (compras.first(); !compras.eof(); compras.next()) {
            if (!marcado(compras.fieldByName(QStringLiteral("SELECIONADO")).asVariant()))
                continue;
            // An order released together with others has no conference of its own yet: its release
            // row is found through the conference that row carries.
            double id = compras.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat();
            // Example: own id 0 and release id 57 make both statements below look for 57; an own
            // id of 40 is used as it is.
            if (id == 0)
                id = compras.fieldByName(QStringLiteral("ID_CONFERENCIA_LIBERACAO")).asFloat();
            const double ano = compras.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
            const double numero = compras.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
            // The check and the deletion take the same three parameters, so both are aimed at the
            // same order and conference. They are closed first because each serves every ticked
            // order in turn.
            for (db::Query *q : {&conferencia, &exclusao}) {
                q->close();
                q->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano);
                q->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
                q->paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(id);
            }
            // Set before the statements that may find the order locked, so the refusal names this
            // order and not the previous one.
            documento = compras.fieldByName(QStringLiteral("DOCUMENTO_OC")).asString();
            conferencia.open();
            // A row found here keeps the release and only adds the order to the warning; the walk
            // goes on. Of three ticked orders with one already conferred, two are undone and
            // committed and one is reported.
            if (!conferencia.isEmpty())
                recusadas << documento;
            else
                exclusao.execSql();
        }
        transacao.commit();
    } catch (const db::LockNotAvailable &) {
        if (!transacao.began())
            throw; // the caller's transaction is aborted: it is the caller's to tell
        // Also brings back the releases deleted earlier in this walk, so a refusal means that no
        // order was changed.
        transacao.rollback();
        mantida.restaura();
        return Outcome::refused(Sit::OrdemEmGravacao(documento));
    }
    mantida.restaura();
    if (recusadas.isEmpty())
        return Outcome::ok();
    return Outcome::warning(avisoLiberacoesRecusadas(recusadas));
}

QString ListaConferencias::avisoLiberacoesRecusadas(const QStringList &ordens)
{
    // No orders means no text, so neither wording is built around an empty list.
    if (ordens.isEmpty())
        return {};
    QString linhas; // one a line
    // The break follows each order, the last one included: orders A and B give A, break, B, break,
    // and the sentence then continues on a line of its own.
    for (const QString &ordem : ordens)
        linhas += ordem + u'\r';
    // The line breaks are arguments: the translation files hold no control characters.
    const QString quebra = QStringLiteral("\r");
    // Both arguments go in one arg() call, which fills each occurrence of %1 and does not search
    // the inserted orders for further markers, as chained calls would.
    return ordens.size() == 1
               //: %1 is a line break; %2 the order, a line break after it
               ? tr("Processamento concluído!%1Não foi possível desfazer a Liberação da Ordem de "
                    "compra: %1%2porque já passou pela Conferência Física!")
                     .arg(quebra, linhas)
               //: %1 is a line break; %2 the orders, one a line
               : tr("Processamento concluído!%1Não foi possível desfazer a Liberação das Ordens de "
                    "compra: %1%2porque já passaram pela Conferência Física!")
                     .arg(quebra, linhas);
}

EntradaImprimeEtiqueta ListaConferencias::entradaEtiqueta(bool abaCompras) const
{
    EntradaImprimeEtiqueta entrada;
    // A purchase label is identified by the invoice number and series, a redispatch label by the
    // order's year and number with its situation. Fields of the other kind keep their defaults,
    // and Redespacho tells the label screen which set to read.
    if (abaCompras) {
        entrada.pnlDocumentoVisivel = false;
        entrada.Redespacho = 0;
        entrada.Numero_Nota_Entrada =
            m_compras->fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA")).asFloat();
        entrada.Serie = m_compras->fieldByName(QStringLiteral("SERIE")).asString();
    } else {
        entrada.pnlDocumentoVisivel = true;
        entrada.Redespacho = 1;
        entrada.ano_ordem_compra =
            m_redespachos->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
        entrada.numero_ordem_compra =
            m_redespachos->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
        entrada.situacao_fechamento_redespacho =
            m_redespachos->fieldByName(QStringLiteral("SITUACAO")).asString();
    }
    return entrada;
}

} // namespace model
