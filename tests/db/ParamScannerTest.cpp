#include "db/Query.h"
#include "db/SqlScanner.h"

#include <gtest/gtest.h>

namespace
{

struct ScanCase {
    const char *text;
    QStringList names;
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.text;
}

class ParamScanner : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(ParamScanner, ListsNamesOfTheText)
{
    const ScanCase &c = GetParam();
    EXPECT_EQ(db::Query::paramNamesOf(QString::fromUtf8(c.text)), c.names) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParamScanner,
    ::testing::Values(
        ScanCase{"SELECT * FROM T WHERE A = :A AND B = :b", {"A", "b"}},
        ScanCase{"SELECT :X, :x, :X FROM T", {"X"}},                       // one value per name
        ScanCase{"SELECT x::numeric, y::text FROM T WHERE z = :Z", {"Z"}}, // casts
        ScanCase{"SELECT ':NAO' || :SIM", {"SIM"}},                        // string literal
        ScanCase{"SELECT 'it''s :NAO' FROM T WHERE A=:A", {"A"}},          // doubled quote
        ScanCase{"SELECT E'\\' :NAO' , :SIM", {"SIM"}},                    // escape string
        ScanCase{"SELECT \":NAO\" FROM T WHERE A = :A", {"A"}},            // quoted identifier
        ScanCase{"SELECT 1 -- :NAO\nFROM T WHERE A = :A", {"A"}},          // line comment
        ScanCase{"SELECT /* :NAO /* :NAO2 */ :NAO3 */ :A", {"A"}},         // nested comment
        ScanCase{"SELECT /*PRG #8214*/ L.SQL FROM L WHERE L.ID = :ID_LAYOUT", {"ID_LAYOUT"}},
        ScanCase{"DO $$BEGIN x := :NAO; END$$; SELECT :A", {"A"}}, // dollar quoting
        ScanCase{"SELECT $f$ :NAO $f$, :A", {"A"}},
        ScanCase{"SELECT :CODIGO_PRODUTO, :quantidade FROM DUAL", {"CODIGO_PRODUTO", "quantidade"}},
        ScanCase{"SELECT F FROM T WHERE K = :1", {"1"}}, ScanCase{"v ::= 1; SELECT :A", {"A"}},
        ScanCase{"SELECT :CÓDIGO, :A$B, :A#1", {"CÓDIGO", "A$B", "A#1"}},
        ScanCase{"SELECT 'sem fim :NAO", {}}, ScanCase{"SELECT 1", {}}, ScanCase{"", {}}));

// Where PostgreSQL's lexer puts a literal's or a comment's bounds, so does the scanner.
INSTANTIATE_TEST_SUITE_P(
    LexicalBounds, ParamScanner,
    ::testing::Values(
        // an escape string continued on the next line keeps its escapes
        ScanCase{"SELECT E'x'\n'\\' :NAO', :A", {"A"}},
        ScanCase{"SELECT E'x' -- c\n  '\\' :NAO', :A", {"A"}},
        // a carriage return ends a line comment
        ScanCase{"SELECT 1 -- c\r'\n:NAO', :A", {"A"}},
        // the E of a name does not make the next literal an escape string
        ScanCase{"SELECT :E'\\', :B", {"E", "B"}},
        // any character outside ASCII belongs to an identifier or a dollar-quote tag
        ScanCase{"SELECT $€$ :NAO $€$, :A", {"A"}},
        ScanCase{"SELECT €$$ :A $$", {"A"}},
        // a number ends where a dollar quote starts
        ScanCase{"SELECT 1$q$ :NAO $q$, :A", {"A"}}));

TEST(ScannedText, APlaceholderNeverJoinsTheIdentifierBeforeIt)
{
    // PostgreSQL would read "€$1" as one identifier and "$$1" as the start of a dollar quote.
    EXPECT_EQ(db::sqlscanner::scan(QStringLiteral("SELECT €:A, $:B")).text,
              QStringLiteral("SELECT € $1, $ $2"));
}

} // namespace
