// No source file outside the companion files ("<Unit>Sql.cpp"/".h") and the database layer holds
// SQL text of its own: a new statement has to join a catalogue, where it is prepared. A label
// layout's statement is data read from the database, not the module's text: it never appears here.
#include "Catalogo.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// linha is the line, counted from 1, on which the literal opens; texto is its content without
// quotes, prefix or raw delimiter.
struct Literal {
    int linha;
    QString texto;
};

// The string literals of a C++ source (plain, prefixed and raw), skipping comments and characters.
std::vector<Literal> literaisDe(const QString &fonte)
{
    std::vector<Literal> saida;
    int linha = 1;
    const qsizetype n = fonte.size();
    // The one place where lines are counted. A loop that can pass a line break has to step through
    // here, or the lines reported after it would be too low.
    auto avanca = [&](qsizetype &i) {
        if (fonte[i] == u'\n')
            ++linha;
        ++i;
    };
    // There is no increment in the header: each branch moves i past what it has read, and a new
    // branch must do so too or the loop would not end.
    for (qsizetype i = 0; i < n;) {
        const QChar c = fonte[i];
        if (c == u'/' && i + 1 < n && fonte[i + 1] == u'/') {
            // Stops on the line break without taking it, so the next turn counts it through
            // avanca.
            while (i < n && fonte[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && fonte[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(fonte[i] == u'*' && fonte[i + 1] == u'/'))
                avanca(i);
            i += 2;
        } else if (c == u'\'' && !(i > 0 && (fonte[i - 1].isLetterOrNumber()))) {
            ++i;
            // A backslash takes the next character with it, so the escaped quote in '\'' does not
            // end the literal early.
            while (i < n && fonte[i] != u'\'' && fonte[i] != u'\n')
                i += fonte[i] == u'\\' ? 2 : 1;
            ++i;
        } else if (c == u'R' && i + 1 < n && fonte[i + 1] == u'"'
                   && !(i > 0 && (fonte[i - 1].isLetterOrNumber() || fonte[i - 1] == u'_')
                        && !QStringLiteral("u8UL").contains(fonte[i - 1]))) {
            const qsizetype abre = fonte.indexOf(u'(', i + 2);
            // The closing mark repeats the delimiter found between the quote and the parenthesis.
            // For R"SQL(UPDATE s.t SET a = 1)SQL" the delimiter is SQL, the mark is )SQL" and the
            // text kept is UPDATE s.t SET a = 1.
            const QString fim = u')' + fonte.mid(i + 2, abre - i - 2) + u'"';
            const qsizetype fecha = fonte.indexOf(fim, abre);
            const int inicio = linha;
            saida.push_back({inicio, fonte.mid(abre + 1, fecha - abre - 1)});
            // Walks over the literal instead of jumping to its end, so that the line breaks inside
            // it are counted.
            while (i < fecha + fim.size())
                avanca(i);
        } else if (c == u'"') {
            const int inicio = linha;
            QString texto;
            ++i;
            while (i < n && fonte[i] != u'"') {
                if (fonte[i] == u'\\' && i + 1 < n) {
                    // Only \n is turned into its character; for other escapes the backslash is
                    // dropped. An escaped quote thus joins the text instead of closing it.
                    texto += fonte[i + 1] == u'n' ? QChar(u'\n') : fonte[i + 1];
                    i += 2;
                    continue;
                }
                texto += fonte[i];
                avanca(i);
            }
            ++i;
            saida.push_back({inicio, texto});
        } else {
            avanca(i);
        }
    }
    return saida;
}

// A literal that starts a statement or a clause of one, or names a schema's table or routine.
bool pareceSql(const QString &texto)
{
    // Static, so the pattern is compiled once and not for each literal. It is anchored at the
    // start, so SELECT in the middle of a message does not count, and UPDATE needs a schema and
    // table after it, which lets "Update em andamento" pass. The last alternative takes a literal
    // that is nothing but a qualified name, such as NORAX_MAT.GERA_CONFERENCIA.
    static const QRegularExpression sql(
        QStringLiteral("^\\s*(SELECT|INSERT\\s+INTO|UPDATE\\s+(/\\*.*\\*/\\s*)?\\w+\\.\\w+|DELETE\\s+FROM|WITH\\s+\\w+\\s+AS|CALL|"
                       "SET\\s+ROLE|SET\\s+\\w+\\s*=|MERGE|TRUNCATE|FROM|WHERE|VALUES|ORDER\\s+BY|"
                       "GROUP\\s+BY|(LEFT\\s+|INNER\\s+)?JOIN|AND\\s+\\(|OR\\s+\\()\\b"
                       "|^\\s*(/\\*PRG)"
                       "|^\\s*norax\\w*\\.\\w+\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return sql.match(texto).hasMatch();
}

// Expects a path relative to the source root, with forward slashes. The endings are
// case-sensitive: apps/host/MainSql.h is exempt, while a name ending in sql.h is scanned.
bool isentoDaGuarda(const QString &relativo)
{
    return relativo.startsWith(QLatin1String("src/db/")) || relativo.endsWith(QLatin1String("Sql.cpp"))
           || relativo.endsWith(QLatin1String("Sql.h"));
}

TEST(GuardaInstrucoes, NoSqlTextOutsideTheCompanionFiles)
{
    // The macro has to expand to a string literal without a trailing slash, because the relative
    // path is cut at its length plus one: with root "/r", "/r/src/a.cpp" loses 3 characters and
    // gives "src/a.cpp".
    const QString raiz = QStringLiteral(CONFERENCIA_FONTES);
    QStringList achados;
    int arquivos = 0;
    for (const char *pasta : {"src", "apps"}) {
        QDirIterator it(raiz + u'/' + QLatin1String(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            const QString relativo = caminho.mid(raiz.size() + 1);
            if (isentoDaGuarda(relativo))
                continue;
            QFile f(caminho);
            // A file that can't be opened stops the test, so it is not passed over as if it held
            // no SQL.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
            ++arquivos;
            for (const Literal &l : literaisDe(QString::fromUtf8(f.readAll()))) {
                if (pareceSql(l.texto))
                    achados << QStringLiteral("%1:%2: %3").arg(relativo).arg(l.linha).arg(l.texto.left(60));
            }
        }
    }
    // With a wrong root the iterators would find no file and the check below would pass on
    // nothing; this minimum catches that.
    EXPECT_GT(arquivos, 20);
    EXPECT_TRUE(achados.isEmpty())
        << "SQL text outside a companion file (move it to the unit's <Unit>Sql.cpp and list it in "
           "its catalogue):\n"
        << achados.join(u'\n').toStdString();
}

// The scanner itself, on the shapes the sources use.
TEST(GuardaInstrucoes, FindsSqlInEveryKindOfLiteral)
{
    struct Caso {
        // fonte is a piece of source to scan, and achados is how many of its literals must look
        // like SQL, not how many literals it has.
        const char *fonte;
        int achados;
    };
    const Caso casos[] = {
        {"q.sql() << \"SELECT 1\";", 1},
        {"q.setSql(QStringLiteral(R\"(\n  select x\n  from t)\"));", 1},
        {"q.setSql(QStringLiteral(R\"SQL(UPDATE s.t SET a = 1)SQL\"));", 1},
        {"q.sql().add(QStringLiteral(\" INSERT INTO t \"));", 1},
        {"StoredProc sp(c, QStringLiteral(\"NORAX_MAT.GERA_CONFERENCIA\"));", 1},
        {"x << \"   AND (a = 1)\" << \" WHERE b\";", 2},
        {"// SELECT in a comment\nchar c = '\"'; /* \"DELETE FROM t\" */", 0},
        {"tr(\"Selecione a ordem\"); tr(\"Update em andamento\"); tr(\"Com \\\"SELECT\\\" dentro\");", 0},
        {"auto s = Sql::Empresas(); q.sql().setLines(s);", 0},
    };
    for (const Caso &caso : casos) {
        int achados = 0;
        for (const Literal &l : literaisDe(QString::fromUtf8(caso.fonte)))
            achados += pareceSql(l.texto) ? 1 : 0;
        EXPECT_EQ(achados, caso.achados) << caso.fonte;
    }
}

} // namespace
