/*
 * Turns one-letter situation codes of purchases, redispatches and invoices into captions, and
 * formats invoice keys and order numbers. Constant tables pair each code with its caption; C++
 * lookups go through procura and traduz and come out translated, while sqlCase writes the
 * redispatch and invoice tables into SQL CASE expressions in the source Portuguese. A purchase's
 * situation is instead derived from several values, in C++ or in SQL, as a code that LegendaCompra
 * can caption. No function keeps state between calls.
 */
#include "conference/model/SituacaoConferencia.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace SituacaoConferencia {

namespace {

// The captions are the Portuguese source texts (UTF-8); they are shown through translate().
struct Legenda {
    const char *codigo;
    // Serves both as the translation key and, through sqlCase, as text in query results, so
    // rewording it affects both.
    const char *texto;
};

// The codes of namespace Compra.
constexpr Legenda legendasCompra[] = {
    {"A", QT_TRANSLATE_NOOP("SituacaoConferencia", "Aguardando Chegada")},
    {"L", QT_TRANSLATE_NOOP("SituacaoConferencia", "Liberado")},
    {"E", QT_TRANSLATE_NOOP("SituacaoConferencia", "Em Conferência")},
    {"F", QT_TRANSLATE_NOOP("SituacaoConferencia", "Conferido")},
    {"C", QT_TRANSLATE_NOOP("SituacaoConferencia", "Concluído")},
};

// "Aguardando" first: a null or unknown code reads as it.
constexpr Legenda legendasRedespacho[] = {
    {"P", QT_TRANSLATE_NOOP("SituacaoConferencia", "Aguardando")},
    {"F", QT_TRANSLATE_NOOP("SituacaoConferencia", "Conferência Física")},
    {"A", QT_TRANSLATE_NOOP("SituacaoConferencia", "Aceito")},
    {"R", QT_TRANSLATE_NOOP("SituacaoConferencia", "Recusado")},
    {"C", QT_TRANSLATE_NOOP("SituacaoConferencia", "Concluído")},
};

// The same letter means different things per table: "A" is Aberta here, Aguardando Chegada for a
// purchase and Aceito for a redispatch, so a code must be looked up in the table of its own
// column.
constexpr Legenda legendasNota[] = {
    {"A", QT_TRANSLATE_NOOP("SituacaoConferencia", "Aberta")},
    {"F", QT_TRANSLATE_NOOP("SituacaoConferencia", "Fechada")},
    {"C", QT_TRANSLATE_NOOP("SituacaoConferencia", "Cancelada")},
    {"D", QT_TRANSLATE_NOOP("SituacaoConferencia", "Divergência")},
    {"V", QT_TRANSLATE_NOOP("SituacaoConferencia", "Advertência")},
    {"R", QT_TRANSLATE_NOOP("SituacaoConferencia", "Denegada")},
};

// Exact, case-sensitive match without trimming. The pointer refers to a constant table and stays
// valid; a null, empty or unknown code gives nullptr, which each caller turns into its own
// fallback.
template <size_t N>
const Legenda *procura(const Legenda (&legendas)[N], const QString &codigo)
{
    for (const Legenda &l : legendas)
        if (codigo == QLatin1String(l.codigo))
            return &l;
    return nullptr;
}

QString traduz(const Legenda *legenda)
{
    return legenda ? QCoreApplication::translate("SituacaoConferencia", legenda->texto) : QString();
}

// A caption or code as an SQL literal; they are the module's own constants.
QString literal(const QString &texto)
{
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// `coluna` and `senao` go into the statement as raw SQL, so a text fallback must arrive already
// quoted, as SqlSituacaoRedespacho does.
template <size_t N>
QString sqlCase(const QString &coluna, const Legenda (&legendas)[N], const QString &senao)
{
    QString sql = QStringLiteral("CASE ") + coluna;
    for (const Legenda &l : legendas)
        sql += QStringLiteral(" WHEN '") + QLatin1String(l.codigo) + QStringLiteral("' THEN ") +
               literal(QString::fromUtf8(l.texto));
    return sql + QStringLiteral(" ELSE ") + senao + QStringLiteral(" END");
}

} // namespace

// Text that is not exactly 44 digits or capital letters after trimming comes back untouched, outer
// spaces included. Lower-case letters fail the test too; CaracteresChaveNFe raises them
// beforehand.
QString FormataChaveNFe(const QString &chave)
{
    const QString d = chave.trimmed();
    const bool ehChave = d.size() == 44 && std::all_of(d.begin(), d.end(), [](QChar c) {
                             return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
                         });
    if (!ehChave)
        return chave;
    // Every "9" of the mask's picture takes the next character; the rest are separators.
    const QString picture = MascaraChaveNFe.section(u';', 0, 0);
    QString texto;
    // Advances only on a "9", so the picture may hold at most 44 of them; one more would read past
    // the end of the key.
    int proximo = 0;
    for (const QChar c : picture)
        texto += c == u'9' ? d.at(proximo++) : c;
    return texto;
}

// Separators, spaces and accented letters are dropped: "ab-1 2" becomes "AB12". The length is not
// checked here.
QString CaracteresChaveNFe(const QString &texto)
{
    // Only ASCII letters are raised: upper-casing the whole text makes "ß" "SS" and "ı" "I".
    QString r;
    for (const QChar c : texto)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            r += c;
        else if (c >= u'a' && c <= u'z')
            r += QChar(c.unicode() - u'a' + u'A');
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
        ++posicao;
        // `posicao` is 1-based and counts key characters only, not separators, so letters are
        // accepted from the 7th to the 18th character wherever the picture puts its separators.
        mascara += (posicao >= 7 && posicao <= 18) ? u'n' : u'0';
    }
    // The part after the semicolon makes "_" the character shown for blanks.
    return mascara + QStringLiteral(";_");
}

