#include "ErpFixture.h"

#include "db/Error.h"
#include "db/StoredProc.h"

namespace {

// Generates a conference the way the main screen does, through the stored procedure component.
double generate(db::Connection &c, double ano, double numero, double liberacao,
                const QVariant &situacao)
{
    db::StoredProc sp(c, QStringLiteral("NORAX_MAT.GERA_CONFERENCIA_FISICA_OC"));
    sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA")).setFloat(ano);
    sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(numero);
    sp.paramByName(QStringLiteral("P_ID_LIBERACAO_CONFERE_FISICA")).setFloat(liberacao);
    if (situacao.isValid())
        sp.paramByName(QStringLiteral("P_SITUACAO")).setString(situacao.toString());
    sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).setFloat(0);
    sp.execProc();
    return sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).asFloat();
}

} // namespace

class ConferenceProcedures : public ErpTest {
protected:
    void SetUp() override
    {
        ErpTest::SetUp();
        createOrder();
    }
};

TEST_F(ConferenceProcedures, ConferenceIsCreatedWithTheOrderItemsOnePerMaterial)
{
    const double id = generate(conn, 2026, 1, 0, {});
    ASSERT_GT(id, 0);

    db::Query c(conn);
    c.setSql("SELECT ano_ordem_compra, numero_ordem_compra, situacao, usuario_criacao, "
             "data_criacao, origem_receb_parcial FROM norax_mat.conferencia_fisica_oc "
             "WHERE id_conferencia_fisica_oc = :ID");
    c.paramByName("ID").setFloat(id);
    c.open();
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.fieldByName("ANO_ORDEM_COMPRA").asInteger(), 2026);
    EXPECT_EQ(c.fieldByName("NUMERO_ORDEM_COMPRA").asInteger(), 1);
    EXPECT_EQ(c.fieldByName("SITUACAO").asString(), "E"); // no situation passed
    EXPECT_EQ(c.fieldByName("USUARIO_CRIACAO").asString(), text("SELECT session_user::text"));
    EXPECT_TRUE(c.fieldByName("DATA_CRIACAO").asDateTime().isValid());
    EXPECT_EQ(c.fieldByName("ORIGEM_RECEB_PARCIAL").asInteger(), 0);

    db::Query i(conn);
    i.setSql("SELECT codigo_material, quantidade_pedida, quantidade_conferida, origem, "
             "ano_ordem_compra, numero_ordem_compra "
             "FROM norax_mat.item_conferencia_fisica_oc WHERE id_conferencia_fisica_oc = :ID "
             "ORDER BY codigo_material");
    i.paramByName("ID").setFloat(id);
    i.open();
    ASSERT_EQ(i.recordCount(), 2);
    EXPECT_EQ(i.fieldByName("CODIGO_MATERIAL").asInteger(), 10);
    EXPECT_DOUBLE_EQ(i.fieldByName("QUANTIDADE_PEDIDA").asFloat(), 150); // 100 + 50
    EXPECT_TRUE(i.fieldByName("QUANTIDADE_CONFERIDA").isNull());         // blind: nothing counted
    EXPECT_EQ(i.fieldByName("ORIGEM").asString(), "A");
    EXPECT_EQ(i.fieldByName("NUMERO_ORDEM_COMPRA").asInteger(), 1);
    i.next();
    EXPECT_EQ(i.fieldByName("CODIGO_MATERIAL").asInteger(), 20);
    EXPECT_DOUBLE_EQ(i.fieldByName("QUANTIDADE_PEDIDA").asFloat(), 12.5);
}

TEST_F(ConferenceProcedures, SituationPassedIsTheStartingSituation)
{
    for (const char *s : {"A", "E", "F", "C"}) {
        const double id = generate(conn, 2026, 1, 0, QString::fromLatin1(s));
        EXPECT_EQ(text("SELECT situacao FROM norax_mat.conferencia_fisica_oc "
                       "WHERE id_conferencia_fisica_oc = :1", {id}),
                  QString::fromLatin1(s));
    }
    // Blank counts as none.
    const double blank = generate(conn, 2026, 1, 0, QStringLiteral(" "));
    EXPECT_EQ(text("SELECT situacao FROM norax_mat.conferencia_fisica_oc "
                   "WHERE id_conferencia_fisica_oc = :1", {blank}),
              "E");
}

TEST_F(ConferenceProcedures, GeneratedTwiceForOneOrderGivesTwoConferences)
{
    const double first = generate(conn, 2026, 1, 0, QStringLiteral("E"));
    const double second = generate(conn, 2026, 1, 0, QStringLiteral("E"));
    EXPECT_GT(second, first); // the newer one has the higher id
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.conferencia_fisica_oc "
                    "WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1").toInt(),
              2);
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc "
                    "WHERE id_conferencia_fisica_oc = :1", {second}).toInt(),
              2);
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc "
                    "WHERE id_conferencia_fisica_oc = :1", {first}).toInt(),
              2);
}

