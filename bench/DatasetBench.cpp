// Opens a dataset of 100,000 rows x 20 mixed columns and reads every cell as a typed value,
// against a raw libpq loop that runs the same statement and makes the same typed values.
// Both timings include executing the statement. Usage: db_bench [conninfo] (default: PG*).
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

// The CREATE TABLE text below repeats this count as a literal, so change both together; otherwise
// the count check fails and the table is rebuilt on each run.
constexpr int kRows = 100000;
// Shared by both loops. ORDER BY id fixes the row order, so the floating-point sums add up in the
// same order and can be compared exactly.
const char *const kSelect =
    "SELECT id, i1, i2, i3, i4, n1, n2, n3, n4, n5, f1, f2, s1, s2, s3, d1, d2, t1, t2, b1"
    "  FROM bench_dataset ORDER BY id";

// Keeps an existing table if its row count matches. If the table is missing the query fails, and
// the status test stops before any value is read. Only the count is checked, so after editing the
// column expressions drop the table by hand.
void prepareTable(PGconn *c)
{
    PGresult *r = PQexec(c, "SELECT count(*) FROM bench_dataset");
    const bool ready = PQresultStatus(r) == PGRES_TUPLES_OK && atoi(PQgetvalue(r, 0, 0)) == kRows;
    PQclear(r);
    if (ready)
        return;
    std::printf("creating table bench_dataset (%d rows)...\n", kRows);
    // PQexec runs the whole string as one transaction and returns the last result, or the error of
    // the statement that failed, so the single status check below covers all three.
    r = PQexec(c, R"(
DROP TABLE IF EXISTS bench_dataset;
CREATE TABLE bench_dataset AS
SELECT g AS id, g % 1000 AS i1, (g * 7) % 100000 AS i2, g::bigint * 1000003 AS i3,
       CASE WHEN g % 10 = 0 THEN NULL ELSE g % 37 END AS i4,
       (g * 1.25)::numeric(15,4) AS n1, (g % 997)::numeric AS n2, (g / 3.0)::numeric(18,6) AS n3,
       CASE WHEN g % 7 = 0 THEN NULL ELSE (g % 10000) * 0.01 END::numeric(12,2) AS n4,
       (2024 + g % 3)::numeric AS n5, g * 0.5::float8 AS f1, sqrt(g)::float8 AS f2,
       'Material ' || g AS s1, md5(g::text)::varchar(40) AS s2,
       CASE WHEN g % 5 = 0 THEN NULL ELSE 'Conferência Física ' || (g % 50) END AS s3,
       DATE '2020-01-01' + g % 2000 AS d1,
       CASE WHEN g % 4 = 0 THEN NULL ELSE DATE '2024-06-01' + g % 90 END AS d2,
       TIMESTAMP '2024-01-01 08:00' + (g || ' minutes')::interval AS t1,
       TIMESTAMP '2023-12-31 23:59:59.5' + (g || ' seconds')::interval AS t2,
       g % 2 = 0 AS b1
  FROM generate_series(1, 100000) g;
ANALYZE bench_dataset;)");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

// The raw loop's own conversions of the server's text.
int digits(const char *s, int at, int n)
{
    int v = 0;
    for (int k = 0; k < n; ++k)
        v = v * 10 + (s[at + k] - '0');
    return v;
}
// Relies on the ISO layout YYYY-MM-DD, with year, month and day at offsets 0, 5 and 8.
QDate rawDate(const char *s)
{
    return QDate(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
}
QDateTime rawTimestamp(const char *s, int len)
{
    int ms = 0;
    // The fraction starts at offset 20, after the point. Its first digit weighs 100 ms, so ".5"
    // gives 500; digits past the third are dropped.
    if (len > 20 && s[19] == '.') {
        int scale = 100;
        for (int k = 20; k < len && k < 23; ++k, scale /= 10)
            ms += (s[k] - '0') * scale;
    }
    return QDateTime(rawDate(s), QTime(digits(s, 11, 2), digits(s, 14, 2), digits(s, 17, 2), ms));
}

enum Kind { Int, Num, Str, Dat, Ts, Bool };
// Maps the server's type OIDs to a conversion. The grouping has to agree with the field types that
// datasetLoop switches on, or the same value would land in different totals; numeric therefore
// counts as a double here. Unlisted types are read as text.
Kind kindOf(Oid oid)
{
    switch (oid) {
    case 20:
    case 21:
    case 23:
        return Int;
    case 700:
    case 701:
    case 1700:
        return Num;
    case 1082:
        return Dat;
    case 1114:
        return Ts;
    case 16:
        return Bool;
    default:
        return Str;
    }
}

// Folds every typed value into a checksum, so that nothing is optimised away and both loops can
// be seen to read the same values.
struct Sum {
    double numbers = 0;
    // Booleans are added here too, true as 1.
    qint64 integers = 0;
    // Counts UTF-16 units after decoding, not bytes, so an accented letter such as "ê" adds 1.
    qint64 chars = 0;
    qint64 days = 0;
    // Time of day only, counted from midnight.
    qint64 msecs = 0;
    // The table's four nullable columns give 10,000 + 14,285 + 20,000 + 25,000 = 69,285 nulls.
    qint64 nulls = 0;
    bool operator==(const Sum &o) const
    {
        return numbers == o.numbers && integers == o.integers && chars == o.chars &&
               days == o.days && msecs == o.msecs && nulls == o.nulls;
    }
};

// Runs the query in text format and converts each cell by hand. libpq holds the complete result
// before the first row is read, and r must stay uncleared while s points into it.
Sum rawLoop(PGconn *c)
{
    Sum sum;
    PGresult *r = PQexecParams(c, kSelect, 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(1);
    }
    const int rows = PQntuples(r), cols = PQnfields(r);
    // Types are looked up once per column, to keep that cost out of the cell loop.
    std::vector<Kind> kinds(static_cast<size_t>(cols));
    for (int j = 0; j < cols; ++j)
        kinds[size_t(j)] = kindOf(PQftype(r, j));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            // Must precede the conversions: libpq returns an empty string for a null, and the date
            // parsers would read past its end.
            if (PQgetisnull(r, i, j)) {
                ++sum.nulls;
                continue;
            }
            const char *s = PQgetvalue(r, i, j);
            const int len = PQgetlength(r, i, j);
            switch (kinds[size_t(j)]) {
            case Int: {
                qint64 v = 0;
                // from_chars ignores the locale and stops at the given length.
                std::from_chars(s, s + len, v);
                sum.integers += v;
                break;
            }
            case Num: {
                double v = 0;
                std::from_chars(s, s + len, v);
                sum.numbers += v;
                break;
            }
            case Str:
                sum.chars += QString::fromUtf8(s, len).size();
                break;
            case Dat:
                sum.days += rawDate(s).toJulianDay();
                break;
            case Ts:
                sum.msecs += rawTimestamp(s, len).time().msecsSinceStartOfDay();
                break;
            case Bool:
                sum.integers += s[0] == 't';
                break;
            }
        }
    }
    PQclear(r);
    return sum;
}

