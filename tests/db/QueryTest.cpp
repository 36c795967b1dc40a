/*
 * Checks db::Query against a live PostgreSQL server: values bound to named parameters, the fields
 * read back, the editing of the statement text, the cursor, and the errors. The usual path is to
 * set the text, bind each parameter, call open() for rows or execSql() for a row count, and then
 * read fields of the current row. Changing the text closes an open query but keeps the values of
 * names that remain, and several tests rely on that. The table tipos is rebuilt before each test,
 * so ids can start at 1 everywhere.
 */
#include "DbFixture.h"

#include "db/Error.h"
#include "db/Query.h"

#include <functional>
#include <optional>

namespace
{

class QueryTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // One column for each kind of value. All but id accept null, so a test inserts only the
        // columns it needs.
        testsupport::exec("DROP TABLE IF EXISTS tipos; CREATE TABLE tipos ("
                          " id integer PRIMARY KEY, n numeric(15,4), i integer, b bigint,"
                          " f float8, d date, ts timestamp, s varchar(60), t text, ok boolean,"
                          " raw bytea)");
    }
};

// Each case binds one value into one column and reads it back through a field.
struct RoundTrip {
    // Placed into the statement text, because a parameter can stand for a value but not for a
    // column name.
    const char *column;
    std::function<void(db::Param &)> bind;
    std::function<void(db::Field &)> check;
};

