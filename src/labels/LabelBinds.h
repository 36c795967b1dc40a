#pragma once

#include "data/Formatos.h"
#include "db/Error.h"
#include "db/Param.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <exception>

// How the label code binds request values and reads errors.
namespace labels {

// Numbers in messages and file names: the shortest general form, decimal comma.
inline QString FloatToStr(double valor) { return FormatFloat(QString(), valor); }

inline bool vazio(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A variant as a number; null and unassigned bind null; anything that is no number is an error.
inline void ligarNumero(db::Param &p, const QVariant &v)
{
    if (vazio(v)) {
        p.setNull(db::FieldType::Float);
        return;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw db::Error(QStringLiteral("Could not convert variant of type (%1) into type (Double)")
                            .arg(QString::fromLatin1(v.typeName())));
    p.setFloat(d);
}

// A variant converted to a number where the value is required (null is an error too).
inline double numeroObrigatorio(const QVariant &v)
{
    if (vazio(v))
        throw db::Error(QStringLiteral("Could not convert variant of type (Null) into type (Double)"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw db::Error(QStringLiteral("Could not convert variant of type (%1) into type (Double)")
                            .arg(QString::fromLatin1(v.typeName())));
    return d;
}

// A variant date bound as a date (its time dropped); null and unassigned bind null.
inline void ligarData(db::Param &p, const QVariant &v)
{
    if (vazio(v)) {
        p.setNull(db::FieldType::Date);
        return;
    }
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    if (!d.isValid())
        throw db::Error(QStringLiteral("Could not convert variant of type (%1) into type (Date)")
                            .arg(QString::fromLatin1(v.typeName())));
    p.setDate(d);
}

// A variant text; null and unassigned bind null.
inline void ligarTexto(db::Param &p, const QVariant &v)
{
    if (vazio(v))
        p.setNull(db::FieldType::String);
    else
        p.setString(v.toString());
}

// A box number; an empty one (its numbering failed) is null, so that no statement keyed on the
// box number ever matches another unnumbered box.
inline void ligarNumeroCaixa(db::Param &p, const QString &numero)
{
    if (numero.trimmed().isEmpty())
        p.setNull(db::FieldType::String);
    else
        p.setString(numero);
}

// The text of an error as the user sees it.
inline QString textoErro(const std::exception &e)
{
    if (auto *d = dynamic_cast<const db::Error *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace labels
