#include "ErpFixture.h"

#include <QProcess>

namespace {

int generate(const QStringList &arguments, QString *errors)
{
    QProcess p;
    p.start(QStringLiteral(ERP_BENCH_GENERATE_PROGRAM), arguments);
    if (!p.waitForFinished(300000))
        return -1;
    *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

using BenchGenerator = ErpTest;

// A small run of the large-data generator: the same shape as a million orders, in seconds.
TEST_F(BenchGenerator, FillsOrdersWithTheirConferenceDataAndReplacesAnEarlierRun)
{
    const QStringList args{QStringLiteral("--orders"), QStringLiteral("400"),
                           QStringLiteral("--days-back"), QStringLiteral("10"),
                           QStringLiteral("--days-ahead"), QStringLiteral("2"),
                           testsupport::conninfo()};
    QString errors;
    ASSERT_EQ(generate(args, &errors), 0) << errors.toStdString();

    const QString counts = QStringLiteral(R"(
SELECT (SELECT count(*) FROM norax_mat.ordem_compra WHERE numero_ordem_compra > 900000000) || '/' ||
       (SELECT count(*) FROM norax_mat.conferencia_fisica_oc) || '/' ||
       (SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc) || '/' ||
       (SELECT count(*) FROM norax_mat.liberacao_confere_fisica) || '/' ||
       (SELECT count(*) FROM norax_mat.nota_entrada))");
    const QString first = text(counts);
    EXPECT_TRUE(first.startsWith("400/")) << first.toStdString();

    // Every fate is there: waiting, released, being counted, conferred, concluded.
    EXPECT_EQ(text("SELECT string_agg(DISTINCT coalesce(situacao, '-'), '' ORDER BY coalesce(situacao, '-')) "
                   "FROM norax_mat.conferencia_fisica_oc"),
              "CEF");
    // Released orders without a conference of their own ("Liberado").
    EXPECT_GT(value("SELECT count(*) FROM norax_mat.liberacao_confere_fisica l WHERE NOT EXISTS "
                    "(SELECT 1 FROM norax_mat.conferencia_fisica_oc c "
                    "WHERE c.ano_ordem_compra = l.ano_ordem_compra "
                    "AND c.numero_ordem_compra = l.numero_ordem_compra)").toInt(), 0);
    // A release row never points at a conference of another company.
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.liberacao_confere_fisica l "
                    "JOIN norax_mat.ordem_compra o USING (ano_ordem_compra, numero_ordem_compra) "
                    "JOIN norax_mat.conferencia_fisica_oc c USING (id_conferencia_fisica_oc) "
                    "JOIN norax_mat.ordem_compra oc ON oc.ano_ordem_compra = c.ano_ordem_compra "
                    "AND oc.numero_ordem_compra = c.numero_ordem_compra "
                    "WHERE oc.codigo_empresa <> o.codigo_empresa").toInt(), 0);
    EXPECT_GT(value("SELECT count(*) FROM norax_mat.ordem_compra o WHERE NOT EXISTS "
                    "(SELECT 1 FROM norax_mat.conferencia_fisica_oc c "
                    "WHERE c.ano_ordem_compra = o.ano_ordem_compra "
                    "AND c.numero_ordem_compra = o.numero_ordem_compra)").toInt(), 0);
    EXPECT_GT(value("SELECT count(*) FROM norax_mat.ordem_compra WHERE redespacho = 1").toInt(), 0);
    // Numbered as issued: a later number never expects its delivery earlier, and the table holds
    // the orders in that order, as the ERP writes them.
    EXPECT_EQ(value("SELECT count(*) FROM (SELECT previsao_entrega, lag(previsao_entrega) OVER (ORDER BY "
                    "numero_ordem_compra) anterior FROM norax_mat.ordem_compra "
                    "WHERE numero_ordem_compra > 900000000) o WHERE previsao_entrega < anterior").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM (SELECT numero_ordem_compra, lag(numero_ordem_compra) OVER (ORDER BY "
                    "ctid) anterior FROM norax_mat.ordem_compra WHERE numero_ordem_compra > 900000000) o "
                    "WHERE numero_ordem_compra < anterior").toInt(), 0);
    // Each conference counts exactly the materials of its order.
    EXPECT_EQ(value(R"(
SELECT count(*) FROM norax_mat.conferencia_fisica_oc c
 WHERE (SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc i
         WHERE i.id_conferencia_fisica_oc = c.id_conferencia_fisica_oc)
    <> (SELECT count(*) FROM norax_mat.item_ordem_compra o
         WHERE o.ano_ordem_compra = c.ano_ordem_compra
           AND o.numero_ordem_compra = c.numero_ordem_compra))").toInt(),
              0);
    // Concluded conferences have their closed entry invoice.
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.conferencia_fisica_oc c "
                    "LEFT JOIN norax_mat.nota_entrada n USING (sequencial_nota_entrada) "
                    "WHERE c.situacao = 'C' AND n.situacao IS DISTINCT FROM 'F'").toInt(),
              0);

    // A second run replaces the first one instead of adding to it.
    ASSERT_EQ(generate(args, &errors), 0) << errors.toStdString();
    EXPECT_EQ(text(counts), first);

    EXPECT_NE(generate({QStringLiteral("--orders"), QStringLiteral("1000001"),
                        testsupport::conninfo()}, &errors), 0);
    EXPECT_NE(generate({QStringLiteral("--orders"), QStringLiteral("1;DROP"),
                        testsupport::conninfo()}, &errors), 0);
}