TEST_F(QueryTest, TypedValuesRoundTripIncludingNulls)
{
    // A leap day just before midnight, with milliseconds: they must survive the trip although the
    // displayed text stops at seconds.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // Some values are picked for what would spoil them. The bigint is 2^53 + 1, which a trip
    // through a double would turn into 9007199254740992. The bytes start with a zero, so their
    // length is given explicitly, as a plain C string would end there. An invalid QDate is
    // expected to be stored as null.
    const std::vector<RoundTrip> cases = {
        {"n", [](db::Param &p) { p.setFloat(1234.5678); },
         [](db::Field &f) {
             EXPECT_DOUBLE_EQ(f.asFloat(), 1234.5678);
             EXPECT_EQ(f.asString(), "1234,5678");
         }},
        {"n", [](db::Param &p) { p.setFloat(0.1); },
         [](db::Field &f) { EXPECT_EQ(f.asString(), "0,1"); }}, // exact decimal, no binary noise
        {"n", [](db::Param &p) { p.setNull(db::FieldType::Float); },
         [](db::Field &f) {
             EXPECT_TRUE(f.isNull());
             // A null number reads as 0, so only isNull() tells it from a stored zero.
             EXPECT_EQ(f.asFloat(), 0);
         }},
        {"i", [](db::Param &p) { p.setInteger(-42); },
         [](db::Field &f) {
             EXPECT_EQ(f.asInteger(), -42);
             EXPECT_EQ(f.dataType(), db::FieldType::Integer);
         }},
        {"i", [](db::Param &p) { p.setFloat(7); }, // a float key into an integer column
         [](db::Field &f) { EXPECT_EQ(f.asInteger(), 7); }},
        {"b", [](db::Param &p) { p.setInteger(9007199254740993LL); },
         [](db::Field &f) { EXPECT_EQ(f.asInteger(), 9007199254740993LL); }},
        {"f", [](db::Param &p) { p.setFloat(-2.5e-7); },
         [](db::Field &f) { EXPECT_DOUBLE_EQ(f.asFloat(), -2.5e-7); }},
        {"d", [](db::Param &p) { p.setDate(QDate(1999, 12, 31)); },
         [](db::Field &f) {
             EXPECT_EQ(f.asDate(), QDate(1999, 12, 31));
             EXPECT_EQ(f.dataType(), db::FieldType::Date);
             EXPECT_EQ(f.asString(), "31/12/1999");
         }},
        {"d", [](db::Param &p) { p.setDate(QDate()); },
         [](db::Field &f) { EXPECT_TRUE(f.isNull()); }},
        {"ts", [&](db::Param &p) { p.setDateTime(moment); },
         [&](db::Field &f) {
             EXPECT_EQ(f.asDateTime(), moment);
             EXPECT_EQ(f.asString(), "29/02/2024 23:59:58");
         }},
        {"ts", [](db::Param &p) { p.setDateTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0))); },
         [](db::Field &f) { EXPECT_EQ(f.asString(), "02/01/2024"); }}, // midnight shows no time
        {"ts", [](db::Param &p) { p.setNull(db::FieldType::DateTime); },
         [](db::Field &f) { EXPECT_FALSE(f.asDateTime().isValid()); }},
        {"s",
         [](db::Param &p) { p.setString(QStringLiteral("Conferência Física de Suprimentos ÇÃÕ")); },
         [](db::Field &f) {
             EXPECT_EQ(f.asString(), QStringLiteral("Conferência Física de Suprimentos ÇÃÕ"));
         }},
        {"s", [](db::Param &p) { p.setString(QString()); }, // an empty text is not null
         [](db::Field &f) {
             // A default-constructed QString is null to Qt, yet it must arrive as an empty text; a
             // null has to be asked for with setNull().
             EXPECT_FALSE(f.isNull());
             EXPECT_EQ(f.asString(), "");
         }},
        {"t", [](db::Param &p) { p.setString(QStringLiteral("linha 1\nlinha 2 'aspas' :NAO")); },
         [](db::Field &f) {
             // Quotes, line breaks and a :NAO inside a bound value are plain data and are not
             // looked at as statement text.
             EXPECT_EQ(f.asString(), QStringLiteral("linha 1\nlinha 2 'aspas' :NAO"));
         }},
        {"t", [](db::Param &p) { p.setNull(db::FieldType::String); },
         [](db::Field &f) { EXPECT_TRUE(f.isNull()); }},
        {"ok", [](db::Param &p) { p.setBool(true); },
         [](db::Field &f) {
             EXPECT_TRUE(f.asBoolean());
             EXPECT_EQ(f.asVariant(), QVariant(true));
         }},
        {"raw", [](db::Param &p) { p.setBytes(QByteArray("\x00\x01\xff' ", 5)); },
         [](db::Field &f) { EXPECT_EQ(f.asBytes(), QByteArray("\x00\x01\xff' ", 5)); }},
    };
    // Gives each case its own row, and its number in the trace tells apart the cases that share a
    // column.
    int id = 0;
    for (const RoundTrip &c : cases) {
        ++id;
        SCOPED_TRACE(std::string(c.column) + " case " + std::to_string(id));
        db::Query ins(conn);
        ins.sql() << QStringLiteral("INSERT INTO tipos (id, %1) VALUES (:ID, :V)").arg(c.column);
        ins.paramByName("ID").setInteger(id);
        c.bind(ins.paramByName("V"));
        EXPECT_EQ(ins.execSql(), 1);

        db::Query sel(conn);
        sel.sql() << QStringLiteral("SELECT %1 FROM tipos WHERE id = :ID").arg(c.column);
        // Bound in lower case for a placeholder written :ID, as parameter names ignore case.
        sel.paramByName("id").setInteger(id);
        sel.open();
        // Asserted, because the check that follows reads the current row.
        ASSERT_EQ(sel.recordCount(), 1);
        c.check(sel.fieldByName(c.column));
    }
}

