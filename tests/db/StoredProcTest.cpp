/*
 * Runs stored routines by name against a real schema and checks that their parameters are found
 * from the catalog rather than declared by the caller. A test names a routine, sets inputs by
 * parameter name, calls execProc() and reads the outputs back from the same object. The fixture
 * rebuilds the schema before each test, which restarts its sequence and makes the expected ids
 * fixed.
 */
#include "DbFixture.h"

#include "db/Error.h"
#include "db/StoredProc.h"

namespace
{

class StoredProcTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The sequence starts at 100, so the first two calls of the procedure give 100 and 101. A
        // null p_situacao is stored as 'E', which shows whether a null arrived. dupla exists for
        // integer and for text so that its bare name is ambiguous.
        testsupport::exec(R"(
DROP SCHEMA IF EXISTS norax_mat CASCADE;
CREATE SCHEMA norax_mat;
CREATE SEQUENCE norax_mat.sq START 100;
CREATE TABLE norax_mat.conferencia (id numeric PRIMARY KEY, ano numeric, numero numeric,
                                    liberacao numeric, situacao varchar(1));
CREATE PROCEDURE norax_mat.gera_conferencia(p_ano_ordem_compra numeric, p_numero_ordem_compra numeric,
    p_id_liberacao numeric, p_situacao varchar, INOUT p_id_conferencia numeric)
LANGUAGE plpgsql AS $$
BEGIN
  p_id_conferencia := nextval('norax_mat.sq');
  INSERT INTO norax_mat.conferencia VALUES (p_id_conferencia, p_ano_ordem_compra,
      p_numero_ordem_compra, p_id_liberacao, COALESCE(p_situacao, 'E'));
END $$;
CREATE FUNCTION norax_mat.dobro(p_valor numeric) RETURNS numeric LANGUAGE sql AS $$ SELECT p_valor * 2 $$;
CREATE FUNCTION norax_mat.divide(a integer, b integer, OUT q integer, OUT r integer)
  LANGUAGE sql AS $$ SELECT a / b, a % b $$;
CREATE FUNCTION norax_mat.dupla(a integer) RETURNS integer LANGUAGE sql AS $$ SELECT a $$;
CREATE FUNCTION norax_mat.dupla(a text) RETURNS text LANGUAGE sql AS $$ SELECT a $$;
)");
    }
};

TEST_F(StoredProcTest, ProcedureWithInOutParameterFromTheCatalog)
{
    db::StoredProc sp(conn, "NORAX_MAT.GERA_CONFERENCIA");
    EXPECT_EQ(sp.paramNames(), (QStringList{"P_ANO_ORDEM_COMPRA", "P_NUMERO_ORDEM_COMPRA",
                                            "P_ID_LIBERACAO", "P_SITUACAO", "P_ID_CONFERENCIA"}));
    // Indexes start at zero, so 4 is the fifth parameter, P_ID_CONFERENCIA.
    EXPECT_EQ(sp.paramMode(4), db::StoredProc::Mode::InOut);
    sp.paramByName("P_ANO_ORDEM_COMPRA").setFloat(2024);
    sp.paramByName("p_numero_ordem_compra").setFloat(123);
    sp.paramByName("P_ID_LIBERACAO").setFloat(0);
    sp.paramByName("P_ID_CONFERENCIA").setFloat(0);
    // P_SITUACAO left unbound: passes null
    sp.execProc();
    EXPECT_EQ(sp.paramByName("P_ID_CONFERENCIA").asFloat(), 100);
    EXPECT_EQ(testsupport::scalar(
                  "SELECT ano || '/' || numero || ' ' || situacao FROM norax_mat.conferencia"
                  " WHERE id = 100"),
              "2024/123 E");
    // The other inputs keep their values for a second run. P_ID_CONFERENCIA now goes in as 100,
    // and the procedure overwrites it with the next id, 101.
    sp.paramByName("P_SITUACAO").setString("A");
    sp.execProc();
    EXPECT_EQ(sp.paramByName("P_ID_CONFERENCIA").asInteger(), 101);
    EXPECT_EQ(testsupport::scalar("SELECT situacao FROM norax_mat.conferencia WHERE id = 101"),
              "A");
}

TEST_F(StoredProcTest, FunctionResultsAndOutParameters)
{
    db::StoredProc dobro(conn, "norax_mat.dobro");
    dobro.paramByName("P_VALOR").setFloat(2.25);
    dobro.execProc();
    // The function's return value has no name of its own and is read as RESULT: 2.25 * 2 = 4.5.
    EXPECT_EQ(dobro.paramByName("RESULT").asFloat(), 4.5);

    db::StoredProc divide(conn, "norax_mat.divide");
    // The two OUT parameters count along with the two inputs. 17 and 5 give the quotient 3 and the
    // remainder 2.
    EXPECT_EQ(divide.paramCount(), 4);
    divide.paramByName("A").setInteger(17);
    divide.paramByName("B").setInteger(5);
    divide.execProc();
    EXPECT_EQ(divide.paramByName("Q").asInteger(), 3);
    EXPECT_EQ(divide.paramByName("R").asInteger(), 2);
}

TEST_F(StoredProcTest, UnknownOrAmbiguousRoutinesAreClearErrors)
{
    // Building the object with an unknown name does not throw; the error is expected from
    // execProc().
    db::StoredProc missing(conn, "norax_mat.nao_existe");
    try {
        missing.execProc();
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains("norax_mat.nao_existe"));
    }
    db::StoredProc overloaded(conn, "norax_mat.dupla");
    EXPECT_THROW(overloaded.prepare(), db::Error);
    db::StoredProc sp(conn, "norax_mat.dobro");
    EXPECT_THROW(sp.paramByName("OUTRO"), db::Error);
    // Text is accepted here for a numeric parameter, so the error comes at execution.
    sp.paramByName("P_VALOR").setString("abc");
    EXPECT_THROW(sp.execProc(), db::Error); // the server refuses the value
}

} // namespace
