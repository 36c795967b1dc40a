#include "labels/PrinterPort.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace labels {
namespace {

std::runtime_error falha(const QString &o_que, const QString &caminho, int erro)
{
    return std::runtime_error(
        QStringLiteral("%1 %2: %3").arg(o_que, caminho, QString::fromLocal8Bit(std::strerror(erro)))
            .toStdString());
}

} // namespace

PrinterPort::~PrinterPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString PrinterPort::caminho(const QString &porta)
{
    const QString nome = porta.trimmed().toUpper();
    static const QRegularExpression dispositivo(QStringLiteral("^(LPT|COM)([1-4])$"));
    const QString chave = nome == u"PRN" ? QStringLiteral("LPT1") : nome;
    const auto m = dispositivo.match(chave);
    if (!m.hasMatch())
        return porta;
    const QString ajuste = qEnvironmentVariable(("CONFERENCIA_PORTA_" + chave).toLatin1());
    if (!ajuste.isEmpty())
        return ajuste;
    const int n = m.captured(2).toInt() - 1;
    return m.captured(1) == u"LPT" ? QStringLiteral("/dev/lp%1").arg(n)
                                   : QStringLiteral("/dev/ttyS%1").arg(n);
}

void PrinterPort::abrir(const QString &porta)
{
    const QString alvo = caminho(porta);
    // A mapped device must exist: creating a plain file in its place would swallow the labels.
    const bool mapeada = alvo != porta;
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (!mapeada)
        flags |= O_CREAT | O_TRUNC;
    const QByteArray nativo = alvo.toLocal8Bit();
    int fd;
    do
        fd = ::open(nativo.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw falha(QStringLiteral("não foi possível abrir"), alvo, errno);
    if (::isatty(fd)) {
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            t.c_oflag &= ~tcflag_t(OPOST);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    fd_ = fd;
}

void PrinterPort::escrever(const QByteArray &dados)
{
    if (fd_ < 0)
        throw std::runtime_error("porta não aberta");
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::write(fd_, dados.constData() + feito, size_t(dados.size() - feito));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw falha(QStringLiteral("falha ao escrever em"), QString::number(fd_), errno);
        }
        feito += n;
    }
}

void PrinterPort::fechar()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw falha(QStringLiteral("falha ao fechar"), QString::number(fd), errno);
}

} // namespace labels
