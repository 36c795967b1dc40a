// Texts from the database (names, layout descriptions, the server's messages) shown in the
// framework's message boxes and windows: a tag in them is shown as the characters it is, never
// drawn as an image, a link or bold text.
#include "ScriptedModalShow.h"

#include "ui/framework/QtDialogs.h"
#include "ui/framework/TF_MensagemPadrao.h"
#include "ui/framework/TF_Preview.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList textosComTags{
    QStringLiteral("<b>FRIGORIFICO X</b><img src=\"file:///etc/hostname\">"),
    QStringLiteral("<a href=\"https://exemplo.invalid/\">Fornecedor</a>"),
    QStringLiteral("<qt><h1>Erro</h1></qt>"),
    QStringLiteral("A & B <script>alert(1)</script>"),
};

// The label as it draws: its text verbatim, in plain format.
void confereLiteral(const QLabel &rotulo, const QString &texto)
{
    EXPECT_EQ(rotulo.textFormat(), Qt::PlainText) << texto.toStdString();
    EXPECT_EQ(rotulo.text(), texto);
}

} // namespace

TEST(PlainText, MessageBoxesShowTagsAsText)
{
    using Show = std::function<void(ui::QtDialogs &, const QString &)>;
    const QList<QPair<const char *, Show>> caixas{
        {"warning", [](ui::QtDialogs &d, const QString &t) { d.warning(t); }},
        {"information", [](ui::QtDialogs &d, const QString &t) { d.information(t); }},
        {"error", [](ui::QtDialogs &d, const QString &t) { d.error(t); }},
        {"question", [](ui::QtDialogs &d, const QString &t) { (void)d.question(t); }},
    };
    uitest::ScriptedModalShow modal;
    ui::QtDialogs real;
    for (const auto &[nome, mostra] : caixas) {
        for (const QString &texto : textosComTags) {
            SCOPED_TRACE(nome);
            bool visto = false;
            modal.then([&](QDialog &dialog) {
                auto &caixa = static_cast<QMessageBox &>(dialog);
                EXPECT_EQ(caixa.textFormat(), Qt::PlainText);
                const auto *rotulo = caixa.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                EXPECT_NE(rotulo, nullptr);
                if (rotulo) {
                    confereLiteral(*rotulo, texto);
                }
                visto = true;
                return 0;
            });
            mostra(real, texto);
            EXPECT_TRUE(visto);
        }
    }
}

TEST(PlainText, StandardMessageShowsTagsAsText)
{
    uitest::ScriptedModalShow modal;
    for (const QString &texto : textosComTags) {
        modal.then([&](QDialog &dialog) {
            confereLiteral(*static_cast<ui::TF_MensagemPadrao &>(dialog).lblMsg, texto);
            return 0;
        });
        ui::MostrarMensagemPadrao(texto, 0, false);
    }
}

TEST(PlainText, PreviewNotesShowTagsAsText)
{
    uitest::ScriptedModalShow modal;
    for (const QString &texto : textosComTags) {
        ui::TF_Preview preview;
        QImage pagina(80, 40, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        modal.then([&](QDialog &) {
            confereLiteral(*preview.L_Observacoes, texto);
            const auto *status = preview.findChild<QLabel *>(QStringLiteral("L_Status"));
            EXPECT_NE(status, nullptr);
            if (status) {
                EXPECT_EQ(status->textFormat(), Qt::PlainText);
            }
            return 0;
        });
        preview.ExecuteImagens({{pagina, 203}}, texto);
        EXPECT_EQ(modal.pending(), 0) << "the preview was not shown";
    }
}
