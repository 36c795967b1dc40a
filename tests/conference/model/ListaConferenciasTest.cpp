// The main screen's rules without the screen: what may be ticked, what each action requires of
// the ticked and current rows, and what conferring, releasing and undoing a release store.
#include "RowLock.h"
#include "TestDatabase.h"

#include "conference/model/ListaConferencias.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/RotinasBanco.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using model::ListaConferencias;
using model::Outcome;
using Kind = model::Outcome::Kind;
namespace Compra = SituacaoConferencia::Compra;

// GoogleTest finds PrintTo through the namespace of its argument. QString is global, so this
// overload must be outside any namespace; the one for Botoes has to be in model for the same
// reason.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace model {
// Without it a failed comparison of buttons would show raw bytes instead of naming the button that
// differs.
void PrintTo(const ListaConferencias::Botoes &b, std::ostream *os)
{
    *os << "{etiqueta " << b.imprimirEtiqueta << ", liberar " << b.liberar << ", conferir " << b.conferir
        << ", recibo " << b.recibo << "}";
}
} // namespace model

namespace {

// Rules of their arguments only ------------------------------------------------------------------

TEST(ListaConferenciasRegras, AReversedPeriodIsRefusedOnTheFinalDate)
{
    // A fixed day keeps the cases independent of the clock.
    const QDate hoje(2026, 3, 10);
    const struct {
        QDate inicial, final;
        bool recusado;
    } casos[] = {
        {hoje, hoje, false},
        {hoje, hoje.addDays(1), false},
        {hoje, hoje.addDays(-1), true},
        {hoje.addYears(1), hoje, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.inicial.toString(Qt::ISODate).toStdString() + " .. " +
                     c.final.toString(Qt::ISODate).toStdString());
        const Outcome o = ListaConferencias::validaPeriodo(c.inicial, c.final);
        EXPECT_EQ(o.stops(), c.recusado);
        if (c.recusado) {
            EXPECT_EQ(o.kind, Kind::Refused);
            EXPECT_EQ(o.message, "Data Final deve ser maior que a Data Inicial!");
            EXPECT_EQ(o.field, "DATA_FIM");
        }
    }
}

TEST(ListaConferenciasRegras, PurchaseButtonsFollowTheRowsSituationRightsAndTheTickJustChanged)
{
    using B = ListaConferencias::Botoes;
    using D = ListaConferencias::Direitos;
    // The members are: whether a rights row exists, the release flag and the confer flag. soLinha
    // is therefore a user who has a row with both flags off.
    const D semLinha{}, soLinha{true, 0, 0}, liberar{true, 1, 0}, conferir{true, 0, 1};
    const struct {
        const char *nome;
        bool temLinhas;
        QString situacao;
        D direitos;
        // 1 when a tick has just been changed, 0 when the row was merely reached by moving the
        // cursor.
        int selecaoAlterada;
        B botoes;
    } casos[] = {
        {"empty list", false, QString(), conferir, 1, B{}},
        {"no rights row", true, Compra::Conferido, semLinha, 1, B{true, false, false, false}},
        {"a row without flags releases once a tick changed", true, Compra::AguardandoChegada, soLinha, 1,
         B{true, true, false, false}},
        {"... not after a cursor move", true, Compra::AguardandoChegada, liberar, 0, B{true, false, false, false}},
        {"awaiting arrival: nothing to confer", true, Compra::AguardandoChegada, conferir, 0, B{true, false, false, false}},
        {"released", true, Compra::Liberado, conferir, 0, B{true, false, true, false}},
        {"being counted", true, Compra::EmConferencia, conferir, 1, B{true, true, true, false}},
        {"counted: receipt", true, Compra::Conferido, conferir, 0, B{true, false, true, true}},
        {"concluded: receipt", true, Compra::Concluido, conferir, 0, B{true, false, true, true}},
        {"counted, without the right to confer", true, Compra::Conferido, liberar, 0, B{true, false, false, false}},
    };
    // The four buttons are label, release, confer and receipt, in that order. Any listed row
    // allows the label. Release needs a rights row and a changed tick, whatever the release flag
    // says. Confer needs the confer flag and a situation past awaiting arrival, and the receipt
    // also needs the count to be finished. A row being counted, with the confer flag and a changed
    // tick, thus gives true, true, true, false.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ListaConferencias::botoesCompras(c.temLinhas, c.situacao, c.direitos, c.selecaoAlterada),
                  c.botoes);
    }
    // The redispatch list depends only on having rows: label and confer are offered, release and
    // receipt are not.
    EXPECT_EQ(ListaConferencias::botoesRedespacho(true), (B{true, false, true, false}));
    EXPECT_EQ(ListaConferencias::botoesRedespacho(false), B{});
}