// Fixed notation with no decimals keeps large numbers out of exponent form: 2024 and 15 give
// "2024/15".
QString DocumentoOC(double ano, double numero)
{
    return QString::number(ano, 'f', 0) + u'/' + QString::number(numero, 'f', 0);
}

// The number is filled in after translation, so every translation must keep the %1. With
// `traduzida` false the Portuguese source text is used.
QString OrdemEmGravacao(const QString &documento, bool traduzida)
{
    const char *const texto = QT_TRANSLATE_NOOP(
        "SituacaoConferencia", "A Ordem de Compra %1 está sendo gravada por outro usuário e nada "
                               "foi gravado. Tente novamente.");
    return (traduzida ? QCoreApplication::translate("SituacaoConferencia", texto)
                      : QString::fromUtf8(texto))
        .arg(documento);
}

QString LegendaCompra(const QString &codigo)
{
    return traduz(procura(legendasCompra, codigo));
}

// Works from the conference and invoice situations alone, so it never answers Liberado. A closed
// conference counts as Concluido only once the invoice is "F": "C" with "F" gives Concluido, "C"
// with "A" gives Conferido. Blank or unknown situations read as awaiting arrival.
QString CodigoConferencia(const QString &situacao, const QString &situacaoNota)
{
    const QString s = situacao.trimmed().isEmpty() ? QStringLiteral("A") : situacao.trimmed();
    if (s == u"E")
        return Compra::EmConferencia;
    if (s == u"F")
        return Compra::Conferido;
    if (s == u"C")
        return situacaoNota == u"F" ? Compra::Concluido : Compra::Conferido;
    return Compra::AguardandoChegada;
}

QString LegendaConferencia(const QString &situacao, const QString &situacaoNota)
{
    return LegendaCompra(CodigoConferencia(situacao, situacaoNota));
}

QString LegendaRedespacho(const QString &situacao)
{
    const Legenda *legenda = procura(legendasRedespacho, situacao);
    return traduz(legenda ? legenda : &legendasRedespacho[0]);
}

QString LegendaNotaEntrada(const QString &situacao)
{
    return traduz(procura(legendasNota, situacao));
}

// The arguments are the table aliases the surrounding query uses. The result is a code, not a
// caption. The first matching WHEN wins, so order matters: a released order with conference 7 in
// situation 'C' and invoice 'F' also meets the Em Conferência test (id above 0, situation not 'F')
// and is Concluido only because that test comes earlier. An order that is not approved always ends
// as awaiting arrival.
QString SqlSituacaoCompra(const QString &oc, const QString &cfoc, const QString &lcf,
                          const QString &ne)
{
    const QString aprovado = oc + QStringLiteral(".APROVADO = 'S'");
    const QString liberado = QStringLiteral("COALESCE(%1.ID_LIBERACAO_CONFERE_FISICA, 0) > 0").arg(lcf);
    const QString idConf = QStringLiteral("COALESCE(%1.ID_CONFERENCIA_FISICA_OC, 0)").arg(cfoc);
    // A null conference situation counts as 'A', a missing invoice as 'A'.
    const QString sitConf = QStringLiteral("COALESCE(%1.SITUACAO, 'A')").arg(cfoc);
    const QString sitNota = QStringLiteral("COALESCE(%1.SITUACAO, 'A')").arg(ne);
    // The pieces are joined with no separator, so each one after the first needs its leading
    // space.
    QStringList sql;
    sql << QStringLiteral("CASE")
        << QStringLiteral(" WHEN %1 AND %2 AND %3 = 0 THEN %4")
               .arg(aprovado, liberado, idConf, literal(Compra::Liberado))
        << QStringLiteral(" WHEN %1 AND %2 = 'C' AND %3 = 'F' THEN %4")
               .arg(aprovado, sitConf, sitNota, literal(Compra::Concluido))
        << QStringLiteral(" WHEN %1 AND %2 AND %3 > 0 AND %4 <> 'F' THEN %5")
               .arg(aprovado, liberado, idConf, sitConf, literal(Compra::EmConferencia))
        << QStringLiteral(" WHEN %1 AND %2 = 'F' AND %3 <> 'F' THEN %4")
               .arg(aprovado, sitConf, sitNota, literal(Compra::Conferido))
        << QStringLiteral(" WHEN %1 = 'A' THEN %2").arg(sitConf, literal(Compra::AguardandoChegada))
        << QStringLiteral(" ELSE %1 END").arg(literal(Compra::AguardandoChegada));
    return sql.join(QString());
}

QString SqlSituacaoRedespacho(const QString &coluna)
{
    // The fallback repeats the caption of the table's first row, matching what LegendaRedespacho
    // does; change the two together.
    return sqlCase(coluna, legendasRedespacho, QStringLiteral("'Aguardando'"));
}

QString SqlSituacaoNotaEntrada(const QString &coluna)
{
    // An unknown code gives NULL, the counterpart of the empty text from LegendaNotaEntrada.
    return sqlCase(coluna, legendasNota, QStringLiteral("NULL"));
}

QString SqlLegendaEmpresa(const QString &codigo, const QString &razaoSocial)
{
    // Both arguments are inserted as SQL expressions, such as column names, not as quoted values.
    return QStringLiteral("concat('(', NORAX.TO_CHAR(%1, '09'), ') ', %2)").arg(codigo, razaoSocial);
}

} // namespace SituacaoConferencia
