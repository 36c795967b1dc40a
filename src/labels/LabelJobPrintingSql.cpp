/*
 * Builds the SQL text that turns a layout's fields into one select over the layout's own data
 * statement. A field's value goes through Constante, Numero, Data or Texto to become an
 * expression, Campo names it, and AcrescentaCampo adds it to the growing select list. Final then
 * wraps the data statement as a subquery and renames its columns by position, so the names from
 * ColunaDados used in the expressions must match the ones Final declares. Values, formats and
 * widths are written into the text, not bound as parameters. catalogo lists the fixed statements
 * and sample variants of the final one.
 */
#include "labels/LabelJobPrintingSql.h"

#include <functional>

namespace LabelJobPrintingSql {

using T = db::FieldType;

namespace {

// An SQL string literal.
QString literal(const QString &s)
{
    // The text goes straight into a statement, so an inner quote is doubled to keep the literal
    // closed where it should be: Val. D'Oeste becomes 'Val. D''Oeste'.
    return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// No format is null, as on the ERP's database, where '' is null: the value then pads nothing.
QString formatoSql(const QString &formato)
{
    return formato.isEmpty() ? QStringLiteral("NULL") : literal(formato);
}

} // namespace

db::Statement Layout()
{
    // The layout is picked by its id alone: an inactive one comes back too, with ATIVO for the
    // caller to test. A null NOVO_LAYOUT reads as 0.
    return {QStringLiteral("LabelJobPrinting.Layout"),
            QStringLiteral(
                R"(SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO,
       L.ID_IDIOMA, L.SQL, L.ATIVO, COALESCE(L.NOVO_LAYOUT, 0) NOVO_LAYOUT
  FROM NORAX_VEN.LAYOUT_EXP L
 WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT)"),
            {{"ID_LAYOUT", T::Float}}};
}

db::Statement CamposLayout()
{
    // Both tables have an ORDEM, so the record's is renamed ordem_registro. Rows come record by
    // record, then field by field, and a record without fields gives no row.
    return {QStringLiteral("LabelJobPrinting.CamposLayout"),
            QStringLiteral(R"(SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO,
       l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO, l.FORMATO, l.TAMANHO,
       l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO
  FROM NORAX_VEN.LAYOUT_EXP_CAMPO l
  JOIN norax_ven.layout_exp_registro r
    ON l.id_layout_exp_registro = r.id_layout_exp_registro
 WHERE r.id_layout_exp = :id_layout_exp
 ORDER BY r.ordem, l.ordem)"),
            {{"id_layout_exp", T::Float}}};
}

db::Statement SomenteLeitura()
{
    // The setting holds for the current transaction, so this must run after one has begun; outside
    // a transaction block PostgreSQL gives a warning and makes nothing read-only.
    return db::Statement::libpq(QStringLiteral("LabelJobPrinting.SomenteLeitura"),
                                QStringLiteral(R"(SET TRANSACTION READ ONLY)"));
}

QString ColunaDados(int i)
{
    // Index 0 gives "c1". Naming by position means the data statement's own column names may
    // repeat or be missing without harm to the expressions.
    return QStringLiteral("\"c%1\"").arg(i + 1);
}

QString Constante(const QString &conteudo, bool fixo, bool elimina, const QString &tamanho)
{
    // `elimina` wins over `fixo`. With AB and a width of 5 the fixed form gives AB and three
    // blanks, while ABCDEF is cut to ABCDE, since RPAD also shortens. `tamanho` is pasted in
    // unquoted, so it must read as an SQL integer.
    const QString c = literal(conteudo);
    // An empty text is null there too: a fixed width pads nothing for it.
    return elimina ? QStringLiteral("TRIM(%1)").arg(c)
                   : (fixo ? QStringLiteral("RPAD(NULLIF(%1, ''), %2)").arg(c, tamanho) : c);
}

QString Numero(const QString &coluna, const QString &formato, bool fixo, bool elimina,
               const QString &tamanho)
{
    // The quotes are doubled because this is itself an SQL literal: the function receives
    // NLS_NUMERIC_CHARACTERS=',.', a comma for decimals and a point for groups.
    const QString nls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");
    const QString num = QStringLiteral("norax.to_char((%1)::numeric, %2, %3)")
                            .arg(coluna, formatoSql(formato), nls);
    // A fixed number is trimmed before it is padded, so a leading blank from the format does not
    // shift the digits: a blank and 12 at width 6 become 12 and four blanks.
    if (fixo)
        return elimina ? QStringLiteral("TRIM(%1)").arg(num)
                       : QStringLiteral("RPAD(NULLIF(TRIM(%1), ''), %2)").arg(num, tamanho);
    return elimina ? QStringLiteral("TRIM( %1)").arg(num) : num;
}

QString Data(const QString &coluna, const QString &formato, bool fixo, bool elimina,
             const QString &tamanho)
{
    // The cast lets a plain date column through as well; a value with a time zone is turned into
    // the session's local time first.
    const QString data =
        QStringLiteral("norax.to_char((%1)::timestamp , %2)").arg(coluna, formatoSql(formato));
    if (fixo)
        return elimina ? QStringLiteral("TRIM(%1)").arg(data)
                       : QStringLiteral("RPAD(NULLIF(%1, ''), %2)").arg(data, tamanho);
    return elimina ? QStringLiteral("TRIM( %1)").arg(data) : data;
}

QString Texto(const QString &coluna, bool fixo, bool elimina, const QString &tamanho)
{
    // The cast to text lets TRIM and RPAD take a column of another type, such as an integer.
    const QString texto = QStringLiteral("(%1)::text").arg(coluna);
    if (fixo)
        return elimina ? QStringLiteral("TRIM(%1)").arg(texto)
                       : QStringLiteral("RPAD(NULLIF(%1, ''), %2)").arg(texto, tamanho);
    return elimina ? QStringLiteral("TRIM(%1)").arg(texto) : texto;
}

QString Campo(const QString &expressao, const QString &ordem, const QString &sufixo)
{
    // Order 3 with the suffix UNICODE ends in AS X3UNICODE; the name is unquoted, so PostgreSQL
    // folds it to lower case.
    return u' ' + expressao + QStringLiteral(" AS X") + ordem + sufixo;
}

QString AcrescentaCampo(const QString &selecao, const QString &campo)
{
    // The first field brings the SELECT keyword with it, which is why Final puts none before a
    // list that is not empty.
    if (selecao.isEmpty())
        return QStringLiteral(R"(SELECT )") + campo;
    return selecao + QStringLiteral(", ") + QStringLiteral("\r") + campo;
}

db::Statement Final(const QString &selecao, const QString &dados, int colunas)
{
    // PostgreSQL refuses more names than the data statement has columns, and an empty list does
    // not parse, so `colunas` must be at least 1 and no more than the real count. The two-argument
    // form of arg fills both places in one pass, so a %1 inside the data statement's text is left
    // alone.
    QStringList nomes;
    for (int i = 0; i < colunas; ++i)
        nomes << ColunaDados(i);
    const QString colunasDados = nomes.join(QStringLiteral(", "));
    // The data statement ends on a line of its own: a closing line comment there stays its own.
    return {QStringLiteral("LabelJobPrinting.Final"),
            selecao.isEmpty()
                ? QStringLiteral(R"(SELECT NULL LINHA FROM (%1
) T(%2))").arg(dados, colunasDados)
                : QStringLiteral(R"(%1   FROM (%2
) T(%3))").arg(selecao, dados, colunasDados)};
}

db::Statements catalogo()
{
    // A layout's data statement stands in as a row of a number, a date, a text and an integer.
    const QString dados = QStringLiteral(
        R"(SELECT 1234.5::numeric PESO, now() DATA_PRODUCAO, 'Picanha D''Ávila'::text PRODUTO, 12 QUANTIDADE)");
    // The indexes follow the order of the sample row's columns above.
    const QString numero = ColunaDados(0), data = ColunaDados(1), texto = ColunaDados(2),
                  inteiro = ColunaDados(3);
    // Every field of one kind, fixed or not, trimmed or not, one after the other.
    const auto campos = [&](const std::function<QString(bool fixo, bool elimina)> &expressao,
                            const QString &sufixo = QString()) {
        // The loops give X1 plain, X2 trimmed, X3 fixed and X4 fixed and trimmed, so one statement
        // covers the four branches of an expression.
        QString selecao;
        int ordem = 0;
        for (const bool fixo : {false, true})
            for (const bool elimina : {false, true})
                selecao = AcrescentaCampo(
                    selecao, Campo(expressao(fixo, elimina), QString::number(++ordem), sufixo));
        return Final(selecao, dados, 4);
    };
    // Each kind of field names a variant of the final statement.
    const auto variante = [](const QString &nome, const db::Statement &final) {
        // Gives names such as LabelJobPrinting.Final.CamposDatas. Name and text are enough here,
        // since Final declares no parameters.
        return db::Statement(final.name() + u'.' + nome, final.text());
    };
    return {
        Layout(),
        CamposLayout(),
        SomenteLeitura(),
        variante(QStringLiteral("CamposConstantes"), campos([](bool fixo, bool elimina) {
                     return Constante(QStringLiteral("Val. D'Oeste"), fixo, elimina,
                                      QStringLiteral("20"));
                 })),
        variante(QStringLiteral("CamposNumericos"), campos([&](bool fixo, bool elimina) {
                     return Numero(numero, QStringLiteral("FM99990D000"), fixo, elimina,
                                   QStringLiteral("12"));
                 })),
        variante(QStringLiteral("CamposNumericosSemFormato"), campos([&](bool fixo, bool elimina) {
                     // An empty format takes the NULL branch of formatoSql, and the integer column
                     // exercises the cast to numeric.
                     return Numero(inteiro, QString(), fixo, elimina, QStringLiteral("6"));
                 })),
        variante(QStringLiteral("CamposDatas"), campos([&](bool fixo, bool elimina) {
                     return Data(data, QStringLiteral("DD/MM/YYYY"), fixo, elimina,
                                 QStringLiteral("10"));
                 })),
        variante(QStringLiteral("CamposDatasSemFormato"), campos([&](bool fixo, bool elimina) {
                     return Data(data, QString(), fixo, elimina, QStringLiteral("10"));
                 })),
        variante(QStringLiteral("CamposTextos"), campos([&](bool fixo, bool elimina) {
                     return Texto(texto, fixo, elimina, QStringLiteral("30"));
                 })),
        variante(QStringLiteral("CamposTextosHexa"), campos(
                                                         [&](bool fixo, bool elimina) {
                                                             return Texto(texto, fixo, elimina,
                                                                          QStringLiteral("30"));
                                                         },
                                                         QStringLiteral("UNICODE"))),
        Final(QString(), dados, 4),
    };
}

} // namespace LabelJobPrintingSql
