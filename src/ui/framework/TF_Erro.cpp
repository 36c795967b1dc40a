/*
 * Shows an exception to the user as a translated message and keeps its technical text for copying.
 * Once installed as the exception hook, Translate() receives each error, looks its text up in the
 * database and passes the result to mostrar(), which opens this same dialog modally. Errors
 * carrying the accounting marker go to contabilizacao() instead, which shows a list of
 * inconsistencies and then clears it. Failures along the way are caught inside Translate().
 */
#include "TF_Erro.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/TF_ErroSql.h"

#include "ui/framework/Dialogs.h"
#include "ui/framework/ExceptionHook.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModalShow.h"
#include "ui/framework/TF_ProcessarContabilizacaoInconsistencia.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <memory>

namespace Sql = TF_ErroSql;

namespace ui {

TF_Erro::TF_Erro(db::Connection *database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    Image1 = new QLabel(this); // the background: a thin frame around the white window
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setFrameShape(QFrame::Box);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setGeometry(215, 12, 48, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setGeometry(87, 68, 305, 90);
    // Replaces the editor's own context menu with PopupMenu1, which is opened from the signal
    // connected below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setGeometry(202, 168, 75, 28);
    // The dialog's own handlers are guarded too, so an exception in one of them goes to the
    // exception hook like that of any screen.
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &TF_Erro::SpeedButton1Click));

    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Adding the action to the dialog as well makes its Enter and Return shortcuts work while the
    // popup menu is closed.
    addAction(Fechar1);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            guarded(this, &TF_Erro::Copiarinformaestcnicas1Click));
    connect(Fechar1, &QAction::triggered, this, guarded(this, &TF_Erro::SpeedButton1Click));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
    // Needs the button and both actions to exist already, as it sets their texts; the actions were
    // created with empty ones.
    traduzir();
}

void TF_Erro::traduzir()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduzir();
    QDialog::changeEvent(event);
}

// The hook captures this as a raw pointer, so it must be uninstalled before the dialog is
// destroyed.
void TF_Erro::installAsExceptionHook()
{
    ExceptionHook::install([this](QObject *sender, const std::exception &error) { Translate(sender, error); });
}

// Ends the modal show; the OK button and the Fechar1 action both come here.
void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

// Joins the message as displayed in Memo1 with the technical text that Translate() stored, so both
// parts are read at the moment of copying.
QString TF_Erro::informacoesTecnicas() const
{
    const QString crlf = QStringLiteral("\r\n");
    return tr("****** Mensagem Exibida ******") + crlf + Memo1->toPlainText() + crlf + crlf
           + tr("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
}

QString TF_Erro::textoTecnico(const std::exception &error)
{
    // The statement that failed is for whoever reads the details, never for the user's message.
    const QString texto = QString::fromUtf8(error.what());
    const auto *erroBanco = dynamic_cast<const db::Error *>(&error);
    // Errors from outside the database layer, and database errors without a statement, give their
    // message alone.
    if (!erroBanco || erroBanco->statement().isEmpty())
        return texto;
    return texto + QStringLiteral("\r\nSQL: ") + erroBanco->statement();
}

void TF_Erro::Copiarinformaestcnicas1Click() { QApplication::clipboard()->setText(informacoesTecnicas()); }

void TF_Erro::mostrar(const QString &mensagem)
{
    Memo1->setPlainText(mensagem);
    if (m_showing) {
        // An error raised while this dialog is open cannot reuse it: the plain error box instead.
        dialogs().error(mensagem);
        return;
    }
    // A modal show runs its own event loop, where other handlers can fail and come back here
    // through Translate(); the flag lets such a nested call be recognised.
    m_showing = true;
    try {
        showModal(*this);
    } catch (...) {
        // Without this reset, each later error would be taken for a nested one and the dialog
        // would not open again.
        m_showing = false;
        throw;
    }
    m_showing = false;
}

// Handles one error from start to end and lets no exception out. The sender is not used.
void TF_Erro::Translate(QObject *, const std::exception &error)
{
    const QString mensagem = QString::fromUtf8(error.what());
    try {
        // The marker is looked for in the raw message, before any translation, and its case must
        // match.
        if (mensagem.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
            contabilizacao();
            return;
        }
        // Stored before the lookup, so the technical text describes the original error even if the
        // query below fails as well.
        sMensagemTecnica = textoTecnico(error);
        QString traduzida = mensagem;
        try {
            // Throwing here sends a missing connection down the same path as a failed lookup,
            // which ends with the raw text.
            if (!m_database)
                throw std::runtime_error("no database");
            db::Query query(*m_database);
            query.setSql(Sql::MensagemErro());
            // The whole raw message is the lookup key, bound as the parameter named 1.
            query.paramByName(QStringLiteral("1")).setString(mensagem);
            query.open();
            traduzida = query.fieldByName(QStringLiteral("MENSAGEM")).asString();
        } catch (const std::exception &) {
            // The lookup failed too (typically the connection is gone): the raw text will do.
            traduzida = mensagem;
        }
        mostrar(traduzida);
    } catch (const std::exception &failure) {
        // The accounting blocks failed: their own message, raw, so nothing escapes the hook.
        sMensagemTecnica = textoTecnico(failure);
        // Showing the failure may itself fail; with nothing left to fall back on, that second
        // error is dropped.
        try {
            mostrar(sMensagemTecnica);
        } catch (...) {
        }
    } catch (...) {
    }
}

// Works in a fixed order: record the inconsistencies, show them, clear them, and only then report
// a failure of the showing. An error while recording leaves at once, before anything is shown or
// cleared.
void TF_Erro::contabilizacao()
{
    if (!m_database)
        throw std::runtime_error(tr("Sem conexão com o banco de dados.").toStdString());
    m_database->execute(Sql::GravaInconsistencias());

    // Holds an error from building, loading or showing the list, so that the clearing below still
    // runs.
    std::exception_ptr falha;
    try {
        auto tela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(*m_database);
        tela->Q_InconsistenciaReabrir();
        // With no inconsistencies to list, no window opens, but the clearing still takes place.
        if (!tela->vazio())
            showModal(*tela);
    } catch (...) {
        falha = std::current_exception();
    }

    // The stored inconsistencies are cleared also when the list could not be shown.
    {
        // The commit is reached only after both statements have succeeded.
        db::Transaction transacao(*m_database);
        m_database->execute(Sql::ZeraInconsistencias());
        m_database->execute(Sql::ApagaInconsistencias());
        transacao.commit();
    }
    // Hands the held error to Translate(), which shows it as raw text. If the clearing throws,
    // this point is not reached and that error is the one shown.
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace ui
