#pragma once

#include "data/TDataModule_Library.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

// Routines that every screen and the label code share. Each runs one statement on a query of
// its own on the given connection (the module's Data_Base unless another is named) and keeps
// no state. Table, column and sequence names come from the module's own code only; values are
// always bound.

// The database server's current date and time.
QDateTime DataServidor(db::Connection &db = Data_Base());

// The logged-in database user (the session user, also after a SET ROLE).
QString UsuarioAtual(db::Connection &db = Data_Base());

// The session's current company code (an integer variant; invalid when none is set).
QVariant EmpresaAtual(db::Connection &db = Data_Base());

// The next value of a sequence ("schema.name"; blanks around it are ignored). Any failure
// becomes "Sequence <name> não existe!".
double ProximoValorSequencia(const QString &sequencia, db::Connection &db = Data_Base());

// Clears the session's IN-clause list `chave`.
void LimpaClausulaIn(int chave, db::Connection &db = Data_Base());

// Adds a value to the session's IN-clause list `chave`: numbers go to NUMERO, dates to DATA,
// texts to CARACTER; any other kind (null, 64-bit integers, ...) is refused with "Tipo de dado
// inválido!" before anything is written.
void InsereClausulaIn(int chave, const QVariant &valor, db::Connection &db = Data_Base());

// The column's value in the first row of `tabela` whose `colunaChave` equals `valorChave`
// (and that meets `condicao` when given); an invalid variant when there is none.
QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QVariant &valorChave, const QString &condicao = QString(),
                    db::Connection &db = Data_Base());

// The current company's logo; a null image when there is none or it cannot be read.
QImage LogotipoEmpresa(db::Connection &db = Data_Base());

// Name of the workstation in upper case: the terminal client's name when it is usable, else
// this computer's name.
QString NomeEstacao();

// Marks the label layout as used now, on the connection the caller names.
void MarcaUsoLayout(db::Connection &db, double idLayout);

// Hexadecimal text read as UTF-16 little-endian code units: characters other than hexadecimal
// digits are skipped, an odd last digit is ignored.
QString HexParaTexto(const QByteArray &hex);

// The company's name in upper case; "<Todas>" for a code of 0 or less.
QString NomeEmpresa(double codigoEmpresa, db::Connection &db = Data_Base());