TEST(ListaConferenciasRegras, ReleaseUndoesForEverySituationButAwaitingArrival)
{
    EXPECT_FALSE(ListaConferencias::desfazLiberacao(Compra::AguardandoChegada));
    // The empty situation is included: anything that is not awaiting arrival leads to undoing.
    for (const QString &s : {Compra::Liberado, Compra::EmConferencia, Compra::Conferido, Compra::Concluido, QString()})
        EXPECT_TRUE(ListaConferencias::desfazLiberacao(s)) << s.toStdString();
}

TEST(ListaConferenciasRegras, RightsCheckTheStartingBoxes)
{
    using C = ListaConferencias::CaixasIniciais;
    // The release flag checks the first box and the confer flag the other two. A rights row with
    // both flags off gives the same boxes as having no row.
    const struct {
        ListaConferencias::Direitos direitos;
        C caixas;
    } casos[] = {
        {{}, C{}},
        {{true, 0, 0}, C{}},
        {{true, 1, 0}, C{true, false, false}},
        {{true, 0, 1}, C{false, true, true}},
        {{true, 1, 1}, C{true, true, true}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ListaConferencias::caixasIniciais(c.direitos), c.caixas)
            << c.direitos.liberar << " " << c.direitos.conferir;
}

TEST(ListaConferenciasRegras, TickedOrdersShareOneSituation)
{
    const struct {
        QStringList marcadas;
        QString situacao;
        bool recusado;
    } casos[] = {
        {{}, Compra::Conferido, false},
        {{Compra::Conferido}, Compra::Conferido, false},
        {{Compra::Liberado, Compra::Liberado}, Compra::Liberado, false},
        {{Compra::Liberado, Compra::Conferido}, Compra::Conferido, true},
        {{Compra::Conferido, Compra::Liberado}, Compra::Conferido, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.marcadas.join(',') + " + " + c.situacao).toStdString());
        const Outcome o = ListaConferencias::ValidaSelecao(c.marcadas, c.situacao);
        EXPECT_EQ(o.stops(), c.recusado);
        if (c.recusado) {
            EXPECT_EQ(o.message, "Não é permitido selecionar Ordens de Compra com situações diferentes!");
        }
    }
}

