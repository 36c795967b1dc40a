#pragma once

#include "db/Connection.h"
#include "db/Query.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QVariant>

// A test on this process's own clone of the ERP schema template, with a connection of its own.
class ErpTest : public ::testing::Test {
protected:
    void SetUp() override { conn.open(testsupport::conninfo()); }

    // First column of the first row of a statement on the test's connection (null: invalid).
    QVariant value(const QString &sql, const QVariantList &params = {}) { return value(conn, sql, params); }

    static QVariant value(db::Connection &c, const QString &sql, const QVariantList &params = {})
    {
        db::Query q(c);
        q.setSql(sql);
        for (int i = 0; i < params.size(); ++i)
            q.param(i).setValue(params.at(i));
        q.open();
        if (q.isEmpty() || q.field(0).isNull())
            return {};
        return q.field(0).asVariant();
    }

    QString text(const QString &sql, const QVariantList &params = {})
    {
        return value(sql, params).toString();
    }

    int exec(const QString &sql, const QVariantList &params = {}) { return exec(conn, sql, params); }

    static int exec(db::Connection &c, const QString &sql, const QVariantList &params = {})
    {
        db::Query q(c);
        q.setSql(sql);
        for (int i = 0; i < params.size(); ++i)
            q.param(i).setValue(params.at(i));
        return q.execSql();
    }

    // A company, a supplier, two materials and an approved order 2026/1 of company 1 with three
    // ordered items (material 10 twice).
    void createOrder()
    {
        testsupport::exec(R"(
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA UM');
INSERT INTO norax_mat.unidade_medida VALUES ('UN', 'UNIDADE'), ('KG', 'QUILOGRAMA');
INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida)
  VALUES (10, 'CAIXA', 'UN'), (20, 'SAL', 'KG');
INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc)
  VALUES (1, 'FORNECEDOR UM', '11222333000181');
INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa,
  codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega)
  VALUES (2026, 1, 1, 1, '2026-12-01', 'S', '2026-12-01', 'X', '2026-12-15'),
         (2026, 2, 1, 1, '2026-12-01', 'S', '2026-12-01', 'X', '2026-12-15'),
         (2026, 3, 1, 1, '2026-12-01', 'N', '2026-12-01', 'X', '2026-12-15');
INSERT INTO norax_mat.item_ordem_compra VALUES
  (2026, 1, 1, 10, 100, 1), (2026, 1, 2, 20, 12.5, 1), (2026, 1, 3, 10, 50, 1),
  (2026, 2, 1, 20, 7, 1);
)");
    }

    db::Connection conn;
};
