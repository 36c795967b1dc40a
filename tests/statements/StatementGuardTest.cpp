// No source file outside the companion files ("<Unit>Sql.cpp"/".h") and the database layer holds
// SQL text of its own: a new statement has to join a catalogue, where it is prepared. A label
// layout's statement is data read from the database, not the module's text: it never appears here.
// Each companion file is in the catalogue, with every statement it names, and writes its
// statements as raw string literals.
#include "Catalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Literal {
    int line;
    QString text;
    bool raw;
};

// The string literals of a C++ source (plain, prefixed and raw), skipping comments and characters.
std::vector<Literal> literalsOf(const QString &source)
{
    std::vector<Literal> out;
    int line = 1;
    const qsizetype n = source.size();
    auto advance = [&](qsizetype &i) {
        if (source[i] == u'\n')
            ++line;
        ++i;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            while (i < n && source[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(source[i] == u'*' && source[i + 1] == u'/'))
                advance(i);
            i += 2;
        } else if (c == u'\'' && !(i > 0 && (source[i - 1].isLetterOrNumber()))) {
            ++i;
            while (i < n && source[i] != u'\'' && source[i] != u'\n')
                i += source[i] == u'\\' ? 2 : 1;
            ++i;
        } else if (c == u'R' && i + 1 < n && source[i + 1] == u'"'
                   && !(i > 0 && (source[i - 1].isLetterOrNumber() || source[i - 1] == u'_')
                        && !QStringLiteral("u8UL").contains(source[i - 1]))) {
            const qsizetype open = source.indexOf(u'(', i + 2);
            const QString end = u')' + source.mid(i + 2, open - i - 2) + u'"';
            const qsizetype close = source.indexOf(end, open);
            const int start = line;
            out.push_back({start, source.mid(open + 1, close - open - 1), true});
            while (i < close + end.size())
                advance(i);
        } else if (c == u'"') {
            const int start = line;
            QString text;
            ++i;
            while (i < n && source[i] != u'"') {
                if (source[i] == u'\\' && i + 1 < n) {
                    text += source[i + 1] == u'n' ? QChar(u'\n') : source[i + 1];
                    i += 2;
                    continue;
                }
                text += source[i];
                advance(i);
            }
            ++i;
            out.push_back({start, text, false});
        } else {
            advance(i);
        }
    }
    return out;
}

// A literal that starts a statement or a clause of one, or names a schema's table or routine.
bool looksLikeSql(const QString &text)
{
    static const QRegularExpression sql(
        QStringLiteral("^\\s*(SELECT|INSERT\\s+INTO|UPDATE\\s+(/\\*.*\\*/\\s*)?\\w+\\.\\w+|DELETE\\s+FROM|WITH\\s+\\w+\\s+AS|CALL|"
                       "SET\\s+ROLE|SET\\s+\\w+\\s*=|MERGE|TRUNCATE|FROM|WHERE|VALUES|ORDER\\s+BY|"
                       "GROUP\\s+BY|(LEFT\\s+|INNER\\s+)?JOIN|AND\\s+\\(|OR\\s+\\()\\b"
                       "|^\\s*(/\\*PRG)"
                       "|^\\s*norax\\w*\\.\\w+\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return sql.match(text).hasMatch();
}

bool isCompanion(const QString &relative)
{
    return relative.endsWith(QLatin1String("Sql.cpp")) || relative.endsWith(QLatin1String("Sql.h"));
}

struct Source {
    QString relative;
    QString text;
};

// The module's sources under src/ and apps/, read once.
const std::vector<Source> &sources()
{
    static const std::vector<Source> all = [] {
        std::vector<Source> read;
        const QString root = QStringLiteral(CONFERENCIA_FONTES);
        for (const char *folder : {"src", "apps"}) {
            QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly))
                    throw std::runtime_error(path.toStdString());
                read.push_back({path.mid(root.size() + 1), QString::fromUtf8(f.readAll())});
            }
        }
        return read;
    }();
    return all;
}

TEST(StatementGuard, NoSqlTextOutsideTheCompanionFiles)
{
    QStringList found;
    int files = 0;
    for (const Source &source : sources()) {
        if (source.relative.startsWith(QLatin1String("src/db/")) || isCompanion(source.relative))
            continue;
        ++files;
        for (const Literal &l : literalsOf(source.text)) {
            if (looksLikeSql(l.text))
                found << QStringLiteral("%1:%2: %3").arg(source.relative).arg(l.line).arg(l.text.left(60));
        }
    }
    EXPECT_GT(files, 20);
    EXPECT_TRUE(found.isEmpty())
        << "SQL text outside a companion file (move it to the unit's <Unit>Sql.cpp and list it in "
           "its catalogue):\n"
        << found.join(u'\n').toStdString();
}