TEST(ListaConferenciasRegras, TickButtonsUntickOtherSituations)
{
    using M = ListaConferencias::Marcacao;
    // mesma tells whether the row shares the current row's situation, marcada whether it is ticked
    // already, and nova is the tick it ends up with. A row of another situation always ends at 0,
    // even under Inverter when it was unticked, so the buttons cannot leave a mixed selection.
    const struct {
        M marcacao;
        bool mesma, marcada;
        int nova;
    } casos[] = {
        {M::Marcar, true, false, 1},     {M::Marcar, true, true, 1},      {M::Marcar, false, true, 0},
        {M::Desmarcar, true, true, 0},   {M::Desmarcar, false, false, 0}, {M::Inverter, true, false, 1},
        {M::Inverter, true, true, 0},    {M::Inverter, false, false, 0},  {M::Inverter, false, true, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ListaConferencias::novaMarcacao(c.marcacao, c.mesma, c.marcada), c.nova)
            << int(c.marcacao) << " " << c.mesma << " " << c.marcada;
}

TEST(ListaConferenciasRegras, TheRefusedUndoWarningNamesTheOrdersInSingularOrPlural)
{
    // No refused orders means an empty text, which is how the caller can tell that there is
    // nothing to warn about.
    EXPECT_TRUE(ListaConferencias::avisoLiberacoesRecusadas({}).isEmpty());
    EXPECT_EQ(ListaConferencias::avisoLiberacoesRecusadas({"2026/3"}),
              "Processamento concluído!\rNão foi possível desfazer a Liberação da Ordem de compra: \r2026/3\r"
              "porque já passou pela Conferência Física!");
    EXPECT_EQ(ListaConferencias::avisoLiberacoesRecusadas({"2026/2", "2026/3"}),
              "Processamento concluído!\rNão foi possível desfazer a Liberação das Ordens de compra: \r"
              "2026/2\r2026/3\rporque já passaram pela Conferência Física!");
}

// Rules about what is stored -----------------------------------------------------------------

// The ERP rows of one warehouse (company 7, whose user may confer and release), the list model on
// a connection of its own, searched with every situation.
class ListaConferenciasBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection must be open before limpa, which builds the list model on it.
        banco.open(testsupport::conninfo());
        limpa();
    }

    // Fixture rows only, and a new list model.
    void limpa()
    {
        // The old model goes before its rows do, so no dataset from an earlier case outlives the
        // data it was read from.
        lista.reset();
        // Only tables filled by the tests are emptied. The company, supplier, unit and material
        // rows stay between tests, hence ON CONFLICT DO NOTHING. The last statement gives the
        // session's user both rights for company 7, which a test may replace.
        testsupport::exec(
            "TRUNCATE norax_mat.liberacao_confere_fisica, norax_mat.item_conferencia_fisica_oc,"
            " norax_mat.conferencia_fisica_oc, norax_mat.ordem_compra_redespacho,"
            " norax_mat.item_ordem_compra, norax_mat.ordem_compra, norax_mat.nota_entrada,"
            " norax_mat.parametro_mat_conf_cega CASCADE;"
            "INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorífico Sete')"
            " ON CONFLICT DO NOTHING;"
            "INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES"
            " (501, 'Embalagens Sul', '11222333000181') ON CONFLICT DO NOTHING;"
            "INSERT INTO norax_mat.unidade_medida VALUES ('UN', 'Unidade') ON CONFLICT DO NOTHING;"
            "INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES"
            " (9001, 'Caixa de papelão', 'UN') ON CONFLICT DO NOTHING;"
            "INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (7, session_user, 1, 1)");
        lista = std::make_unique<ListaConferencias>(banco);
    }

    void TearDown() override
    {
        // The model works on banco, so it is destroyed before the connection is closed.
        lista.reset();
        banco.close();
    }

    static void ordem(int numero, int redespacho = 0, const QString &situacaoRedespacho = "NULL")
    {
        // situacaoRedespacho is pasted in as SQL, not as a value: the default is the keyword NULL,
        // and a real code would have to bring its own quotes. Dates come from the server, so the
        // order falls within the period busca searches. Each order has exactly one item, which the
        // counts of item rows rely on.
        testsupport::exec(QString("INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                                  " codigo_empresa, codigo_fornecedor, data_emissao, aprovado, data_criacao,"
                                  " usuario_criacao, previsao_entrega, redespacho, situacao_redespacho)"
                                  " VALUES (2026, %1, 7, 501, norax.sysdate(), 'S', norax.sysdate(), 'COMPRAS',"
                                  " date_trunc('day', norax.sysdate()), %2, %3);"
                                  "INSERT INTO norax_mat.item_ordem_compra VALUES (2026, %1, 1, 9001, 10, 2.5)")
                              .arg(numero)
                              .arg(redespacho)
                              .arg(situacaoRedespacho));
    }
    static void conferencia(int id, int numero, const QString &situacao, int origemParcial = 0)
    {
        // The invoice number is fixed at 4321, so a test can recognize that an existing conference
        // was handed over.
        testsupport::exec(QString("INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc,"
                                  " ano_ordem_compra, numero_ordem_compra, situacao, numero_nota_entrada, serie,"
                                  " codigo_fornecedor_nota, usuario_criacao, data_criacao, origem_receb_parcial)"
                                  " VALUES (%1, 2026, %2, '%3', 4321, '1', 501, 'CONFERENTE', norax.sysdate(), %4)")
                              .arg(id)
                              .arg(numero)
                              .arg(situacao)
                              .arg(origemParcial));
    }
    static void liberacao(int id, int numero, std::optional<int> idConferencia)
    {
        // Without a conference id the column is stored as null, which liberacoes prints as "-".
        testsupport::exec(QString("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                                  " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc)"
                                  " VALUES (%1, 2026, %2, %3)")
                              .arg(id)
                              .arg(numero)
                              .arg(idConferencia ? QString::number(*idConferencia) : QStringLiteral("NULL")));
    }
    static int contar(const QString &sql) { return testsupport::scalar(sql).toInt(); }
    // "order:conference" of each release row, by release id.
    static QString liberacoes()
    {
        return testsupport::scalar("SELECT string_agg(numero_ordem_compra || ':' || COALESCE("
                                   "id_conferencia_fisica_oc::text, '-'), ' ' ORDER BY id_liberacao_confere_fisica)"
                                   " FROM norax_mat.liberacao_confere_fisica");
    }

    // Today's purchases of company 7 in every situation.
    void busca()
    {
        // The server's day is used because the orders were dated by the server; the test machine's
        // clock may be on another day.
        const QDate hoje = lista->dataDoServidor();
        lista->filtraCompras({7.0, hoje, hoje, {true, true, true, true, true}});
        // The dataset is closed and opened again so that a repeated search runs with the new
        // filter and sees rows added since.
        lista->compras().close();
        lista->compras().open();
    }
    // "DOCUMENTO_OC situation" of each row.
    QStringList linhas() const
    {
        QStringList out;
        const db::Dataset &q = lista->compras();
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.valueAt(r, "DOCUMENTO_OC").toString() + " " + q.valueAt(r, "SITUACAO_COMPRA").toString();
        return out;
    }
    // Rows are numbered from 0 in these tests, while setRecNo starts at 1.
    void posiciona(int linha) { lista->compras().setRecNo(linha + 1); }
    void marca(int linha)
    {
        // Ticking moves the cursor to the ticked row and leaves it there, so a test that cares
        // about the current row must call posiciona afterwards.
        db::Dataset &q = lista->compras();
        posiciona(linha);
        q.edit();
        q.fieldByName("SELECIONADO").setInteger(1);
        q.post();
    }
    QStringList clausulaIn(int chave)
    {
        // The keys are read over the model's own connection, because they are written for its
        // session. A key holds either numbers or text, and COALESCE returns whichever was filled
        // in.
        db::Query q(banco);
        q.setSql("SELECT COALESCE(numero::text, caracter) FROM norax.clausula_in WHERE chave = :chave ORDER BY 1");
        q.paramByName("chave").setInteger(chave);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    db::Connection banco;
    std::unique_ptr<ListaConferencias> lista;
};

