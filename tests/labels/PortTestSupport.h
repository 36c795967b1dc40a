#pragma once

// Support of the printer port tests: settings and the current folder for one test, a reader that
// drains a pseudo-terminal while labels go into it, another process holding a port's lock, and
// the shared printer name of a queue of the private CUPS daemon.

#include "PrinterCapture.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace labeltest {

// An environment setting for the life of the object; the former value comes back afterwards.
class Ajuste {
public:
    Ajuste(const char *nome, const QString &valor)
        : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)), m_antes(qgetenv(nome))
    {
        qputenv(nome, valor.toLocal8Bit());
    }
    ~Ajuste()
    {
        if (m_tinha)
            qputenv(m_nome.constData(), m_antes);
        else
            qunsetenv(m_nome.constData());
    }
    Ajuste(const Ajuste &) = delete;
    Ajuste &operator=(const Ajuste &) = delete;

private:
    QByteArray m_nome;
    bool m_tinha;
    QByteArray m_antes;
};

// Works in `pasta` for the life of the object.
class PastaAtual {
public:
    explicit PastaAtual(const QString &pasta) : m_antes(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(pasta));
    }
    ~PastaAtual() { QDir::setCurrent(m_antes); }
    PastaAtual(const PastaAtual &) = delete;
    PastaAtual &operator=(const PastaAtual &) = delete;

private:
    QString m_antes;
};

// Reads a pseudo-terminal on a thread of its own until `esperado` bytes came, a minute passed or
// it is stopped.
class Leitor {
public:
    Leitor(Pty &pty, qsizetype esperado)
        : m_thread([this, &pty, esperado] {
              const QDeadlineTimer prazo(60000);
              while (!m_parar && m_dados.size() < esperado && !prazo.hasExpired())
                  m_dados += pty.read(100);
          })
    {
    }
    ~Leitor() { parar(); }
    Leitor(const Leitor &) = delete;
    Leitor &operator=(const Leitor &) = delete;

    void parar()
    {
        m_parar = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Everything read, once done.
    QByteArray dados()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_dados;
    }

private:
    std::atomic<bool> m_parar{false};
    QByteArray m_dados;
    std::thread m_thread;
};

// Another process (flock(1)) holding the exclusive lock of `caminho` until released.
class TravaExterna {
public:
    explicit TravaExterna(const QString &caminho)
    {
        m_processo.start(QStringLiteral("flock"),
                         {QStringLiteral("-o"), caminho, QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("echo pronta; exec cat")});
        m_ativa = m_processo.waitForReadyRead(10000) &&
                  m_processo.readAllStandardOutput().startsWith("pronta");
    }
    ~TravaExterna() { soltar(); }
    TravaExterna(const TravaExterna &) = delete;
    TravaExterna &operator=(const TravaExterna &) = delete;

    bool ativa() const { return m_ativa; }
    void soltar()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.closeWriteChannel(); // cat ends, and flock with it
        if (!m_processo.waitForFinished(10000)) {
            m_processo.kill();
            m_processo.waitForFinished(10000);
        }
    }

private:
    QProcess m_processo;
    bool m_ativa = false;
};

// A server that takes every connection at a TCP port of its own and never answers, as a hung CUPS
// server does. Should a client not give up, the server does after `desisteMs`, closing every
// connection, so that the test ends; desistiu() then tells it had to.
class ServidorMudo {
public:
    explicit ServidorMudo(int desisteMs = 30000)
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr *>(&endereco), tamanho) != 0 ||
            ::listen(m_escuta, 16) != 0 ||
            ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
            throw std::runtime_error("ServidorMudo: no port");
        m_porta = ntohs(endereco.sin_port);
        m_thread = std::thread([this, desisteMs] {
            const QDeadlineTimer prazo(desisteMs);
            std::vector<int> conexoes;
            while (!m_parar) {
                if (prazo.hasExpired()) {
                    m_desistiu = true;
                    break;
                }
                pollfd p{m_escuta, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0)
                    if (const int c = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC); c >= 0)
                        conexoes.push_back(c); // taken, and never answered
            }
            for (const int c : conexoes)
                ::close(c);
        });
    }
    ~ServidorMudo()
    {
        m_parar = true;
        m_thread.join();
        ::close(m_escuta);
    }
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;

    // "127.0.0.1:<port>", as CUPS_SERVER names a server.
    QString endereco() const { return QStringLiteral("127.0.0.1:%1").arg(m_porta); }
    bool desistiu() const { return m_desistiu; }

private:
    int m_escuta = -1;
    int m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_desistiu{false};
    std::thread m_thread;
};

// CUPS_SERVER set to `servidor` for the life of the object, on this thread's CUPS connection too
// (libcups keeps the server it read for each thread); the former one comes back afterwards.
class ServidorCups {
public:
    explicit ServidorCups(const QString &servidor) : m_ajuste("CUPS_SERVER", servidor)
    {
        cupsSetServer(nullptr);
    }
    ~ServidorCups() { cupsSetServer(nullptr); } // before the setting comes back: read anew
    ServidorCups(const ServidorCups &) = delete;
    ServidorCups &operator=(const ServidorCups &) = delete;

private:
    Ajuste m_ajuste;
};

// "\\host\queue" of a queue of the private CUPS daemon, which also listens on 127.0.0.1 at the
// port IPP_PORT (scripts/lib/cups.sh).
inline QString compartilhada(const QString &fila, const QString &host = QStringLiteral("127.0.0.1"))
{
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("IPP_PORT"))
        << "no TCP port of the private CUPS daemon: run the tests through scripts/test";
    return QStringLiteral("\\\\%1\\%2").arg(host, fila);
}

} // namespace labeltest
