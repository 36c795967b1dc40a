#include "ErpFixture.h"

#include "db/Error.h"

// The online accounting of entry invoices and its inconsistency list.
class Accounting : public ErpTest {
protected:
    void SetUp() override
    {
        ErpTest::SetUp();
        testsupport::exec(R"(
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'UM'), (7, 'SETE');
INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, conta_contabil)
  VALUES (1, 'COM CONTA', '2.1.1'), (2, 'SEM CONTA', NULL);
INSERT INTO norax_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie,
  codigo_fornecedor, codigo_empresa, situacao, data_entrada)
  VALUES (1, 100, '1', 1, 1, 'A', '2026-12-14'), (2, 200, '1', 2, 1, 'A', '2026-12-15'),
         (3, 300, '2', 2, 7, 'A', '2026-12-15');
)");
    }
};

TEST_F(Accounting, ClosingAnInvoiceOfASupplierWithoutAccountFailsWithCtbOnline)
{
    EXPECT_EQ(exec("UPDATE norax_mat.nota_entrada SET situacao = 'F' "
                   "WHERE sequencial_nota_entrada = 1"),
              1);
    try {
        exec("UPDATE norax_mat.nota_entrada SET situacao = 'F' WHERE sequencial_nota_entrada = 2");
        FAIL() << "accounted";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains("CTB_ONLINE")) << e.message().toStdString();
    }
    EXPECT_EQ(text("SELECT situacao FROM norax_mat.nota_entrada WHERE sequencial_nota_entrada = 2"),
              "A");
}

TEST_F(Accounting, InconsistenciesAreStoredForTheSessionAndCleared)
{
    exec("SELECT norax.pkg_norax_set_empresa(1)");
    EXPECT_THROW(exec("UPDATE norax_mat.nota_entrada SET situacao = 'F' "
                      "WHERE sequencial_nota_entrada = 2"),
                 db::Error);

    exec("SELECT norax_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    db::Query q(conn);
    q.setSql("select i.*, substr(i.descricao_erro, 1, 250) descricao "
             "from norax_fis.inconsistencia_contabilizacao i order by data, especie");
    q.open();
    ASSERT_EQ(q.recordCount(), 1); // company 7's invoice is not of the current company
    EXPECT_EQ(q.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("CHAVE").asString(), "2");
    EXPECT_EQ(q.fieldByName("ESPECIE").asString(), "NFE");
    EXPECT_EQ(q.fieldByName("DOCUMENTO").asString(), "200/1");
    EXPECT_EQ(q.fieldByName("DATA").asDateTime(), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    EXPECT_TRUE(q.fieldByName("DESCRICAO").asString().contains("SEM CONTA"));

    // Recording again replaces the list; another session sees none of it.
    exec("SELECT norax_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(value("SELECT count(*) FROM norax_fis.inconsistencia_contabilizacao").toInt(), 1);
    db::Connection other;
    other.open(testsupport::conninfo());
    EXPECT_EQ(value(other, "SELECT count(*) FROM norax_fis.inconsistencia_contabilizacao").toInt(), 0);
    exec(other, "SELECT norax_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(value(other, "SELECT count(*) FROM norax_fis.inconsistencia_contabilizacao").toInt(),
              2); // no company set: all companies

    exec("SELECT norax_fis.pkg_inconsistencia_contabil_zera_inconsistencia()");
    exec("DELETE FROM NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO");
    EXPECT_EQ(value("SELECT count(*) FROM norax_fis.inconsistencia_contabilizacao").toInt(), 0);
    EXPECT_EQ(value(other, "SELECT count(*) FROM norax_fis.inconsistencia_contabilizacao").toInt(),
              2);
}
