// The ":NAME" scanner of db::Query against PostgreSQL's lexical rules (PostgresLexer.h): a name
// is found exactly where the statement has a parameter token, never inside a literal, a quoted
// identifier, a comment or a dollar-quoted body, and the text the server gets keeps every one of
// those as it was, with each placeholder a parameter of its own.
#include "Fuzz.h"
#include "PostgresLexer.h"

#include "db/SqlScanner.h"

#include <QStringList>

#include <vector>

namespace
{

using fuzz::exige;

struct Marcador {
    qsizetype entrada = 0, tamanhoEntrada = 0; // ":NAME" in the statement
    qsizetype saida = 0, tamanhoSaida = 0;     // "$n" in the scanned text
    int indice = 0;                            // n
};

QString descreve(const QString &sql, const db::sqlscanner::Scanned &r)
{
    return QStringLiteral("sql: «%1»\ntexto: «%2»\nnomes: %3")
        .arg(sql, r.text, r.names.join(QLatin1Char('|')));
}

// The scanned text is the statement with ":NAME" replaced by "$n" (a blank before it where it
// would join what precedes); finds those replacements.
std::vector<Marcador> alinha(const QString &sql, const db::sqlscanner::Scanned &r)
{
    std::vector<Marcador> ms;
    const QString &t = r.text;
    qsizetype i = 0, o = 0;
    while (i < sql.size()) {
        if (o < t.size() && sql.at(i) == t.at(o)) {
            ++i;
            ++o;
            continue;
        }
        exige(sql.at(i) == u':', "o texto é a instrução com os parâmetros trocados",
              [&] { return descreve(sql, r); });
        Marcador m;
        m.entrada = i;
        m.saida = o;
        if (o < t.size() && t.at(o) == u' ')
            ++o;
        exige(o < t.size() && t.at(o) == u'$', "um parâmetro vira $n",
              [&] { return descreve(sql, r); });
        ++o;
        qsizetype d = o;
        while (d < t.size() && t.at(d).unicode() >= '0' && t.at(d).unicode() <= '9')
            ++d;
        bool ok = false;
        m.indice = t.mid(o, d - o).toInt(&ok);
        exige(ok && m.indice >= 1 && m.indice <= r.names.size(), "$n é um dos nomes",
              [&] { return descreve(sql, r); });
        const QString &nome = r.names.at(m.indice - 1);
        exige(sql.mid(i + 1, nome.size()).compare(nome, Qt::CaseInsensitive) == 0,
              "$n está no lugar do seu nome", [&] { return descreve(sql, r); });
        m.tamanhoEntrada = 1 + nome.size();
        m.tamanhoSaida = d - m.saida;
        o = d;
        i += m.tamanhoEntrada;
        ms.push_back(m);
    }
    exige(o == t.size(), "nada sobra no texto", [&] { return descreve(sql, r); });
    return ms;
}

QStringList textos(const QString &s, const std::vector<fuzz::Trecho> &trechos)
{
    QStringList r;
    for (const auto &t : trechos)
        r << s.mid(t.inicio, t.fim - t.inicio);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString sql =
        QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    const db::sqlscanner::Scanned r = db::sqlscanner::scan(sql);
    const std::vector<Marcador> marcadores = alinha(sql, r);

    // Names: distinct without regard to case, in the order of their first use.
    int proximo = 1;
    for (const Marcador &m : marcadores) {
        exige(m.indice <= proximo, "os nomes vêm na ordem do primeiro uso",
              [&] { return descreve(sql, r); });
        if (m.indice == proximo)
            ++proximo;
    }
    exige(proximo - 1 == r.names.size(), "todo nome é usado", [&] { return descreve(sql, r); });
    for (int a = 0; a < r.names.size(); ++a)
        for (int b = a + 1; b < r.names.size(); ++b)
            exige(r.names[a].compare(r.names[b], Qt::CaseInsensitive) != 0,
                  "um nome aparece uma vez", [&] { return descreve(sql, r); });

    const fuzz::Lexico entrada = fuzz::analisaSql(sql, true);
    if (entrada.erro)
        return 0; // PostgreSQL refuses the statement before any token counts

    // Exactly the parameter tokens of the statement become placeholders: none inside a literal,
    // identifier, comment or dollar-quoted body, none left out.
    std::vector<fuzz::Trecho> achados;
    for (const Marcador &m : marcadores)
        achados.push_back({m.entrada, m.entrada + m.tamanhoEntrada});
    std::vector<fuzz::Trecho> esperados;
    for (const fuzz::Trecho &p : entrada.parametros)
        if (sql.at(p.inicio) == u':')
            esperados.push_back(p);
    exige(achados == esperados, "os nomes são os parâmetros da instrução",
          [&] { return descreve(sql, r); });

    // The server reads the same literals, identifiers, comments and bodies in the text it gets,
    // and every placeholder as a parameter of its own.
    const fuzz::Lexico saida = fuzz::analisaSql(r.text, false);
    if (saida.erro) {
        // Only a name followed by a character that PostgreSQL would read as its continuation
        // (a symbol outside ASCII) makes "$n" junk; the server then refuses the statement.
        bool junto = false;
        for (const Marcador &m : marcadores) {
            const qsizetype depois = m.saida + m.tamanhoSaida;
            junto =
                junto || (depois < r.text.size() && fuzz::lexico::inicioIdent(r.text.at(depois)));
        }
        exige(junto, "o texto enviado não tem erro léxico a mais",
              [&] { return descreve(sql, r); });
        return 0;
    }
    exige(textos(sql, entrada.protegidos) == textos(r.text, saida.protegidos),
          "literais, identificadores, comentários e corpos seguem iguais",
          [&] { return descreve(sql, r); });
    for (const Marcador &m : marcadores) {
        const qsizetype inicio = m.saida + m.tamanhoSaida - (1 + QString::number(m.indice).size());
        bool achado = false;
        for (const fuzz::Trecho &p : saida.parametros)
            achado = achado || (p.inicio == inicio && p.fim == m.saida + m.tamanhoSaida);
        exige(achado, "cada $n é um parâmetro para o servidor", [&] { return descreve(sql, r); });
    }
    return 0;
}
