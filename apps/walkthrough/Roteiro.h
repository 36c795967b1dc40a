#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <functional>

// A user's walk through the module's screens without a display: it loads the module as the host
// does, acts on the real windows (by their component names), answers the windows the module
// shows, and leaves screenshots and a log of what was shown in a folder.
class Roteiro {
public:
    explicit Roteiro(const QString &pasta);
    ~Roteiro();

    // A handler for the next modal window (other than a plain message) that the module shows,
    // the window of component name `janela`; it acts on the window and closes it, or leaves a
    // later event to do so (a handler must not wait for a window it opens itself). Windows with
    // no handler waiting are closed and logged; another window than the one awaited ends the walk.
    void quandoAbrir(const QString &janela, std::function<void(QWidget *)> handler)
    {
        m_handlers.append({janela, std::move(handler)});
    }
    // Ends the walk if a window awaited by quandoAbrir did not open.
    void conferePasso();

    // Ends the walk: the reason goes to stderr and to the log, and the process exits with a
    // non-zero status at once (what would follow would act on windows that are not there).
    [[noreturn]] static void interrompe(const QString &motivo);

    void registra(const QString &texto);
    void foto(QWidget *w, const QString &nome);
    // The messages shown since the last call.
    QStringList mensagens();
    // The messages shown since the last call of mensagens(), without clearing them.
    const QStringList &mensagensVistas() const { return m_mensagens; }

    // A top-level window by its component name, or null.
    static QWidget *janela(const QString &nome);
    template <class T>
    static T *componente(QWidget *janela, const QString &nome)
    {
        return janela ? janela->findChild<T *>(nome) : nullptr;
    }
    // A component, ending the walk when it is not there.
    template <class T>
    static T *exige(QWidget *janela, const QString &nome)
    {
        T *c = componente<T>(janela, nome);
        if (!c)
            interrompe(QStringLiteral("o componente %1 não foi encontrado na janela %2")
                           .arg(nome, janela ? janela->objectName() : QStringLiteral("(nenhuma)")));
        return c;
    }
    // The model column whose header is the field name, or -1.
    static int coluna(const QAbstractItemModel *model, const QString &campo);
    // The rows of a grid whose field holds the text.
    static QList<int> linhasCom(QTableView *grid, const QString &campo, const QString &texto);
    // The row of a grid whose field holds the text; the walk ends when there is none.
    static int exigeLinha(QTableView *grid, const QString &campo, const QString &texto);
    // Clicks a cell as a user would.
    static void clica(QTableView *grid, int linha, const QString &campo, bool duplo = false);
    static void espera(int ms);

    const QDir &pasta() const { return m_pasta; }

private:
    void atende();

    QDir m_pasta;
    QFile m_log;
    QTimer m_timer;
    int m_fotos = 0;
    QStringList m_mensagens;
    QString m_ultimaMensagem; // since the last window answered, for a window left open
    struct Handler {
        QString janela;
        std::function<void(QWidget *)> acao;
    };
    QList<Handler> m_handlers;
    bool m_atendendo = false;
    QList<QPointer<QWidget>> m_atendidas; // each window is answered once
    QPointer<QWidget> m_parada;           // an answered window still in front
    QElapsedTimer m_desde;

    static Roteiro *s_atual; // where interrompe() logs
};
