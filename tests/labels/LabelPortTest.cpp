// A label job's print file sent to a port (LabelJob::ImprimirPorta): device names, shared
// printers and ports that cannot take the label, with the messages a user sees and the result
// that cancels the box.
#include "LabelJobFixture.h"
#include "PortTestSupport.h"
#include "PrinterCapture.h"
#include "labels/Spooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

using labeltest::Ajuste;
using labeltest::CaptureQueue;
using labeltest::PastaAtual;
using labeltest::Pty;
using labeltest::TravaExterna;
using labels::Spooler;

namespace {

class PortJob : public LabelJobFixture {
protected:
    void SetUp() override
    {
        LabelJobFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(m_pasta.isValid());
        m_arquivo = m_tmp.filePath(QStringLiteral("etiqueta.prn"));
    }
    void arquivo(const QByteArray &conteudo)
    {
        QFile f(m_arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    static QStringList abrir(const QString &porta)
    {
        return {QStringLiteral("Problemas ao abrir a porta ") + porta +
                QStringLiteral(" da impressora !")};
    }

    QTemporaryDir m_tmp;
    QTemporaryDir m_pasta; // the current folder, where a port name must not turn into a file
    QString m_arquivo;
};

} // namespace

TEST_F(PortJob, DeviceThatIsMissingOrHeldPastTheLimitShowsTheOpeningMessageAndFails)
{
    Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    arquivo("^XA\r\n^FDx^FS\r\n^XZ\r\n");
    PastaAtual aqui(m_pasta.path());
    Pty pty;
    Ajuste com2("CONFERENCIA_PORTA_COM2", pty.slavePath());
    TravaExterna outra(pty.slavePath()); // another process prints on COM2
    ASSERT_TRUE(outra.ativa());
    LabelJob &j = job(pedido());
    for (const QString porta : {"COM57", "lpt40:", "COM2"}) {
        dialogos.clear();
        EXPECT_EQ(j.ImprimirPorta(m_arquivo, porta), 1) << porta.toStdString();
        EXPECT_EQ(dialogos.texts(), abrir(porta));
        EXPECT_TRUE(QDir(m_pasta.path()).isEmpty()) << porta.toStdString();
    }
    EXPECT_EQ(pty.read(200), QByteArray());

    outra.soltar();
    dialogos.clear();
    EXPECT_EQ(j.ImprimirPorta(m_arquivo, QStringLiteral("COM2")), 0);
    EXPECT_EQ(pty.read(), QByteArray("^XA^FDx^FS^XZ\r\n"));
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(PortJob, PortThatStopsTakingDataShowsTheSendingMessageAndFails)
{
    Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    arquivo(QByteArray(1 << 20, 'x') + "\r\n");
    PastaAtual aqui(m_pasta.path());
    Pty parada; // its other side is not read
    Ajuste com3("CONFERENCIA_PORTA_COM3", parada.slavePath());
    LabelJob &j = job(pedido());

    // Should the write never give up, the other side is read after 10 s so that the test ends.
    std::atomic<bool> fim{false};
    std::thread socorro([&] {
        const QDeadlineTimer espera(10000);
        while (!fim && !espera.hasExpired())
            QThread::msleep(20);
        while (!fim)
            parada.read(50);
    });
    QElapsedTimer relogio;
    relogio.start();
    const int resultado = j.ImprimirPorta(m_arquivo, QStringLiteral("COM3"));
    const qint64 ms = relogio.elapsed();
    fim = true;
    socorro.join();

    EXPECT_LT(ms, 10000);
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Problemas ao enviar dados para a impressora !")});
}

TEST_F(PortJob, SharedPrinterGetsThePrintFileAsARawJob)
{
    Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    CaptureQueue fila(QStringLiteral("Etiquetas"));
    arquivo("^XA\r\n^FDS\xe3o Jo\xe3o^FS\r\n^XZ\r\n");
    PastaAtual aqui(m_pasta.path());
    LabelJob &j = job(pedido());

    EXPECT_EQ(j.ImprimirPorta(m_arquivo, labeltest::compartilhada(fila.name())), 0);
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.texts().join('|').toStdString();

    for (const QString &porta :
         {labeltest::compartilhada(QStringLiteral("NaoExiste_Fila")),
          labeltest::compartilhada(fila.name(), QStringLiteral("127.0.0.2"))}) {
        dialogos.clear();
        EXPECT_EQ(j.ImprimirPorta(m_arquivo, porta), 1) << porta.toStdString();
        EXPECT_EQ(dialogos.texts(), abrir(porta));
    }
    // The device's code page, as a port gets it; nothing of the failed ones.
    EXPECT_EQ(fila.captured(), QByteArray("^XA^FDS\xe3o Jo\xe3o^FS^XZ\r\n"));
    EXPECT_TRUE(QDir(m_pasta.path()).isEmpty());
}

// "GENERIC" prints on the "Generic" printer or fails the label with the port's message: without
// such a printer, or with one that refuses the job, nothing goes to any other printer.
TEST_F(PortJob, GenericPrintsOnTheGenericPrinterOrFails)
{
    labeltest::GenericQueues so;
    CaptureQueue atual(QStringLiteral("Atual"));
    Spooler::selecionarImpressora(atual.name());
    arquivo("^XA\r\n^FDx^FS\r\n^XZ\r\n");
    LabelJob &j = job(pedido());
    const QStringList mensagem{QStringLiteral("Problemas ao abrir conexão com a porta GENERIC da impressora !")};

    EXPECT_EQ(j.ImprimirPorta(m_arquivo, QStringLiteral("GENERIC")), 1);
    EXPECT_EQ(dialogos.texts(), mensagem);
    {
        CaptureQueue recusa(QStringLiteral("Zebra_Generic_Fora"));
        recusa.reject();
        dialogos.clear();
        EXPECT_EQ(j.ImprimirPorta(m_arquivo, QStringLiteral("generic")), 1);
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Problemas ao abrir conexão com a porta generic da impressora !")});
        EXPECT_EQ(recusa.captured(), QByteArray());
    }
    {
        CaptureQueue generic(QStringLiteral("Zebra_Generic_Ok"));
        dialogos.clear();
        EXPECT_EQ(j.ImprimirPorta(m_arquivo, QStringLiteral("GENERIC")), 0);
        EXPECT_TRUE(dialogos.shown.isEmpty());
        EXPECT_EQ(generic.captured(), QByteArray("^XA^FDx^FS^XZ\r\n"));
    }
    EXPECT_EQ(atual.captured(), QByteArray());
}

// A template label for "GENERIC" with no "Generic" printer is not printed, and its box goes.
TEST_F(PortJob, TemplateLabelForGenericWithoutTheGenericPrinterCancelsItsBox)
{
    labeltest::GenericQueues so;
    CaptureQueue atual(QStringLiteral("Atual"));
    Spooler::selecionarImpressora(atual.name());
    sql(QStringLiteral("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo, "
                       "novo_layout, layout_etiqueta) VALUES (900, 'ZPL', 'SELECT 1 n', 1, 1, "
                       "'^XA^FD<<N>>^FS^XZ')"));
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (31, 'CX1')");
    TEtiqueta e = pedido();
    e.numeroCaixa = QStringLiteral("CX1");
    e.idLayoutImpressao = 900;
    e.portaImpressora = QStringLiteral("GENERIC");
    e.geraLoteEntrada = true;
    LabelJob &j = job(e);
    j.etiqueta.idLoteEntradaGerado = 31;

    EXPECT_FALSE(j.ImprimirEtiquetaLayout(false));
    EXPECT_FALSE(j.etiquetaImpressa);
    const QString mensagem = QStringLiteral("Problemas ao abrir conexão com a porta GENERIC da impressora !");
    EXPECT_EQ(dialogos.texts(), QStringList{mensagem});
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
    EXPECT_EQ(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"),
              QStringLiteral("03-") + mensagem);
    EXPECT_EQ(atual.captured(), QByteArray());
}

// A spooler label whose CUPS server takes the job's connection and never answers ends with the
// spooler's message after the port's limit, and its result cancels the box.
TEST_F(PortJob, SpoolerLabelOnAHungServerEndsWithItsMessage)
{
    Ajuste limite("CONFERENCIA_PORTA_LIMITE_MS", "300");
    arquivo("^XA\r\n^FDx^FS\r\n^XZ\r\n");
    LabelJob &j = job(pedido());
    labeltest::ServidorMudo mudo;
    int resultado = 0;
    {
        labeltest::ServidorCups cups(mudo.endereco());
        Spooler::selecionarImpressora(QString());
        resultado = j.ImprimirSpool(m_arquivo, QString());
    }
    EXPECT_FALSE(mudo.desistiu()) << "the job waited on the server without a limit";
    EXPECT_NE(resultado, 0);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Impressora Padrão não localizada !\rCaso não exista impressora Padrão "
                                         "Instale uma ou use impressão diretamente para porta da Impressora "
                                         "selecionando por exemplo a porta \"LPT1\"!")});
}
