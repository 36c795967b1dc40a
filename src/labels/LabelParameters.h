#pragma once

#include "labels/TParametrosEtiqueta.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class LabelJob;

namespace labels {

// The named parameters a layout's data query may use, with the request value each one takes.
// Values that need a lookup are computed only when a query uses the parameter.
struct LabelParameter {
    QString nome;
    int tipo;                          // TTipoDadoParametro
    std::function<QVariant()> valor;   // the value offered to the query
    bool modelo;                       // offered to template layouts
    bool campos;                       // bound for field layouts
};

// The table of parameters for the job's current label; `modelo` selects the template values
// (the lookups' own results) or the field-path values where they differ.
std::vector<LabelParameter> parametrosEtiqueta(LabelJob &job, bool modelo);

} // namespace labels
