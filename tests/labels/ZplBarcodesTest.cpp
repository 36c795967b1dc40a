#include "ZplOracles.h"
#include "labels/ZplBarcodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>

// The bar codes of the ZPL preview, judged by zbar (what a scanner reads) and by measuring dots.
using labels::drawBarcode;
using labels::ZplBarcodeInput;
using labels::ZplBarcodeOutput;

namespace {

ZplBarcodeInput Entrada(char tipo, const char *parametros, const QString &dados, int modulo = 2,
                         double razao = 3.0, int alturaPadrao = 10, int dpi = 203)
{
    ZplBarcodeInput e;
    e.tipo = QChar::fromLatin1(tipo);
    e.parametros = QString::fromLatin1(parametros).split(',');
    e.larguraModulo = modulo;
    e.razao = razao;
    e.alturaPadrao = alturaPadrao;
    e.dados = dados;
    e.dpi = dpi;
    return e;
}

bool Escuro(const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

// Lengths of the runs of equal color along row y, from the first dark pixel to the last.
std::vector<int> Corridas(const QImage &img, int y)
{
    std::vector<int> r;
    int x0 = 0;
    while (x0 < img.width() && !Escuro(img, x0, y))
        ++x0;
    int x1 = img.width() - 1;
    while (x1 > x0 && !Escuro(img, x1, y))
        --x1;
    for (int x = x0; x <= x1;) {
        const bool cor = Escuro(img, x, y);
        int n = 0;
        while (x <= x1 && Escuro(img, x, y) == cor)
            ++n, ++x;
        r.push_back(n);
    }
    return r;
}

// Dark run down column x starting at row y.
int CorridaVertical(const QImage &img, int x, int y)
{
    int n = 0;
    while (y + n < img.height() && Escuro(img, x, y + n))
        ++n;
    return n;
}

} // namespace

struct CasoLeitura {
    const char *nome;
    char tipo;
    const char *parametros;
    const char *dados;      // UTF-8
    int modulo;
    const char *tipoZbar;
    const char *lido;       // UTF-8; what the scanner must read
};

inline void PrintTo(const CasoLeitura &c, std::ostream *os) { *os << c.nome; }

class LeituraZbarTest : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeituraZbarTest, ScannerReadsTheData)
{
    const CasoLeitura &c = GetParam();
    const ZplBarcodeOutput s =
        drawBarcode(Entrada(c.tipo, c.parametros, QString::fromUtf8(c.dados), c.modulo));
    ASSERT_FALSE(s.imagem.isNull()) << s.aviso.toStdString();
    EXPECT_EQ(s.imagem.format(), QImage::Format_Grayscale8);
    const QString esperado = QString::fromUtf8(c.lido);
    EXPECT_EQ(s.dadosCodificados, esperado);

    const auto leituras = zploracles::LerCodigos(s.imagem);
    ASSERT_EQ(leituras.size(), 1) << "zbar found " << leituras.size() << " symbols";
    EXPECT_EQ(leituras.first().tipo.toStdString(), c.tipoZbar);
    EXPECT_EQ(leituras.first().dados, esperado)
        << leituras.first().dados.toStdString() << " != " << c.lido;
}

