#include "ErpFixture.h"

#include <QProcess>
#include <QSet>

// The demo data, loaded into this process's database: what the screens and the demo rely on.
class DemoData : public ErpTest {
protected:
    void SetUp() override
    {
        ErpTest::SetUp();
        QProcess p;
        p.start(QStringLiteral(ERP_LOAD_PROGRAM),
                {QStringLiteral("--demo"), testsupport::conninfo()});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
};

TEST_F(DemoData, TodaysPurchaseListShowsEverySituation)
{
    // The main list's derived situation; a release row joins on the order and its conference,
    // or on the order alone while the order has no conference.
    db::Query q(conn);
    q.setSql(R"(
SELECT oc.numero_ordem_compra,
       CASE WHEN oc.aprovado = 'S' AND coalesce(lcf.id_liberacao_confere_fisica, 0) > 0
                 AND coalesce(cfoc.id_conferencia_fisica_oc, 0) = 0 THEN 'Liberado'
            WHEN oc.aprovado = 'S' AND cfoc.situacao = 'C' AND ne.situacao = 'F' THEN 'Concluído'
            WHEN oc.aprovado = 'S' AND coalesce(lcf.id_liberacao_confere_fisica, 0) > 0
                 AND coalesce(cfoc.id_conferencia_fisica_oc, 0) > 0
                 AND coalesce(cfoc.situacao, 'A') <> 'F' THEN 'Em Conferência'
            WHEN oc.aprovado = 'S' AND cfoc.situacao = 'F'
                 AND coalesce(ne.situacao, 'A') <> 'F' THEN 'Conferido'
            ELSE 'Aguardando Chegada' END situacao_compra
  FROM norax_mat.ordem_compra oc
  LEFT JOIN norax_mat.conferencia_fisica_oc cfoc
         ON cfoc.ano_ordem_compra = oc.ano_ordem_compra
        AND cfoc.numero_ordem_compra = oc.numero_ordem_compra
  LEFT JOIN norax_mat.liberacao_confere_fisica lcf
         ON lcf.ano_ordem_compra = oc.ano_ordem_compra
        AND lcf.numero_ordem_compra = oc.numero_ordem_compra
        AND (lcf.id_conferencia_fisica_oc = cfoc.id_conferencia_fisica_oc
             OR cfoc.id_conferencia_fisica_oc IS NULL)
  LEFT JOIN norax_mat.nota_entrada ne ON ne.sequencial_nota_entrada = cfoc.sequencial_nota_entrada
 WHERE oc.codigo_empresa = 1 AND oc.aprovado = 'S'
   AND (oc.redespacho = 0 OR oc.situacao_redespacho IN ('A', 'C'))
   AND oc.previsao_entrega BETWEEN date_trunc('day', norax.sysdate())
                               AND date_trunc('day', norax.sysdate())
 ORDER BY 1)");
    q.open();
    QSet<QString> seen;
    QMap<int, QStringList> byOrder;
    for (; !q.eof(); q.next()) {
        seen.insert(q.field(1).asString());
        byOrder[int(q.field(0).asInteger())] << q.field(1).asString();
    }
    for (const char *s : {"Aguardando Chegada", "Liberado", "Em Conferência", "Conferido", "Concluído"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(byOrder.value(1004), QStringList{"Liberado"});
    EXPECT_EQ(byOrder.value(1003), QStringList{QString::fromUtf8("Em Conferência")});
    EXPECT_EQ(byOrder.value(1011).size(), 2); // two conferences
    EXPECT_FALSE(byOrder.contains(1012));     // not approved
}

TEST_F(DemoData, RedispatchOrdersInEverySituation)
{
    EXPECT_EQ(text("SELECT string_agg(DISTINCT coalesce(situacao_redespacho, 'P'), '' "
                   "ORDER BY coalesce(situacao_redespacho, 'P')) FROM norax_mat.ordem_compra "
                   "WHERE redespacho = 1"),
              "ACFPR");
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.ordem_compra WHERE redespacho = 1 "
                    "AND situacao_redespacho IS NULL").toInt(),
              1);
}

TEST_F(DemoData, DocumentNumbersCarryValidCheckDigits)
{
    // Every NF-e key of invoices, conferences and releases: 44 characters, digits but for the
    // CNPJ group of an alphanumeric CNPJ, modulo-11 check digit over the codes minus 48.
    const QString dvOk = QStringLiteral(R"(
SELECT count(*) FROM (
  SELECT k, (SELECT sum((ascii(substr(k, 44 - i, 1)) - 48) * (2 + (i - 1) % 8))
               FROM generate_series(1, 43) i) % 11 AS r
    FROM (SELECT chave_acesso_nfe k FROM norax_mat.nota_entrada
          UNION SELECT chave_acesso_nfe FROM norax_mat.conferencia_fisica_oc
          UNION SELECT chave_acesso_nfe FROM norax_mat.liberacao_confere_fisica) keys
   WHERE k IS NOT NULL) t
 WHERE length(k) = 44 AND k ~ '^[0-9]{6}[0-9A-Z]{12}[0-9]{26}$' AND substr(k, 44, 1)::int = CASE WHEN r < 2 THEN 0 ELSE 11 - r END)");
    const QString all = QStringLiteral(R"(
SELECT count(*) FROM (SELECT chave_acesso_nfe k FROM norax_mat.nota_entrada
          UNION SELECT chave_acesso_nfe FROM norax_mat.conferencia_fisica_oc
          UNION SELECT chave_acesso_nfe FROM norax_mat.liberacao_confere_fisica) keys
 WHERE k IS NOT NULL)");
    EXPECT_GT(value(all).toInt(), 5);
    EXPECT_EQ(value(dvOk).toInt(), value(all).toInt());

    // CNPJs of suppliers and companies.
    EXPECT_EQ(value(R"(
SELECT count(*) FROM (SELECT cgc c FROM norax_mat.fornecedor WHERE tipo_pessoa = 'J'
                      UNION SELECT cnpj FROM norax_fis.empresa) t
 WHERE (SELECT CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END
          FROM (SELECT sum((ascii(substr(c, i, 1)) - 48) * (ARRAY[5,4,3,2,9,8,7,6,5,4,3,2])[i]) s
                  FROM generate_series(1, 12) i) a) <> substr(c, 13, 1)::int
    OR (SELECT CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END
          FROM (SELECT sum((ascii(substr(c, i, 1)) - 48) * (ARRAY[6,5,4,3,2,9,8,7,6,5,4,3,2])[i]) s
                  FROM generate_series(1, 13) i) a) <> substr(c, 14, 1)::int)").toInt(),
              0);
    // A branch shares its head office with an order's supplier.
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.fornecedor b JOIN norax_mat.fornecedor h "
                    "ON b.cgc_matriz = h.cgc WHERE b.codigo_fornecedor <> h.codigo_fornecedor")
                  .toInt(),
              1);
}