TEST_F(ListaConferenciasBanco, RightsAreReadForTheCompanySearchedWhileItListsRows)
{
    const struct {
        const char *nome;
        const char *linha; // the rights row's flags, or none
        bool temLinha;
        int liberar, conferir;
    } casos[] = {
        {"no row", nullptr, false, 0, 0},
        {"null flags", "NULL, NULL", true, 0, 0},
        {"release only", "1, 0", true, 1, 0},
        {"confer only", "0, 1", true, 0, 1},
    };
    // One order is enough for the list to have a row, without which no rights would be read.
    ordem(1);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The row with both rights made by limpa is removed, so each case sees only its own flags.
        // Null flags must come out as 0, yet still count as having a row.
        testsupport::exec("DELETE FROM norax_mat.parametro_mat_conf_cega");
        if (c.linha)
            testsupport::exec(QString("INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (7, session_user, %1)")
                                  .arg(c.linha));
        busca();
        lista->leDireitosDaBusca();
        EXPECT_EQ(lista->empresaPesquisa().toDouble(), 7);
        EXPECT_EQ(lista->direitos().temLinha, c.temLinha);
        EXPECT_EQ(lista->direitos().liberar, c.liberar);
        EXPECT_EQ(lista->direitos().conferir, c.conferir);
    }
    // An empty list reads none, though the user has a rights row; a search without company has none.
    limpa();
    // limpa has restored the row with both rights and removed the order, so a missing right here
    // can only come from the empty list.
    busca();
    lista->leDireitosDaBusca();
    EXPECT_FALSE(lista->direitos().temLinha);
    EXPECT_FALSE(lista->LeDireitos(QVariant()).temLinha);
}

