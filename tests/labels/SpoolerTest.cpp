/*
 * Prints labels on capture queues and compares the bytes they receive with the bytes sent.
 * ImprimirSpoolRaw, EnviarImpressora and Spooler share one current printer for the whole process,
 * so tests that depend on it select a printer or clear the choice first. Failure has three forms:
 * false from ImprimirSpoolRaw, a failed step with a code from Spooler::imprimir, and a
 * std::runtime_error with one fixed message from EnviarImpressora. The shared printer tests work
 * from an empty temporary directory, where a port name taken for a file name would leave a file
 * behind.
 */
#include "PortTestSupport.h"
#include "PrinterCapture.h"
#include "labels/PrinterPort.h"
#include "labels/Spooler.h"
#include "labels/U_EtiquetaZPL.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using labels::PrinterPort;
using labels::Spooler;
using labeltest::CaptureQueue;

TEST(ImprimirSpoolRaw, SelectsThePrinterByPartOfItsNameAndSendsTheBytes)
{
    CaptureQueue queue("RawZebra");
    const QString text = QStringLiteral("^XA^FDSão João^FS^XZ");
    // The queue was made as "RawZebra" and is searched for in lower case, so the match ignores
    // case. A successful match also has a side effect: the printer found becomes the current one.
    EXPECT_TRUE(ImprimirSpoolRaw(QStringLiteral("rawzebra"), text));
    EXPECT_EQ(queue.captured(), text.toUtf8()); // raw: no line end added
    EXPECT_EQ(Spooler::impressoraAtual(), queue.name());

    // TSPRN goes to the current printer, now the one selected above, with CR LF.
    EnviarImpressora(QStringLiteral("linha"), QStringLiteral("TSPRN"));
    // captured() still holds the first job, so the expected value is both jobs end to end.
    EXPECT_EQ(queue.captured(), text.toUtf8() + "linha\r\n");
}

// Without a printer of that name nothing prints: the current printer is some other printer.
TEST(ImprimirSpoolRaw, WithoutAMatchNothingPrintsAndTheCurrentPrinterStays)
{
    // Selecting a real queue first gives "stays" a known value, and its empty capture shows that
    // the text did not fall back to the current printer.
    CaptureQueue chosen("Escolhida");
    Spooler::selecionarImpressora(chosen.name());
    EXPECT_FALSE(ImprimirSpoolRaw(QStringLiteral("NenhumaImpressoraComEsteNome"), QStringLiteral("abc")));
    EXPECT_EQ(Spooler::impressoraAtual(), chosen.name());
    EXPECT_EQ(chosen.captured(), QByteArray());
}

TEST(ImprimirSpoolRaw, APrinterThatRefusesTheJobIsAFailure)
{
    // The name matches without regard to case, so the false result comes from the refused job and
    // not from the search.
    CaptureQueue fora("ForaDeServico");
    fora.reject();
    EXPECT_FALSE(ImprimirSpoolRaw(QStringLiteral("foradeservico"), QStringLiteral("abc")));
    EXPECT_EQ(fora.captured(), QByteArray());
}

// A "GENERIC" port without a "Generic" printer, or with one that refuses the job, fails the label
// with the single message and prints nowhere else.
TEST(EnviarImpressora, GenericWithoutAWorkingGenericPrinterFailsWithTheSingleMessage)
{
    labeltest::GenericQueues so;
    // A working current printer is in place, so a GENERIC job that fell back to it would show up
    // in its capture at the end.
    CaptureQueue atual("Atual");
    Spooler::selecionarImpressora(atual.name());
    // Gives the error text, or a null string when nothing is thrown. The null string differs from
    // the expected message, so a label that wrongly succeeds also fails the test.
    const auto falha = [](const QString &porta) -> QString {
        try {
            EnviarImpressora(QStringLiteral("^XA^XZ"), porta);
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    };
    const QString mensagem = QStringLiteral("Problemas ao abrir conexão com a porta GENERIC da impressora !");
    EXPECT_EQ(falha(QStringLiteral("GENERIC")), mensagem);
    {
        // Lives only in this block: the check above runs with no Generic printer, this one with a
        // printer that is found but refuses the job. Both must give the same message.
        CaptureQueue recusa("Zebra_Generic_Fora");
        recusa.reject();
        EXPECT_EQ(falha(QStringLiteral("GENERIC")), mensagem);
        EXPECT_EQ(recusa.captured(), QByteArray());
    }
    EXPECT_EQ(atual.captured(), QByteArray());
}

TEST(EnviarImpressora, GenericInAnyCaseGoesRawToTheGenericPrinter)
{
    labeltest::GenericQueues so;
    CaptureQueue generic("Zebra_Generic_Cap");
    EnviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("generic"));
    EnviarImpressora(QStringLiteral("^XA2^XZ"), QStringLiteral("GeNeRiC"));
    // Two jobs, one after the other, with no CR LF between them: unlike TSPRN, this port adds no
    // line end.
    EXPECT_EQ(generic.captured(), QByteArray("^XA^XZ^XA2^XZ"));
}

