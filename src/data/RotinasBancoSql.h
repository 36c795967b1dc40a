#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of the shared routines (RotinasBanco).
namespace RotinasBancoSql {

db::Statement DataServidor();
db::Statement UsuarioAtual();
db::Statement EmpresaAtual();
// The name is bound and resolved by the server, so it can never change the statement.
db::Statement ProximoValorSequencia();
db::Statement LimpaClausulaIn();
enum class ColunaClausulaIn { Numero, Data, Caracter };
db::Statement InsereClausulaIn(ColunaClausulaIn coluna);
// Table and column names come from the module's own code only; the key is bound as :1.
// A lookup as a caller's companion names it, for BuscaValor's arguments.
struct Busca {
    QString tabela;
    QString coluna;
    QString colunaChave;
    QString condicao;
    QString nome; // the statement's name in its caller's catalogue
};
db::Statement BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                         const QString &condicao);
// The lookup's statement as its caller's catalogue names it.
db::Statement BuscaValor(const Busca &busca);
db::Statement LogotipoEmpresa();
db::Statement MarcaUsoLayout();
db::Statement NomeEmpresa();

db::Statements catalogo();

} // namespace RotinasBancoSql
