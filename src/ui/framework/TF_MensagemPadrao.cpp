/*
 * Shows one message in a fixed-size modal window, with a sound if asked. MostrarMensagemPadrao
 * builds the dialog, sets font, text and sound flag, leaves only the Ok button visible and runs
 * it; the sound starts from showEvent, so the flag must be set before showing. The sound path is
 * one value shared by the whole process.
 */
#include "TF_MensagemPadrao.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/ModalShow.h"
#include "ui/framework/SystemSound.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QShowEvent>
#include <QPushButton>
#include <memory>

namespace ui {

namespace {

// The environment is read once, at the first call; after that only definirCaminhoSomErro changes
// the path, through the returned reference.
QString &soundPath()
{
    static QString path = qEnvironmentVariable("CONFERENCIA_SOM_ERRO");
    return path;
}

// Leading and trailing blanks and control characters removed (Delphi's Trim).
QString trimmed(const QString &text)
{
    // "\t Erro\r\n" has 8 characters: begin stops at 2, end at 6, and mid(2, 4) gives "Erro". A
    // blank text moves begin up to end and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString TF_MensagemPadrao::caminhoSomErro() { return soundPath(); }

void TF_MensagemPadrao::definirCaminhoSomErro(const QString &path) { soundPath() = path; }

TF_MensagemPadrao::TF_MensagemPadrao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    // CustomizeWindowHint drops the default title bar buttons, so the window offers no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);
    setFixedSize(710, 295);

    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameShape(QFrame::Panel);
    pnlMsg->setFrameShadow(QFrame::Sunken);
    pnlMsg->setLineWidth(3);
    pnlMsg->setGeometry(0, 0, 710, 295);

    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(14, 8, 682, 242); // fixed: a long text is cut at its bottom edge
    lblMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMsg->setWordWrap(true);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif); // the nearest installed face where Verdana is missing
    font.setBold(true);
    lblMsg->setFont(font);
    QPalette palette = lblMsg->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(palette);

    btnOk = new QPushButton(pnlMsg);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(317, 256, 75, 28);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    btnSim = new QPushButton(pnlMsg);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    // Sim (272 to 347) and Nao (362 to 437) both overlap Ok (317 to 392), so show either Ok or
    // this pair.
    btnSim->setGeometry(272, 256, 75, 28);
    // Accepted is 1, so Sim ends with 6 and Nao with 7, apart from Ok's 1 and Rejected's 0.
    connect(btnSim, &QPushButton::clicked, this, [this] { done(QDialog::Accepted + 5); });
    btnNao = new QPushButton(pnlMsg);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    btnNao->setGeometry(362, 256, 75, 28);
    connect(btnNao, &QPushButton::clicked, this, [this] { done(QDialog::Accepted + 6); });
    traduzir();
}

void TF_MensagemPadrao::traduzir()
{
    setWindowTitle(tr("Mensagem"));
    btnOk->setText(tr("Ok"));
    btnSim->setText(tr("&Sim"));
    btnNao->setText(tr("&Não"));
}

void TF_MensagemPadrao::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduzir();
    QDialog::changeEvent(event);
}

void TF_MensagemPadrao::TocarSomErro()
{
    try {
        const QString path = caminhoSomErro();
        // An empty path, a missing file or a player that returns false all fall through to the
        // beep.
        if (!path.isEmpty() && QFile::exists(path) && SystemSound::play(path))
            return;
        SystemSound::beep();
    } catch (...) {
        // A failing player never stops the message.
    }
}

void TF_MensagemPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as on restoring a minimised window; the
    // sound must not repeat then.
    if (event->spontaneous())
        return;
    if (DisparaSomErro)
        TocarSomErro();
    // Lets pending paint events draw the message at once, while clicks and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MostrarMensagemPadrao(const QString &mensagem, int tamanhoFonte, bool disparaSomErro)
{
    auto dialog = std::make_unique<TF_MensagemPadrao>();
    QFont font = dialog->lblMsg->font();
    // Zero or a negative size keeps the label's own size.
    font.setPointSize(tamanhoFonte > 0 ? tamanhoFonte : font.pointSize());
    dialog->lblMsg->setFont(font);
    dialog->lblMsg->setText(trimmed(mensagem));
    dialog->DisparaSomErro = disparaSomErro;
    dialog->btnSim->hide();
    dialog->btnNao->hide();
    dialog->btnOk->show();
    showModal(*dialog);
}

} // namespace ui
