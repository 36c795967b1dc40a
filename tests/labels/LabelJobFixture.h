#pragma once

#include "ScriptedDialogs.h"
#include "db/Connection.h"
#include "labels/LabelJob.h"

#include <QList>
#include <QString>

#include "QtPrinters.h"
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A label job on this process's test database, driven on the test's own thread. Its messages go
// where the screen side sends them, the standard message of the Dialogs service, which the
// scripted Dialogs record here. Every test starts from the same rows:
// company 1 ("SIF 123"), line 10 with factory code "7", product 100 "P100" (kg), lot 5,
// production order 500 with item 600 (situation 'A').
class LabelJobFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A request for one box of product 100 on line 10, order 500/600, lot 5, 12 pieces,
    // 12.5 kg; no checks, no registration, no printing.
    static TEtiqueta pedido();

    // The job for `etq`, with its connection open and its messages recorded.
    LabelJob &job(const TEtiqueta &etq, bool interna = false);

    static void sql(const QString &statement);
    static QString valor(const QString &query); // first column of the first row; null = ""
    static int contagem(const QString &query) { return valor(query).toInt(); }

    db::Connection principal;
    std::unique_ptr<LabelJob> m_job;
    uitest::ScriptedDialogs dialogos;
};
