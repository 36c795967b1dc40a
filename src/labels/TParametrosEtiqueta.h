#pragma once

#include <QString>
#include <QVariant>

// Data types a label parameter is given before its value is bound (the database layer's field
// type numbers).
enum TTipoDadoParametro { ptString = 1, ptInteger = 3, ptFloat = 6, ptDateTime = 11 };

// One named, typed value that a label offers to a layout's data query.
struct TParametrosEtiqueta {
    QString nome; // as written in the query, without the colon
    QVariant valor;
    int tipoDados = ptString;
};
using PParametrosEtiqueta = TParametrosEtiqueta *;
