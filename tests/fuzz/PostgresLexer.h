#pragma once

// PostgreSQL 15's lexical rules (src/backend/parser/scan.l, standard_conforming_strings on), as
// far as they decide where a literal, a quoted identifier, a comment or a dollar-quoted body
// begins and ends, and where a parameter token stands. Written apart from the database layer's
// scanner so that each checks the other.
//
// On UTF-16 text: PostgreSQL takes every byte above 127 as a letter, and a character outside
// ASCII is made of such bytes alone, so every code unit from 0x80 up counts as a letter here.
#include <QString>

#include <vector>

namespace fuzz
{

struct Trecho {
    qsizetype inicio = 0, fim = 0; // [inicio, fim)
    bool operator==(const Trecho &) const = default;
};

struct Lexico {
    // Literals (with their E/B/X/N/U& prefix and every piece of a continued literal), quoted
    // identifiers, comments and dollar-quoted strings, whole, in order.
    std::vector<Trecho> protegidos;
    // ":NAME" parameters (when asked for) and "$n" positional parameters.
    std::vector<Trecho> parametros;
    // A lexical error that PostgreSQL raises where tokens meet (trailing junk after a number or
    // a "$n" parameter): the statement never runs, so nothing about its tokens can be claimed.
    bool erro = false;
    // A literal, identifier or comment still open at the end (PostgreSQL refuses it too, but
    // it reaches to the end either way).
    bool aberto = false;
};

namespace lexico
{

inline bool ascii(QChar c, char de, char ate)
{
    return c.unicode() >= uchar(de) && c.unicode() <= uchar(ate);
}
inline bool digito(QChar c)
{
    return ascii(c, '0', '9');
}
// ident_start: [A-Za-z\200-\377_]
inline bool inicioIdent(QChar c)
{
    return ascii(c, 'a', 'z') || ascii(c, 'A', 'Z') || c == u'_' || c.unicode() >= 0x80;
}
// ident_cont: [A-Za-z\200-\377_0-9\$]
inline bool contIdent(QChar c)
{
    return inicioIdent(c) || digito(c) || c == u'$';
}
// dolq_cont: [A-Za-z\200-\377_0-9]
inline bool contDolar(QChar c)
{
    return inicioIdent(c) || digito(c);
}
// space: [ \t\n\r\f]
inline bool espaco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}
inline bool novaLinha(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The name of a ":NAME" parameter in the system's own statements: letters and digits of any
// script, '_', '$' and '#'.
inline bool caractereNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

class Analisador
{
public:
    Analisador(const QString &s, bool nomes) : s(s), n(s.size()), nomes(nomes) {}

    Lexico executar()
    {
        qsizetype i = 0;
        while (i < n)
            i = token(i);
        return std::move(r);
    }

private:
    QChar at(qsizetype i) const { return i < n ? s.at(i) : QChar(); }

    // comment: "--" up to a newline ([\n\r]), which is not part of it
    qsizetype fimComentarioLinha(qsizetype i) const
    {
        qsizetype j = i + 2;
        while (j < n && !novaLinha(s.at(j)))
            ++j;
        return j;
    }

    // quotecontinue: {whitespace_with_newline}{quote}, after a literal's closing quote at j - 1.
    // Returns the position after the opening quote of the continuation, or -1.
    qsizetype continuacao(qsizetype j) const
    {
        // horiz_whitespace*: [ \t\f] and comments
        while (j < n) {
            if (s.at(j) == u' ' || s.at(j) == u'\t' || s.at(j) == u'\f')
                ++j;
            else if (s.at(j) == u'-' && at(j + 1) == u'-')
                j = fimComentarioLinha(j);
            else
                break;
        }
        if (j >= n || !novaLinha(s.at(j)))
            return -1;
        ++j;
        // special_whitespace*: {space}+ or a comment followed by a newline
        while (j < n) {
            if (espaco(s.at(j))) {
                ++j;
            } else if (s.at(j) == u'-' && at(j + 1) == u'-') {
                const qsizetype k = fimComentarioLinha(j);
                if (k >= n)
                    return -1;
                j = k + 1;
            } else {
                break;
            }
        }
        return at(j) == u'\'' ? j + 1 : -1;
    }

    enum class Cadeia { Padrao, Escape, Bits }; // xq/xus, xe, xb/xh

    // A literal whose body starts at j; returns the position after it.
    qsizetype literal(qsizetype j, Cadeia tipo)
    {
        for (;;) {
            while (j < n) {
                const QChar c = s.at(j);
                if (tipo == Cadeia::Escape && c == u'\\') {
                    j += 2; // xeescape, xeoctesc, xehexesc, xeunicode: a backslash takes the next
                    continue;
                }
                if (c == u'\'') {
                    // xqdouble, in xq, xe and xus only
                    if (tipo != Cadeia::Bits && at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j >= n) {
                r.aberto = true;
                return n;
            }
            const qsizetype k = continuacao(j + 1);
            if (k < 0)
                return j + 1;
            j = k;
        }
    }

    qsizetype identificadorAspas(qsizetype j)
    {
        while (j < n) {
            if (s.at(j) == u'"') {
                if (at(j + 1) == u'"') {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        r.aberto = true;
        return n;
    }

    void protege(qsizetype i, qsizetype j) { r.protegidos.push_back({i, j}); }

    // One token (or blank) at i; returns where the next starts.
    qsizetype token(qsizetype i)
    {
        const QChar c = s.at(i);
        const QChar c1 = at(i + 1);
        if (espaco(c))
            return i + 1;
        if (c == u'-' && c1 == u'-') {
            const qsizetype j = fimComentarioLinha(i);
            protege(i, j);
            return j;
        }
        if (c == u'/' && c1 == u'*') {
            // xc: "/*" opens one more level, "*/" closes one
            int nivel = 1;
            qsizetype j = i + 2;
            while (j < n && nivel > 0) {
                if (s.at(j) == u'/' && at(j + 1) == u'*') {
                    ++nivel;
                    j += 2;
                } else if (s.at(j) == u'*' && at(j + 1) == u'/') {
                    --nivel;
                    j += 2;
                } else {
                    ++j;
                }
            }
            if (nivel > 0)
                r.aberto = true;
            protege(i, j);
            return j;
        }
        // literals and quoted identifiers, with the prefixes that start them
        qsizetype j = -1;
        if (c == u'\'')
            j = literal(i + 1, Cadeia::Padrao);
        else if ((c == u'e' || c == u'E') && c1 == u'\'')
            j = literal(i + 2, Cadeia::Escape);
        else if ((c == u'b' || c == u'B' || c == u'x' || c == u'X') && c1 == u'\'')
            j = literal(i + 2, Cadeia::Bits);
        else if ((c == u'n' || c == u'N') && c1 == u'\'')
            j = literal(i + 2, Cadeia::Padrao);
        else if ((c == u'u' || c == u'U') && c1 == u'&' && at(i + 2) == u'\'')
            j = literal(i + 3, Cadeia::Padrao);
        else if ((c == u'u' || c == u'U') && c1 == u'&' && at(i + 2) == u'"')
            j = identificadorAspas(i + 3);
        else if (c == u'"')
            j = identificadorAspas(i + 1);
        if (j >= 0) {
            protege(i, j);
            return j;
        }
        if (c == u'$') {
            if (digito(c1)) {
                // param: \$[0-9]+; param_junk: followed by ident_start
                j = i + 1;
                while (j < n && digito(s.at(j)))
                    ++j;
                if (j < n && inicioIdent(s.at(j)))
                    r.erro = true;
                r.parametros.push_back({i, j});
                return j;
            }
            // dolqdelim: \$({dolq_start}{dolq_cont}*)?\$
            j = i + 1;
            if (j < n && inicioIdent(s.at(j)))
                while (j < n && contDolar(s.at(j)))
                    ++j;
            if (j < n && s.at(j) == u'$') {
                const QString marca = s.mid(i, j + 1 - i);
                // inside, every '$' is tried as a delimiter: the body ends at the first that
                // is this one
                for (qsizetype k = j + 1; k < n; ++k)
                    if (s.at(k) == u'$' && QStringView(s).mid(k).startsWith(marca)) {
                        protege(i, k + marca.size());
                        return k + marca.size();
                    }
                r.aberto = true;
                protege(i, n);
                return n;
            }
            return i + 1; // dolqfailed: the '$' alone is a token, what follows starts another
        }
        if (inicioIdent(c)) {
            j = i + 1;
            while (j < n && contIdent(s.at(j)))
                ++j;
            return j;
        }
        if (digito(c) || (c == u'.' && digito(c1)))
            return numero(i);
        if (c == u':' && c1 == u':')
            return i + 2; // typecast
        if (nomes && c == u':' && caractereNome(c1)) {
            j = i + 1;
            while (j < n && caractereNome(s.at(j)))
                ++j;
            r.parametros.push_back({i, j});
            return j;
        }
        return i + 1; // operators and self characters, one at a time
    }

    // integer, decimal, real and their fail and junk forms
    qsizetype numero(qsizetype i)
    {
        qsizetype j = i;
        while (j < n && digito(s.at(j)))
            ++j;
        const bool inteiro = j > i;
        if (at(j) == u'.') {
            if (inteiro && at(j + 1) == u'.')
                return j; // decimalfail: "1.." is 1 and ".."
            ++j;
            while (j < n && digito(s.at(j)))
                ++j;
        }
        if (at(j) == u'e' || at(j) == u'E') {
            qsizetype k = j + 1;
            const bool sinal = at(k) == u'+' || at(k) == u'-';
            if (sinal)
                ++k;
            if (digito(at(k))) {
                while (k < n && digito(s.at(k)))
                    ++k;
                j = k;
            } else {
                r.erro = true; // realfail, or integer_junk / decimal_junk on the 'e'
                return j;
            }
        }
        if (j < n && inicioIdent(s.at(j)))
            r.erro = true; // integer_junk, decimal_junk, real_junk
        return j;
    }

    const QString &s;
    const qsizetype n;
    const bool nomes;
    Lexico r;
};

} // namespace lexico

// `comNomes`: ":NAME" is a parameter token (the statement as the module writes it); without,
// ':' is PostgreSQL's own character (the statement as the server gets it).
inline Lexico analisaSql(const QString &sql, bool comNomes)
{
    return lexico::Analisador(sql, comNomes).executar();
}

} // namespace fuzz