TEST(Spooler, DefaultDestinationIsTheCurrentPrinterUntilOneIsSelected)
{
    ASSERT_TRUE(CaptureQueue::available());
    // An empty name clears the selection, which other tests in the same process may have left set.
    Spooler::selecionarImpressora(QString()); // as at process start
    EXPECT_EQ(Spooler::impressoraAtual(), QStringLiteral("Captura"));
}

TEST(Spooler, UnknownPrinterFailsAtOpening)
{
    ASSERT_TRUE(CaptureQueue::available());
    const auto r = Spooler::imprimir(QStringLiteral("NaoExiste_Impressora"), "x",
                                     Spooler::formatoRaw, QStringLiteral("t"));
    // The failure belongs to the opening step, before any data is sent, and carries a nonzero
    // code.
    EXPECT_EQ(r.falhou, Spooler::Etapa::Abrir);
    EXPECT_NE(r.codigo, 0);
}

// ---- shared printers "\\host\queue" ------------------------------------------------------------

TEST(EnviarImpressora, SharedPrinterGetsARawJobOnThatServersQueue)
{
    CaptureQueue fila("Compartilhada");
    QTemporaryDir pasta;
    labeltest::PastaAtual aqui(pasta.path());
    const QString texto = QStringLiteral("^XA^FDSão João^FS^XZ");
    // Three spellings of one queue: the helper's default host, a host name, and forward slashes
    // with a numeric address. Each must produce one job ending in CR LF.
    const QStringList portas = {labeltest::compartilhada(fila.name()),
                                labeltest::compartilhada(fila.name(), QStringLiteral("localhost")),
                                QStringLiteral("//127.0.0.1/") + fila.name()};
    QByteArray esperado;
    for (const QString &porta : portas) {
        EnviarImpressora(texto, porta);
        esperado += texto.toUtf8() + "\r\n";
    }
    EXPECT_EQ(fila.captured(), esperado);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty()); // no file of that name
}

TEST(PrinterPort, SharedPrinterGetsEveryByteInOrder)
{
    CaptureQueue fila("Bytes");
    QTemporaryDir pasta;
    labeltest::PastaAtual aqui(pasta.path());
    // The pattern makes lost or swapped blocks visible. Since 7 is odd, each full run of 256 bytes
    // holds every byte value, zero included, and i / 256 shifts the next run by one: i = 0 gives
    // 0, while i = 256 gives 1793 & 0xff = 1.
    QByteArray dados;
    for (int i = 0; i < 300000; ++i)
        dados += char((i * 7 + i / 256) & 0xff);
    PrinterPort porta;
    porta.abrir(labeltest::compartilhada(fila.name()));
    // Two writes of 1000 and 299000 bytes form one job, and fechar() is what releases it.
    // PrinterPort adds no line end, so the capture equals the data exactly.
    porta.escrever(dados.left(1000));
    porta.escrever(dados.mid(1000));
    porta.fechar();
    EXPECT_EQ(fila.captured(), dados);
}

TEST(PrinterPort, SharedJobNotClosedIsCancelledNotPrinted)
{
    CaptureQueue fila("Cancelada");
    QTemporaryDir pasta;
    labeltest::PastaAtual aqui(pasta.path());
    {
        PrinterPort porta;
        porta.abrir(labeltest::compartilhada(fila.name()));
        porta.escrever("^XA^FDmetade");
    } // dropped without closing, as after a failure
    // The same rule one layer down: the temporary Remessa is destroyed at the end of this
    // statement with its data written but the job not concluded.
    Spooler::Remessa(QStringLiteral("127.0.0.1"), fila.name(), Spooler::formatoRaw,
                     QStringLiteral("t"), 10000)
        .escrever("nunca"); // not concluded either
    // A complete job on the same queue afterwards: had either dropped job printed, its bytes would
    // stand before "inteira".
    EnviarImpressora(QStringLiteral("inteira"), labeltest::compartilhada(fila.name()));
    EXPECT_EQ(fila.captured(), QByteArray("inteira\r\n"));
}

