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
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

template <size_t N>
QString sqlCase(const QString &coluna, const Legenda (&legendas)[N], const QString &senao)
{
    QString sql = QStringLiteral("CASE ") + coluna;
    for (const Legenda &l : legendas)
        sql += QStringLiteral(" WHEN '") + QLatin1String(l.codigo) + QStringLiteral("' THEN ") +
               literal(QString::fromUtf16(l.texto));
    return sql + QStringLiteral(" ELSE ") + senao + QStringLiteral(" END");
}

} // namespace

QString FormataChaveNFe(const QString &chave)
{
    const QString d = chave.trimmed();
    if (d.size() != 44 || !std::all_of(d.begin(), d.end(), [](QChar c) { return c.isDigit(); }))
        return chave;
    // Groups of the mask: state, year-month, CNPJ 2.3.3/4-2, model, series, number, code, digit.
    return d.mid(0, 2) + u'-' + d.mid(2, 4) + u'-' + d.mid(6, 2) + u'.' + d.mid(8, 3) + u'.' +
           d.mid(11, 3) + u'/' + d.mid(14, 4) + u'-' + d.mid(18, 2) + u'-' + d.mid(20, 2) + u'-' +
           d.mid(22, 3) + u'-' + d.mid(25, 9) + u'-' + d.mid(34, 9) + u'-' + d.mid(43, 1);
}

QString DocumentoOC(double ano, double numero)
{
    return QString::number(ano, 'f', 0) + u'/' + QString::number(numero, 'f', 0);
}

QString LegendaConferencia(const QString &situacao, const QString &situacaoNota)
{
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