// The same walk through db::Dataset. Field pointers are gathered once after open(), and each then
// yields the value of the row the cursor is on. Cases must add to the same totals as in rawLoop.
Sum datasetLoop(db::Connection &conn)
{
    Sum sum;
    db::Dataset d(conn);
    d.setSql(kSelect);
    d.open();
    std::vector<db::Field *> fields;
    for (int j = 0; j < d.fieldCount(); ++j)
        fields.push_back(&d.field(j));
    for (d.first(); !d.eof(); d.next()) {
        for (db::Field *f : fields) {
            if (f->isNull()) {
                ++sum.nulls;
                continue;
            }
            switch (f->dataType()) {
            case db::FieldType::Integer:
                sum.integers += f->asInteger();
                break;
            case db::FieldType::Float:
                sum.numbers += f->asFloat();
                break;
            case db::FieldType::Date:
                sum.days += f->asDate().toJulianDay();
                break;
            case db::FieldType::DateTime:
                sum.msecs += f->asDateTime().time().msecsSinceStartOfDay();
                break;
            case db::FieldType::Boolean:
                sum.integers += f->asBoolean();
                break;
            default:
                sum.chars += f->asString().size();
                break;
            }
        }
    }
    return sum;
}

// Uses the steady clock, so a change of system time can't distort a measurement. The result of f
// is not returned; callers store it through their capture.
template <typename F> double millis(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString conninfo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        db::Connection conn;
        conn.open(conninfo);
        // Done before the rounds, so building the table is never timed. Both loops then use this
        // one connection.
        prepareTable(conn.handle());
        // An odd number, so that after sorting the element at 9 / 2 = 4 is the true median.
        const int rounds = 9;
        std::vector<double> raw, layer;
        Sum rawSum, layerSum;
        for (int k = 0; k < rounds; ++k) {
            // alternate, so that neither side profits from the other's warm-up
            raw.push_back(millis([&] { rawSum = rawLoop(conn.handle()); }));
            layer.push_back(millis([&] { layerSum = datasetLoop(conn); }));
        }
        // Each round overwrites the sums, so this compares those of the last round.
        if (!(rawSum == layerSum)) {
            std::fprintf(stderr, "the two loops read different values\n");
            return 1;
        }
        std::sort(raw.begin(), raw.end());
        std::sort(layer.begin(), layer.end());
        // The best round of each is the one least disturbed by other work on the machine.
        std::printf("rows x columns: %d x 20, rounds: %d\n", kRows, rounds);
        std::printf("raw libpq loop: best %.1f ms, median %.1f ms\n", raw.front(), raw[rounds / 2]);
        std::printf("db::Dataset:    best %.1f ms, median %.1f ms\n", layer.front(),
                    layer[rounds / 2]);
        // Best against best: 60 ms over 50 ms prints 1.200, meaning the dataset layer took 20%
        // longer.
        std::printf("ratio: %.3f\n", layer.front() / raw.front());
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
