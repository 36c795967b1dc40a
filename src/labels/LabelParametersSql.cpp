#include "labels/LabelParametersSql.h"

namespace LabelParametersSql {

RotinasBancoSql::Busca ParametroBalanca()
{
    return {QStringLiteral("NORAX_PCP.PARAMETRO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA"),
            QStringLiteral("upper(ESTACAO)"), QString()};
}

RotinasBancoSql::Busca EmpresaDaLinha()
{
    return {QStringLiteral("NORAX_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
            QStringLiteral("ID_LINHA_PRODUCAO"), QString()};
}

db::Instrucoes catalogo()
{
    const auto texto = [](const RotinasBancoSql::Busca &b) {
        return RotinasBancoSql::BuscaValor(b.tabela, b.coluna, b.colunaChave, b.condicao).join(u'\n');
    };
    const QString n = QStringLiteral("LabelParameters.");
    return {
        db::consulta(n + "ParametroBalanca", texto(ParametroBalanca())),
        db::consulta(n + "EmpresaDaLinha", texto(EmpresaDaLinha())),
    };
}

} // namespace LabelParametersSql