TEST_F(QueryTest, FieldTypesAndNames)
{
    db::Query q(conn);
    q.sql() << "SELECT 1::smallint a, 2 b, 3::bigint c, 4.5 d, 5::float8 e, current_date f,"
            << " localtimestamp g, now() h, 'x'::varchar i, 'y'::text j, true k, '\\x00'::bytea l,"
            << " '{}'::json m, 1 x1, 2 x1, 3 \"x1\", 4 \"Data\", 5 \"USER\"";
    q.open();
    using T = db::FieldType;
    // The expected types of columns a to m, in order. A literal such as 4.5 is numeric and maps to
    // Float, both timestamp kinds map to DateTime, and json maps to Memo.
    const std::vector<T> types = {T::Integer, T::Integer,  T::Integer,  T::Float,  T::Float,
                                  T::Date,    T::DateTime, T::DateTime, T::String, T::String,
                                  T::Boolean, T::Bytes,    T::Memo};
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(q.field(int(i)).dataType(), types[i]) << i;
    // lower-case names come in upper case; repeats are numbered; quoted aliases keep their case
    EXPECT_EQ(q.fieldNames().mid(13), (QStringList{"X1", "X1_1", "X1_2", "Data", "USER"}));
    // The server spells the unquoted x1 and the quoted "x1" alike, so the quoted one counts as the
    // third repeat and becomes X1_2.
    EXPECT_EQ(q.fieldByName("x1_2").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("data").asInteger(), 4);
    try {
        q.fieldByName("NAO_EXISTE");
        FAIL() << "no error";
    } catch (const db::Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("NAO_EXISTE"));
        // An empty SQLSTATE marks an error raised on the client side, not one reported by the
        // server.
        EXPECT_TRUE(e.sqlState().isEmpty());
    }
}

TEST_F(QueryTest, UnboundAndUnknownParametersAreNamed)
{
    db::Query q(conn);
    q.sql() << "SELECT * FROM tipos WHERE id = :ID AND s = :SERIE";
    q.paramByName("ID").setInteger(1);
    try {
        q.open();
        FAIL() << "opened with an unbound parameter";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains("SERIE")) << e.message().toStdString();
    }
    EXPECT_FALSE(q.isActive());
    EXPECT_THROW(q.paramByName("OUTRO"), db::Error);
    // A null set on purpose counts as bound, so the open now goes through, with ID still holding
    // its value from before the failure.
    q.paramByName("serie").setNull();
    q.open();
    EXPECT_TRUE(q.isEmpty());
}

TEST_F(QueryTest, NumericKeyBoundAsFloatUsesTheIndex)
{
    // With 20000 rows and fresh statistics the planner has good reason to prefer the index, so a
    // sequential scan would point at the parameter's type.
    testsupport::exec(
        "DROP TABLE IF EXISTS chave; CREATE TABLE chave (id numeric PRIMARY KEY, v text);"
        "INSERT INTO chave SELECT g, 'v' || g FROM generate_series(1, 20000) g; ANALYZE chave");
    db::Query q(conn);
    // If the value were sent as float8, PostgreSQL would compare the numeric key as float8 too,
    // and the index on id could not serve the search.
    q.sql() << "EXPLAIN SELECT v FROM chave WHERE id = :ID";
    q.paramByName("ID").setFloat(12345);
    q.open();
    QString plan;
    // EXPLAIN returns its plan as one text row per line.
    for (; !q.eof(); q.next())
        plan += q.field(0).asString() + '\n';
    EXPECT_TRUE(plan.contains("Index")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("Seq Scan")) << plan.toStdString();

    // and the value itself reaches the key exactly; a code bound as text works against it too
    db::Query v(conn);
    v.sql() << "SELECT v FROM chave WHERE id = :ID";
    v.paramByName("ID").setFloat(12345);
    v.open();
    EXPECT_EQ(v.fieldByName("V").asString(), "v12345");
    v.close();
    v.paramByName("ID").setString("777");
    v.open();
    EXPECT_EQ(v.fieldByName("V").asString(), "v777");
}

