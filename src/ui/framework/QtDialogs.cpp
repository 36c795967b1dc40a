#include "ui/framework/QtDialogs.h"

#include "ui/framework/ModalShow.h"
#include "ui/framework/TF_MensagemPadrao.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

int showBox(QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    if (auto *yes = box.button(QMessageBox::Yes))
        yes->setText(QStringLiteral("&Sim"));
    if (auto *no = box.button(QMessageBox::No))
        no->setText(QStringLiteral("&Não"));
    const int shown = showModal(box);
    // A scripted show hands back the dialog result; a real one, the pressed standard button.
    if (box.clickedButton())
        return box.standardButton(box.clickedButton());
    return shown;
}

} // namespace

void QtDialogs::warning(const QString &text)
{
    showBox(QMessageBox::Warning, QStringLiteral("Aviso"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::information(const QString &text)
{
    showBox(QMessageBox::Information, QStringLiteral("Informação"), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void QtDialogs::error(const QString &text)
{
    showBox(QMessageBox::Critical, QStringLiteral("Erro"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::question(const QString &text)
{
    return showBox(QMessageBox::Question, QStringLiteral("Confirmação"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void QtDialogs::standardMessage(const QString &text, int fontSize, bool errorSound)
{
    MostrarMensagemPadrao(text, fontSize, errorSound);
}

} // namespace ui
