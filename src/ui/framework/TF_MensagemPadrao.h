#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace ui {

// The large always-on-top message for operators at a label printer or scale: one message in big
// red bold letters, "Ok", and an optional error sound.
class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget *parent = nullptr);

    QFrame *pnlMsg;
    QLabel *lblMsg;
    QPushButton *btnOk;
    QPushButton *btnSim;
    QPushButton *btnNao;
    bool DisparaSomErro = false;

    // The error sound: a file-path setting (CONFERENCIA_SOM_ERRO in the environment by default);
    // a missing file sounds the system beep instead.
    static QString caminhoSomErro();
    static void definirCaminhoSomErro(const QString &path);

    void TocarSomErro();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void traduzir();
};

// Creates the dialog, shows the trimmed message at the given font size with only "Ok", plays the
// error sound when asked, and releases the dialog (also when showing fails).
void MostrarMensagemPadrao(const QString &mensagem, int tamanhoFonte, bool disparaSomErro);

} // namespace ui
