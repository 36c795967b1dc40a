#include "data/RotinasBancoSql.h"

namespace RotinasBancoSql {

using T = db::FieldType;

QString DataServidor()
{
    return QStringLiteral("SELECT norax.sysdate() \"Data\"");
}

QString UsuarioAtual()
{
    return QStringLiteral("select session_user \"USER\"");
}

QString EmpresaAtual()
{
    return QStringLiteral("select NORAX.PKG_NORAX_Get_Empresa() EMPRESA");
}

QString ProximoValorSequencia()
{
    return QStringLiteral("SELECT nextval(CAST(:NOME AS regclass)) SEQUENCIAL");
}

QString LimpaClausulaIn()
{
    return QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :Chave");
}

QStringList InsereClausulaIn(ColunaClausulaIn coluna)
{
    return {QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , "),
            coluna == ColunaClausulaIn::Numero ? QStringLiteral("NUMERO ) ")
            : coluna == ColunaClausulaIn::Data ? QStringLiteral("DATA )")
                                               : QStringLiteral("CARACTER ) "),
            QStringLiteral("VALUES ( :CHAVE , :DADOS )")};
}

QStringList BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                       const QString &condicao)
{
    QStringList linhas{QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela +
                       QStringLiteral(" WHERE ") + colunaChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty())
        linhas << QStringLiteral("AND (") + condicao + QStringLiteral(")");
    return linhas;
}

QString LogotipoEmpresa()
{
    return QStringLiteral("SELECT LOGOTIPO FROM NORAX_FIS.EMPRESA") +
           QStringLiteral(" WHERE CODIGO_EMPRESA = NORAX.PKG_NORAX_GET_EMPRESA()");
}

QStringList MarcaUsoLayout()
{
    return {QStringLiteral(" select "),
            QStringLiteral("   norax_ven.pkg_layout_exp_setar_data_utilizacao(:id_layout_exp) ")};
}

QString NomeEmpresa()
{
    return QStringLiteral("select RAZAO_SOCIAL NOME from NORAX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
}

db::Instrucoes catalogo()
{
    const auto texto = [](const QStringList &linhas) { return linhas.join(u'\n'); };
    const QString n = QStringLiteral("RotinasBanco.");
    return {
        db::consulta(n + "DataServidor", DataServidor()),
        db::consulta(n + "UsuarioAtual", UsuarioAtual()),
        db::consulta(n + "EmpresaAtual", EmpresaAtual()),
        db::consulta(n + "ProximoValorSequencia", ProximoValorSequencia()),
        db::consulta(n + "LimpaClausulaIn", LimpaClausulaIn(), {{"Chave", T::Integer}}),
        db::consulta(n + "InsereClausulaInNumero", texto(InsereClausulaIn(ColunaClausulaIn::Numero)),
                     {{"CHAVE", T::Integer}}),
        db::consulta(n + "InsereClausulaInData", texto(InsereClausulaIn(ColunaClausulaIn::Data)),
                     {{"CHAVE", T::Integer}}),
        db::consulta(n + "InsereClausulaInCaracter", texto(InsereClausulaIn(ColunaClausulaIn::Caracter)),
                     {{"CHAVE", T::Integer}}),
        db::consulta(n + "LogotipoEmpresa", LogotipoEmpresa()),
        db::consulta(n + "MarcaUsoLayout", texto(MarcaUsoLayout()), {{"ID_LAYOUT_EXP", T::Float}}),
        db::consulta(n + "NomeEmpresa", NomeEmpresa(), {{"empresa", T::Float}}),
    };
}

} // namespace RotinasBancoSql