TEST_F(ListaConferenciasBanco, ConferGeneratesAConferenceOnlyForARowWithout)
{
    const struct {
        const char *nome;
        std::function<void()> linhas; // rows of order 2026/1
        std::function<void()> depoisDaBusca; // what another workstation does meanwhile
        // The conference ids expected under key 1 after the call.
        QStringList chave1;
        // How many conferences the call itself must add for order 2026/1.
        int geradas;
        double nota;
    } casos[] = {
        {"a row with its conference runs nothing and only clears key 1",
         [] {
             conferencia(10, 1, "E");
             liberacao(100, 1, 10);
         },
         {}, {}, 0, 4321},
        {"the ids the order had go under key 1, and the release moves onto the new one",
         [] {
             // Order 2026/1 travels on the conference of 2026/3: it has a release but no
             // conference of its own, and is therefore listed as released.
             ordem(3);
             conferencia(30, 3, "E");
             liberacao(300, 3, 30);
             liberacao(100, 1, 30);
         },
         [] {
             // These appear after the search, so the listed row does not know them. The ids 11 and
             // 12 must be looked up at the moment of conferring.
             conferencia(11, 1, "F");
             conferencia(12, 1, "F");
         },
         {"11", "12"}, 1, 0},
        {"a conference another workstation generated on the release is counted, not a second one",
         [] {
             ordem(3);
             conferencia(30, 3, "E");
             liberacao(300, 3, 30);
             liberacao(100, 1, 30);
         },
         [] {
             conferencia(11, 1, "F");
             // The other workstation has already made the conference for release 100. A second one
             // would leave the same delivery counted twice.
             testsupport::exec("SELECT norax_mat.gera_conferencia_fisica_oc(2026, 1, 100, NULL, 0)");
         },
         {"11"}, 0, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        ordem(1);
        c.linhas();
        busca();
        // Cases with a later change start from a released order, the remaining one from an order
        // already in conference. Checking this first shows that the setup produced the row the
        // case is about.
        ASSERT_EQ(linhas().first(), QString("2026/1 ") + (c.depoisDaBusca ? Compra::Liberado : Compra::EmConferencia));
        posiciona(0);
        if (c.depoisDaBusca)
            c.depoisDaBusca();
        // A leftover id is planted under key 1. No case expects 999 afterwards, so the key must be
        // cleared even when there is nothing to generate.
        InsereClausulaIn(SituacaoConferencia::ChaveConferenciasAnteriores, 999.0, banco);
        // Taken after the other workstation's work, so a conference that it generated is already
        // included. In the last case the number must therefore not grow.
        const int antes = contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc WHERE numero_ordem_compra = 1");

        const model::EntradaComprasDetalhe entrada = lista->preparaConferencia();
        EXPECT_EQ(clausulaIn(SituacaoConferencia::ChaveConferenciasAnteriores), c.chave1);
        EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc WHERE numero_ordem_compra = 1"),
                  antes + c.geradas);
        // The listed conference brings its invoice 4321, while a newly made one has none yet and
        // gives 0.
        EXPECT_EQ(entrada.Numero_Nota_Entrada, c.nota);
        EXPECT_EQ(lista->compras().recNo(), 1) << "the current row stays";
        if (c.depoisDaBusca) {
            // Release 100 began on conference 30 of order 2026/3. Requiring a conference of order
            // 1 in situation E proves that it was moved, and not onto one of the finished ones.
            EXPECT_EQ(testsupport::scalar("SELECT c.situacao FROM norax_mat.liberacao_confere_fisica l"
                                          " JOIN norax_mat.conferencia_fisica_oc c USING (id_conferencia_fisica_oc)"
                                          " WHERE l.id_liberacao_confere_fisica = 100 AND c.numero_ordem_compra = 1"),
                      "E")
                << "the order's release row is on the conference to count";
        }
        EXPECT_FALSE(banco.inTransaction()) << "a transaction was left open";
    }
}