TEST_F(ConferenceProcedures, ReleaseRowOfAnotherOrdersConferenceIsTakenOver)
{
    // A truck released orders 1 and 2 together while order 1 was current: both release rows
    // carry the conference of order 1.
    const double conf1 = generate(conn, 2026, 1, 0, QStringLiteral("E"));
    const double rel1 = value("SELECT nextval('norax_mat.sq_liberacao_confere_fisica')").toDouble();
    const double rel2 = value("SELECT nextval('norax_mat.sq_liberacao_confere_fisica')").toDouble();
    exec("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, "
         "ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo) "
         "VALUES (:1, 2026, 1, :2, 'ABC 1234'), (:3, 2026, 2, :2, 'ABC 1234')",
         {rel1, conf1, rel2});

    // Order 2 is conferred: its own conference takes its release row over.
    const double conf2 = generate(conn, 2026, 2, rel2, {});
    EXPECT_EQ(text("SELECT situacao FROM norax_mat.conferencia_fisica_oc "
                   "WHERE id_conferencia_fisica_oc = :1", {conf2}),
              "E");
    EXPECT_DOUBLE_EQ(value("SELECT id_conferencia_fisica_oc FROM norax_mat.liberacao_confere_fisica "
                           "WHERE id_liberacao_confere_fisica = :1", {rel2}).toDouble(),
                     conf2);
    // Order 1's release row stays on order 1's conference.
    EXPECT_DOUBLE_EQ(value("SELECT id_conferencia_fisica_oc FROM norax_mat.liberacao_confere_fisica "
                           "WHERE id_liberacao_confere_fisica = :1", {rel1}).toDouble(),
                     conf1);
}

TEST_F(ConferenceProcedures, RefusalsChangeNothing)
{
    const double rel = value("SELECT nextval('norax_mat.sq_liberacao_confere_fisica')").toDouble();
    exec("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, "
         "ano_ordem_compra, numero_ordem_compra) VALUES (:1, 2026, 1)", {rel});

    struct Case {
        double numero;
        double liberacao;
        QVariant situacao;
        const char *message;
    } cases[] = {
        {99, 0, {}, "Ordem de Compra 2026/99 não encontrada!"},
        {3, 0, {}, "Ordem de Compra 2026/3 não está aprovada!"},
        {1, 0, QStringLiteral("X"), "Situação X inválida para a Conferência Física!"},
        // A release of order 1 handed with order 2.
        {2, rel, {}, "não encontrada para a Ordem de Compra 2026/2!"},
    };
    for (const auto &c : cases) {
        try {
            generate(conn, 2026, c.numero, c.liberacao, c.situacao);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.conferencia_fisica_oc").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc").toInt(), 0);
    EXPECT_TRUE(value("SELECT id_conferencia_fisica_oc FROM norax_mat.liberacao_confere_fisica")
                    .isNull());
}

TEST_F(ConferenceProcedures, RedispatchRowsAreCreatedOnce)
{
    db::StoredProc sp(conn, QStringLiteral("NORAX_MAT.GERA_ORDEM_COMPRA_REDESPACHO"));
    sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA")).setFloat(2026);
    sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(1);
    sp.execProc();

    db::Query r(conn);
    r.setSql("SELECT codigo_material, quantidade, quantidade_conferida "
             "FROM norax_mat.ordem_compra_redespacho "
             "WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1 ORDER BY codigo_material");
    r.open();
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_DOUBLE_EQ(r.fieldByName("QUANTIDADE").asFloat(), 150);
    EXPECT_TRUE(r.fieldByName("QUANTIDADE_CONFERIDA").isNull());

    // The user counts, the screen is opened again: nothing is added, the count is kept.
    exec("UPDATE norax_mat.ordem_compra_redespacho SET quantidade_conferida = 149 "
         "WHERE codigo_material = 10");
    sp.execProc();
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.ordem_compra_redespacho").toInt(), 2);
    EXPECT_DOUBLE_EQ(value("SELECT quantidade_conferida FROM norax_mat.ordem_compra_redespacho "
                           "WHERE codigo_material = 10").toDouble(),
                     149);

    // A material added to the order later gets its row; the others stay as they are.
    testsupport::exec("INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida) "
                      "VALUES (30, 'FILME', 'UN');"
                      "INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 1, 4, 30, 5, 1)");
    sp.execProc();
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.ordem_compra_redespacho").toInt(), 3);

    sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(99);
    EXPECT_THROW(sp.execProc(), db::Error);
}

TEST_F(ConferenceProcedures, AReleaseAlreadyOnAConferenceOfTheSameOrderIsNotTakenAgain)
{
    // Two users press "&Conferir" on one released order: the first conference takes the row.
    const double rel = value("SELECT nextval('norax_mat.sq_liberacao_confere_fisica')").toDouble();
    exec("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, "
         "ano_ordem_compra, numero_ordem_compra, placa_veiculo) VALUES (:1, 2026, 1, 'ABC 1234')",
         {rel});
    const double primeira = generate(conn, 2026, 1, rel, {});
    exec("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 3 "
         "WHERE id_conferencia_fisica_oc = :1", {primeira});
    try {
        generate(conn, 2026, 1, rel, {});
        ADD_FAILURE() << "the release was taken from the first conference";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(
            QStringLiteral("A Liberação %1 da Ordem de Compra 2026/1 já pertence à Conferência Física %2!")
                .arg(rel)
                .arg(primeira)))
            << e.message().toStdString();
    }
    EXPECT_DOUBLE_EQ(value("SELECT id_conferencia_fisica_oc FROM norax_mat.liberacao_confere_fisica "
                           "WHERE id_liberacao_confere_fisica = :1", {rel}).toDouble(),
                     primeira);
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.conferencia_fisica_oc").toInt(), 1)
        << "the refused call leaves no conference behind";
}
