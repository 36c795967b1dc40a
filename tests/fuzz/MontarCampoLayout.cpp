// The statement of a field layout, built from the layout's rows: MontarCampoLayout's select list
// and the final statement around the layout's data statement. Layout texts (constants, formats)
// are data: they reach the statement only as string literals that read back as the texts, and
// the statement has the same tokens, literals aside, whatever the texts say. The data statement
// keeps its own tokens in its place: nothing of it reaches past the wrapping (a closing line
// comment included), and nothing of the wrapping reaches into it.
#include "Fuzz.h"
#include "PostgresLexer.h"

#include "labels/LabelJob.h"
#include "labels/LabelJobPrintingSql.h"

#include <QStringList>

#include <vector>

namespace
{

using fuzz::exige;

const db::FieldType kTipos[] = {db::FieldType::Integer, db::FieldType::Float,
                                db::FieldType::Date,    db::FieldType::DateTime,
                                db::FieldType::String,  db::FieldType::Memo,
                                db::FieldType::Unknown, db::FieldType::Boolean};

// The statement with every protected stretch (literal, quoted identifier, comment, dollar body)
// replaced by one mark: its shape.
QString forma(const QString &sql, const fuzz::Lexico &l)
{
    QString r;
    qsizetype i = 0;
    for (const fuzz::Trecho &t : l.protegidos) {
        r += sql.mid(i, t.inicio - i) + QChar(0xFFFC);
        i = t.fim;
    }
    return r + sql.mid(i);
}

// A standard string literal's value ('' is one quote); null when the stretch is not one.
QString valorLiteral(const QString &trecho, bool &literal)
{
    literal = trecho.size() >= 2 && trecho.startsWith(u'\'') && trecho.endsWith(u'\'');
    return literal ? trecho.mid(1, trecho.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"))
                   : QString();
}

std::vector<fuzz::Trecho> deslocados(std::vector<fuzz::Trecho> v, qsizetype d)
{
    for (fuzz::Trecho &t : v) {
        t.inicio += d;
        t.fim += d;
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    const int quantos = e.byte() % 6;
    const int colunas = 1 + e.byte() % 12;
    QString selecao, neutra;
    QStringList textos; // every layout text given
    bool unicode = false, unicodeEsperado = false;
    for (int i = 0; i < quantos; ++i) {
        const uint8_t b = e.byte();
        LabelJob::CampoLayout c;
        const uint8_t t = e.byte();
        c.tipo = t % 4 == 0 ? QStringLiteral("V") : t % 4 == 1 ? QStringLiteral("U")
                 : t % 4 == 2 ? QStringLiteral("C") : e.texto();
        c.conteudo = e.texto();
        c.formato = e.texto();
        c.fixo = b & 1;
        c.elimina = b & 2;
        const uint8_t n = e.byte();
        if (!(b & 4))
            c.tamanho = int(int8_t(n)) * 37; // negative and zero widths too
        c.ordemRegistro = (int(e.byte()) << 8 | e.byte()) % 10000; // numeric(4), from 0
        // Text read from the database holds no NUL.
        if (c.conteudo.contains(QChar(0)) || c.formato.contains(QChar(0)) || c.tipo.contains(QChar(0)))
            return 0;
        const LabelJob::ColunaLayout coluna{e.byte() % colunas, kTipos[(b >> 3) % 8]};
        textos << c.conteudo << c.formato;
        unicodeEsperado = unicodeEsperado || c.tipo == u"U";

        bool ignorado = false;
        selecao = LabelJob::MontarCampoLayout(c, coluna, selecao, unicode);
        LabelJob::CampoLayout n0 = c;
        n0.conteudo = QStringLiteral("a");
        n0.formato = c.formato.isEmpty() ? QString() : QStringLiteral("a");
        neutra = LabelJob::MontarCampoLayout(n0, coluna, neutra, ignorado);
    }
    exige(unicode == unicodeEsperado, "um campo \"U\" marca a saída direta", selecao);

    const fuzz::Lexico real = fuzz::analisaSql(selecao, false);
    const fuzz::Lexico neutro = fuzz::analisaSql(neutra, false);
    exige(!real.erro && !real.aberto, "a lista é bem formada", selecao);
    exige(forma(selecao, real) == forma(neutra, neutro),
          "os textos do layout não mudam a forma da instrução",
          [&] { return QStringLiteral("real «%1»\nneutra «%2»").arg(selecao, neutra); });
    for (const fuzz::Trecho &t : real.protegidos) {
        const QString trecho = selecao.mid(t.inicio, t.fim - t.inicio);
        bool literal = false;
        const QString valor = valorLiteral(trecho, literal);
        if (!literal) {
            exige(trecho.size() >= 3 && trecho.startsWith(u'"') && trecho.endsWith(u'"') &&
                      trecho.at(1) == u'c',
                  "fora dos literais só as colunas por posição", trecho);
            continue;
        }
        exige(valor.isEmpty() || valor == QStringLiteral("NLS_NUMERIC_CHARACTERS=',.'") ||
                  textos.contains(valor),
              "um literal é um texto do layout, lido de volta igual",
              [&] { return QStringLiteral("«%1» em «%2»").arg(trecho, selecao); });
    }

    // The final statement around a data statement that the server would read as written.
    const QString consulta = e.texto();
    if (consulta.contains(QChar(0)))
        return 0;
    const fuzz::Lexico lidos = fuzz::analisaSql(consulta, false);
    if (lidos.erro || lidos.aberto)
        return 0;
    const QString final = LabelJobPrintingSql::Final(selecao, consulta, colunas).text();
    const qsizetype de = final.indexOf(QStringLiteral("FROM ("), selecao.size());
    const qsizetype inicio = de + 6;
    exige(de >= selecao.size() && final.mid(inicio, consulta.size()) == consulta,
          "a consulta de dados está na instrução", final);
    const QString antes = final.left(inicio), depois = final.mid(inicio + consulta.size());
    const fuzz::Lexico todos = fuzz::analisaSql(final, false);
    std::vector<fuzz::Trecho> esperados = fuzz::analisaSql(antes, false).protegidos;
    for (const fuzz::Trecho &t : deslocados(lidos.protegidos, inicio))
        esperados.push_back(t);
    for (const fuzz::Trecho &t :
         deslocados(fuzz::analisaSql(depois, false).protegidos, inicio + consulta.size()))
        esperados.push_back(t);
    exige(!todos.aberto && todos.protegidos == esperados,
          "a consulta de dados fica no seu lugar", final);
    exige(depois.contains(QStringLiteral("T(\"c%1\")").arg(colunas)) ||
              depois.contains(QStringLiteral(", \"c%1\")").arg(colunas)),
          "as colunas da consulta são renomeadas por posição", final);
    return 0;
}