TEST_F(ListaConferenciasBanco, ReleaseHandsOverTheCurrentConferenceAndTheTickedOrders)
{
    const struct {
        const char *nome;
        bool liberou; // the release screen wrote the release rows
        int conferencias;
    } casos[] = {
        {"nothing released: the conference made for it goes", false, 0},
        {"released: it stays", true, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        ordem(1);
        ordem(2);
        ordem(3);
        busca();
        ASSERT_EQ(linhas(), (QStringList{"2026/1 A", "2026/2 A", "2026/3 A"}));
        // Nothing is ticked yet. The current row alone does not count as a selection.
        EXPECT_EQ(lista->validaLiberacao(false).message, "É necessário selecionar as Ordens de Compra que deseja liberar!");
        marca(0);
        marca(2);
        // Orders 1 and 3 are ticked and 3 is the current row, so the test can tell what is taken
        // from the ticks and what from the cursor.
        posiciona(2);
        EXPECT_TRUE(lista->validaLiberacao(false).isOk());

        const model::EntradaLiberar entrada = lista->preparaLiberacao(true);
        // Order 2026/2 lies between the ticked rows and must not slip in.
        EXPECT_EQ(clausulaIn(SituacaoConferencia::ChaveOrdensLiberacao), (QStringList{"2026/1", "2026/3"}));
        EXPECT_EQ(lista->compras().recNo(), 3) << "the release screen reads the current row";
        EXPECT_EQ(entrada.Redespacho, 0);
        EXPECT_EQ(entrada.situacao_OC, Compra::AguardandoChegada);
        // The order number and situation are joined, so "3E" means that the conference was made
        // for the current order, 2026/3, and is open for counting.
        EXPECT_EQ(testsupport::scalar(QString("SELECT numero_ordem_compra || situacao FROM norax_mat.conferencia_fisica_oc"
                                              " WHERE id_conferencia_fisica_oc = %1")
                                          .arg(entrada.id_Conferencia_OC)),
                  "3E");
        // Stands in for the release screen, which would write a release row pointing at the new
        // conference. That row is what decides whether the conference is kept.
        if (c.liberou)
            liberacao(100, 3, int(entrada.id_Conferencia_OC));
        lista->DescartaConferenciaSemLiberacao();
        EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc"), c.conferencias);
        // The conference's order has a single item, so item rows and conferences must be equal in
        // number: 0 and 0 or 1 and 1. Items left without their conference would show here.
        EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc"), c.conferencias);
        EXPECT_FALSE(banco.inTransaction()) << "a transaction was left open";
    }
}

TEST_F(ListaConferenciasBanco, UndoDeletesTheReleasesOfOrdersNotYetConferred)
{
    const struct {
        const char *nome;
        std::function<void()> linhas;
        // Row positions in the list, counted from 0, not order numbers.
        QList<int> marcadas;
        QString aviso;
        // The releases left afterwards, as liberacoes prints them.
        QString restam;
    } casos[] = {
        {"one of three has been through the conference",
         [] {
             for (int n : {1, 2, 3}) {
                 ordem(n);
                 // The three orders are set up alike except for this last argument: 1 and 2 get 1,
                 // while 3 gets 0 and is the one whose release may not be undone.
                 conferencia(n * 10, n, "E", n == 3 ? 0 : 1);
                 liberacao(n * 100, n, n * 10);
             }
         },
         {0, 1, 2},
         "Processamento concluído!\rNão foi possível desfazer a Liberação da Ordem de compra: \r2026/3\r"
         "porque já passou pela Conferência Física!",
         "3:30"},
        {"an order released with others loses only its own row",
         [] {
             for (int n : {1, 2, 3})
                 ordem(n);
             conferencia(30, 3, "E");
             // All three orders are released on conference 30. Undoing the release of 2026/1 must
             // delete row 100 only; deleting by conference would take 200 and 300 along.
             liberacao(300, 3, 30);
             liberacao(100, 1, 30);
             liberacao(200, 2, 30);
         },
         {0}, QString(), "2:30 3:30"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        c.linhas();
        busca();
        // Asked before anything is ticked, so the refusal comes first and the question only after
        // the ticks below.
        const Outcome vazio = lista->validaLiberacao(true);
        EXPECT_EQ(vazio.kind, Kind::Refused);
        EXPECT_EQ(vazio.message, "É necessário selecionar as Ordens de Compra que deseja desfazer a liberação!");
        for (int linha : c.marcadas)
            marca(linha);
        // marca left the cursor on the last ticked row. It goes back to the first, so the later
        // check on the current row has a known starting point.
        posiciona(0);
        const Outcome pergunta = lista->validaLiberacao(true);
        // validaLiberacao only asks; the deletion happens in DesfazerLiberacao, once the user has
        // agreed.
        EXPECT_EQ(pergunta.kind, Kind::Question);
        EXPECT_EQ(pergunta.message, "Deseja desfazer a liberação das Ordens de Compra selecionadas?");

        const Outcome o = lista->DesfazerLiberacao();
        // Refused orders turn the result into a warning, yet the others are still undone: in the
        // first case 1 and 2 lose their releases and 3 keeps "3:30".
        EXPECT_EQ(o.kind, c.aviso.isEmpty() ? Kind::Ok : Kind::Warning);
        EXPECT_EQ(o.message, c.aviso);
        EXPECT_EQ(liberacoes(), c.restam);
        EXPECT_EQ(lista->compras().recNo(), 1) << "the current row stays";
        EXPECT_FALSE(banco.inTransaction()) << "a transaction was left open";
    }
}

// A release that another user's save holds past the lock limit: no release of the ticked orders
// is undone, the user is told which order, and the next try undoes them.
TEST_F(ListaConferenciasBanco, UndoingAReleaseAnotherUserIsSavingUndoesNothingAndNamesTheOrder)
{
    const testsupport::LockLimit limite;
    for (int n : {1, 2, 3})
        ordem(n);
    conferencia(30, 3, "E");
    liberacao(300, 3, 30);
    liberacao(100, 1, 30);
    liberacao(200, 2, 30);
    busca();
    marca(0);
    marca(1);
    posiciona(0);
    // Only the release of 2026/2 is held. The one of 2026/1 is free, so its survival shows that
    // the ticked orders are undone together or not at all.
    testsupport::RowLock outraGravacao(QStringLiteral(
        "SELECT 1 FROM norax_mat.liberacao_confere_fisica WHERE id_liberacao_confere_fisica = 200 FOR UPDATE"));
    const Outcome o = lista->DesfazerLiberacao();
    EXPECT_EQ(o.kind, Kind::Refused);
    EXPECT_EQ(o.message, "A Ordem de Compra 2026/2 está sendo gravada por outro usuário e nada foi gravado. "
                         "Tente novamente.");
    // Reading is possible while the lock is held, since FOR UPDATE blocks writers and not plain
    // selects.
    EXPECT_EQ(liberacoes(), "1:30 2:30 3:30");
    EXPECT_EQ(lista->compras().recNo(), 1) << "the current row stays";
    EXPECT_FALSE(banco.inTransaction());

    outraGravacao.release();
    // Nothing is ticked again, so the ticks must have outlived the refusal. Order 3 was never
    // ticked and keeps its release.
    EXPECT_TRUE(lista->DesfazerLiberacao().isOk());
    EXPECT_EQ(liberacoes(), "3:30");
}

TEST_F(ListaConferenciasBanco, TicksOfAnotherSituationAreRefusedAndTickButtonsWorkOnEachOrdersFirstRow)
{
    ordem(1);
    ordem(2);
    conferencia(20, 2, "F");
    conferencia(21, 2, "F"); // listed twice
    ordem(3);
    ordem(4);
    conferencia(40, 4, "F");
    busca();
    ASSERT_EQ(linhas(), (QStringList{"2026/1 A", "2026/2 F", "2026/2 F", "2026/3 A", "2026/4 F"}));
    // One digit per listed row, so "10000" means that only the first row is ticked. The rows at
    // index 1 and 2 both belong to order 2026/2.
    auto ticks = [&] {
        QString s;
        for (int r = 0; r < lista->compras().recordCount(); ++r)
            s += lista->compras().valueAt(r, "SELECIONADO").toInt() == 1 ? u'1' : u'0';
        return s;
    };

    marca(0);
    EXPECT_TRUE(lista->ValidaSelecao(Compra::AguardandoChegada).isOk());
    // A counted order is ticked while one awaiting arrival already is. The tick is made first and
    // judged afterwards, which is why it has to be taken back.
    marca(4);
    EXPECT_TRUE(lista->ValidaSelecao(Compra::Conferido).stops());
    // Works on the current row, which marca left at index 4, the tick just refused.
    lista->desmarcaAtual();
    EXPECT_EQ(ticks(), "10000") << "the refused tick is removed";
    EXPECT_EQ(lista->QuantidadeSelecionados(), 1);

    posiciona(4);
    // The current row is a counted order, so the counted ones are ticked and the tick on 2026/1 is
    // dropped. Order 2026/2 is ticked on its first row only, index 1, and index 2 stays at 0.
    lista->MarcaTodos(1);
    EXPECT_EQ(ticks(), "01001");
    // Order 2026/4 goes from 1 to 0. Order 2026/2 is visited for each of its two rows and both
    // visits change index 1, from 1 to 0 and back to 1.
    lista->InverteSelecao();
    EXPECT_EQ(ticks(), "01000") << "an order listed twice is inverted twice, through its first row";
    posiciona(0);
    // Now the current row awaits arrival: orders 1 and 3 go from 0 to 1, and the tick left on
    // 2026/2 is cleared because its situation differs.
    lista->InverteSelecao();
    EXPECT_EQ(ticks(), "10010");
    lista->MarcaTodos(0);
    EXPECT_EQ(lista->QuantidadeSelecionados(), 0);
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.liberacao_confere_fisica"), 0) << "ticks are never stored";
}

TEST_F(ListaConferenciasBanco, RedispatchConferMakesTheCountRows)
{
    // The redispatch situation is left null, so the "P" expected below is what the model hands
    // over for an order without one.
    ordem(5, 1);
    const QDate hoje = lista->dataDoServidor();
    lista->filtraRedespachos({7.0, hoje, hoje, {true, true, false, false, false}});
    lista->redespachos().open();
    ASSERT_EQ(lista->redespachos().recordCount(), 1);
    EXPECT_EQ(ListaConferencias::botoesRedespacho(!lista->redespachos().isEmpty()).conferir, true);

    const model::EntradaRedespachoDetalhe entrada = lista->preparaConferenciaRedespacho();
    EXPECT_EQ(entrada.numero_ordem_compra, 5);
    EXPECT_EQ(entrada.situacao_fechamento_redespacho, "P");
    // One row for the single item of the order. It did not exist before, since ordem makes none.
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.ordem_compra_redespacho WHERE numero_ordem_compra = 5"), 1);
    // The label screen must be told that it deals with a redispatch order, and gets the number
    // from the redispatch list rather than from the purchases, which were never opened in this
    // test.
    const model::EntradaImprimeEtiqueta etiqueta = lista->entradaEtiqueta(false);
    EXPECT_TRUE(etiqueta.pnlDocumentoVisivel);
    EXPECT_EQ(etiqueta.Redespacho, 1);
    EXPECT_EQ(etiqueta.numero_ordem_compra, 5);
}

} // namespace
