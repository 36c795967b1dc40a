/*
 * Checks what a port name means and how a label's bytes reach the port. PrinterPort is called
 * directly for names, the time limit and the system's error text; EnviarImpressora is used for
 * complete sends, to temporary files or to pseudo-terminals that a CONFERENCIA_PORTA_ setting puts
 * in place of a device. falhaAoEnviar() turns a thrown error into text, which is compared with
 * mensagemAbrir(). Environment and current folder belong to the whole process, so Ajuste and
 * PastaAtual are set before the sending threads start and must outlive them.
 */
#include "PortTestSupport.h"
#include "PrinterCapture.h"
#include "labels/PrinterPort.h"
#include "labels/U_EtiquetaZPL.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <latch>
#include <map>
#include <thread>
#include <vector>

using labels::PrinterPort;
using labeltest::Ajuste;
using labeltest::Leitor;
using labeltest::PastaAtual;
using labeltest::Pty;
using labeltest::TravaExterna;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString mensagemAbrir(const QString &porta)
{
    // The port stands as the caller wrote it, not as it was resolved: a send to "lpt2" must name
    // "lpt2", neither "LPT2" nor the device path.
    return QStringLiteral("Problemas ao abrir conexão com a porta ") + porta +
           QStringLiteral(" da impressora !");
}

