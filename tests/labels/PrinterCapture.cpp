/*
 * Gives the label tests printer ends whose output can be read back: a pseudo-terminal read from
 * its master side, and a raw CUPS queue whose device writes to a file. Queues are created, watched
 * and removed with the CUPS command-line tools through run(), which throws when a command fails.
 * The queue classes refuse to start unless the environment names the private daemon.
 */
#include "PrinterCapture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace labeltest {

Pty::Pty()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        throw std::runtime_error("pty: cannot open a pseudo-terminal");
    m_slave = QString::fromLocal8Bit(ptsname(m_master));
    m_slaveKeep = ::open(ptsname(m_master), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

Pty::~Pty()
{
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    if (m_master >= 0)
        ::close(m_master);
}

QByteArray Pty::read(int ms)
{
    QByteArray all;
    int wait = ms;
    for (;;) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, wait) <= 0 || !(p.revents & POLLIN))
            break;
        char buf[4096];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        all.append(buf, n);
        // Once bytes have come, 100 ms of silence ends the read: read(2000) waits up to 2 s for
        // the first byte, then returns about 100 ms after the last.
        wait = 100;
    }
    return all;
}

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + ' ' + args.join(' ') + ": " +
                                  QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

bool CaptureQueue::available()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER") &&
           !qEnvironmentVariableIsEmpty("CONFERENCIA_CUPS_DIR");
}

CaptureQueue::CaptureQueue(const QString &name)
{
    if (!available())
        throw std::runtime_error("no private CUPS daemon: run the tests through scripts/test");
    m_name = QStringLiteral("%1_%2").arg(name).arg(getpid());
    m_file = qEnvironmentVariable("CONFERENCIA_CUPS_DIR") + "/out/" + m_name + ".prn";
    QFile::remove(m_file);
    run("lpadmin", {"-p", m_name, "-E", "-v", "capture:" + m_file, "-m", "raw"});
}

CaptureQueue::~CaptureQueue()
{
    // run() throws on failure, and an exception leaving a destructor would end the whole test
    // program.
    try {
        run("lpadmin", {"-x", m_name});
    } catch (...) {
        // the daemon goes with the run anyway
    }
    QFile::remove(m_file);
}

void CaptureQueue::reject() const { run("cupsreject", {m_name}); }

GenericQueues::GenericQueues()
{
    if (!CaptureQueue::available())
        throw std::runtime_error("no private CUPS daemon: run the tests through scripts/test");
    const QByteArray trava =
        QFile::encodeName(qEnvironmentVariable("CONFERENCIA_CUPS_DIR") + "/generic.lock");
    m_fd = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock() waits here without limit until the holder closes its descriptor. The kernel drops
    // the lock with the descriptor, so a test process that dies does not block the others.
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock the Generic queues");
}

GenericQueues::~GenericQueues()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray CaptureQueue::captured(int ms) const
{
    const QDeadlineTimer deadline(ms);
    // Polls until lpstat lists no job for the queue. Running out of time is no error: the bytes
    // captured so far are returned, or none if the file does not exist.
    while (!deadline.hasExpired()) {
        if (run("lpstat", {"-o", m_name}).trimmed().isEmpty())
            break;
        QThread::msleep(50);
    }
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace labeltest
