#include "labels/PrinterPort.h"

#include "data/Settings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace labels {
namespace {

constexpr int kLimitePadraoMs = 30000;
// How often a port held by another label, or a driver that cannot be polled, is tried again.
constexpr int kIntervaloMs = 10;

std::runtime_error falha(const QString &o_que, const QString &caminho, int erro)
{
    return std::runtime_error(
        QStringLiteral("%1 %2: %3").arg(o_que, caminho, QString::fromLocal8Bit(std::strerror(erro)))
            .toStdString());
}

void pausa(const QDeadlineTimer &prazo)
{
    QThread::msleep(ulong(std::clamp<qint64>(prazo.remainingTime(), 1, kIntervaloMs)));
}

// Takes the port's exclusive lock, waiting for the label that holds it up to `limiteMs`.
void reservar(int fd, const QString &alvo, int limiteMs)
{
    const QDeadlineTimer prazo(limiteMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return;
        const int erro = errno;
        if (erro == EINTR)
            continue;
        // A file system without locks still prints, one label at a time or not.
        if (erro == ENOLCK || erro == EOPNOTSUPP || erro == EINVAL)
            return;
        if (erro != EWOULDBLOCK)
            throw falha(QStringLiteral("não foi possível reservar"), alvo, erro);
        if (prazo.hasExpired())
            throw falha(QStringLiteral("ocupada por outra impressão por mais de %1 ms:")
                            .arg(limiteMs),
                        alvo, erro);
        pausa(prazo);
    }
}

} // namespace

PrinterPort::Destino PrinterPort::destino(const QString &porta)
{
    Destino d;
    const QString nome = porta.trimmed();

    static const QRegularExpression compartilhada(
        QStringLiteral(R"(^[\\/]{2}([^\\/]+)[\\/]([^\\/]+)$)"));
    if (const auto m = compartilhada.match(nome); m.hasMatch()) {
        d.tipo = Tipo::Compartilhada;
        d.servidor = m.captured(1).trimmed();
        d.fila = m.captured(2).trimmed();
        if (!d.servidor.isEmpty() && !d.fila.isEmpty())
            return d;
        d = Destino();
    }

    QString chave = nome.toUpper();
    if (chave.endsWith(u':'))
        chave.chop(1);
    if (chave == u"PRN")
        chave = QStringLiteral("LPT1");
    else if (chave == u"AUX")
        chave = QStringLiteral("COM1");
    static const QRegularExpression dispositivo(QStringLiteral("^(LPT|COM)([1-9][0-9]{0,8})$"));
    const auto m = dispositivo.match(chave);
    if (!m.hasMatch()) {
        d.caminho = porta;
        return d;
    }
    d.tipo = Tipo::Dispositivo;
    d.caminho = qEnvironmentVariable(("CONFERENCIA_PORTA_" + chave).toLatin1());
    if (d.caminho.isEmpty()) {
        const qint64 n = m.captured(2).toLongLong() - 1;
        d.caminho = m.captured(1) == u"LPT" ? QStringLiteral("/dev/lp%1").arg(n)
                                            : QStringLiteral("/dev/ttyS%1").arg(n);
    }
    return d;
}

int PrinterPort::limiteMs()
{
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(settings::PortLimitMs, &ok);
    return ok && valor > 0 ? valor : kLimitePadraoMs;
}

PrinterPort::PrinterPort() = default;

PrinterPort::~PrinterPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PrinterPort::abrir(const QString &porta)
{
    if (m_fd >= 0 || m_remessa)
        throw std::runtime_error("porta já aberta");
    const Destino d = destino(porta);
    m_limite = limiteMs();
    m_falhou = false;
    if (d.tipo == Tipo::Compartilhada) {
        m_alvo = porta.trimmed();
        m_remessa = std::make_unique<Spooler::Remessa>(d.servidor, d.fila, Spooler::formatoRaw,
                                                      QStringLiteral("Etiqueta"), m_limite);
        return;
    }
    m_alvo = d.caminho;
    // Non-blocking, so that neither a serial port waiting for its carrier nor a printer that
    // takes no more data holds the label past the limit. A device is never created; a file is
    // emptied only once it is locked, as another label may still be going into it.
    // A file is never reached through a link planted in its place, is private to this user
    // when created, and is named in full: the working folder is nobody's choice.
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (d.tipo == Tipo::Arquivo)
        flags |= O_CREAT | O_NOFOLLOW;
    // A NUL would end the name early and open another file; any other name is the file's own,
    // in the file-name encoding (UTF-8) whatever the locale.
    if (m_alvo.contains(QChar(u'\0')))
        throw falha(QStringLiteral("não foi possível abrir"),
                    QString(m_alvo).replace(QChar(u'\0'), QStringLiteral("\\0")), EINVAL);
    if (d.tipo == Tipo::Arquivo && !m_alvo.startsWith(u'/'))
        throw falha(QStringLiteral("não foi possível abrir (um arquivo se indica pelo caminho "
                                   "completo)"),
                    m_alvo, EINVAL);
    const QByteArray nativo = QFile::encodeName(m_alvo);
    int fd;
    do
        fd = ::open(nativo.constData(), flags, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw falha(QStringLiteral("não foi possível abrir"), m_alvo, errno);
    try {
        reservar(fd, m_alvo, m_limite);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
            throw falha(QStringLiteral("não foi possível esvaziar"), m_alvo, errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::isatty(fd)) {
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            t.c_oflag &= ~tcflag_t(OPOST);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    m_fd = fd;
}

void PrinterPort::escrever(const QByteArray &dados)
{
    if (m_remessa) {
        try {
            m_remessa->escrever(dados);
        } catch (...) {
            m_falhou = true;
            throw;
        }
        return;
    }
    if (m_fd < 0)
        throw std::runtime_error("porta não aberta");
    // The limit runs while the port takes nothing; every byte it takes starts it again.
    QDeadlineTimer prazo(m_limite);
    bool esperou = false;
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::write(m_fd, dados.constData() + feito, size_t(dados.size() - feito));
        if (n > 0) {
            feito += n;
            prazo.setRemainingTime(m_limite);
            esperou = false;
            continue;
        }
        const int erro = n < 0 ? errno : EAGAIN;
        if (erro == EINTR)
            continue;
        if (erro != EAGAIN && erro != EWOULDBLOCK) {
            m_falhou = true;
            throw falha(QStringLiteral("falha ao escrever em"), m_alvo, erro);
        }
        if (prazo.hasExpired()) {
            m_falhou = true;
            // What is left in the driver would only hold up closing the port.
            if (::isatty(m_fd))
                ::tcflush(m_fd, TCOFLUSH);
            throw falha(QStringLiteral("a porta não recebeu dados por %1 ms:").arg(m_limite),
                        m_alvo, erro);
        }
        // A driver that cannot be polled reports room at once: wait a little between tries.
        if (esperou)
            pausa(prazo);
        pollfd p{m_fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, int(std::max<qint64>(prazo.remainingTime(), 0)));
        esperou = r > 0;
    }
}

void PrinterPort::fechar()
{
    if (m_remessa) {
        const std::unique_ptr<Spooler::Remessa> remessa = std::move(m_remessa);
        // A job whose data did not all go is dropped (cancelled), not printed in part.
        if (!m_falhou)
            remessa->concluir();
        return;
    }
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw falha(QStringLiteral("falha ao fechar"), m_alvo, errno);
}

} // namespace labels