TEST(EnviarImpressora, SharedPrinterThatCannotBeReachedFailsWithTheSingleMessage)
{
    CaptureQueue fila("Existe");
    // Shortens the port's time limit to 300 ms, so the host that never answers costs little time.
    labeltest::Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    QTemporaryDir pasta;
    labeltest::PastaAtual aqui(pasta.path());

    // A host that takes the connection at the IPP port and never answers; an address of this
    // process's own, as other test processes may do the same.
    const quint32 ip = 0x7f030000 | (quint32(getpid()) & 0xffff); // 127.3.x.y
    const QString hostMudo = QStringLiteral("127.3.%1.%2").arg((ip >> 8) & 0xff).arg(ip & 0xff);
    const int mudo = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(mudo, 0);
    const int sim = 1;
    ::setsockopt(mudo, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    // The socket must listen on the port the CUPS client uses. IPP_PORT has to be set, since an
    // unset variable reads as 0 and bind would then take an arbitrary port.
    endereco.sin_port = htons(quint16(qEnvironmentVariableIntValue("IPP_PORT")));
    endereco.sin_addr.s_addr = htonl(ip);
    ASSERT_EQ(::bind(mudo, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco), 0)
        << std::strerror(errno);
    // No accept() follows. The kernel completes the connection from the backlog, so the client
    // connects and then waits for a reply that never comes.
    ASSERT_EQ(::listen(mudo, 4), 0);

    const QStringList portas = {
        labeltest::compartilhada(QStringLiteral("NaoExiste_Fila")), // unknown queue
        labeltest::compartilhada(fila.name(), QStringLiteral("127.0.0.2")), // nothing listens
        labeltest::compartilhada(fila.name(), hostMudo), // never answers
        labeltest::compartilhada(fila.name(), QStringLiteral("192.0.2.1")), // no host there
    };
    for (const QString &porta : portas) {
        QElapsedTimer relogio;
        relogio.start();
        try {
            EnviarImpressora(QStringLiteral("^XA^XZ"), porta);
            // ADD_FAILURE lets the loop go on to the other ports and reach the close() below,
            // where FAIL would leave the test at once.
            ADD_FAILURE() << porta.toStdString() << ": no error";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Problemas ao abrir conexão com a porta ") + porta +
                          QStringLiteral(" da impressora !"));
        }
        // A wide margin over the 300 ms limit: it catches an unbounded wait without depending on
        // the speed of the machine.
        EXPECT_LT(relogio.elapsed(), 10000) << porta.toStdString();
        EXPECT_TRUE(QDir(pasta.path()).isEmpty()) << porta.toStdString();
    }
    ::close(mudo);
    EXPECT_EQ(fila.captured(), QByteArray());
}

// ---- a CUPS server that never answers ----------------------------------------------------------

// Every step through the process's CUPS server ends within the port's limit when the server takes
// the connection and never answers: no printer, no job, nothing printed, and the caller told.
TEST(Spooler, HungServerFailsEveryStepWithinThePortsLimit)
{
    labeltest::Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    labeltest::ServidorMudo mudo;
    {
        // Points the process at the silent server for this block only. The last check of the test,
        // after the block, relies on the former server being back.
        labeltest::ServidorCups cups(mudo.endereco());
        // With nothing selected, the current printer has to be asked of the server, and no answer
        // must read as an empty name.
        Spooler::selecionarImpressora(QString());
        EXPECT_EQ(Spooler::impressoraAtual(), QString());
        EXPECT_EQ(Spooler::impressoras(), QStringList());
        // "Captura" is the default printer of the normal server, so the failure here comes from
        // the silence and not from an unknown name.
        const Spooler::Resultado r =
            Spooler::imprimir(QStringLiteral("Captura"), "x", Spooler::formatoRaw, QStringLiteral("t"));
        EXPECT_EQ(r.falhou, Spooler::Etapa::Abrir);
        EXPECT_NE(r.codigo, 0);
        EXPECT_FALSE(ImprimirSpoolRaw(QStringLiteral("Generic"), QStringLiteral("^XA^XZ")));
        for (const QString porta : {"TSPRN", "GENERIC"}) {
            try {
                EnviarImpressora(QStringLiteral("^XA^XZ"), porta);
                ADD_FAILURE() << porta.toStdString() << ": no error";
            } catch (const std::runtime_error &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
            }
        }
    }
    EXPECT_FALSE(mudo.desistiu()) << "a step waited on the server without a limit";
    // The process's own server serves again.
    EXPECT_EQ(Spooler::impressoraAtual(), QStringLiteral("Captura"));
}
