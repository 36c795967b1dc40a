/*
 * Finds a workstation's port file and cuts the port out of its first line. readPortIni asks
 * portIniPath for the file and passes the bytes to portFromIni; a missing or unreadable file gives
 * an empty string, not an error. Nothing is cached, so a changed file counts at the next call.
 */
#include "labels/PortIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace labels {
namespace {

// Only the first line counts; a file larger than this is no port setting.
constexpr qint64 kTamanhoMaximo = 64 * 1024;

QString configFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString portFromIni(const QByteArray &conteudo)
{
    const qsizetype fim = conteudo.indexOf('\n');
    QByteArray linha = fim < 0 ? conteudo : conteudo.left(fim);
    if (linha.startsWith("\xEF\xBB\xBF"))
        linha.remove(0, 3); // an editor's byte order mark is no character of the line
    if (linha.endsWith('\r'))
        linha.chop(1);
    // The seven characters are skipped after decoding, so an accented letter counts once: "1234567
    // COM1" gives "COM1".
    return QString::fromUtf8(linha).mid(7).trimmed();
}

QString portIniPath()
{
    const QString configurado = configFolder() + QStringLiteral("/conferencia/PORT.INI");
    if (QFileInfo(configurado).isFile())
        return configurado;
    // applicationDirPath needs an application object, so without one this folder is not tried.
    if (QCoreApplication::instance()) {
        const QString aplicacao =
            QCoreApplication::applicationDirPath() + QStringLiteral("/PORT.INI");
        if (QFileInfo(aplicacao).isFile())
            return aplicacao;
    }
    return {};
}

QString readPortIni()
{
    const QString caminho = portIniPath();
    if (caminho.isEmpty())
        return {};
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return portFromIni(f.read(kTamanhoMaximo));
}

} // namespace labels
