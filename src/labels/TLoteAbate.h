#pragma once

#include <QList>
#include <QVariant>

#include <memory>

// One slaughter lot that a box's pieces are added to.
struct TLoteAbate {
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

// The slaughter lots of a request. The caller fills it and hands it over with the request; from
// then on the label job owns it: the job consumes the entries and drops the list.
using TListaLoteAbate = QList<TLoteAbate>;
