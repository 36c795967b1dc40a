#include "PrinterCapture.h"
#include "labels/Spooler.h"
#include "labels/U_EtiquetaZPL.h"

#include <gtest/gtest.h>

using labels::Spooler;
using labeltest::CaptureQueue;

TEST(ImprimirSpoolRaw, SelectsThePrinterByPartOfItsNameAndSendsTheBytes)
{
    CaptureQueue queue("RawZebra");
    const QString text = QStringLiteral("^XA^FDSão João^FS^XZ");
    ImprimirSpoolRaw(QStringLiteral("rawzebra"), text);
    EXPECT_EQ(queue.captured(), text.toUtf8()); // raw: no line end added
    EXPECT_EQ(Spooler::impressoraAtual(), queue.name());

    // TSPRN goes to the current printer, now the one selected above, with CR LF.
    EnviarImpressora(QStringLiteral("linha"), QStringLiteral("TSPRN"), false);
    EXPECT_EQ(queue.captured(), text.toUtf8() + "linha\r\n");
}

TEST(ImprimirSpoolRaw, WithoutAMatchTheCurrentPrinterStays)
{
    CaptureQueue chosen("Escolhida");
    Spooler::selecionarImpressora(chosen.name());
    ImprimirSpoolRaw(QStringLiteral("NenhumaImpressoraComEsteNome"), QStringLiteral("abc"));
    EXPECT_EQ(Spooler::impressoraAtual(), chosen.name());
    EXPECT_EQ(chosen.captured(), QByteArray("abc"));
}

TEST(EnviarImpressora, GenericInAnyCaseGoesRawToTheGenericPrinter)
{
    CaptureQueue generic("Zebra_Generic_Cap");
    EnviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("generic"), false);
    EnviarImpressora(QStringLiteral("^XA2^XZ"), QStringLiteral("GeNeRiC"), false);
    EXPECT_EQ(generic.captured(), QByteArray("^XA^XZ^XA2^XZ"));
}

TEST(Spooler, DefaultDestinationIsTheCurrentPrinterUntilOneIsSelected)
{
    ASSERT_TRUE(CaptureQueue::available());
    Spooler::selecionarImpressora(QString()); // as at process start
    EXPECT_EQ(Spooler::impressoraAtual(), QStringLiteral("Captura"));
}

TEST(Spooler, UnknownPrinterFailsAtOpening)
{
    ASSERT_TRUE(CaptureQueue::available());
    const auto r = Spooler::imprimir(QStringLiteral("NaoExiste_Impressora"), "x",
                                     Spooler::formatoRaw, QStringLiteral("t"));
    EXPECT_EQ(r.falhou, Spooler::Etapa::Abrir);
    EXPECT_NE(r.codigo, 0);
}
