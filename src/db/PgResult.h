#pragma once

// Internal to the database layer: libpq types and the owning pointer over a result.
#include <libpq-fe.h>

#include <memory>

namespace db
{

struct ResultDeleter {
    void operator()(PGresult *r) const { PQclear(r); }
};

// Takes ownership of the result; shared between a query and its fields' readers.
inline std::shared_ptr<PGresult> adoptResult(PGresult *r)
{
    return std::shared_ptr<PGresult>(r, ResultDeleter());
}

} // namespace db
