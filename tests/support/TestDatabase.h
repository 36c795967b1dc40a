#pragma once

#include <QString>

// This test process's own database: created on first use as a clone of the template database
// that scripts/test loads with the ERP schema, dropped when the process exits. The server is the
// one the PG* environment names.
namespace testsupport {

// libpq connection string of the process's database ("dbname=..."; the rest from PG*).
QString conninfo();

// Name of the process's database.
QString databaseName();

// Runs a statement on a short connection of its own; throws std::runtime_error on failure.
// For fixture set-up only: tests exercise the database through the module's own layer.
void exec(const QString &sql);

// A single value of a query on a short connection of its own (null gives an empty string).
QString scalar(const QString &sql);

} // namespace testsupport
