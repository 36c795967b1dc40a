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

    // A handler for the next modal window (other than a plain message) that the module shows;
    // it acts on the window and closes it, or leaves a later event to do so (a handler must not
    // wait for a window it opens itself). Windows with no handler waiting are closed and logged.
    void quandoAbrir(std::function<void(QWidget *)> handler) { m_handlers.append(handler); }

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
    // The model column whose header is the field name, or -1.
    static int coluna(const QAbstractItemModel *model, const QString &campo);
    // The rows of a grid whose field holds the text.
    static QList<int> linhasCom(QTableView *grid, const QString &campo, const QString &texto);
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
    QList<std::function<void(QWidget *)>> m_handlers;
    bool m_atendendo = false;
    QList<QPointer<QWidget>> m_atendidas; // each window is answered once
    QPointer<QWidget> m_parada;           // an answered window still in front
    QElapsedTimer m_desde;

};
