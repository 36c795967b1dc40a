#pragma once

// The label printing screen on the test database: order 2026/1 with conferences 1 (materials 10
// and 20) and 2 (material 30), bar-code outputs for 10 ("Simples") and 30 ("Prefixo 2"), the
// company's material-label layout 900, real label workers with no confirmation pause, and the
// workers' messages going to the scripted Dialogs.
#include "TelasFixture.h"

#include "ScriptedDialogs.h"
#include "KeyboardUser.h"
#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiqueta.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "labels/LabelJob.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/Dialogs.h"

#include <QApplication>
#include <QModelIndex>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class ImprimeEtiqueta : public TelasTest {
protected:
    void SetUp() override
    {
        TelasTest::SetUp();
        TGeraEtiquetaTesteira::definirPausaConfirmacao(0);
        LabelJob::definirExibidorPadrao(qApp, [](const QString &t, int n, bool s) {
            ui::dialogs().standardMessage(t, n, s);
        });
        exec(QStringLiteral("DELETE FROM norax_mat.material_saida_codbarras"));
        exec(QStringLiteral("DELETE FROM norax_mat.parametro_materiais"));
        exec(QStringLiteral("DELETE FROM norax_ven.layout_exp CASCADE"));
        // Order 2026/1: conference 1 with materials 10 (5 conferred) and 20 (10), conference 2
        // with material 30 (10). Material 10 prints simple bar codes, 30 "Prefixo 2"; 20 has no
        // bar-code output.
        criaConferencia(1, 1, {{10, 5}, {20, 10}});
        criaConferencia(2, 1, {{30, 10}});
        exec(QStringLiteral("INSERT INTO norax_mat.material_saida_codbarras VALUES (10, 1, 0), (30, 1, 1)"));
        layout(QStringLiteral("SELECT concat('(2)', CAST(:codigo_produto AS text), '(Q)', "
                              "CAST(:QUANTIDADE AS text)) AS codigo_barras"));
        ASSERT_TRUE(m_tmp.isValid());
        m_antigoTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }
    void TearDown() override
    {
        EXPECT_TRUE(aguardaTrabalhosEtiqueta(60000));
        qputenv("TMPDIR", m_antigoTmp);
        m_tela.reset();
        LabelJob::definirExibidorPadrao(nullptr, {});
        TGeraEtiquetaTesteira::definirPausaConfirmacao(800);
        TelasTest::TearDown();
    }

    // The company's material-label layout 900: its SQL, one line printing CODIGO_BARRAS.
    void layout(const QString &sql, int ativo = 1)
    {
        exec(QStringLiteral("DELETE FROM norax_mat.parametro_materiais"));
        exec(QStringLiteral("DELETE FROM norax_ven.layout_exp CASCADE"));
        exec(QStringLiteral("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo, id_idioma) "
                            "VALUES (900, 'Material', :SQL, :ATIVO, 1)"),
             {sql, ativo});
        exec(QStringLiteral("INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, "
                            "id_layout_exp, ordem, fixo) VALUES (1, 900, 1, 0)"));
        exec(QStringLiteral("INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, "
                            "tipo, formato, tamanho, conteudo) VALUES (1, 1, 'V', NULL, 30, 'CODIGO_BARRAS')"));
        exec(QStringLiteral("INSERT INTO norax_mat.parametro_materiais (codigo_empresa, id_layout_etq_material) "
                            "VALUES (1, 900)"));
    }

    // The screen as the main screen opens it for order 2026/1, conference 1.
    TF_ConferenciaFisicaRedespachoImprimeEtiqueta &abre(int redespacho = 0)
    {
        m_tela = std::make_unique<TF_ConferenciaFisicaRedespachoImprimeEtiqueta>(dm.Database1);
        m_tela->Redespacho = redespacho;
        m_tela->codigoEmpresa = 1;
        m_tela->idConferenciaOC = 1;
        m_tela->numeroOrdemCompraPrincipal = 1;
        m_tela->anoOrdemCompraPrincipal = 2026;
        m_tela->show();
        return *m_tela;
    }

    QStringList materiais()
    {
        QStringList r;
        db::Dataset &i = m_tela->Q_ItemConferenciaFisica;
        for (i.first(); !i.eof(); i.next())
            r << i.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
        i.first();
        return r;
    }

    // A user marks the material for printing: types the pieces per label and then the number of
    // labels into their cells (each when given), Enter after each, and ticks "Imprimir" with a
    // click on its cell.
    void marca(int material, std::optional<int> etiquetas = {}, std::optional<int> pecas = {})
    {
        using U = uitest::KeyboardUser;
        ui::BandedGrid &g = *m_tela->grdRecepcaoFisicaMaterial;
        const QString codigo = QString::number(material);
        const auto digita = [&](const char *coluna, int valor) {
            ASSERT_NE(U::digitaSemSair(g, celula(codigo, coluna), QString::number(valor)), nullptr) << coluna;
            U::tecla(g, Qt::Key_Return);
            ASSERT_EQ(campo(material, coluna), QString::number(valor)) << coluna;
        };
        if (pecas) {
            ASSERT_NO_FATAL_FAILURE(digita("PECAS", *pecas));
        }
        if (etiquetas) {
            ASSERT_NO_FATAL_FAILURE(digita("QTDE_IMPRESSAO", *etiquetas));
        }
        ASSERT_TRUE(U::clicaCelula(g, celula(codigo, "IMPRIMIR")));
        ASSERT_EQ(campo(material, "IMPRIMIR"), QStringLiteral("1")) << "the click ticked it";
    }

    // The grid cell of the material's row in the named column.
    QModelIndex celula(const QString &material, const char *coluna)
    {
        const int linha = materiais().indexOf(material);
        EXPECT_GE(linha, 0) << material.toStdString();
        return m_tela->view_RecepcaoFisicaMaterial->index(
            linha, m_tela->view_RecepcaoFisicaMaterial->columnOf(QString::fromLatin1(coluna)));
    }

    QString campo(int material, const char *nome)
    {
        db::Dataset &i = m_tela->Q_ItemConferenciaFisica;
        EXPECT_TRUE(i.locate(QStringLiteral("CODIGO_MATERIAL"), double(material)));
        return i.fieldByName(QString::fromLatin1(nome)).asString();
    }

    std::unique_ptr<TF_ConferenciaFisicaRedespachoImprimeEtiqueta> m_tela;
    uitest::ScriptedDialogs dialogos;
    QTemporaryDir m_tmp;
    QByteArray m_antigoTmp;
};

