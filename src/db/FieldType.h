#pragma once

#include <QString>

namespace db
{

// Kind of a result column or of a bound parameter, as the screens tell them apart.
enum class FieldType {
    Unknown,  // not bound yet / a type the layer does not tell apart
    String,   // character types (text, varchar, char, name, and any type without a kind of its own)
    Memo,     // long text (json, jsonb, xml)
    Integer,  // smallint, integer, bigint, oid
    Float,    // numeric, real, double precision
    Date,     // date
    DateTime, // timestamp, timestamp with time zone
    Boolean,  // boolean
    Bytes,    // bytea
};

// "String", "Integer", ... for messages.
QString fieldTypeName(FieldType type);

} // namespace db
