#pragma once

#include "db/FieldType.h"

#include <QList>
#include <QPair>
#include <QString>

namespace db
{

// One statement the module can send, as its companion file ("<Unit>Sql.cpp") lists it, so that
// it can be prepared against the database before it ever runs.
struct Instrucao {
    enum class Tipo {
        Consulta,     // `texto` is the statement with ":NAME" parameters
        Procedimento, // `texto` is the routine's name, called through db::StoredProc
        Libpq,        // `texto` goes to libpq as it is, with "$n" parameters
    };

    QString nome;
    QString texto;
    // Parameters bound with a type (setFloat, setInteger, setDate, ...); any other parameter is
    // bound as a string, which the server types from what it meets.
    QList<QPair<QString, FieldType>> tipos;
    Tipo tipo = Tipo::Consulta;
    // For a dataset's cached-update statements: the dataset's select, whose fields type ":X" and
    // ":OLD_X" as the dataset binds them.
    QString selecaoDoConjunto;
};

using Instrucoes = QList<Instrucao>;

inline Instrucao consulta(const QString &nome, const QString &texto,
                          const QList<QPair<QString, FieldType>> &tipos = {})
{
    Instrucao i;
    i.nome = nome;
    i.texto = texto;
    i.tipos = tipos;
    return i;
}

// A cached-update statement of the dataset whose select is `selecao`.
inline Instrucao gravacao(const QString &nome, const QString &texto, const QString &selecao)
{
    Instrucao i = consulta(nome, texto);
    i.selecaoDoConjunto = selecao;
    return i;
}

inline Instrucao procedimento(const QString &nome, const QString &rotina)
{
    Instrucao i = consulta(nome, rotina);
    i.tipo = Instrucao::Tipo::Procedimento;
    return i;
}

inline Instrucao libpq(const QString &nome, const QString &texto)
{
    Instrucao i = consulta(nome, texto);
    i.tipo = Instrucao::Tipo::Libpq;
    return i;
}

} // namespace db
