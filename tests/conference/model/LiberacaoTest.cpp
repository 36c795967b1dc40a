/*
 * Covers releasing the purchase orders of one truck: plate, driver and an access key for each
 * order are checked, then one release row per order is written on a shared conference. The rule
 * tests call static functions with plain values; the fixture tests go through the database. There
 * the chosen orders must be placed under the IN-clause key on the model's own connection before
 * abre reads them, and the keys are typed into the resulting list before libera is called. A
 * release is all or nothing: whatever stops it must leave no row for any order of the truck.
 */
#include "conference/model/Liberacao.h"

#include "SeedWorld.h"
#include "RowLock.h"
#include "TestDatabase.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/ChaveNFe.h"
#include "data/RotinasBanco.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <gtest/gtest.h>

namespace {

using Kind = model::Outcome::Kind;

// The same text serves for any missing item; only the outcome's field tells which one it was.
const QString Incompleto = QStringLiteral(
    "Para Confirmar a Liberação é necessário informar os campos Placa Veículo, Motorista e "
    "preencher a Chave de Acesso em todas as Ordens de Compra!");

// A valid 44-digit NF-e access key of supplier 1 whose invoice number is `numero`.
QString chaveValida(int numero)
{
    // The pieces have 2, 4, 14, 2, 3, 9 and 9 digits, 43 in all, and the check digit makes 44. The
    // number is padded with zeros, so 7 becomes 000000007; a number of more than nine digits would
    // make the key too long.
    const QString base = QStringLiteral("35") + QStringLiteral("2612") + QStringLiteral("11222333000181") +
                         QStringLiteral("55") + QStringLiteral("001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("100000001");
    return base + Modulo11(base, 9, false);
}

QString chaveErrada(int numero)
{
    QString chave = chaveValida(numero);
    // Index 43 is the last of the 44 digits. Adding one modulo ten always changes it, 4 to 5 and 9
    // to 0, so the length stays right and only the check digit is wrong.
    chave[43] = QChar(u'0' + (chave.at(43).digitValue() + 1) % 10);
    return chave;
}

TEST(LiberacaoRegras, PlateThenDriverThenEveryKeyAreRequired)
{
    const QString k = chaveValida(1);
    struct Caso {
        const char *nome;
        QString placa, motorista;
        QStringList chaves;
        QString falta; // empty: complete
    };
    // The rows fix the order of the checks: with both driver and key missing, the driver is named.
    // Blanks count as missing, one blank key among several is enough to refuse, and an empty order
    // list has no key to miss. A short plate or a key with a wrong digit passes, because only
    // presence is tested here.
    const Caso casos[] = {
        {"nada informado", {}, {}, {QString()}, "PLACA_VEICULO"},
        {"placa em branco", QStringLiteral("    "), QStringLiteral("JOAO"), {k}, "PLACA_VEICULO"},
        {"motorista e chave faltando", QStringLiteral("ABC 1D23"), QStringLiteral("  "), {QString()}, "NOME_MOTORISTA"},
        {"uma chave em branco", QStringLiteral("ABC 1D23"), QStringLiteral("JOAO"), {k, QStringLiteral("  ")},
         "CHAVE_ACESSO_NFE"},
        {"placa mais curta que a máscara", QStringLiteral("AB   "), QStringLiteral("JOAO"), {k}, {}},
        {"nenhuma ordem", QStringLiteral("ABC 1D23"), QStringLiteral("JOAO"), {}, {}},
        {"chave inválida conta como informada", QStringLiteral("ABC 1D23"), QStringLiteral("JOAO"),
         {chaveErrada(1)}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const model::Outcome o = model::Liberacao::verificaCampos(caso.placa, caso.motorista, caso.chaves);
        if (caso.falta.isEmpty()) {
            EXPECT_TRUE(o.isOk());
        } else {
            EXPECT_EQ(o.kind, Kind::Refused);
            EXPECT_EQ(o.message, Incompleto);
            EXPECT_EQ(o.field, caso.falta);
        }
    }
}

TEST(LiberacaoRegras, KeyCheckCountsOnlyLengthAndCheckDigit)
{
    const QString invalida = QStringLiteral("Atenção! Chave de Acesso Inválida!\r\n Por favor, verifique!");
    struct Caso {
        const char *nome;
        QString chave;
        bool aceita;
    };
    // A blank key passes because requiring one is the job of verificaCampos. Blanks around a key
    // are ignored, while 43 digits fail even though each is correct.
    const Caso casos[] = {
        {"em branco", QStringLiteral("   "), true},
        {"válida", chaveValida(7), true},
        {"válida com brancos em volta", QStringLiteral(" ") + chaveValida(7) + QStringLiteral(" "), true},
        {"dígito verificador errado", chaveErrada(7), false},
        {"curta", chaveValida(7).left(43), false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const model::Outcome o = model::Liberacao::validaChave(caso.chave);
        if (caso.aceita) {
            EXPECT_TRUE(o.isOk()) << o.message.toStdString();
        } else {
            // A bad key is an Error, whereas a missing one is Refused by verificaCampos.
            EXPECT_EQ(o.kind, Kind::Error);
            // Only the start and end of the text are common to both failing cases; the full
            // wording is pinned below for the wrong check digit alone.
            EXPECT_TRUE(o.message.startsWith(QStringLiteral("Atenção! ")));
            EXPECT_TRUE(o.message.endsWith(QStringLiteral(" Por favor, verifique!")));
            EXPECT_EQ(o.field, "CHAVE_ACESSO_NFE");
        }
    }
    EXPECT_EQ(model::Liberacao::validaChave(chaveErrada(7)).message, invalida);
}

TEST(LiberacaoRegras, MessagesNameTheOrdersInSingularOrPlural)
{
    // The first message puts each order on a line of its own, starting after a lone carriage
    // return; the second keeps them in the sentence, separated by commas. The exact control
    // characters are part of what is compared.
    EXPECT_EQ(model::Liberacao::mensagemNaoLiberadas({QStringLiteral("2026/2")}),
              QStringLiteral("A Ordem de compra: \r2026/2\r\nnão foi liberada porque a situação (no momento da "
                             "liberação) encontra-se diferente de \"Aguardando Chegada\"."));
    EXPECT_EQ(model::Liberacao::mensagemNaoLiberadas({QStringLiteral("2026/2"), QStringLiteral("2026/3")}),
              QStringLiteral("As Ordens de compra: \r2026/2\r\n2026/3\r\nnão foram liberadas porque a situação "
                             "(no momento da liberação) encontra-se diferente de \"Aguardando Chegada\"."));
    EXPECT_EQ(model::Liberacao::mensagemLiberadasPorOutroUsuario({QStringLiteral("2026/2")}),
              QStringLiteral("A liberação não foi gravada: a Ordem de compra 2026/2 já foi liberada por outro "
                             "usuário enquanto esta tela estava aberta."));
    EXPECT_EQ(model::Liberacao::mensagemLiberadasPorOutroUsuario({QStringLiteral("2026/2"), QStringLiteral("2026/3")}),
              QStringLiteral("A liberação não foi gravada: as Ordens de compra 2026/2, 2026/3 já foram liberadas "
                             "por outro usuário enquanto esta tela estava aberta."));
}

// Orders 2026/1..3 of supplier 1 awaiting their truck; conference 500 generated for 2026/1.
class LiberacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The orders are seeded first because conference 500 refers to order 2026/1.
        testsupport::seedCompanyOne();
        testsupport::seedAwaitingOrders();
        testsupport::exec(QStringLiteral(R"(
INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra,
  situacao) VALUES (500, 2026, 1, 'E');
)"));
        banco.open(testsupport::conninfo());
    }

    // The orders ticked on the main list, under IN-clause key 2 of the model's session.
    void selecionadas(const QStringList &ordens)
    {
        // Clearing first matters where a test calls this again in a loop: the connection is the
        // same, and orders left from the last case would otherwise join the new list.
        LimpaClausulaIn(SituacaoConferencia::ChaveOrdensLiberacao, banco);
        for (const QString &ordem : ordens)
            InsereClausulaIn(SituacaoConferencia::ChaveOrdensLiberacao, ordem, banco);
    }

    // Every listed order's key, as typed into the grid.
    static void informaChaves(model::Liberacao &l, const QStringList &chaves)
    {
        // Keys are matched to orders by position, the first key going to the first listed row, so
        // a test must give them in list order. The last row remains in edit, with its key not yet
        // posted.
        db::Dataset &ordens = l.ordens();
        for (int linha = 0; linha < chaves.size(); ++linha) {
            ordens.setRecNo(linha + 1);
            ordens.edit();
            ordens.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE")).setString(chaves.at(linha));
        }
    }

    static QString liberacoes()
    {
        // Releases are sorted by order and then by descending conference, so for one order
        // conference 600 comes before 500. Keys are shortened to their last ten digits. With no
        // rows string_agg returns null, which the tests compare with an empty QString.
        return testsupport::scalar(QStringLiteral(
            "SELECT string_agg(concat_ws(' ', numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo, "
            "nome_motorista, right(chave_acesso_nfe, 10)), ', ' ORDER BY numero_ordem_compra, id_conferencia_fisica_oc DESC) "
            "FROM norax_mat.liberacao_confere_fisica"));
    }

    db::Connection banco;
};

TEST_F(LiberacaoTest, ReleasesEveryOrderOnTheConferenceWithPlateDriverAndItsOwnKey)
{
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2")});
    model::Liberacao l(banco);
    l.abre(500, SituacaoConferencia::Compra::AguardandoChegada);
    // An ASSERT, because typing keys by row number makes no sense if the list has another size.
    ASSERT_EQ(l.ordens().recordCount(), 2);
    informaChaves(l, {chaveValida(1), chaveValida(2)});
    // The driver is typed in lower case and expected in capitals, so the model converts it before
    // storing. Order 2026/2 ends up on conference 500 too, although that was generated for 2026/1.
    const auto feito = l.libera(QStringLiteral("ABC 1D23"), QStringLiteral("joao"));
    EXPECT_TRUE(feito.outcome.isOk()) << feito.outcome.message.toStdString();
    EXPECT_TRUE(feito.fechaTela);
    EXPECT_EQ(liberacoes(), QStringLiteral("1 500 ABC 1D23 JOAO %1, 2 500 ABC 1D23 JOAO %2")
                                .arg(chaveValida(1).right(10), chaveValida(2).right(10)));
    EXPECT_FALSE(banco.inTransaction());
}

// The release stops on the first key that fails the check, with the list's cursor on it.
TEST_F(LiberacaoTest, AnInvalidKeyStopsTheReleaseOnItsRow)
{
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2"), QStringLiteral("2026/3")});
    model::Liberacao l(banco);
    l.abre(500, SituacaoConferencia::Compra::AguardandoChegada);
    // Two keys are wrong, so stopping on the second row shows that the check goes in list order
    // and ends at the first failure.
    informaChaves(l, {chaveValida(1), chaveErrada(2), chaveErrada(3)});
    // The cursor is put on the first row so that finding it on the second afterwards can only be
    // the work of libera.
    l.ordens().setRecNo(1);
    const auto feito = l.libera(QStringLiteral("ABC 1D23"), QStringLiteral("JOAO"));
    EXPECT_EQ(feito.outcome.kind, Kind::Error);
    EXPECT_EQ(feito.outcome.field, "CHAVE_ACESSO_NFE");
    // linha counts from 0 and recNo from 1, so 1 here and 2 below are the same row.
    EXPECT_EQ(feito.linha, 1);
    EXPECT_EQ(l.ordens().recNo(), 2);
    EXPECT_FALSE(feito.fechaTela);
    // The valid key of the first row is not stored either.
    EXPECT_EQ(liberacoes(), QString());
}

// Whether an order counts as released by another user while the screen was open: a release of
// a finished conference is an earlier delivery, the order awaits its next truck.
TEST_F(LiberacaoTest, AnOrderReleasedMeanwhileStopsTheWholeTruck)
{
    struct Caso {
        const char *nome;
        QString conferenciaDaOutra; // situation of the conference the other release carries
        QString aviso;              // empty: this release is written
    };
    // Only the other release on a conference in situation E blocks this one. With F or C the order
    // is free again, and both releases stand side by side.
    const Caso casos[] = {
        {"liberada em conferência", QStringLiteral("E"),
         QStringLiteral("A liberação não foi gravada: a Ordem de compra 2026/2 já foi liberada por outro usuário "
                        "enquanto esta tela estava aberta.")},
        {"entrega anterior conferida", QStringLiteral("F"), {}},
        {"entrega anterior concluída", QStringLiteral("C"), {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case inserts the same ids 90 and 600, so the rows of the last case must go first.
        // Releases are deleted before the conference they refer to.
        testsupport::exec(QStringLiteral("DELETE FROM norax_mat.liberacao_confere_fisica; "
                                         "DELETE FROM norax_mat.conferencia_fisica_oc WHERE id_conferencia_fisica_oc = 600"));
        selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2")});
        model::Liberacao l(banco);
        l.abre(500, SituacaoConferencia::Compra::AguardandoChegada);
        informaChaves(l, {chaveValida(1), chaveValida(2)});

        // Another user releases 2026/2 on a conference of its own after this list was read.
        testsupport::exec(QStringLiteral(
                              "INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, "
                              "ano_ordem_compra, numero_ordem_compra, situacao) VALUES (600, 2026, 2, '%1'); "
                              "INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, "
                              "ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo, "
                              "nome_motorista, chave_acesso_nfe) VALUES (90, 2026, 2, 600, 'OUT 0O00', 'OUTRO', '%2')")
                              .arg(caso.conferenciaDaOutra, chaveValida(9)));

        const auto feito = l.libera(QStringLiteral("ABC 1D23"), QStringLiteral("JOAO"));
        // The screen closes in every case here: after success the work is done, and after the
        // warning its list is out of date.
        EXPECT_TRUE(feito.fechaTela);
        EXPECT_FALSE(banco.inTransaction());
        const QString daOutra = QStringLiteral("2 600 OUT 0O00 OUTRO %1").arg(chaveValida(9).right(10));
        if (caso.aviso.isEmpty()) {
            EXPECT_TRUE(feito.outcome.isOk()) << feito.outcome.message.toStdString();
            // Order 2026/2 now has two rows, the earlier delivery on 600 and this one on 500,
            // while 2026/1 has one.
            EXPECT_EQ(liberacoes(), QStringLiteral("1 500 ABC 1D23 JOAO %1, %2, 2 500 ABC 1D23 JOAO %3")
                                        .arg(chaveValida(1).right(10), daOutra, chaveValida(2).right(10)));
        } else {
            EXPECT_EQ(feito.outcome.kind, Kind::Warning);
            EXPECT_EQ(feito.outcome.message, caso.aviso);
            // Order 2026/1 was free, yet it must not be released without 2026/2.
            EXPECT_EQ(liberacoes(), daOutra) << "nothing written for the whole truck";
        }
    }
}

TEST_F(LiberacaoTest, ARefusalWritesNothing)
{
    struct Caso {
        const char *nome;
        QString situacao;
        QString placa;
        Kind kind;
        bool fechaTela;
    };
    // The two refusals differ in what the user can do next. A missing plate can be typed, so the
    // screen stays open; a changed situation cannot be mended there, so it closes with a warning.
    const Caso casos[] = {
        {"sem placa", SituacaoConferencia::Compra::AguardandoChegada, QString(), Kind::Refused, false},
        {"situação mudou", SituacaoConferencia::Compra::Liberado, QStringLiteral("ABC 1D23"), Kind::Warning, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2")});
        model::Liberacao l(banco);
        // The situation is what abre is told, not something altered in the database, so the stored
        // rows are alike in both cases.
        l.abre(500, caso.situacao);
        informaChaves(l, {chaveValida(1), chaveValida(2)});
        const auto feito = l.libera(caso.placa, QStringLiteral("JOAO"));
        EXPECT_EQ(feito.outcome.kind, caso.kind);
        EXPECT_EQ(feito.fechaTela, caso.fechaTela);
        EXPECT_EQ(liberacoes(), QString());
    }
}

} // namespace

// An order of the truck that another user's save holds past the lock limit: nothing of the truck
// is released, the user is told which order, the typed keys stay, and the next try releases it.
TEST_F(LiberacaoTest, AnOrderAnotherUserIsSavingStopsTheTruckByName)
{
    const testsupport::LockLimit limite;
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2")});
    model::Liberacao l(banco);
    l.abre(500, SituacaoConferencia::Compra::AguardandoChegada);
    informaChaves(l, {chaveValida(1), chaveValida(2)});
    // Only 2026/2 is held. Order 2026/1 could be written, so finding no release at all proves the
    // truck is treated as one unit.
    testsupport::RowLock outraGravacao(QStringLiteral(
        "SELECT 1 FROM norax_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 2 FOR UPDATE"));
    const auto recusada = l.libera(QStringLiteral("ABC 1D23"), QStringLiteral("JOAO"));
    EXPECT_EQ(recusada.outcome.kind, Kind::Refused);
    EXPECT_EQ(recusada.outcome.message,
              QStringLiteral("A Ordem de Compra 2026/2 está sendo gravada por outro usuário e nada foi gravado. "
                             "Tente novamente."));
    // The screen stays open, unlike when another user has already released the order, because
    // waiting a moment may be enough.
    EXPECT_FALSE(recusada.fechaTela);
    EXPECT_EQ(liberacoes(), QString());
    EXPECT_FALSE(banco.inTransaction());
    // Row index 1 is the second order, whose key was typed last. Losing it would force the user to
    // enter the 44 digits again.
    EXPECT_EQ(l.ordens().valueAt(1, QStringLiteral("CHAVE_ACESSO_NFE")).toString(), chaveValida(2));

    outraGravacao.release();
    // No key is typed and abre is not called again, so the release works from what the model kept
    // after the refusal.
    const auto feito = l.libera(QStringLiteral("ABC 1D23"), QStringLiteral("JOAO"));
    EXPECT_TRUE(feito.outcome.isOk()) << feito.outcome.message.toStdString();
    EXPECT_EQ(liberacoes(), QStringLiteral("1 500 ABC 1D23 JOAO %1, 2 500 ABC 1D23 JOAO %2")
                                .arg(chaveValida(1).right(10), chaveValida(2).right(10)));
}