INSTANTIATE_TEST_SUITE_P(
    Simbologias, LeituraZbarTest,
    ::testing::Values(
        CasoLeitura{"Code128Demo", 'C', "N,90,Y,N,N", "(2)000101(Q)0010", 2, "CODE-128",
                    "(2)000101(Q)0010"},
        CasoLeitura{"Code128ModuloUm", 'C', "N,40,N,N,N", "CX-000042", 1, "CODE-128",
                    "CX-000042"},
        CasoLeitura{"Code128StartCSwitchB", 'C', "N,60,Y,N,N", ">;382436>6CODE", 2, "CODE-128",
                    "382436CODE"},
        CasoLeitura{"Code128InvocacoesLiterais", 'C', "N,60,Y,N,N", "A><B>=C>0D", 2,
                    "CODE-128", "A>B~C>D"},
        CasoLeitura{"Code128DigitoUcc", 'C', "N,60,Y,N,Y,N", "1234567", 2, "CODE-128",
                    "12345670"},
        CasoLeitura{"Code128Automatico", 'C', "N,60,Y,N,N,A", "LOTE 12345678 abc", 2,
                    "CODE-128", "LOTE 12345678 abc"},
        CasoLeitura{"Code128Fnc1ModoN", 'C', "N,60,Y,N,N,N", ">:>810LOTE7>80112345678901231",
                    2, "CODE-128", "10LOTE7\x1d" "0112345678901231"},
        CasoLeitura{"Code128ModoDCalculaDigito", 'C', "N,60,Y,N,N,D",
                    "(01)1234567890123(10)LOTE 7", 2, "CODE-128", "0112345678901231" "10LOTE7"},
        CasoLeitura{"Code128ModoDVariavelAntes", 'C', "N,60,Y,N,N,D", "(10)A1(17)261231", 2,
                    "CODE-128", "10A1\x1d" "17261231"},
        CasoLeitura{"Code128ModoUCompleta", 'C', "N,60,Y,N,N,U", "0012345678", 2, "CODE-128",
                    "00123456780000000002"},
        CasoLeitura{"Ean13", 'E', "N,80,Y,N", "789012345678", 2, "EAN-13", "7890123456784"},
        CasoLeitura{"Ean13CompletaAEsquerda", 'E', "N,80,Y,N", "12345", 3, "EAN-13",
                    "0000000123457"},
        CasoLeitura{"Interleaved2de5", '2', "N,80,Y,N,N", "12345678", 2, "I2/5", "12345678"},
        CasoLeitura{"Interleaved2de5Digito", '2', "N,80,Y,N,Y", "1234567", 3, "I2/5",
                    "12345670"},
        CasoLeitura{"Code39", '3', "N,N,80,Y,N", "ABC-123", 2, "CODE-39", "ABC-123"},
        CasoLeitura{"Code39Mod43", '3', "N,Y,80,Y,N", "ABC-123", 2, "CODE-39", "ABC-123W"},
        CasoLeitura{"QrAcentos", 'Q', "N,2,4", "QA,PICANHA BOVINA AÇÚCAR/SÃO JOÃO", 2, "QR-Code",
                    "PICANHA BOVINA AÇÚCAR/SÃO JOÃO"},
        CasoLeitura{"QrManualNumerico", 'Q', "N,2,3", "HM,N0123456789", 2, "QR-Code",
                    "0123456789"},
        CasoLeitura{"QrManualBytes", 'Q', "N,2,3", "LM,B0006qrcode", 2, "QR-Code", "qrcode"}));

// Every element of a linear symbol is a whole number of ^BY modules wide.
struct CasoModulo {
    const char *nome;
    char tipo;
    const char *parametros;
    const char *dados;
    int modulos;   // symbol width in modules, no quiet zone
};

inline void PrintTo(const CasoModulo &c, std::ostream *os) { *os << c.nome; }

class LarguraModuloTest : public ::testing::TestWithParam<std::tuple<CasoModulo, int>> {};

TEST_P(LarguraModuloTest, OneModuleIsByWidthDots)
{
    const auto &[c, modulo] = GetParam();
    const ZplBarcodeOutput s = drawBarcode(Entrada(c.tipo, c.parametros, c.dados, modulo));
    ASSERT_FALSE(s.imagem.isNull()) << s.aviso.toStdString();
    EXPECT_EQ(s.imagem.width(), c.modulos * modulo);
    const std::vector<int> corridas = Corridas(s.imagem, s.topoBarras + s.alturaBarras / 2);
    int soma = 0;
    for (int n : corridas) {
        EXPECT_EQ(n % modulo, 0) << "element of " << n << " dots";
        soma += n;
    }
    EXPECT_EQ(*std::min_element(corridas.begin(), corridas.end()), modulo);
    EXPECT_EQ(soma, c.modulos * modulo);
}

INSTANTIATE_TEST_SUITE_P(
    Modulos, LarguraModuloTest,
    ::testing::Combine(
        ::testing::Values(
            // Code 128 B: (16 + start, check, stop) x 11 + 2
            CasoModulo{"Code128", 'C', "N,50,N,N,N", "(2)000101(Q)0010", 211},
            CasoModulo{"Ean13", 'E', "N,50,N,N", "789012345678", 95},
            // PDF417: 17 x (3 data columns + 4) + 1
            CasoModulo{"Pdf417", '7', "N,4,1,3", "CAIXA 0001", 120}),
        ::testing::Values(1, 2, 3, 4)));