// Sends `texto` to `porta` and returns the message it failed with ("" when it did not).
QString falhaAoEnviar(const QString &texto, const QString &porta)
{
    // An empty result means the label went out. Another type of exception is not caught: it fails
    // the test, or ends the program when it leaves a plain std::thread.
    try {
        EnviarImpressora(texto, porta);
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A label of `tamanho` bytes that names itself at its start: "^XA#<n>|" and a fill of its own.
QByteArray etiqueta(int n, int tamanho)
{
    // `tamanho` counts the whole label, so the fill is what remains after the head and the three
    // bytes of "^XZ": etiqueta(0, 6000) is 6 + 5991 + 3 bytes. The fill is a lower-case letter, so
    // the first '|' after a label's start ends its number.
    QByteArray e = "^XA#" + QByteArray::number(n) + '|';
    e += QByteArray(tamanho - e.size() - 3, char('a' + n % 26));
    return e + "^XZ";
}

} // namespace

// ---- what a port name means --------------------------------------------------------------------

TEST(PrinterPort, PortNamesResolveToDevicesSharedPrintersOrFiles)
{
    using T = PrinterPort::Tipo;
    // Fields left out of a row are expected to be empty, so a device row also checks that no
    // server or queue is filled in.
    struct Caso {
        QString porta;
        T tipo;
        QString caminho = {};
        QString servidor = {};
        QString fila = {};
    };
    // Device numbers start at 0 and port numbers at 1, so COM10 is /dev/ttyS9 and LPT7 is
    // /dev/lp6. Case, surrounding spaces and one final colon do not matter; PRN stands for LPT1
    // and AUX for COM1. A name that does not fit completely, such as COM0, COM1x or COM1::, is
    // taken as a file, and so is a share without exactly a server and a queue.
    const QList<Caso> casos = {
        {"LPT1", T::Dispositivo, "/dev/lp0"},
        {"lpt4", T::Dispositivo, "/dev/lp3"},
        {"Lpt2", T::Dispositivo, "/dev/lp1"},
        {"LPT7", T::Dispositivo, "/dev/lp6"},
        {"lpt12:", T::Dispositivo, "/dev/lp11"},
        {"LPT1:", T::Dispositivo, "/dev/lp0"},
        {"COM1", T::Dispositivo, "/dev/ttyS0"},
        {"com3", T::Dispositivo, "/dev/ttyS2"},
        {"com3:", T::Dispositivo, "/dev/ttyS2"},
        {"COM5", T::Dispositivo, "/dev/ttyS4"},
        {"COM10", T::Dispositivo, "/dev/ttyS9"},
        {" Com57 ", T::Dispositivo, "/dev/ttyS56"},
        {"PRN", T::Dispositivo, "/dev/lp0"},
        {"prn:", T::Dispositivo, "/dev/lp0"},
        {"AUX", T::Dispositivo, "/dev/ttyS0"},
        {"aux:", T::Dispositivo, "/dev/ttyS0"},
        {"\\\\servidor\\Zebra", T::Compartilhada, {}, "servidor", "Zebra"},
        {"//10.0.0.5/fila_2", T::Compartilhada, {}, "10.0.0.5", "fila_2"},
        {"/tmp/etq.txt", T::Arquivo, "/tmp/etq.txt"},
        {"tsprn", T::Arquivo, "tsprn"},
        {"TSPRN", T::Arquivo, "TSPRN"},
        {"COM0", T::Arquivo, "COM0"},
        {"LPT", T::Arquivo, "LPT"},
        {"COM1x", T::Arquivo, "COM1x"},
        {"COM1::", T::Arquivo, "COM1::"},
        {"PRN2", T::Arquivo, "PRN2"},
        {"\\\\servidor", T::Arquivo, "\\\\servidor"},
        {"\\\\servidor\\fila\\mais", T::Arquivo, "\\\\servidor\\fila\\mais"},
    };
    for (const Caso &c : casos) {
        const PrinterPort::Destino d = PrinterPort::destino(c.porta);
        EXPECT_EQ(int(d.tipo), int(c.tipo)) << c.porta.toStdString();
        EXPECT_EQ(d.caminho, c.caminho) << c.porta.toStdString();
        EXPECT_EQ(d.servidor, c.servidor) << c.porta.toStdString();
        EXPECT_EQ(d.fila, c.fila) << c.porta.toStdString();
    }

    // A setting maps a device name, by its upper-case name without the colon, elsewhere.
    Ajuste com1("CONFERENCIA_PORTA_COM1", "/dev/ttyUSB7");
    Ajuste com5("CONFERENCIA_PORTA_COM5", "/dev/ttyUSB0");
    Ajuste lpt1("CONFERENCIA_PORTA_LPT1", "/dev/usb/lp3");
    // The aliases follow the setting of the port they stand for: AUX that of COM1, PRN that of
    // LPT1. COM2 and COM15 have none and keep their usual device; COM15 also shows that the
    // settings of COM1 and COM5 are matched by the whole name.
    const std::map<QString, QString> mapeadas = {
        {"com1", "/dev/ttyUSB7"}, {"COM1:", "/dev/ttyUSB7"}, {"aux", "/dev/ttyUSB7"},
        {"Com5:", "/dev/ttyUSB0"}, {"PRN", "/dev/usb/lp3"},  {"lpt1", "/dev/usb/lp3"},
        {"COM2", "/dev/ttyS1"},   {"COM15", "/dev/ttyS14"},
    };
    for (const auto &[porta, caminho] : mapeadas) {
        const PrinterPort::Destino d = PrinterPort::destino(porta);
        EXPECT_EQ(int(d.tipo), int(PrinterPort::Tipo::Dispositivo)) << porta.toStdString();
        EXPECT_EQ(d.caminho, caminho) << porta.toStdString();
    }
}

TEST(PrinterPort, TimeLimitSettingFallsBackToThirtySeconds)
{
    // Zero, negative, non-numeric and empty values all give the default of 30000 ms.
    const QList<QPair<QString, int>> casos = {
        {"300", 300}, {"45000", 45000}, {"0", 30000}, {"-5", 30000}, {"muito", 30000}, {"", 30000},
    };
    for (const auto &[valor, limite] : casos) {
        Ajuste a("CONFERENCIA_PORTA_LIMITE_MS", valor);
        EXPECT_EQ(PrinterPort::limiteMs(), limite) << valor.toStdString();
    }
    // Ajuste can set a value but not remove one, so the case without a setting, which differs from
    // an empty one, is made by hand.
    qunsetenv("CONFERENCIA_PORTA_LIMITE_MS");
    EXPECT_EQ(PrinterPort::limiteMs(), 30000);
}

// ---- files and devices -------------------------------------------------------------------------

TEST(EnviarImpressora, FileGetsUtf8TextAndOneCrLfAndIsRewritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("porta.prn");
    EnviarImpressora(QStringLiteral("^XA^FDSão João^FS^XZ"), file);
    EXPECT_EQ(readFile(file), QByteArray("^XA^FDS\xC3\xA3o Jo\xC3\xA3o^FS^XZ\r\n"));
    EnviarImpressora(QStringLiteral("segunda"), file);
    // The second text is shorter, 9 bytes after 24, so a file that was not cut before writing
    // would still show the end of the first label.
    EXPECT_EQ(readFile(file), QByteArray("segunda\r\n"));
}

// A file port is created for this user alone, is never a link planted in its place, and is named
// by its full path: a name relative to whatever folder the program runs in creates nothing.
TEST(EnviarImpressora, FilePortIsPrivateNeverThroughALinkAndOnlyByItsFullPath)
{
    QTemporaryDir dir;
    const QString criado = dir.filePath("nova.prn");
    EnviarImpressora(QStringLiteral("^XA^XZ"), criado);
    // Qt reports the owner's rights both as Owner and as User, so both pairs are masked out;
    // whatever bit is left is a right beyond the owner's reading and writing.
    EXPECT_EQ(QFile::permissions(criado) & ~(QFile::ReadOwner | QFile::WriteOwner |
                                               QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions()) << "group or others may use it";
    EXPECT_EQ(readFile(criado), QByteArray("^XA^XZ\r\n"));

    const QString alvo = dir.filePath("alvo.txt");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intocado");
    }
    const QString elo = dir.filePath("elo.prn");
    ASSERT_TRUE(QFile::link(alvo, elo));
    // This link points at a file that does not exist. Opening it with creation would follow it and
    // make that file, which is why ainda-nao.txt is looked for afterwards.
    const QString eloSolto = dir.filePath("solto.prn");
    ASSERT_TRUE(QFile::link(dir.filePath("ainda-nao.txt"), eloSolto));
    for (const QString &porta : {elo, eloSolto})
        EXPECT_EQ(falhaAoEnviar(QStringLiteral("^XA~JR^XZ"), porta), mensagemAbrir(porta));
    EXPECT_EQ(readFile(alvo), QByteArray("intocado"));
    EXPECT_FALSE(QFile::exists(dir.filePath("ainda-nao.txt")));

    QTemporaryDir pasta;
    PastaAtual aqui(pasta.path());
    // A bare name, one with "./", one that passes through "..", and one that merely resembles a
    // device name: none is a full path, so each must fail and leave the folder empty.
    for (const QString porta : {"etiqueta.prn", "./etiqueta.prn", "sub/../etiqueta.prn", "tsprn"})
        EXPECT_EQ(falhaAoEnviar(QStringLiteral("x"), porta), mensagemAbrir(porta));
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

TEST(EnviarImpressora, BlankTextSendsNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("porta.prn");
    EnviarImpressora(QStringLiteral("  \t "), file);
    EnviarImpressora(QString(), file);
    // Not even the line end is sent, and the port is not opened for creation: the file must not
    // exist at all.
    EXPECT_FALSE(QFile::exists(file));
}

TEST(EnviarImpressora, DeviceNamesGetTheBytesUnchangedThroughTheirSetting)
{
    for (const char *porta : {"COM2", "COM5", "com5:", "COM10", "lpt7", "AUX"}) {
        Pty pty;
        // Builds the name of the setting from the port: "com5:" gives CONFERENCIA_PORTA_COM5, and
        // AUX uses that of COM1.
        QString nome = QString::fromLatin1(porta).toUpper();
        if (nome.endsWith(u':'))
            nome.chop(1);
        if (nome == u"AUX")
            nome = QStringLiteral("COM1");
        Ajuste ajuste(("CONFERENCIA_PORTA_" + nome).toLatin1().constData(), pty.slavePath());
        QTemporaryDir pasta;
        // An empty current folder shows whether a device name was mistaken for a file, which would
        // appear here as "COM2" or the like.
        PastaAtual aqui(pasta.path());
        EnviarImpressora(QStringLiteral("^XA\n^FDÇ^FS^XZ"), QString::fromLatin1(porta));
        // A terminal by default turns a line feed into CR LF on output. The lone "\n" inside the
        // label arrives unchanged only when that processing is off for the port.
        EXPECT_EQ(pty.read(), QByteArray("^XA\n^FD\xC3\x87^FS^XZ\r\n")) << porta;
        EXPECT_TRUE(QDir(pasta.path()).isEmpty()) << porta;
    }
}

TEST(EnviarImpressora, MissingDeviceFailsWithTheSingleMessageAndIsNotCreated)
{
    // No /dev/ttyS56 nor /dev/lp39 here, and no setting.
    ASSERT_FALSE(QFile::exists("/dev/ttyS56"));
    ASSERT_FALSE(QFile::exists("/dev/lp39"));
    QTemporaryDir pasta;
    PastaAtual aqui(pasta.path());
    for (const QString porta : {"COM57", "com57:", "LPT40", "lpt40:"}) {
        EXPECT_EQ(falhaAoEnviar(QStringLiteral("^XA^XZ"), porta), mensagemAbrir(porta));
        EXPECT_TRUE(QDir(pasta.path()).isEmpty()) << porta.toStdString();
    }

    // A setting that points at a missing device: the device is not created either.
    Ajuste lpt3("CONFERENCIA_PORTA_LPT3", pasta.filePath("lp2"));
    // The folder of LPT3's device exists, so an open that creates files would leave "lp2" in it;
    // for LPT2 the folder is missing too.
    Ajuste lpt2("CONFERENCIA_PORTA_LPT2", pasta.filePath("nao/existe"));
    EXPECT_EQ(falhaAoEnviar(QStringLiteral("x"), QStringLiteral("LPT3")),
              mensagemAbrir(QStringLiteral("LPT3")));
    EXPECT_EQ(falhaAoEnviar(QStringLiteral("x"), QStringLiteral("lpt2")),
              mensagemAbrir(QStringLiteral("lpt2")));
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

// ---- one label at a time -----------------------------------------------------------------------

// Labels sent at once from many threads reach a port each whole: a pseudo-terminal gets them one
// after the other, a file ends as exactly one of them.
TEST(EnviarImpressora, LabelsSentAtOnceReachAPortWhole)
{
    constexpr int kThreads = 8;
    std::vector<QByteArray> etiquetas;
    qsizetype total = 0;
    for (int n = 0; n < kThreads; ++n) {
        // Sizes run from 6000 to 41000 bytes, plus CR LF. As they all differ, a file holding a
        // short label followed by the rest of a longer one matches none of them.
        etiquetas.push_back(etiqueta(n, 6000 + 5000 * n) + "\r\n");
        total += etiquetas.back().size();
    }
    const auto enviarTodas = [&](const QString &porta) {
        // The latch lets no thread send before all eight are ready, so the sends really compete.
        // `falhas` has its full size beforehand and each thread writes its own element, so it
        // needs no lock.
        std::latch largada(kThreads);
        std::vector<std::thread> threads;
        std::vector<QString> falhas(kThreads);
        for (int n = 0; n < kThreads; ++n)
            threads.emplace_back([&, n] {
                largada.arrive_and_wait();
                // The line end is cut off because EnviarImpressora adds its own.
                falhas[n] = falhaAoEnviar(QString::fromLatin1(etiquetas[n].chopped(2)), porta);
            });
        for (auto &t : threads)
            t.join();
        for (int n = 0; n < kThreads; ++n)
            EXPECT_EQ(falhas[n], QString()) << n;
    };

    QTemporaryDir pasta;
    PastaAtual aqui(pasta.path());
    {
        Pty pty;
        Ajuste com3("CONFERENCIA_PORTA_COM3", pty.slavePath());
        // The reader starts before the senders, who would otherwise fill the terminal and stall.
        // It is declared after `pty`, so its thread is joined before the terminal closes.
        Leitor leitor(pty, total);
        enviarTodas(QStringLiteral("COM3"));
        const QByteArray lido = leitor.dados();
        ASSERT_EQ(lido.size(), total);
        std::vector<bool> vista(kThreads, false);
        // Walks the stream label by label. For "^XA#3|" the number lies between pos + 4 and the
        // '|'; label 3 must then match in full, and pos moves on by its 21002 bytes.
        for (qsizetype pos = 0; pos < lido.size();) {
            const qsizetype fim = lido.indexOf('|', pos);
            ASSERT_TRUE(lido.mid(pos, 4) == "^XA#" && fim > pos) << "label start at " << pos;
            const int n = lido.mid(pos + 4, fim - pos - 4).toInt();
            ASSERT_TRUE(n >= 0 && n < kThreads && !vista[n]) << "label " << n << " at " << pos;
            ASSERT_EQ(lido.mid(pos, etiquetas[n].size()), etiquetas[n])
                << "label " << n << " interleaved at " << pos;
            // Together with the total checked above, refusing a label seen before proves that all
            // eight arrived exactly once.
            vista[n] = true;
            pos += etiquetas[n].size();
        }
    }

    const QString arquivo = pasta.filePath("porta.prn");
    // Which label comes last is a matter of timing, so the race is run ten times and any one whole
    // label is accepted.
    for (int rodada = 0; rodada < 10; ++rodada) {
        enviarTodas(arquivo);
        const QByteArray conteudo = readFile(arquivo);
        EXPECT_TRUE(std::find(etiquetas.begin(), etiquetas.end(), conteudo) != etiquetas.end())
            << "round " << rodada << ": the file holds " << conteudo.size()
            << " bytes that are no single label";
    }
}

// ---- the time limit ----------------------------------------------------------------------------

// A printer that stops taking data fails the label after the limit; a port that keeps taking it
// gets everything, however long that is.
TEST(EnviarImpressora, PortThatStopsTakingDataFailsAfterTheLimit)
{
    Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    // 1 << 20 is 1048576 bytes, far more than a terminal holds unread, so the write has to stall
    // when nobody reads.
    const QString megabyte = QString::fromLatin1(etiqueta(1, 1 << 20));
    QTemporaryDir pasta;
    PastaAtual aqui(pasta.path());

    {
        Pty parada; // its other side is never read
        Ajuste com4("CONFERENCIA_PORTA_COM4", parada.slavePath());
        QElapsedTimer relogio;
        relogio.start();
        // Sent from another thread, so that a write that never gives up shows as a failed check
        // and does not hang the test.
        auto envio = std::async(std::launch::async, [&] {
            return falhaAoEnviar(megabyte, QStringLiteral("COM4"));
        });
        const bool terminou = envio.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // Not an ASSERT: leaving the block here would destroy `envio`, whose destructor waits for
        // the send, before the loop below could drain the terminal.
        EXPECT_TRUE(terminou) << "still writing after 10 s";
        while (envio.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            parada.read(50); // lets a write without a limit end
        EXPECT_EQ(envio.get(), mensagemAbrir(QStringLiteral("COM4")));
        // Slightly under the 300 ms limit, to allow for timer rounding; a send that failed at
        // once, without waiting, is still caught.
        EXPECT_GE(relogio.elapsed(), 250);
    }

    {
        Pty lida;
        Ajuste com4("CONFERENCIA_PORTA_COM4", lida.slavePath());
        // Two bytes more than the label, for the CR LF added to it.
        Leitor leitor(lida, megabyte.size() + 2);
        EXPECT_EQ(falhaAoEnviar(megabyte, QStringLiteral("COM4")), QString());
        EXPECT_EQ(leitor.dados(), megabyte.toLatin1() + "\r\n");
    }

    const QString arquivo = pasta.filePath("grande.prn");
    EXPECT_EQ(falhaAoEnviar(megabyte, arquivo), QString());
    EXPECT_EQ(readFile(arquivo), megabyte.toLatin1() + "\r\n");
}

TEST(PrinterPort, StalledWriteThrowsTheSystemsReason)
{
    Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    QTemporaryDir pasta;
    PastaAtual aqui(pasta.path());
    Pty parada;
    Ajuste com4("CONFERENCIA_PORTA_COM4", parada.slavePath());
    auto envio = std::async(std::launch::async, [&]() -> QString {
        PrinterPort porta;
        // Opened outside the try, so that a failure to open comes out of envio.get() as an
        // exception and is not taken for the reason of the stalled write.
        porta.abrir(QStringLiteral("COM4"));
        try {
            porta.escrever(QByteArray(1 << 20, 'z'));
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    });
    EXPECT_EQ(envio.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    while (envio.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        parada.read(50);
    const QString erro = envio.get();
    EXPECT_TRUE(erro.contains(parada.slavePath())) << erro.toStdString();
    // EAGAIN is what a non-blocking write reports when there is no room. The text must carry that
    // reason and the device path, unlike the single message that EnviarImpressora gives.
    EXPECT_TRUE(erro.contains(QString::fromLocal8Bit(std::strerror(EAGAIN)))) << erro.toStdString();
}

// A port held by another label, of this process or another, fails the next one after the limit;
// once it is free again the next one goes.
TEST(EnviarImpressora, PortHeldByAnotherLabelFailsAfterTheLimit)
{
    Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    QTemporaryDir pasta;
    PastaAtual aqui(pasta.path());
    Pty pty;
    Ajuste com2("CONFERENCIA_PORTA_COM2", pty.slavePath());
    // `porta` is the name the label is sent to, `caminho` the path behind it. The outside process
    // locks `caminho` with flock(1), so those cases pass only if the label code respects that lock
    // on the port itself.
    struct Caso {
        const char *quem;
        QString porta, caminho;
        bool outroProcesso;
    };
    const QList<Caso> casos = {
        {"process, file", pasta.filePath("porta.prn"), pasta.filePath("porta.prn"), true},
        {"process, terminal", "COM2", pty.slavePath(), true},
        {"thread, file", pasta.filePath("porta.prn"), pasta.filePath("porta.prn"), false},
        {"thread, terminal", "com2", pty.slavePath(), false},
    };
    for (const Caso &c : casos) {
        std::unique_ptr<TravaExterna> processo;
        // `presa` tells the test that the thread has opened the port, and `soltar` tells the
        // thread to let go.
        std::promise<void> soltar;
        std::promise<void> presa;
        std::thread dona;
        if (c.outroProcesso) {
            processo = std::make_unique<TravaExterna>(c.caminho);
            ASSERT_TRUE(processo->ativa()) << c.quem;
        } else {
            dona = std::thread([&] {
                PrinterPort porta;
                // Caught here because an exception leaving the thread would end the program. The
                // thread then goes on to `presa`, without which the test would wait forever.
                try {
                    porta.abrir(c.porta);
                } catch (const std::exception &e) {
                    ADD_FAILURE() << c.quem << ": " << e.what();
                }
                presa.set_value();
                // `porta` stays open while the thread waits here, and is destroyed as the thread
                // ends.
                soltar.get_future().wait();
            });
            presa.get_future().wait();
        }

        QElapsedTimer relogio;
        relogio.start();
        auto envio = std::async(std::launch::async,
                                [&] { return falhaAoEnviar(QStringLiteral("segunda"), c.porta); });
        EXPECT_EQ(envio.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.quem;
        EXPECT_EQ(envio.get(), mensagemAbrir(c.porta)) << c.quem;
        EXPECT_GE(relogio.elapsed(), 250) << c.quem;

        if (processo)
            processo->soltar();
        else {
            soltar.set_value();
            // The join makes sure that the holder's PrinterPort is gone before the third label is
            // sent.
            dona.join();
        }
        EXPECT_EQ(falhaAoEnviar(QStringLiteral("terceira"), c.porta), QString()) << c.quem;
        // File ports begin with '/', COM2 does not. In both cases the third label must be all
        // there is: a byte of "segunda" would mean that the refused label had still reached the
        // port.
        if (c.porta.startsWith(u'/'))
            EXPECT_EQ(readFile(c.caminho), QByteArray("terceira\r\n")) << c.quem;
        else
            EXPECT_EQ(pty.read(), QByteArray("terceira\r\n")) << c.quem;
    }
}
