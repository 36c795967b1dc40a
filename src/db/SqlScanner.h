#pragma once

// Internal to the database layer: finds ":NAME" parameters in a statement's text.
#include <QString>
#include <QStringList>

namespace db::sqlscanner
{

struct Scanned {
    QString text;      // the statement with each parameter replaced by $n
    QStringList names; // distinct names (ignoring case), in order of first use
};

Scanned scan(const QString &sql);

} // namespace db::sqlscanner