TEST_F(QueryTest, ParametersInCaseExpressionsTakeTheColumnType)
{
    // "CASE WHEN :SITUACAO = 'F' THEN :DATA ELSE NULL END" stores a date-time or null
    testsupport::exec("INSERT INTO tipos (id) VALUES (1)");
    // Both runs update the same row: F fills the three columns, then P must set them back to null.
    for (const char *situacao : {"F", "P"}) {
        db::Query q(conn);
        q.sql() << "UPDATE tipos SET"
                << " ts = CASE WHEN :SITUACAO = 'F' THEN :DATA ELSE NULL END,"
                << " n = CASE WHEN :SITUACAO = 'F' THEN :NUM ELSE NULL END,"
                << " s = CASE WHEN :SITUACAO = 'F' THEN :USUARIO ELSE NULL END"
                << " WHERE id = :ID";
        q.paramByName("SITUACAO").setString(situacao);
        // A plain date bound for a timestamp column is stored as midnight of that day.
        q.paramByName("DATA").setDate(QDate(2024, 5, 6));
        q.paramByName("NUM").setFloat(3.25);
        q.paramByName("USUARIO").setString("JOAO");
        q.paramByName("ID").setFloat(1);
        EXPECT_EQ(q.execSql(), 1);
        const bool closing = QByteArray(situacao) == "F";
        // The expected empty text stands for the null that the P run stores.
        EXPECT_EQ(testsupport::scalar("SELECT ts FROM tipos"),
                  closing ? "2024-05-06 00:00:00" : "");
        EXPECT_EQ(testsupport::scalar("SELECT n FROM tipos"), closing ? "3.2500" : "");
        EXPECT_EQ(testsupport::scalar("SELECT s FROM tipos"), closing ? "JOAO" : "");
    }
}

TEST_F(QueryTest, TextEditedLineByLineAndReopened)
{
    testsupport::exec("INSERT INTO tipos (id, s) VALUES (1, 'ALFA'), (2, 'BETA'), (3, 'ALFACE')");
    db::Query q(conn);
    // Each << adds one line, so the two marker comments stand on lines of their own, at indexes 3
    // and 4, where the search below can find them.
    auto base = [&] {
        q.sql().clear();
        q.sql() << "SELECT T.*  FROM ("
                << "SELECT id, s FROM tipos"
                << ") T "
                << "/* Clausula WHERE */"
                << "/* Clausula ORDER BY */";
    };
    base();
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    // the search names the column as the server spells it, quoted
    const QString column = q.fieldByName("S").serverName();
    EXPECT_EQ(column, "s");

    base(); // changing the text closes the query
    EXPECT_FALSE(q.isActive());
    const int where = q.sql().lastIndexOf("/* Clausula WHERE */");
    const int order = q.sql().lastIndexOf("/* Clausula ORDER BY */");
    // Removes the lines from the WHERE marker up to the ORDER BY marker, here just one. The index
    // removed stays the same because the following lines move up.
    for (int i = where; i < order; ++i)
        q.sql().removeAt(where);
    q.sql().insert(where, "/* Clausula WHERE */");
    q.sql().insert(where + 1, "WHERE UPPER(\"" + column + "\") LIKE :VALOR");
    // The ORDER BY marker is the last line, wherever the inserted condition has pushed it.
    q.sql().replace(q.sql().count() - 1, "ORDER BY id DESC");
    q.paramByName("VALOR").setString("%" + QStringLiteral("alfa").toUpper() + "%");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    // Both ALFA and ALFACE match %ALFA%; descending order puts id 3 first.
    EXPECT_EQ(q.fieldByName("S").asString(), "ALFACE");

    // a value bound before survives a text change for a name that remains
    q.sql().replace(q.sql().count() - 1, "ORDER BY id");
    q.open();
    EXPECT_EQ(q.fieldByName("S").asString(), "ALFA");
}