// 2D symbols: the module is the magnification (^BQ) or the element size (^BX) in both
// directions; PDF417 rows are the command's row height.
TEST(ZplBarcodes, MatrixModulesAreSquaresOfTheGivenSize)
{
    for (int m : {1, 3, 5, 10}) {
        const ZplBarcodeOutput qr =
            drawBarcode(Entrada('Q', QString("N,2,%1").arg(m).toLatin1(), "QA,HELLO"));
        ASSERT_FALSE(qr.imagem.isNull());
        EXPECT_EQ(qr.imagem.size(), QSize(21 * m, 21 * m)) << "version 1 at " << m;
        EXPECT_EQ(CorridaVertical(qr.imagem, 0, 0), 7 * m) << "finder pattern";

        const ZplBarcodeOutput dm = drawBarcode(
            Entrada('X', QString("N,%1,200,16,16").arg(m).toLatin1(), "CAIXA 0001"));
        ASSERT_FALSE(dm.imagem.isNull()) << dm.aviso.toStdString();
        EXPECT_EQ(dm.imagem.size(), QSize(16 * m, 16 * m)) << "16x16 forced at " << m;
        EXPECT_EQ(CorridaVertical(dm.imagem, 0, 0), 16 * m) << "solid L border";
    }
    const ZplBarcodeOutput pdf = drawBarcode(Entrada('7', "N,7,2,3,12", "CAIXA 0001", 2));
    ASSERT_FALSE(pdf.imagem.isNull()) << pdf.aviso.toStdString();
    EXPECT_EQ(pdf.imagem.height(), 12 * 7);
    EXPECT_EQ(CorridaVertical(pdf.imagem, 0, 0), 12 * 7) << "start pattern spans all rows";
    const ZplBarcodeOutput truncado =
        drawBarcode(Entrada('7', "N,7,2,3,12,Y", "CAIXA 0001", 2));
    ASSERT_FALSE(truncado.imagem.isNull());
    EXPECT_LT(truncado.imagem.width(), pdf.imagem.width()) << "truncated drops the right side";
}

// A number with a NUL inside is no number: the row height falls back to the ^BY height, where
// reading up to the NUL took a height of 839450615 dots.
TEST(ZplBarcodes, ANulInsideANumberMakesItNoNumber)
{
    ZplBarcodeInput e = Entrada('7', "N,7,2,3,12", "CAIXA 0001", 2);
    e.parametros[1] = QString::fromLatin1("839450615\0" "80", 12);
    const ZplBarcodeOutput pdf = drawBarcode(e);
    ASSERT_FALSE(pdf.imagem.isNull()) << pdf.aviso.toStdString();
    EXPECT_EQ(pdf.imagem.height(), 12 * 10) << "12 rows of the ^BY height";
}

// ^BX without an element size takes the ^BY height as the symbol's height.
TEST(ZplBarcodes, DataMatrixWithoutElementSizeUsesByHeight)
{
    const ZplBarcodeOutput dm =
        drawBarcode(Entrada('X', "N,,200,16,16", "CAIXA 0001", 2, 3.0, 64));
    ASSERT_FALSE(dm.imagem.isNull()) << dm.aviso.toStdString();
    EXPECT_EQ(dm.imagem.size(), QSize(64, 64)) << "16 rows of 4 dots";
    const ZplBarcodeOutput menor =
        drawBarcode(Entrada('X', "N,,200,16,16", "CAIXA 0001", 2, 3.0, 40));
    EXPECT_EQ(menor.imagem.size(), QSize(32, 32)) << "16 rows of 2 dots, within 40";
}

// I2of5 and Code 39: narrow elements are the module, wide ones the ^BY ratio times it.
class RazaoTest
    : public ::testing::TestWithParam<std::tuple<char, int, double>> {};

