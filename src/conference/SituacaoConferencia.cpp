/*
 * Turns situation codes, order numbers and NF-e keys into display text, either in C++ or as SQL
 * for a query to compute. Two caption tables serve both ways: a lookup by code, and sqlCase, which
 * writes the same pairs as a CASE. Key formatting and the edit mask share the picture in
 * MascaraChaveNFe, the part before its first semicolon. The Sql functions insert their arguments
 * as written, so callers must pass column names, aliases or SQL expressions, never a user's text.
 */
#include "conference/SituacaoConferencia.h"

#include <QStringList>

#include <algorithm>

namespace SituacaoConferencia {

namespace {

struct Legenda {
    const char *codigo;
    const char16_t *texto;
};

constexpr Legenda legendasRedespacho[] = {
    {"P", u"Aguardando"}, {"F", u"Conferência Física"}, {"A", u"Aceito"},
    {"R", u"Recusado"},   {"C", u"Concluído"},
};

constexpr Legenda legendasNota[] = {
    {"A", u"Aberta"},     {"F", u"Fechada"},     {"C", u"Cancelada"},
    {"D", u"Divergência"}, {"V", u"Advertência"}, {"R", u"Denegada"},
};

// A caption as an SQL literal; the captions are the module's own constants.
QString literal(const QString &texto)
{
    // Doubling the quote keeps a caption with an apostrophe inside its literal.
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

template <size_t N>
QString sqlCase(const QString &coluna, const Legenda (&legendas)[N], const QString &senao)
{
    QString sql = QStringLiteral("CASE ") + coluna;
    for (const Legenda &l : legendas)
        sql += QStringLiteral(" WHEN '") + QLatin1String(l.codigo) + QStringLiteral("' THEN ") +
               literal(QString::fromUtf16(l.texto));
    // `senao` goes in as written, so a text needs its own quotes, while NULL goes bare.
    return sql + QStringLiteral(" ELSE ") + senao + QStringLiteral(" END");
}

} // namespace

QString FormataChaveNFe(const QString &chave)
{
    const QString d = chave.trimmed();
    // Only 44 digits or capital letters, after trimming, count as a key; anything else is returned
    // as it came.
    const bool ehChave = d.size() == 44 && std::all_of(d.begin(), d.end(), [](QChar c) {
                             return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
                         });
    if (!ehChave)
        return chave;
    // Every "9" of the mask's picture takes the next character; the rest are separators.
    const QString picture = MascaraChaveNFe.section(u';', 0, 0);
    QString texto;
    // Advances only on a "9", so the picture may hold no more than 44 of them, or d.at would run
    // past the key.
    int proximo = 0;
    for (const QChar c : picture)
        texto += c == u'9' ? d.at(proximo++) : c;
    return texto;
}

QString CaracteresChaveNFe(const QString &texto)
{
    QString r;
    // Upper case comes first, so a typed "a" is kept as "A" rather than dropped: "12.ab-3" gives
    // "12AB3".
    for (const QChar c : texto.toUpper())
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            r += c;
    return r;
}

QString MascaraEdicaoChaveNFe()
{
    // In Qt's mask language "0" is an optional digit, "n" an optional letter or digit, ">" turns
    // what follows to upper case.
    const QString picture = MascaraChaveNFe.section(u';', 0, 0);
    QString mascara = QStringLiteral(">");
    int posicao = 0;
    for (const QChar c : picture) {
        if (c != u'9') {
            mascara += c;
            continue;
        }
        // Counts key characters from 1, leaving separators out, so characters 7 to 18 may be
        // letters or digits and the others digits only.
        ++posicao;
        mascara += (posicao >= 7 && posicao <= 18) ? u'n' : u'0';
    }
    return mascara + QStringLiteral(";_");
}

QString DocumentoOC(double ano, double numero)
{
    // Format 'f' without decimals avoids the exponent of the default format: 2024 and 1234567 give
    // "2024/1234567", not "2024/1.23457e+06".
    return QString::number(ano, 'f', 0) + u'/' + QString::number(numero, 'f', 0);
}

QString LegendaConferencia(const QString &situacao, const QString &situacaoNota)
{
    // A blank situation counts as "A", which ends at AguardandoChegada like any code not tested
    // below.
    const QString s = situacao.trimmed().isEmpty() ? QStringLiteral("A") : situacao.trimmed();
    if (s == u"E")
        return EmConferencia;
    if (s == u"F")
        return Conferido;
    if (s == u"C")
        return situacaoNota == u"F" ? Concluido : Conferido;
    return AguardandoChegada;
}

QString LegendaRedespacho(const QString &situacao)
{
    for (const Legenda &l : legendasRedespacho)
        if (situacao == QLatin1String(l.codigo))
            return QString::fromUtf16(l.texto);
    // The same fallback as the ELSE in SqlSituacaoRedespacho; change both together, or the screen
    // and the query disagree.
    return QStringLiteral("Aguardando");
}

QString LegendaNotaEntrada(const QString &situacao)
{
    for (const Legenda &l : legendasNota)
        if (situacao == QLatin1String(l.codigo))
            return QString::fromUtf16(l.texto);
    return {};
}

QString SqlSituacaoCompra(const QString &oc, const QString &cfoc, const QString &lcf,
                          const QString &ne)
{
    const QString aprovado = oc + QStringLiteral(".APROVADO = 'S'");
    const QString liberado = QStringLiteral("COALESCE(%1.ID_LIBERACAO_CONFERE_FISICA, 0) > 0").arg(lcf);
    const QString idConf = QStringLiteral("COALESCE(%1.ID_CONFERENCIA_FISICA_OC, 0)").arg(cfoc);
    // A null conference situation counts as 'A', a missing invoice as 'A'.
    const QString sitConf = QStringLiteral("COALESCE(%1.SITUACAO, 'A')").arg(cfoc);
    const QString sitNota = QStringLiteral("COALESCE(%1.SITUACAO, 'A')").arg(ne);
    QStringList sql;
    // The first matching WHEN wins. Conference 'C' with invoice 'F' must be tested before the
    // third branch, because 'C' <> 'F' would show a released one as EmConferencia. An order that
    // is not approved can only reach the last two branches. The arg calls with several values
    // replace their markers in one pass, so a "%" inside a value is not read as a marker.
    sql << QStringLiteral("CASE")
        << QStringLiteral(" WHEN %1 AND %2 AND %3 = 0 THEN %4")
               .arg(aprovado, liberado, idConf, literal(Liberado))
        << QStringLiteral(" WHEN %1 AND %2 = 'C' AND %3 = 'F' THEN %4")
               .arg(aprovado, sitConf, sitNota, literal(Concluido))
        << QStringLiteral(" WHEN %1 AND %2 AND %3 > 0 AND %4 <> 'F' THEN %5")
               .arg(aprovado, liberado, idConf, sitConf, literal(EmConferencia))
        << QStringLiteral(" WHEN %1 AND %2 = 'F' AND %3 <> 'F' THEN %4")
               .arg(aprovado, sitConf, sitNota, literal(Conferido))
        << QStringLiteral(" WHEN %1 = 'A' THEN %2").arg(sitConf, literal(AguardandoChegada))
        << QStringLiteral(" ELSE %1 END").arg(literal(AguardandoChegada));
    return sql.join(QString());
}

QString SqlSituacaoRedespacho(const QString &coluna)
{
    return sqlCase(coluna, legendasRedespacho, QStringLiteral("'Aguardando'"));
}

QString SqlSituacaoNotaEntrada(const QString &coluna)
{
    return sqlCase(coluna, legendasNota, QStringLiteral("NULL"));
}

QString SqlLegendaEmpresa(const QString &codigo, const QString &razaoSocial)
{
    return QStringLiteral("concat('(', NORAX.TO_CHAR(%1, '09'), ') ', %2)").arg(codigo, razaoSocial);
}

} // namespace SituacaoConferencia
