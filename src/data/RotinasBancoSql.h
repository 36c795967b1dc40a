#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statements of the shared routines (RotinasBanco).
namespace RotinasBancoSql {

QString DataServidor();
QString UsuarioAtual();
QString EmpresaAtual();
// The name is bound and resolved by the server, so it can never change the statement.
QString ProximoValorSequencia();
QString LimpaClausulaIn();
enum class ColunaClausulaIn { Numero, Data, Caracter };
QStringList InsereClausulaIn(ColunaClausulaIn coluna);
// Table and column names come from the module's own code only; the key is bound as :1.
// A lookup as a caller's companion names it, for BuscaValor's arguments.
struct Busca {
    QString tabela;
    QString coluna;
    QString colunaChave;
    QString condicao;
};
QStringList BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                       const QString &condicao);
QString LogotipoEmpresa();
QStringList MarcaUsoLayout();
QString NomeEmpresa();

db::Instrucoes catalogo();

} // namespace RotinasBancoSql