// One way to write a statement: a raw string literal, as the server will read it.
TEST(StatementGuard, CompanionFilesWriteStatementsAsRawLiterals)
{
    QStringList found;
    for (const Source &source : sources()) {
        if (!isCompanion(source.relative) || source.relative.startsWith(QLatin1String("src/db/")))
            continue;
        for (const Literal &l : literalsOf(source.text)) {
            if (!l.raw && looksLikeSql(l.text))
                found << QStringLiteral("%1:%2: %3").arg(source.relative).arg(l.line).arg(l.text.left(60));
        }
    }
    EXPECT_TRUE(found.isEmpty()) << "SQL text in a plain literal (write it as R\"(...)\"):\n"
                                 << found.join(u'\n').toStdString();
}

// Every companion file under src/ is in the catalogue, and so is each statement name it writes
// ("<Unit>.<Name>", or a variant of it): a statement left out is never prepared by the tests.
TEST(StatementGuard, EveryCompanionFileAndStatementIsCatalogued)
{
    QSet<QString> names;
    for (const db::Statement &s : catalogue::all())
        names << s.name();
    const auto catalogued = [&](const QString &name) {
        if (names.contains(name))
            return true;
        for (const QString &n : names) {
            if (n.startsWith(name + u'.'))
                return true;
        }
        return false;
    };
    int files = 0;
    for (const Source &source : sources()) {
        if (!source.relative.startsWith(QLatin1String("src/")) || !source.relative.endsWith(QLatin1String("Sql.cpp"))
            || source.relative.startsWith(QLatin1String("src/db/")))
            continue;
        ++files;
        const QString unit = QFileInfo(source.relative).fileName().chopped(int(qstrlen("Sql.cpp")));
        EXPECT_TRUE(catalogued(unit)) << source.relative.toStdString() << ": no statement of "
                                      << unit.toStdString() << " is in the catalogue";
        const QRegularExpression written(QStringLiteral("^%1\\.\\w+$").arg(QRegularExpression::escape(unit)));
        for (const Literal &l : literalsOf(source.text)) {
            if (written.match(l.text).hasMatch()) {
                EXPECT_TRUE(catalogued(l.text)) << source.relative.toStdString() << ":" << l.line << ": "
                                                << l.text.toStdString() << " is not in the catalogue";
            }
        }
    }
    EXPECT_GT(files, 15);
}

// The scanner itself, on the shapes the sources use.
TEST(StatementGuard, FindsSqlInEveryKindOfLiteral)
{
    struct Case {
        const char *source;
        int found;
        int raw;
    };
    const Case cases[] = {
        {"q.sql() << \"SELECT 1\";", 1, 0},
        {"q.setSql(QStringLiteral(R\"(\n  select x\n  from t)\"));", 1, 1},
        {"q.setSql(QStringLiteral(R\"SQL(UPDATE s.t SET a = 1)SQL\"));", 1, 1},
        {"q.sql().add(QStringLiteral(\" INSERT INTO t \"));", 1, 0},
        {"StoredProc sp(c, QStringLiteral(\"NORAX_MAT.GERA_CONFERENCIA\"));", 1, 0},
        {"x << \"   AND (a = 1)\" << \" WHERE b\";", 2, 0},
        {"// SELECT in a comment\nchar c = '\"'; /* \"DELETE FROM t\" */", 0, 0},
        {"tr(\"Selecione a ordem\"); tr(\"Update em andamento\"); tr(\"Com \\\"SELECT\\\" dentro\");", 0, 0},
        {"auto s = Sql::Empresas(); q.sql().setLines(s);", 0, 0},
    };
    for (const Case &c : cases) {
        int found = 0;
        int raw = 0;
        for (const Literal &l : literalsOf(QString::fromUtf8(c.source))) {
            found += looksLikeSql(l.text) ? 1 : 0;
            raw += looksLikeSql(l.text) && l.raw ? 1 : 0;
        }
        EXPECT_EQ(found, c.found) << c.source;
        EXPECT_EQ(raw, c.raw) << c.source;
    }
}

} // namespace