TEST_P(RazaoTest, WideElementsFollowTheRatio)
{
    const auto &[tipo, modulo, razao] = GetParam();
    const char *parametros = tipo == '3' ? "N,N,60,N,N" : "N,60,N,N,N";
    const ZplBarcodeOutput s = drawBarcode(
        Entrada(tipo, parametros, tipo == '3' ? "CAIXA-42" : "12345678", modulo, razao));
    ASSERT_FALSE(s.imagem.isNull()) << s.aviso.toStdString();
    const std::vector<int> corridas = Corridas(s.imagem, 30);
    const std::set<int> larguras(corridas.begin(), corridas.end());
    const int larga = int(std::lround(razao * modulo));
    EXPECT_EQ(larguras, (std::set<int>{modulo, larga}));
    EXPECT_EQ(zploracles::LerCodigos(s.imagem).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Razoes, RazaoTest,
                         ::testing::Combine(::testing::Values('2', '3'), ::testing::Values(2, 3),
                                            ::testing::Values(2.0, 2.5, 3.0)));

// The bar height is the command's, else ^BY's; the interpretation line goes below or above.
struct CasoAltura {
    const char *nome;
    char tipo;
    const char *parametros;
    const char *dados;
    int alturaPadrao;
    int alturaEsperada;
    bool linha;
    bool acima;
};

inline void PrintTo(const CasoAltura &c, std::ostream *os) { *os << c.nome; }

class AlturaTest : public ::testing::TestWithParam<CasoAltura> {};

TEST_P(AlturaTest, BarsAreAsHighAsAsked)
{
    const CasoAltura &c = GetParam();
    const ZplBarcodeOutput s =
        drawBarcode(Entrada(c.tipo, c.parametros, c.dados, 2, 3.0, c.alturaPadrao));
    ASSERT_FALSE(s.imagem.isNull()) << s.aviso.toStdString();
    EXPECT_EQ(s.alturaBarras, c.alturaEsperada);
    // the shortest bar: EAN's guard bars reach further down
    int menor = INT_MAX;
    for (int x = 0; x < s.imagem.width(); ++x)
        if (Escuro(s.imagem, x, s.topoBarras))
            menor = std::min(menor, CorridaVertical(s.imagem, x, s.topoBarras));
    EXPECT_EQ(menor, c.alturaEsperada);
    if (!c.linha) {
        EXPECT_EQ(s.topoBarras, 0);
        EXPECT_EQ(s.imagem.height(), c.alturaEsperada);
        return;
    }
    EXPECT_GT(s.imagem.height(), c.alturaEsperada + 8) << "room for the interpretation line";
    const QRect tinta = zploracles::CaixaDeTinta(s.imagem);
    if (c.acima) {
        EXPECT_GT(s.topoBarras, 8);
        EXPECT_EQ(s.topoBarras + s.alturaBarras, s.imagem.height());
        EXPECT_LT(tinta.top(), s.topoBarras) << "text above the bars";
    } else {
        EXPECT_EQ(s.topoBarras, 0);
        EXPECT_GT(tinta.bottom(), s.alturaBarras) << "text below the bars";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alturas, AlturaTest,
    ::testing::Values(
        CasoAltura{"Code128SemLinha", 'C', "N,57,N,N,N", "ABC123", 10, 57, false, false},
        CasoAltura{"Code128AlturaDoBy", 'C', "N,,N,N,N", "ABC123", 33, 33, false, false},
        CasoAltura{"Code128LinhaAbaixo", 'C', "N,90,Y,N,N", "ABC123", 10, 90, true, false},
        CasoAltura{"Code128LinhaAcima", 'C', "N,90,Y,Y,N", "ABC123", 10, 90, true, true},
        CasoAltura{"Code39LinhaAbaixo", '3', "N,N,70,Y,N", "ABC", 10, 70, true, false},
        CasoAltura{"Code39AlturaDoBy", '3', "N,N,,N,N", "ABC", 41, 41, false, false},
        CasoAltura{"Interleaved2de5Acima", '2', "N,45,Y,Y,N", "1234", 10, 45, true, true},
        CasoAltura{"Ean13LinhaAbaixo", 'E', "N,80,Y,N", "789012345678", 10, 80, true,
                   false}));

TEST(ZplBarcodes, Ean13GuardBarsReachBelowTheOthers)
{
    const ZplBarcodeOutput s = drawBarcode(Entrada('E', "N,80,N,N", "789012345678", 2));
    ASSERT_FALSE(s.imagem.isNull());
    EXPECT_EQ(CorridaVertical(s.imagem, 0, 0), 80 + 5 * 2) << "start guard";
    EXPECT_EQ(CorridaVertical(s.imagem, 95 * 2 - 1, 0), 80 + 5 * 2) << "end guard";
    const int meio = 46 * 2;   // centre guard: bars at modules 46 and 48
    EXPECT_EQ(CorridaVertical(s.imagem, meio, 0), 80 + 5 * 2) << "centre guard";
    EXPECT_EQ(CorridaVertical(s.imagem, 4 * 2 - 1, 0), 0) << "space after the start guard";
}

TEST(ZplBarcodes, OrientationComesFromTheFirstParameter)
{
    for (const char *o : {"N", "R", "I", "B"}) {
        const ZplBarcodeOutput s = drawBarcode(
            Entrada('C', QByteArray(o) + ",40,N,N,N", "ABC"));
        EXPECT_EQ(s.orientacao, QChar::fromLatin1(o[0]));
    }
    EXPECT_TRUE(drawBarcode(Entrada('C', ",40,N,N,N", "ABC")).orientacao.isNull());
}

// Subsets chosen by invocation codes cannot be followed with libzint 2.11: the symbol keeps the
// data and says so.
TEST(ZplBarcodes, SubsetsNotReproducedAreReported)
{
    EXPECT_TRUE(drawBarcode(Entrada('C', "N,40,N,N,N", "ABC123")).aviso.isEmpty());
    EXPECT_TRUE(drawBarcode(Entrada('C', "N,40,N,N,N", ">;123456")).aviso.isEmpty());
    const ZplBarcodeOutput s = drawBarcode(Entrada('C', "N,40,N,N,N", ">;382436>6CODE"));
    EXPECT_TRUE(s.aviso.contains("subconjuntos")) << s.aviso.toStdString();
    EXPECT_EQ(s.dadosCodificados, "382436CODE");
    // plain mode N stays in subset B: digits cost a symbol each, as on the printer
    const ZplBarcodeOutput b = drawBarcode(Entrada('C', "N,40,N,N,N", "123456", 1));
    EXPECT_EQ(b.imagem.width(), (6 + 3) * 11 + 2);
    const ZplBarcodeOutput c = drawBarcode(Entrada('C', "N,40,N,N,N", ">;123456", 1));
    EXPECT_EQ(c.imagem.width(), (3 + 3) * 11 + 2);
    // GS1-128 digits started in B: the printer keeps them in B, libzint packs them in C
    const ZplBarcodeOutput gs1 =
        drawBarcode(Entrada('C', "N,40,N,N,N", ">:>80112345678901231", 1));
    EXPECT_TRUE(gs1.aviso.contains("subconjuntos")) << gs1.aviso.toStdString();
    EXPECT_TRUE(drawBarcode(Entrada('C', "N,40,N,N,N", ">;>80112345678901231"))
                    .aviso.isEmpty());
}

// Bad data: no image, a warning naming the problem, never a crash.
struct CasoInvalido {
    const char *nome;
    char tipo;
    const char *parametros;
    QByteArray dados;
    const char *trecho;   // part of the warning
};

inline void PrintTo(const CasoInvalido &c, std::ostream *os) { *os << c.nome; }

class DadosInvalidosTest : public ::testing::TestWithParam<CasoInvalido> {};

TEST_P(DadosInvalidosTest, NoImageAndAWarning)
{
    const CasoInvalido &c = GetParam();
    const ZplBarcodeOutput s =
        drawBarcode(Entrada(c.tipo, c.parametros, QString::fromUtf8(c.dados)));
    EXPECT_TRUE(s.imagem.isNull());
    EXPECT_TRUE(s.aviso.contains(QString::fromUtf8(c.trecho), Qt::CaseInsensitive))
        << s.aviso.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Invalidos, DadosInvalidosTest,
    ::testing::Values(
        CasoInvalido{"Ean13Letras", 'E', "N,80,Y,N", "789ABC012345", "^BE: "},
        CasoInvalido{"I2de5Letra", '2', "N,80,Y,N,N", "12A4", "^B2: "},
        CasoInvalido{"Code39Til", '3', "N,N,80,Y,N", "ABC~1", "^B3: "},
        CasoInvalido{"Code128ForaDoLatin1", 'C', "N,80,Y,N,N", "CAIXA \xe2\x82\xac", "^BC: "},
        CasoInvalido{"Code128AiNaoNumerico", 'C', "N,80,Y,N,N,D", "(AB)123", "^BC: "},
        CasoInvalido{"QrLongoDemais", 'Q', "N,2,2", "HA," + QByteArray(4000, 'x'), "^BQ: "},
        CasoInvalido{"DataMatrixTamanhoPequeno", 'X', "N,4,200,10,10", QByteArray(60, 'x'),
                     "^BX: "},
        CasoInvalido{"Pdf417LongoDemais", '7', "N,4,8,1,3", QByteArray(3000, 'x'), "^B7: "},
        CasoInvalido{"Pdf417AltoDemais", '7', "N,32000,0,3,90", "CAIXA", "^B7: "},
        // 90 rows of that height are more than an int holds: refused, not wrapped.
        CasoInvalido{"Pdf417AltoAlemDeUmInt", '7', "N,839450615,0,3,90", "CAIXA", "^B7: "},
        CasoInvalido{"Code128AltoDemais", 'C', "N,32001,N,N,N", "CAIXA", "^BC: "},
        // Each side within bounds, the whole larger than any label could hold.
        CasoInvalido{"DataMatrixGrandeDemais", 'X', "N,3000,200", "ABC", "^BX: "},
        CasoInvalido{"Vazio", 'C', "N,80,Y,N,N", "", "sem dados"},
        CasoInvalido{"SimbologiaDesconhecida", 'Z', "N", "123", "não suportado"}));
