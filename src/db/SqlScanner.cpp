#include "db/SqlScanner.h"

namespace db::sqlscanner
{
namespace
{

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// PostgreSQL's lexer takes every byte above 127 as a letter, so any character outside ASCII
// starts or continues an identifier, whatever it is.
bool isIdentStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || isDigit(c) || c == u'$';
}

// A newline ends a line comment: "\n" or "\r".
bool isNewline(QChar c)
{
    return c == u'\n' || c == u'\r';
}

int lineCommentEnd(const QString &s, int i)
{
    int j = i + 2;
    while (j < s.size() && !isNewline(s[j]))
        ++j;
    return j;
}

// After a literal's closing quote at j - 1: white space holding a newline (line comments
// included) and a quote continue the literal. Returns the position after that quote, or -1.
int continuation(const QString &s, int j)
{
    const int n = int(s.size());
    while (j < n && (s[j] == u' ' || s[j] == u'\t' || s[j] == u'\f' ||
                     (s[j] == u'-' && j + 1 < n && s[j + 1] == u'-'))) {
        j = s[j] == u'-' ? lineCommentEnd(s, j) : j + 1;
    }
    if (j >= n || !isNewline(s[j]))
        return -1;
    ++j;
    while (j < n) {
        if (s[j] == u' ' || s[j] == u'\t' || s[j] == u'\f' || isNewline(s[j])) {
            ++j;
        } else if (s[j] == u'-' && j + 1 < n && s[j + 1] == u'-') {
            j = lineCommentEnd(s, j);
            if (j >= n)
                return -1;
            ++j;
        } else {
            break;
        }
    }
    return j < n && s[j] == u'\'' ? j + 1 : -1;
}

// End of a literal whose body starts at j. '' is a quote inside any literal; E'...' strings also
// take backslash escapes, in every piece of a continued literal.
int literalEnd(const QString &s, int j, bool escapes)
{
    const int n = int(s.size());
    for (;;) {
        while (j < n) {
            if (escapes && s[j] == u'\\') {
                j += 2;
                continue;
            }
            if (s[j] == u'\'') {
                if (j + 1 < n && s[j + 1] == u'\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        if (j >= n)
            return n;
        const int next = continuation(s, j + 1);
        if (next < 0)
            return j + 1;
        j = next;
    }
}

int quotedIdentifierEnd(const QString &s, int j)
{
    const int n = int(s.size());
    while (j < n) {
        if (s[j] == u'"') {
            if (j + 1 < n && s[j + 1] == u'"') {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return n;
}

// Length of a dollar-quote tag starting at i ("$$" or "$tag$"), 0 when there is none.
int dollarTag(const QString &s, int i)
{
    int j = i + 1;
    if (j < s.size() && isIdentStart(s[j]))
        while (j < s.size() && (isIdentStart(s[j]) || isDigit(s[j])))
            ++j;
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

// End of a number starting at i: digits, a fraction, an exponent.
int numberEnd(const QString &s, int i)
{
    const int n = int(s.size());
    int j = i;
    while (j < n && isDigit(s[j]))
        ++j;
    if (j < n && s[j] == u'.' && !(j > i && j + 1 < n && s[j + 1] == u'.')) { // "1..2" is 1, ".."
        ++j;
        while (j < n && isDigit(s[j]))
            ++j;
    }
    if (j < n && (s[j] == u'e' || s[j] == u'E')) {
        int k = j + 1;
        if (k < n && (s[k] == u'+' || s[k] == u'-'))
            ++k;
        if (k < n && isDigit(s[k])) {
            while (k < n && isDigit(s[k]))
                ++k;
            j = k;
        }
    }
    return j;
}

} // namespace

// Reads the statement token by token, as PostgreSQL does, so that a quote or '$' is taken for
// the start of a literal only where a token starts.
Scanned scan(const QString &s)
{
    Scanned out;
    out.text.reserve(s.size() + 8);
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar c1 = i + 1 < n ? s[i + 1] : QChar();
        const QChar c2 = i + 2 < n ? s[i + 2] : QChar();
        int j = i + 1;
        if (c == u'\'') {
            j = literalEnd(s, i + 1, false);
        } else if ((c == u'E' || c == u'e') && c1 == u'\'') {
            j = literalEnd(s, i + 2, true);
        } else if ((c == u'U' || c == u'u') && c1 == u'&' && c2 == u'\'') {
            j = literalEnd(s, i + 3, false);
        } else if ((c == u'U' || c == u'u') && c1 == u'&' && c2 == u'"') {
            j = quotedIdentifierEnd(s, i + 3);
        } else if (c == u'"') {
            j = quotedIdentifierEnd(s, i + 1);
        } else if (isIdentStart(c)) {
            // a whole identifier: its '$' and quotes after it start nothing (B'..', X'..' and
            // N'..' are plain literals after their letter)
            while (j < n && isIdentChar(s[j]))
                ++j;
        } else if (isDigit(c) || (c == u'.' && isDigit(c1))) {
            j = numberEnd(s, i);
        } else if (c == u'-' && c1 == u'-') {
            j = lineCommentEnd(s, i);
        } else if (c == u'/' && c1 == u'*') {
            // Block comments nest in PostgreSQL.
            int depth = 1;
            j = i + 2;
            while (j < n && depth > 0) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
        } else if (c == u'$' && isDigit(c1)) {
            while (j < n && isDigit(s[j]))
                ++j; // $n, a positional parameter
        } else if (c == u'$' && dollarTag(s, i) > 0) {
            const int len = dollarTag(s, i);
            const QString tag = s.mid(i, len);
            const int end = int(s.indexOf(tag, i + len));
            j = end < 0 ? n : end + len;
        } else if (c == u':' && c1 == u':') {
            j = i + 2; // a cast
        } else if (c == u':' && isNameChar(c1)) {
            j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            int index = -1;
            for (int k = 0; k < out.names.size(); ++k) {
                if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                    index = k;
                    break;
                }
            }
            if (index < 0) {
                out.names << name;
                index = int(out.names.size()) - 1;
            }
            if (!out.text.isEmpty() && isIdentChar(out.text.back()))
                out.text += u' '; // "WHEN:A" must not become the identifier WHEN$1
            out.text += u'$' + QString::number(index + 1);
            i = j;
            continue;
        }
        out.text += QStringView(s).mid(i, j - i);
        i = j;
    }
    return out;
}

} // namespace db::sqlscanner
