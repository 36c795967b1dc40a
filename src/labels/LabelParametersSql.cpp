/*
 * Describes two lookups by table, result column, key column and statement name, leaving the key
 * value to the caller. catalogo builds its statements from the same descriptions, so a changed
 * table or column reaches the catalogue too.
 */
#include "labels/LabelParametersSql.h"

namespace LabelParametersSql {

RotinasBancoSql::Busca ParametroBalanca()
{
    return {QStringLiteral(R"(NORAX_PCP.PARAMETRO_BALANCA)"),
            QStringLiteral("ID_PARAMETRO_BALANCA"), QStringLiteral("upper(ESTACAO)"), QString(),
            QStringLiteral("LabelParameters.ParametroBalanca")};
}

RotinasBancoSql::Busca EmpresaDaLinha()
{
    return {QStringLiteral(R"(NORAX_PCP.LINHA_PRODUCAO)"), QStringLiteral("CODIGO_EMPRESA"),
            QStringLiteral("ID_LINHA_PRODUCAO"), QString(),
            QStringLiteral("LabelParameters.EmpresaDaLinha")};
}

db::Statements catalogo()
{
    return {
        RotinasBancoSql::BuscaValor(ParametroBalanca()),
        RotinasBancoSql::BuscaValor(EmpresaDaLinha()),
    };
}

} // namespace LabelParametersSql
