/*
 * Gives print files a private folder and a name of their own. printFolder picks the path,
 * preparePrintFolder creates and checks it, and createPrintFile opens a new file inside; call them
 * in that order, since createPrintFile makes no folder. Failures are thrown as runtime_error with
 * the system's reason.
 */
#include "labels/PrintFolder.h"

#include <QDateTime>
#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace labels {
namespace {

// A folder (not a link to one) owned by this user and closed to everybody else.
bool pastaPrivada(const QByteArray &caminho, struct stat &st)
{
    // lstat does not follow links, so a link to a folder fails S_ISDIR. The mask 077 covers group
    // and others: mode 0700 passes, 0750 does not.
    return ::lstat(caminho.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::runtime_error semPasta(const QString &pasta, const QString &motivo)
{
    return std::runtime_error((QStringLiteral("Não foi possível criar a pasta ") + pasta +
                               QStringLiteral(": ") + motivo)
                                  .toStdString());
}

QString razao(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

} // namespace

QString printFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(runtime)) &&
        pastaPrivada(runtime, st))
        return QDir::cleanPath(QString::fromLocal8Bit(runtime)) + QStringLiteral("/NORAX");
    // The temporary folder may be shared, so the user id in the name keeps users apart.
    return QDir::tempPath() + QStringLiteral("/NORAX-") + QString::number(::geteuid());
}

QString preparePrintFolder()
{
    const QString pasta = printFolder();
    const QByteArray nativo = QFile::encodeName(pasta);
    // An existing entry is no failure yet; the checks below decide whether it can be used.
    if (::mkdir(nativo.constData(), 0700) != 0 && errno != EEXIST)
        throw semPasta(pasta, razao(errno));
    struct stat st {};
    if (::lstat(nativo.constData(), &st) != 0)
        throw semPasta(pasta, razao(errno));
    // lstat succeeded here, so errno holds no reason and EACCES is given instead.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw semPasta(pasta, razao(EACCES));
    // A folder of this user left open by an earlier version is closed again.
    if ((st.st_mode & 077) != 0 && ::chmod(nativo.constData(), 0700) != 0)
        throw semPasta(pasta, razao(errno));
    return pasta;
}

int createPrintFile(const QString &pasta, const QString &nomeBase, QString &nome)
{
    const QString base = pasta + u'/' + nomeBase;
    const QString carimbo = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss_zzz"));
    int erro = 0;
    for (int tentativa = 0; tentativa < 1000; ++tentativa) {
        // The plain name is tried first; later tries add the time stamp and the try number, as in
        // base_stamp_1.
        const QString candidato =
            tentativa == 0 ? base
                           : QStringLiteral("%1_%2_%3").arg(base, carimbo).arg(tentativa);
        const QByteArray nativo = QFile::encodeName(candidato);
        // O_EXCL makes an existing name fail instead of being overwritten. The caller owns the
        // returned descriptor and must close it.
        const int fd = ::open(nativo.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            nome = candidato;
            return fd;
        }
        erro = errno;
        // A taken name or an interrupted call moves on to the next candidate; other errors would
        // repeat, so they end the loop.
        if (erro != EEXIST && erro != EINTR)
            break;
    }
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(base, razao(erro)).toStdString());
}

} // namespace labels
