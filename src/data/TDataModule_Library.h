#pragma once

#include "data/GridLocalizer.h"
#include "data/LangDispatcher.h"
#include "db/Connection.h"

#include <QString>
#include <QVariant>

// The module's data module: the connection every statement of the module runs on (the alias
// "Data_Base"), the language dispatcher and the grid's localiser. One instance, created at
// start-up and destroyed by LibExit.
class TDataModule_Library {
public:
    TDataModule_Library();
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library &) = delete;
    TDataModule_Library &operator=(const TDataModule_Library &) = delete;

    // Adopts the host's open handle and its session parameters: closes the open datasets, reads
    // and consumes the host's "*BDE*" rows, replaces Params with them and selects the language.
    // Database errors reach the caller.
    void DBSync(PGconn *handle);

    // Sets the company of the current database session.
    void SetEmpresa(double empresa);

    // Prepares a connection the module opened by itself: role, national-language settings and
    // the session's company: the last one the module set or took from the host, else "DEFAULT
    // COMPANY" (1 when missing or not a number). A connection that replaces a lost one (the
    // connector opens it with the lost one's parameters) so goes on in the same company.
    void Database1AfterConnect();

    // libpq connection string for a connection of the module's own, from Params: "SERVER NAME"
    // names a service of the service file, "USER NAME" the user; the rest comes from libpq's own
    // means (environment, service and password files). A password is never taken from Params.
    QString conninfoProprio() const;

    db::Connection Database1;
    LangDispatcher siLangDispatcher_Main;
    GridLocalizer cxLocalizer;

private:
    void DataModuleCreate();

    QVariant m_empresa; // the session's company as last set or read; invalid while unknown
};

// The module-wide data module; null before start-up and after LibExit.
extern TDataModule_Library *DataModule_Library;

// The connection of the module's data module. Throws db::Error when there is none.
db::Connection &Data_Base();
