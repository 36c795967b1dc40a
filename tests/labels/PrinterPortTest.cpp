#include "PrinterCapture.h"
#include "labels/PrinterPort.h"
#include "labels/U_EtiquetaZPL.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using labels::PrinterPort;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct EnvGuard {
    QByteArray name;
    explicit EnvGuard(const char *n, const QString &value) : name(n)
    {
        qputenv(n, value.toLocal8Bit());
    }
    ~EnvGuard() { qunsetenv(name.constData()); }
};

} // namespace

TEST(PrinterPort, PortNamesMapToDevicesInAnyCase)
{
    const QList<QPair<QString, QString>> cases = {
        {"LPT1", "/dev/lp0"},  {"lpt4", "/dev/lp3"},   {"Lpt2", "/dev/lp1"},
        {"COM1", "/dev/ttyS0"}, {"com3", "/dev/ttyS2"}, {"PRN", "/dev/lp0"},
        {"prn", "/dev/lp0"},   {"LPT5", "LPT5"},       {"COM10", "COM10"},
        {"/tmp/etq.txt", "/tmp/etq.txt"}, {"tsprn", "tsprn"},
    };
    for (const auto &[port, path] : cases)
        EXPECT_EQ(PrinterPort::caminho(port), path) << port.toStdString();

    EnvGuard com1("CONFERENCIA_PORTA_COM1", "/dev/ttyUSB7");
    EXPECT_EQ(PrinterPort::caminho("com1"), "/dev/ttyUSB7");
    EXPECT_EQ(PrinterPort::caminho("COM2"), "/dev/ttyS1");
}

TEST(EnviarImpressora, FileGetsUtf8TextAndOneCrLfAndIsRewritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("porta.prn");
    EnviarImpressora(QStringLiteral("^XA^FDSão João^FS^XZ"), file, true);
    EXPECT_EQ(readFile(file), QByteArray("^XA^FDS\xC3\xA3o Jo\xC3\xA3o^FS^XZ\r\n"));
    EnviarImpressora(QStringLiteral("segunda"), file, false);
    EXPECT_EQ(readFile(file), QByteArray("segunda\r\n"));
}

TEST(EnviarImpressora, BlankTextSendsNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("porta.prn");
    EnviarImpressora(QStringLiteral("  \t "), file, false);
    EnviarImpressora(QString(), file, false);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(EnviarImpressora, SerialPortGetsTheBytesUnchanged)
{
    labeltest::Pty pty;
    EnvGuard com2("CONFERENCIA_PORTA_COM2", pty.slavePath());
    EnviarImpressora(QStringLiteral("^XA\n^FDÇ^FS^XZ"), QStringLiteral("COM2"), false);
    EXPECT_EQ(pty.read(), QByteArray("^XA\n^FD\xC3\x87^FS^XZ\r\n"));
}

TEST(EnviarImpressora, UnreachablePortRaisesTheSingleMessage)
{
    QTemporaryDir dir;
    EnvGuard lpt2("CONFERENCIA_PORTA_LPT2", dir.filePath("nao/existe"));
    try {
        EnviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("lpt2"), false);
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Problemas ao abrir conexão com a porta lpt2 da impressora !"));
    }
    // A mapped device that is missing is not created as a plain file.
    EXPECT_FALSE(QFile::exists(dir.filePath("nao/existe")));
}

TEST(EnviarImpressora, MissingMappedDeviceIsNotCreated)
{
    QTemporaryDir dir;
    EnvGuard lpt3("CONFERENCIA_PORTA_LPT3", dir.filePath("lp2"));
    EXPECT_THROW(EnviarImpressora(QStringLiteral("x"), QStringLiteral("LPT3"), false),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(dir.filePath("lp2")));
}
