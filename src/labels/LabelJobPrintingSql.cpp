#include "labels/LabelJobPrintingSql.h"

#include <functional>

namespace LabelJobPrintingSql {

using T = db::FieldType;

namespace {

// An SQL string literal.
QString literal(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

// No format is null, as on the ERP's database, where '' is null: the value then pads nothing.
QString formatoSql(const QString &formato)
{
    return formato.isEmpty() ? QStringLiteral("NULL") : literal(formato);
}

} // namespace

QString Layout()
{
    return QStringLiteral("SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, "
                          "       L.ID_IDIOMA, L.SQL, L.ATIVO, COALESCE(L.NOVO_LAYOUT, 0) NOVO_LAYOUT "
                          "  FROM NORAX_VEN.LAYOUT_EXP L "
                          " WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT");
}

QString CamposLayout()
{
    return QStringLiteral("SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, "
                          "       l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO, l.FORMATO, l.TAMANHO, "
                          "       l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO "
                          "  FROM NORAX_VEN.LAYOUT_EXP_CAMPO l "
                          "  JOIN norax_ven.layout_exp_registro r "
                          "    ON l.id_layout_exp_registro = r.id_layout_exp_registro "
                          " WHERE r.id_layout_exp = :id_layout_exp "
                          " ORDER BY r.ordem, l.ordem");
}

QString SomenteLeitura()
{
    return QStringLiteral("SET TRANSACTION READ ONLY");
}

QString ColunaDados(int i) { return QStringLiteral("\"c%1\"").arg(i + 1); }

QString Constante(const QString &conteudo, bool fixo, bool elimina, const QString &tamanho)
{
    const QString c = literal(conteudo);
    // An empty text is null there too: a fixed width pads nothing for it.
    return elimina ? QStringLiteral("TRIM(%1)").arg(c)
                   : (fixo ? QStringLiteral("RPAD(NULLIF(%1, ''), %2)").arg(c, tamanho) : c);
}

QString Numero(const QString &coluna, const QString &formato, bool fixo, bool elimina, const QString &tamanho)
{
    const QString nls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");
    const QString num =
        QStringLiteral("norax.to_char((%1)::numeric, %2, %3)").arg(coluna, formatoSql(formato), nls);
    if (fixo)
        return elimina ? QStringLiteral("TRIM(%1)").arg(num)
                       : QStringLiteral("RPAD(NULLIF(TRIM(%1), ''), %2)").arg(num, tamanho);
    return elimina ? QStringLiteral("TRIM( %1)").arg(num) : num;
}

QString Data(const QString &coluna, const QString &formato, bool fixo, bool elimina, const QString &tamanho)
{
    const QString data = QStringLiteral("norax.to_char((%1)::timestamp , %2)").arg(coluna, formatoSql(formato));
    if (fixo)
        return elimina ? QStringLiteral("TRIM(%1)").arg(data)
                       : QStringLiteral("RPAD(NULLIF(%1, ''), %2)").arg(data, tamanho);
    return elimina ? QStringLiteral("TRIM( %1)").arg(data) : data;
}

QString Texto(const QString &coluna, bool fixo, bool elimina, const QString &tamanho)
{
    const QString texto = QStringLiteral("(%1)::text").arg(coluna);
    if (fixo)
        return elimina ? QStringLiteral("TRIM(%1)").arg(texto)
                       : QStringLiteral("RPAD(NULLIF(%1, ''), %2)").arg(texto, tamanho);
    return elimina ? QStringLiteral("TRIM(%1)").arg(texto) : texto;
}

QString Campo(const QString &expressao, const QString &ordem, const QString &sufixo)
{
    return u' ' + expressao + QStringLiteral(" AS X") + ordem + sufixo;
}

QString AcrescentaCampo(const QString &selecao, const QString &campo)
{
    if (selecao.isEmpty())
        return QStringLiteral("SELECT ") + campo;
    return selecao + QStringLiteral(", ") + QStringLiteral("\r") + campo;
}

QString Final(const QString &selecao, const QString &dados, int colunas)
{
    QStringList nomes;
    for (int i = 0; i < colunas; ++i)
        nomes << ColunaDados(i);
    const QString derivada = QStringLiteral(") T(") + nomes.join(QStringLiteral(", ")) + QStringLiteral(")");
    return selecao.isEmpty() ? QStringLiteral("SELECT NULL LINHA FROM (") + dados + derivada
                             : selecao + QStringLiteral("   FROM (") + dados + derivada;
}

db::Instrucoes catalogo()
{
    const QString n = QStringLiteral("LabelJobImpressao.");
    // A layout's data statement stands in as a row of a number, a date, a text and an integer.
    const QString dados = QStringLiteral("SELECT 1234.5::numeric PESO, now() DATA_PRODUCAO, "
                                         "'Picanha D''Ávila'::text PRODUTO, 12 QUANTIDADE");
    const QString numero = ColunaDados(0), data = ColunaDados(1), texto = ColunaDados(2),
                  inteiro = ColunaDados(3);
    // Every field of one kind, fixed or not, trimmed or not, one after the other.
    const auto campos = [&](const std::function<QString(bool fixo, bool elimina)> &expressao,
                            const QString &sufixo = QString()) {
        QString selecao;
        int ordem = 0;
        for (const bool fixo : {false, true})
            for (const bool elimina : {false, true})
                selecao = AcrescentaCampo(selecao, Campo(expressao(fixo, elimina), QString::number(++ordem), sufixo));
        return Final(selecao, dados, 4);
    };
    return {
        db::consulta(n + "Layout", Layout(), {{"ID_LAYOUT", T::Float}}),
        db::consulta(n + "CamposLayout", CamposLayout(), {{"id_layout_exp", T::Float}}),
        db::libpq(n + "SomenteLeitura", SomenteLeitura()),
        db::consulta(n + "CamposConstantes",
                     campos([](bool fixo, bool elimina) { return Constante(QStringLiteral("Val. D'Oeste"), fixo, elimina, QStringLiteral("20")); })),
        db::consulta(n + "CamposNumericos",
                     campos([&](bool fixo, bool elimina) { return Numero(numero, QStringLiteral("FM99990D000"), fixo, elimina, QStringLiteral("12")); })),
        db::consulta(n + "CamposNumericosSemFormato",
                     campos([&](bool fixo, bool elimina) { return Numero(inteiro, QString(), fixo, elimina, QStringLiteral("6")); })),
        db::consulta(n + "CamposDatas",
                     campos([&](bool fixo, bool elimina) { return Data(data, QStringLiteral("DD/MM/YYYY"), fixo, elimina, QStringLiteral("10")); })),
        db::consulta(n + "CamposDatasSemFormato",
                     campos([&](bool fixo, bool elimina) { return Data(data, QString(), fixo, elimina, QStringLiteral("10")); })),
        db::consulta(n + "CamposTextos",
                     campos([&](bool fixo, bool elimina) { return Texto(texto, fixo, elimina, QStringLiteral("30")); })),
        db::consulta(n + "CamposTextosHexa",
                     campos([&](bool fixo, bool elimina) { return Texto(texto, fixo, elimina, QStringLiteral("30")); },
                            QStringLiteral("UNICODE"))),
        db::consulta(n + "SemCampos", Final(QString(), dados, 4)),
    };
}

} // namespace LabelJobPrintingSql
