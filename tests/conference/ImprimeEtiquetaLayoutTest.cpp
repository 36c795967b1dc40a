// The label screen's check of the material-label layout and its preview run the layout's
// statement as data: never on the session the screens share, read only, and a preview of a
// layout with thousands of rows shows a bounded number of labels and says what it left out.
#include "ImprimeEtiquetaFixture.h"

#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "db/Abort.h"
#include "labels/LabelJob.h"
#include "ui/framework/TF_Preview.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using Tela = TF_ConferenciaFisicaRedespachoImprimeEtiqueta;
using Kind = ui::Dialogs::Kind;

// Adds to the label screen fixture a preview driven by mouse clicks. What the preview showed is
// copied into the two fields, so a test can check it after the modal dialog has ended.
class LayoutDaTela : public ImprimeEtiqueta {
protected:
    // A user picks the material's row with the mouse and clicks "&Visualizar"; the preview's
    // pages and notes, when one is shown.
    void visualiza(Tela &t, int material)
    {
        uitest::ScriptedModalShow modal;
        // Copies the results while the dialog is still at hand, then answers Rejected to end it. A
        // dialog that is not a TF_Preview leaves both fields untouched.
        modal.then([&](QDialog &d) {
            if (auto *preview = qobject_cast<ui::TF_Preview *>(&d)) {
                m_paginas = int(preview->imagens().size());
                m_observacoes = preview->L_Observacoes->text();
            }
            return int(QDialog::Rejected);
        });
        const int linha = int(materiais().indexOf(QString::number(material)));
        // A failed ASSERT here only leaves this helper; the calling test runs on, with m_paginas
        // still at its earlier value.
        ASSERT_GE(linha, 0);
        ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
        const QModelIndex celula = t.view_RecepcaoFisicaMaterial->index(linha, 1);
        // The click goes to the viewport because visualRect gives viewport coordinates.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celula).center());
        QTest::mouseClick(t.B_Visualizar, Qt::LeftButton);
    }

    // -1 means that no preview came up, which differs from a preview with 0 pages.
    int m_paginas = -1;
    QString m_observacoes;
};

} // namespace

TEST_F(LayoutDaTela, TheLayoutsStatementWritesNothingAndLeavesTheSessionAsItWas)
{
    const QString codigo = QStringLiteral("concat('(2)', CAST(:codigo_produto AS text), '(Q)', "
                                          "CAST(:QUANTIDADE AS text))");
    // The false in set_config asks for a setting that outlasts the transaction, so a leak would
    // show on the session afterwards. The UPDATE has no WHERE, and PostgreSQL runs it to
    // completion despite the outer LIMIT 1, so a write that got through would rename every
    // material.
    const struct {
        const char *caso;
        QString sql;
        bool valido; // the preview shows the label; else the layout is reported invalid
    } casos[] = {
        {"a session setting",
         QStringLiteral("SELECT %1 || set_config('norax.x', 'tela', false) AS codigo_barras").arg(codigo),
         true},
        {"a data-modifying WITH",
         QStringLiteral("WITH u AS (UPDATE norax_mat.material SET nome = 'mudou' RETURNING 1) "
                        "SELECT %1 AS codigo_barras FROM u LIMIT 1").arg(codigo),
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        layout(c.sql);
        const QString nomes = text(QStringLiteral("SELECT string_agg(nome, ',' ORDER BY codigo_material) "
                                                  "FROM norax_mat.material"));
        // Dialogs, page count and screen start afresh for each case; otherwise the first case's
        // single page would pass for a preview in the second.
        dialogos.shown.clear();
        m_paginas = -1;
        m_tela.reset();
        Tela &t = abre();
        visualiza(t, 10);
        // The true makes current_setting return null for an unknown setting instead of raising an
        // error.
        EXPECT_EQ(text(QStringLiteral("SELECT current_setting('norax.x', true)")), QString())
            << "the screens' session is left as it was";
        EXPECT_EQ(text(QStringLiteral("SELECT string_agg(nome, ',' ORDER BY codigo_material) "
                                      "FROM norax_mat.material")),
                  nomes);
        if (c.valido) {
            EXPECT_EQ(m_paginas, 1);
            EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
        } else {
            EXPECT_EQ(m_paginas, -1) << "no preview";
            const QStringList avisos = dialogos.texts(Kind::Warning);
            // Must be an ASSERT, as avisos[0] is read next.
            ASSERT_EQ(avisos.size(), 1);
            EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("O Layout (900 - Material) encontra-se inválido!")))
                << avisos[0].toStdString();
        }
    }
}

TEST_F(LayoutDaTela, PreviewOfATemplateWithThousandsOfRowsIsBoundedAndSaysWhatItLeftOut)
{
    layout(QStringLiteral("SELECT concat('(2)', CAST(:codigo_produto AS text), '(Q)', "
                          "CAST(:QUANTIDADE AS text)) AS codigo_barras, n::text AS nome "
                          "FROM generate_series(1, 3000) n"));
    // Has to follow layout(), which deletes and reinserts row 900 and would discard this template.
    // NOME carries the row number, 1 to 3000.
    exec(QStringLiteral("UPDATE norax_ven.layout_exp SET novo_layout = 1, layout_etiqueta = :ZPL "
                        "WHERE id_layout_exp = 900"),
         {QStringLiteral("^XA^PW200^LL100^FO10,10^A0N,30,30^FD<<NOME>>^FS^XZ")});
    Tela &t = abre();
    visualiza(t, 10);
    EXPECT_EQ(m_paginas, LabelJob::limiteTextosVisualizacao);
    // The note counts the remainder: were the limit 200, it would have to say 2800.
    EXPECT_TRUE(m_observacoes.contains(QStringLiteral("%1 etiquetas não foram mostradas")
                                           .arg(3000 - LabelJob::limiteTextosVisualizacao)))
        << m_observacoes.toStdString();
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
}