TEST_F(QueryTest, CursorAndLocate)
{
    testsupport::exec(
        "INSERT INTO tipos (id, n, s, d) VALUES (1, 2024, 'Alfa', '2024-01-01'),"
        " (2, 2024, 'beta', '2024-01-02'), (3, 2025, 'Beta', NULL), (4, 2025, NULL, NULL)");
    db::Query q(conn);
    q.setSql("SELECT id, n AS ano, s, d FROM tipos ORDER BY id");
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recNo(), 1);
    int seen = 0;
    for (q.first(); !q.eof(); q.next())
        ++seen;
    EXPECT_EQ(seen, 4);
    // Running past the end sets eof() but leaves the cursor on the last row, which is why prior()
    // then lands on row 3 and not 4.
    EXPECT_EQ(q.recNo(), 4);
    q.prior();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 3);

    // Column names are separated by semicolons and the values follow in the same order. Row 2
    // fails on both year and case, so row 3 is found.
    EXPECT_TRUE(q.locate("ANO;S", {2025.0, "Beta"}));
    EXPECT_EQ(q.recNo(), 3);
    // The search starts from the first row, not the cursor: standing on row 3, it still finds the
    // earlier beta in row 2.
    EXPECT_TRUE(q.locate("s", QVariant("BETA"), db::CaseInsensitive));
    EXPECT_EQ(q.recNo(), 2);
    // With PartialKey the beginning of the text is enough, so Al finds Alfa.
    EXPECT_TRUE(q.locate("s", QVariant("Al"), db::PartialKey));
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_TRUE(q.locate("ano;s", {2025, QVariant()})); // null matches null
    EXPECT_EQ(q.recNo(), 4);
    EXPECT_TRUE(q.locate("D", QVariant(QDate(2024, 1, 2))));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_FALSE(q.locate("S", QVariant("gama")));
    EXPECT_EQ(q.recNo(), 2); // stays put
    // Rows are counted from 0 here but from 1 in recNo(), and reading this way does not move the
    // cursor.
    EXPECT_EQ(q.valueAt(0, "S"), QVariant("Alfa"));
    EXPECT_EQ(q.recNo(), 2);
}

TEST_F(QueryTest, PositionalBindingAndCopyingValuesByName)
{
    testsupport::exec("INSERT INTO tipos (id, s) VALUES (1, 'A'), (2, 'B'), (3, 'C')");
    db::Query q(conn);
    q.setSql("SELECT count(*) FROM tipos WHERE id BETWEEN :INICIO AND :FIM AND s <> :FORA");
    // Positions follow the order in which the names appear in the text, which is what param(0) to
    // param(2) rely on.
    EXPECT_EQ(q.paramNames(), (QStringList{"INICIO", "FIM", "FORA"}));
    q.param(0).setFloat(1);
    q.param(1).setFloat(3);
    q.param(2).setString("B");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);

    db::Query wrap(conn);
    wrap.setSql("SELECT count(*) FROM (SELECT * FROM tipos WHERE id BETWEEN :inicio AND :fim) t");
    // Values are matched by name without regard to case. FORA has no counterpart in this text and
    // is passed over, so the count below is 3 and not 2.
    wrap.assignParamValues(q);
    wrap.open();
    EXPECT_EQ(wrap.field(0).asInteger(), 3);
    EXPECT_EQ(wrap.paramByName("FIM").asString(), "3");
}

TEST_F(QueryTest, ServerErrorsAreToldApart)
{
    testsupport::exec("INSERT INTO tipos (id) VALUES (1)");
    db::Query q(conn);
    q.setSql("INSERT INTO tipos (id) VALUES (:ID)");
    q.paramByName("ID").setInteger(1);
    try {
        q.execSql();
        FAIL();
    } catch (const db::ConstraintViolation &e) {
        // 23505 is PostgreSQL's code for a unique violation, and tipos_pkey is the name it gives
        // the table's primary key by default.
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.message().contains("tipos_pkey")) << e.message().toStdString();
    }
    q.setSql("SELEC 1");
    try {
        q.execSql();
        FAIL();
    } catch (const db::ConstraintViolation &) {
        FAIL() << "a syntax error is no constraint violation";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.sqlState(), "42601");
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    }
    q.setSql("UPDATE tipos SET s = 'x'");
    // open() insists on a result set, so an UPDATE without RETURNING has to go through execSql(),
    // which reports the rows it touched.
    EXPECT_THROW(q.open(), db::Error); // returns no rows
    EXPECT_EQ(q.execSql(), 1);
}

