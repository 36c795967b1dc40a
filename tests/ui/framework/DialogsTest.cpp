#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"

#include "ui/framework/QtDialogs.h"
#include "ui/framework/SystemSound.h"
#include "ui/framework/TF_MensagemPadrao.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Counts beeps and played files instead of sounding them.
struct SoundCounter {
    int beeps = 0;
    QStringList played;
    SoundCounter()
    {
        SystemSound::setBeep([this] { ++beeps; });
        SystemSound::setPlay([this](const QString &path) {
            played << path;
            return true;
        });
    }
    ~SoundCounter()
    {
        SystemSound::setBeep(nullptr);
        SystemSound::setPlay(nullptr);
    }
};

} // namespace

TEST(QtDialogs, QuestionIsAnsweredByTheButtonPressed)
{
    uitest::ScriptedModalShow modal;
    QtDialogs real;
    for (bool yes : {true, false}) {
        modal.then([&](QDialog &dialog) {
            auto &box = static_cast<QMessageBox &>(dialog);
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(box.text(), "Deseja continuar?");
            box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            return 0;
        });
        EXPECT_EQ(real.question("Deseja continuar?"), yes);
    }
    modal.then([](QDialog &dialog) {
        auto &box = static_cast<QMessageBox &>(dialog);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        return 0;
    });
    real.warning("Data Final deve ser maior que a Data Inicial!");
    EXPECT_EQ(modal.shownClasses, QStringList({"QMessageBox", "QMessageBox", "QMessageBox"}));
}

TEST(MensagemPadrao, ShowsTheTrimmedTextInBigRedBoldLettersWithOnlyOk)
{
    uitest::ScriptedModalShow modal;
    SoundCounter sound;
    modal.then([](QDialog &dialog) {
        auto &m = static_cast<TF_MensagemPadrao &>(dialog);
        EXPECT_EQ(m.windowTitle(), "Mensagem");
        EXPECT_TRUE(m.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(m.size(), QSize(710, 295));
        EXPECT_EQ(m.lblMsg->text(), "Balança sem peso");
        EXPECT_EQ(m.lblMsg->font().pointSize(), 26);
        EXPECT_TRUE(QFontInfo(m.lblMsg->font()).bold());
        EXPECT_EQ(m.lblMsg->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(m.btnOk->isVisible());
        EXPECT_FALSE(m.btnSim->isVisible());
        EXPECT_FALSE(m.btnNao->isVisible());
        m.btnOk->click();
        return 0;
    });
    MostrarMensagemPadrao(" \t Balança sem peso\r\n ", 26, false);
    EXPECT_EQ(modal.shownClasses, QStringList{"ui::TF_MensagemPadrao"});
    EXPECT_EQ(sound.beeps, 0);
}

TEST(MensagemPadrao, BlanksOnlyAndLongTextKeepTheDialogsSize)
{
    uitest::ScriptedModalShow modal;
    modal.then([](QDialog &dialog) {
        auto &m = static_cast<TF_MensagemPadrao &>(dialog);
        EXPECT_EQ(m.lblMsg->text(), "");
        EXPECT_TRUE(m.btnOk->isVisible());
        return 0;
    });
    MostrarMensagemPadrao("     ", 20, false);

    modal.then([](QDialog &dialog) {
        auto &m = static_cast<TF_MensagemPadrao &>(dialog);
        EXPECT_EQ(m.size(), QSize(710, 295));
        EXPECT_EQ(m.lblMsg->size(), QSize(682, 242)) << "the label does not grow, the text is cut";
        EXPECT_TRUE(m.lblMsg->wordWrap());
        EXPECT_GT(m.lblMsg->heightForWidth(682), 242) << "the text is longer than the label";
        return 0;
    });
    MostrarMensagemPadrao(QString("Etiqueta não impressa. ").repeated(40), 30, false);
}

TEST(MensagemPadrao, ErrorSoundPlaysTheFileOrBeepsOncePerDialog)
{
    uitest::ScriptedModalShow modal;
    SoundCounter sound;
    QTemporaryDir dir;
    const QString wav = dir.filePath("Erro.wav");

    TF_MensagemPadrao::definirCaminhoSomErro(wav); // not there yet
    for (int i = 0; i < 2; ++i) {
        modal.then([](QDialog &) { return 0; });
        MostrarMensagemPadrao("Erro", 20, true);
    }
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_TRUE(sound.played.isEmpty());

    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    modal.then([](QDialog &) { return 0; });
    MostrarMensagemPadrao("Erro", 20, true);
    EXPECT_EQ(sound.played, QStringList{wav});
    EXPECT_EQ(sound.beeps, 2);

    modal.then([](QDialog &) { return 0; });
    MostrarMensagemPadrao("Sem som", 20, false);
    EXPECT_EQ(sound.played.size(), 1);
    EXPECT_EQ(sound.beeps, 2);
    TF_MensagemPadrao::definirCaminhoSomErro(QString());
}

TEST(MensagemPadrao, DialogsServiceShowsIt)
{
    uitest::ScriptedModalShow modal;
    modal.then([](QDialog &dialog) {
        EXPECT_EQ(static_cast<TF_MensagemPadrao &>(dialog).lblMsg->text(), "Impressora offline");
        return 0;
    });
    QtDialogs().standardMessage("Impressora offline", 18, false);
    EXPECT_EQ(modal.shownClasses.size(), 1);

    uitest::ScriptedDialogs scripted;
    dialogs().standardMessage("Registrado", 18, true);
    ASSERT_EQ(scripted.shown.size(), 1);
    EXPECT_EQ(scripted.shown[0].kind, Dialogs::Kind::StandardMessage);
    EXPECT_EQ(scripted.shown[0].fontSize, 18);
    EXPECT_TRUE(scripted.shown[0].errorSound);
}

TEST(MensagemPadrao, ReleasedAlsoWhenShowingFails)
{
    uitest::ScriptedModalShow modal;
    modal.then([](QDialog &) -> int { throw std::runtime_error("falha ao exibir"); });
    EXPECT_THROW(MostrarMensagemPadrao("Mensagem", 20, false), std::runtime_error);
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<TF_MensagemPadrao *>(w), nullptr) << "the dialog was released";
}
