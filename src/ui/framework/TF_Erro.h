#pragma once

#include <QDialog>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace db {
class Connection;
}

namespace ui {

// The exception dialog: shows the user message that the database makes of an error's text and
// keeps the raw text as technical information for the clipboard. Errors of the online accounting
// ("CTB_ONLINE") open the list of accounting inconsistencies instead. One instance serves the
// whole module; start-up installs Translate as the exception hook.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(db::Connection *database = nullptr, QWidget *parent = nullptr);

    // The connection the message lookup and the accounting blocks run on (not owned).
    void setDatabase(db::Connection *database) { m_database = database; }
    db::Connection *database() const { return m_database; }

    // The exception hook. Never throws: when the lookup itself fails (a lost connection) the
    // raw message is shown.
    void Translate(QObject *sender, const std::exception &error);
    // Installs Translate of this instance as the module's exception hook.
    void installAsExceptionHook();

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // The five lines that Copiarinformaestcnicas1Click puts on the clipboard.
    QString informacoesTecnicas() const;
    // The technical text of an error: its message, and the catalogue name of the statement that
    // failed when it is a database error that has one.
    static QString textoTecnico(const std::exception &error);

    QString sMensagemTecnica;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

protected:
    void changeEvent(QEvent *event) override;

private:
    void traduzir();
    void contabilizacao();
    void mostrar(const QString &mensagem);

    db::Connection *m_database;
    bool m_showing = false;
};

} // namespace ui