TEST_F(QueryTest, ConversionsTheScreensUse)
{
    db::Query q(conn);
    q.setSql("SELECT '12.50'::numeric AS qt, '0042' AS codigo, 'abc' AS texto, 2.6 AS arred");
    q.open();
    // The trailing zero of 12.50 is dropped and the decimal mark becomes a comma.
    EXPECT_EQ(q.fieldByName("QT").asString(), "12,5");
    EXPECT_EQ(q.fieldByName("QT").asVariant(), QVariant(12.5));
    EXPECT_EQ(q.fieldByName("CODIGO").asFloat(), 42);
    EXPECT_EQ(q.fieldByName("CODIGO").asInteger(), 42);
    // asInteger() rounds, turning 2.6 into 3; asWholeNumber() refuses such a value instead.
    EXPECT_EQ(q.fieldByName("ARRED").asInteger(), 3);
    // Text that is no number raises an error and does not quietly become 0.
    EXPECT_THROW(q.fieldByName("TEXTO").asFloat(), db::Error);
    q.setSql("SELECT TIMESTAMPTZ '2024-03-01 12:00:00+00' AS utc, 'sim'::text AS flag");
    q.open();
    // The expected value is converted from UTC to local time too, so the check holds in whatever
    // time zone it runs.
    EXPECT_EQ(q.fieldByName("UTC").asDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC).toLocalTime());
    EXPECT_TRUE(q.fieldByName("FLAG").asBoolean());
}

} // namespace

namespace
{

TEST_F(QueryTest, AStringWithoutContextNeedsACastAndTheErrorNamesIt)
{
    db::Query q(conn);
    // IS NULL gives the server nothing to infer the parameter's type from, and the bound string
    // does not supply one either.
    q.setSql("SELECT :NOME IS NULL");
    q.paramByName("NOME").setString("x");
    try {
        q.open();
        FAIL();
    } catch (const db::Error &e) {
        // The message must use the name written in the statement, as the server itself knows
        // parameters only by number.
        EXPECT_TRUE(e.message().contains(":NOME")) << e.message().toStdString();
    }
    // The cast states the type at each use, and the value bound before the failure is still in
    // place.
    q.setSql("SELECT :NOME::varchar IS NULL, concat(:NOME::varchar, '!')");
    q.open();
    EXPECT_FALSE(q.field(0).asBoolean());
    EXPECT_EQ(q.field(1).asString(), "x!");
}

} // namespace

// A number that goes into a statement's text is taken whole or refused, never rounded: a
// fraction the server holds, however small, is refused.
TEST_F(QueryTest, WholeNumbersAreTakenExactlyOrRefused)
{
    const struct {
        const char *expressao;
        std::optional<qint64> inteiro; // none: refused
    } casos[] = {
        {"12::numeric(15,4)", 12},
        {"-7.0000::numeric", -7},
        {"12.5::numeric", {}},
        {"12.0000000000000000001::numeric", {}},
        {"42::integer", 42},
        {"9007199254740993::bigint", 9007199254740993},
        {"3.0::float8", 3},
        {"3.25::float8", {}},
        {"' 15 '::text", 15},
        {"'15; DROP TABLE tipos'::text", {}},
        {"NULL::numeric", 0},
    };
    // The numeric 12.0000000000000000001 would become exactly 12 as a double, so the fraction has
    // to be found without that conversion. Text may have blanks around its digits but nothing
    // else, and a null counts as 0.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.expressao);
        db::Query q(conn);
        // The expression is part of the text, since its cast decides which type the field has.
        q.setSql(QStringLiteral("SELECT %1 AS v").arg(QLatin1String(c.expressao)));
        q.open();
        if (!c.inteiro)
            EXPECT_THROW(q.fieldByName("V").asWholeNumber(), db::Error);
        else
            EXPECT_EQ(q.fieldByName("V").asWholeNumber(), *c.inteiro);
    }
}