TEST_F(DemoData, AlphanumericCnpjSupplierFoundFromItsKey)
{
    // Order 1018's release carries a key whose CNPJ group has letters; the supplier lookup by the
    // key's CNPJ finds the order's supplier.
    EXPECT_EQ(text(R"(
SELECT f.codigo_fornecedor || ' ' || f.razao_social
  FROM norax_mat.liberacao_confere_fisica l
  JOIN norax_mat.fornecedor f ON norax.so_numero(f.cgc) = norax.so_numero(substr(l.chave_acesso_nfe, 7, 14))
 WHERE l.numero_ordem_compra = 1018)"),
              "8 ALFA NOVA EMBALAGENS LTDA");
    EXPECT_EQ(text("SELECT substr(chave_acesso_nfe, 7, 14) FROM norax_mat.liberacao_confere_fisica "
                   "WHERE numero_ordem_compra = 1018"),
              "0X0J92JY000196");
}

TEST_F(DemoData, UsersCompaniesAndLabelSetUp)
{
    EXPECT_EQ(value("SELECT count(*) FROM norax_fis.empresa").toInt(), 3);
    EXPECT_EQ(value("SELECT count(*) FROM norax_fis.empresa WHERE logotipo IS NOT NULL").toInt(), 1);
    // The loading user has rights and permissions.
    EXPECT_EQ(value("select nvl_liberar from (select coalesce(liberar,0) nvl_liberar from "
                    "norax_mat.parametro_mat_conf_cega where codigo_empresa = 1 and usuario = "
                    "session_user) t").toInt(),
              1);
    EXPECT_EQ(value("SELECT norax.permissao_empresa(100)").toInt(), 1);
    // Material lookup: type 'M', not blocked (108 is, 109 was released again).
    EXPECT_EQ(text(R"(
SELECT string_agg(m.codigo_material::text, ',' ORDER BY m.codigo_material)
  FROM norax_mat.material m
 WHERE m.tipo_material = 'M' AND m.codigo_material IN (108, 109, 110, 111)
   AND coalesce((SELECT h.tipo FROM norax_mat.historico_bloqueio_material h
                  WHERE h.codigo_material = m.codigo_material
                  ORDER BY h.data DESC LIMIT 1), 'D') <> 'B')"),
              "109");
    // Each company's label layout: a field layout with records, a template, an inactive one.
    EXPECT_EQ(text("SELECT string_agg(p.codigo_empresa || ':' || l.novo_layout || l.ativo, ',' "
                   "ORDER BY p.codigo_empresa) FROM norax_mat.parametro_materiais p "
                   "JOIN norax_ven.layout_exp l ON l.id_layout_exp = p.id_layout_etq_material"),
              "1:01,7:11,100:00");
    EXPECT_GT(value("SELECT count(*) FROM norax_ven.layout_exp_campo c JOIN "
                    "norax_ven.layout_exp_registro r USING (id_layout_exp_registro) "
                    "WHERE r.id_layout_exp = 1").toInt(),
              0);
    EXPECT_TRUE(text("SELECT sql FROM norax_ven.layout_exp WHERE id_layout_exp = 1")
                    .contains(":QUANTIDADE "));
    // The layout's data query runs and yields the bar code the label screen checks.
    EXPECT_EQ(text(text("SELECT sql FROM norax_ven.layout_exp WHERE id_layout_exp = 2")
                       .replace(":QUANTIDADE", "3").replace(":CODIGO_PRODUTO", "'101'")
                       .prepend("SELECT codigo_barras FROM (")
                       .append(") t")),
              "(2)000101(Q)0003");
}
