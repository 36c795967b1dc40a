#pragma once

#include "data/TDataModule_Library.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

// A test of the conference screens on this process's own database: the module's data module
// connected to it, company 1 current (with a logo), and company 1's part of the seed world
// (SeedWorld.h) with its approved orders 2026/1..3 of supplier 1, none with a conference yet.
class TelasTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Statements on the module's own connection (the session the screens run in).
    int exec(const QString &sql, const QVariantList &params = {});
    QVariant value(const QString &sql, const QVariantList &params = {});
    QString text(const QString &sql, const QVariantList &params = {})
    {
        return value(sql, params).toString();
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return value(sql, params).toInt();
    }

    // A conference of an order (situation 'F') and its counted items (material, quantity).
    void criaConferencia(int id, int numero, const QList<QPair<int, double>> &itens,
                         const QVariant &fornecedorNota = {});

    // A valid 44-digit NF-e access key whose invoice number is `numero`.
    static QString chaveValida(int numero);

    TDataModule_Library dm;
};
