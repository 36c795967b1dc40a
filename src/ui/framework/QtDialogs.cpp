#include "ui/framework/QtDialogs.h"

#include "ui/framework/ModalShow.h"
#include "ui/framework/TF_MensagemPadrao.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

enum class Titulo { Aviso, Informacao, Erro, Confirmacao };

// A message box whose caption and buttons are the module's own texts: Qt's standard button
// texts come from Qt's translations, which the module does not install, and would mix languages.
class Caixa : public QMessageBox {
public:
    Caixa(Icon icon, Titulo titulo, const QString &text, StandardButtons buttons)
        : QMessageBox(icon, QString(), text, buttons, QApplication::activeWindow())
        , m_titulo(titulo)
    {
        // Messages carry names and server texts from the database: a tag in them is text.
        setTextFormat(Qt::PlainText);
        traduzir();
    }

protected:
    bool event(QEvent *event) override
    {
        // The button box puts Qt's own texts back on a language change: ours go on after it.
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LanguageChange)
            traduzir();
        return handled;
    }

private:
    void traduzir()
    {
        switch (m_titulo) {
        case Titulo::Aviso:
            setWindowTitle(QCoreApplication::translate("QtDialogs", "Aviso"));
            break;
        case Titulo::Informacao:
            setWindowTitle(QCoreApplication::translate("QtDialogs", "Informação"));
            break;
        case Titulo::Erro:
            setWindowTitle(QCoreApplication::translate("QtDialogs", "Erro"));
            break;
        case Titulo::Confirmacao:
            setWindowTitle(QCoreApplication::translate("QtDialogs", "Confirmação"));
            break;
        }
        if (auto *ok = button(QMessageBox::Ok))
            ok->setText(QCoreApplication::translate("QtDialogs", "OK"));
        if (auto *yes = button(QMessageBox::Yes))
            yes->setText(QCoreApplication::translate("QtDialogs", "&Sim"));
        if (auto *no = button(QMessageBox::No))
            no->setText(QCoreApplication::translate("QtDialogs", "&Não"));
    }

    Titulo m_titulo;
};

int showBox(QMessageBox::Icon icon, Titulo titulo, const QString &text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    Caixa box(icon, titulo, text, buttons);
    box.setDefaultButton(defaultButton);
    const int shown = showModal(box);
    // A scripted show hands back the dialog result; a real one, the pressed standard button.
    if (box.clickedButton())
        return box.standardButton(box.clickedButton());
    return shown;
}

} // namespace

void QtDialogs::warning(const QString &text)
{
    showBox(QMessageBox::Warning, Titulo::Aviso, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::information(const QString &text)
{
    showBox(QMessageBox::Information, Titulo::Informacao, text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void QtDialogs::error(const QString &text)
{
    showBox(QMessageBox::Critical, Titulo::Erro, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::question(const QString &text)
{
    return showBox(QMessageBox::Question, Titulo::Confirmacao, text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void QtDialogs::standardMessage(const QString &text, int fontSize, bool errorSound)
{
    MostrarMensagemPadrao(text, fontSize, errorSound);
}

} // namespace ui
