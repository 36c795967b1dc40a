#include "db/SqlScanner.h"

namespace db::sqlscanner
{
namespace
{

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Length of a dollar-quote tag starting at i ("$$" or "$tag$"), 0 when there is none.
int dollarTag(const QString &s, int i)
{
    if (i > 0 && isIdentChar(s[i - 1]))
        return 0; // part of an identifier, e.g. a$b
    int j = i + 1;
    if (j < s.size() && s[j].isDigit())
        return 0; // $1 is a positional parameter
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

} // namespace

Scanned scan(const QString &s)
{
    Scanned out;
    out.text.reserve(s.size() + 8);
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'') {
            // E'...' strings take backslash escapes; '' is a quote inside any literal.
            const bool escapes = i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') &&
                                 (i < 2 || !isIdentChar(s[i - 2]));
            int j = i + 1;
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
            j = qMin(j + 1, n);
            out.text += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (s[j] == u'"') {
                    if (j + 1 < n && s[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            out.text += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            int j = int(s.indexOf(u'\n', i));
            if (j < 0)
                j = n;
            out.text += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            // Block comments nest in PostgreSQL.
            int depth = 1;
            int j = i + 2;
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
            out.text += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == u'$' && dollarTag(s, i) > 0) {
            const int len = dollarTag(s, i);
            const QString tag = s.mid(i, len);
            int end = int(s.indexOf(tag, i + len));
            end = end < 0 ? n : end + len;
            out.text += QStringView(s).mid(i, end - i);
            i = end;
        } else if (c == u':' && i + 1 < n && s[i + 1] == u':') {
            out.text += QLatin1String("::"); // a cast
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameChar(s[i + 1])) {
            int j = i + 1;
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
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

} // namespace db::sqlscanner
