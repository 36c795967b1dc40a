/*
 * Builds the statements that RotinasBanco.cpp runs, each a text with a name and, for some,
 * declared parameter types. Aliases and parameter names are a contract with that file, which binds
 * and reads by them, so both sides change together. Most texts are fixed; InsereClausulaIn and
 * BuscaValor put theirs together from parts. catalogo calls the same builders, so its list carries
 * the texts that really run.
 */
#include "data/RotinasBancoSql.h"

namespace RotinasBancoSql {

using T = db::FieldType;

db::Statement DataServidor()
{
    // The quotes keep the alias in mixed case; PostgreSQL folds unquoted names to lower case.
    return {QStringLiteral("RotinasBanco.DataServidor"),
            QStringLiteral(R"(SELECT norax.sysdate() "Data")")};
}

db::Statement UsuarioAtual()
{
    // USER is a reserved word in PostgreSQL, so the alias has to be quoted.
    return {QStringLiteral("RotinasBanco.UsuarioAtual"),
            QStringLiteral(R"(select session_user "USER")")};
}

db::Statement EmpresaAtual()
{
    return {QStringLiteral("RotinasBanco.EmpresaAtual"),
            QStringLiteral(R"(select NORAX.PKG_NORAX_Get_Empresa() EMPRESA)")};
}

db::Statement ProximoValorSequencia()
{
    // The cast to regclass looks the name up and fails when no such relation exists;
    // ProximoValorSequencia catches that error.
    return {QStringLiteral("RotinasBanco.ProximoValorSequencia"),
            QStringLiteral(R"(SELECT nextval(CAST(:NOME AS regclass)) SEQUENCIAL)")};
}

db::Statement LimpaClausulaIn()
{
    return {QStringLiteral("RotinasBanco.LimpaClausulaIn"),
            QStringLiteral(R"(DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :Chave)"),
            {{"Chave", T::Integer}}};
}

db::Statement InsereClausulaIn(ColunaClausulaIn coluna)
{
    // The placeholder takes the value column and the closing parenthesis, giving for numbers "(
    // CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )". Only the fixed words below go into the text.
    const QString texto = QStringLiteral(R"(INSERT INTO NORAX.CLAUSULA_IN ( CHAVE ,
%1
VALUES ( :CHAVE , :DADOS ))");
    // Only CHAVE has a declared type; DADOS is bound as text whichever column receives it.
    const QList<QPair<QString, T>> tipos = {{"CHAVE", T::Integer}};
    switch (coluna) {
    case ColunaClausulaIn::Numero:
        return {QStringLiteral("RotinasBanco.InsereClausulaInNumero"),
                texto.arg(QStringLiteral("NUMERO )")), tipos};
    case ColunaClausulaIn::Data:
        return {QStringLiteral("RotinasBanco.InsereClausulaInData"),
                texto.arg(QStringLiteral("DATA )")), tipos};
    case ColunaClausulaIn::Caracter:
        break;
    }
    return {QStringLiteral("RotinasBanco.InsereClausulaInCaracter"),
            texto.arg(QStringLiteral("CARACTER )")), tipos};
}

db::Statement BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                         const QString &condicao)
{
    // The three-argument arg() replaces all markers in one pass, so a percent marker inside one
    // name is not filled by the next.
    QString texto =
        QStringLiteral(R"(SELECT %1 FROM %2 WHERE %3 = :1)").arg(coluna, tabela, colunaChave);
    // The parentheses hold the condition together: without them, an OR inside it would let through
    // rows whose key does not match.
    if (!condicao.isEmpty())
        texto += QStringLiteral(R"(
AND (%1))")
                     .arg(condicao);
    return {QStringLiteral("RotinasBanco.BuscaValor"), texto};
}

// Reuses the text of the other overload and changes only the name.
db::Statement BuscaValor(const Busca &busca)
{
    return {busca.nome,
            BuscaValor(busca.tabela, busca.coluna, busca.colunaChave, busca.condicao).text()};
}

db::Statement LogotipoEmpresa()
{
    // The server function supplies the company, so the logo follows the session's company and
    // nothing is bound.
    return {
        QStringLiteral("RotinasBanco.LogotipoEmpresa"),
        QStringLiteral(
            R"(SELECT LOGOTIPO FROM NORAX_FIS.EMPRESA WHERE CODIGO_EMPRESA = NORAX.PKG_NORAX_GET_EMPRESA())")};
}

db::Statement MarcaUsoLayout()
{
    return {QStringLiteral("RotinasBanco.MarcaUsoLayout"),
            QStringLiteral(R"( select
   norax_ven.pkg_layout_exp_setar_data_utilizacao(:id_layout_exp) )"),
            {{"ID_LAYOUT_EXP", T::Float}}};
}

db::Statement NomeEmpresa()
{
    return {QStringLiteral("RotinasBanco.NomeEmpresa"),
            QStringLiteral(
                R"(select RAZAO_SOCIAL NOME from NORAX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa)"),
            {{"empresa", T::Float}}};
}

// The column choice of InsereClausulaIn appears in all its variants. BuscaValor has no fixed text,
// so a sample stands for it, with a condition so that the optional part is included.
db::Statements catalogo()
{
    return {
        DataServidor(),
        UsuarioAtual(),
        EmpresaAtual(),
        ProximoValorSequencia(),
        LimpaClausulaIn(),
        InsereClausulaIn(ColunaClausulaIn::Numero),
        InsereClausulaIn(ColunaClausulaIn::Data),
        InsereClausulaIn(ColunaClausulaIn::Caracter),
        BuscaValor(QStringLiteral(R"(NORAX_FIS.EMPRESA)"), QStringLiteral("RAZAO_SOCIAL"),
                   QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CODIGO_EMPRESA > 0")),
        LogotipoEmpresa(),
        MarcaUsoLayout(),
        NomeEmpresa(),
    };
}

} // namespace RotinasBancoSql
