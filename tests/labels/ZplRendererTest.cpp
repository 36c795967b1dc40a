// The ZPL preview read back from the images it draws: where each field puts its dots.
#include "labels/ZplRenderer.h"

#include "data/LangDispatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>
#include <random>

using labels::renderZpl;
using labels::ZplOptions;
using labels::ZplResult;

namespace {

// Bounding box of the dots inked inside an area of the image (null when there are none).
QRect tinta(const QImage &img, QRect area = {})
{
    // A null area stands for the whole image. Any other is clipped to it, so an area reaching past
    // the edges reads no byte outside the rows. Reading l[x] as a pixel needs one byte per pixel,
    // the Grayscale8 format checked in the label size test.
    area = area.isNull() ? img.rect() : area.intersected(img.rect());
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *l = img.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            if (l[x] < 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                // Rows are visited from top to bottom, so the current one is always the lowest so
                // far and needs no max.
                y1 = y;
            }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

int pontos(const QImage &img, QRect area = {})
{
    // Clips and thresholds exactly as tinta does, so a count and a box taken over the same area
    // speak of the same dots.
    area = area.isNull() ? img.rect() : area.intersected(img.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *l = img.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            n += l[x] < 128;
    }
    return n;
}

// One label, drawn; the test fails when the text makes no label.
QImage etiqueta(const QByteArray &zpl, ZplResult *saida = nullptr, ZplOptions opcoes = {})
{
    // EXPECT is used since ASSERT cannot leave a function that returns a value. With no label the
    // image is null, and tinta and pontos then find nothing in it.
    ZplResult r = renderZpl(zpl, opcoes);
    EXPECT_EQ(r.etiquetas.size(), 1) << zpl.toStdString();
    const QImage img = r.etiquetas.isEmpty() ? QImage() : r.etiquetas.first().imagem;
    if (saida)
        *saida = r;
    return img;
}

// The tolerance holds for each edge on its own, so a box may be shifted or differ in size by that
// much and still pass.
bool proximo(const QRect &a, const QRect &b, int tolerancia)
{
    return std::abs(a.left() - b.left()) <= tolerancia && std::abs(a.top() - b.top()) <= tolerancia &&
           std::abs(a.right() - b.right()) <= tolerancia && std::abs(a.bottom() - b.bottom()) <= tolerancia;
}

std::string str(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace

TEST(ZplGraphics, BoxesCirclesAndDiagonalsInkExactlyTheirDots)
{
    // The expected box is checked twice, against the pixels and against the field's own `tinta`,
    // so the reported rectangle cannot drift from what is drawn.
    struct Caso {
        const char *zpl;
        QRect esperado;
        int pontos; // -1: not counted (curves)
        const char *comando = "^GB";
    };
    // A 100 x 50 frame 3 thick leaves 94 x 44 blank, so 5000 - 4136 = 864 dots. With ^LH30,40 and
    // ^FT10,70 the bottom line is at 110 and the top at 110 - 50 = 60. The giant box shows 10 x 5
    // dots of its top edge and 5 x 5 more of its left edge, 75 in all.
    const Caso casos[] = {
        {"^FO10,20^GB100,50,3^FS", {10, 20, 100, 50}, 100 * 50 - 94 * 44},
        {"^FO10,20^GB100,50,50^FS", {10, 20, 100, 50}, 100 * 50},
        {"^LH30,40^FO10,20^GB100,50,3^FS", {40, 60, 100, 50}, 100 * 50 - 94 * 44},
        {"^LS20^FO100,20^GB100,50,3^FS", {80, 20, 100, 50}, 100 * 50 - 94 * 44},
        // ^FT puts a box's bottom-left corner on the origin
        {"^LH30,40^FT10,70^GB100,50,3^FS", {40, 60, 100, 50}, 100 * 50 - 94 * 44},
        // a side shorter than the thickness grows to it; no size at all is one dot
        {"^FO10,20^GB5,60,10^FS", {10, 20, 10, 60}, 10 * 60},
        {"^FO10,20^GB^FS", {10, 20, 1, 1}, 1},
        // a giant box is clipped to the label: only its top-left corner shows
        {"^FO790,1190^GB99999,99999,5^FS", {790, 1190, 10, 10}, 50 + 25},
        {"^FO10,20^GB100,60,3,B,8^FS", {10, 20, 100, 60}, -1},
        {"^FO10,20^GC50,5^FS", {10, 20, 50, 50}, -1, "^GC"},
        // a diagonal is as thick as asked on every row
        {"^FO10,20^GD100,60,8,B,L^FS", {10, 20, 100, 60}, 8 * 60, "^GD"},
        {"^FO10,20^GD100,60,8^FS", {10, 20, 100, 60}, 8 * 60, "^GD"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.zpl);
        ZplResult r;
        const QImage img = etiqueta(QByteArray("^XA") + c.zpl + "^XZ", &r);
        // The default options must give this size, as the expected count of the clipped box relies
        // on the label ending at 800 x 1200.
        ASSERT_EQ(img.size(), QSize(800, 1200));
        EXPECT_EQ(tinta(img), c.esperado) << str(tinta(img));
        if (c.pontos >= 0) {
            EXPECT_EQ(pontos(img), c.pontos);
        }
        // Stops the test here, since the next lines index the first field.
        ASSERT_EQ(r.etiquetas[0].campos.size(), 1);
        EXPECT_EQ(r.etiquetas[0].campos[0].tinta, c.esperado);
        EXPECT_EQ(r.etiquetas[0].campos[0].comando, QString::fromLatin1(c.comando));
    }
    // the rounded box and the circle leave their middle and their corners blank
    const QImage redondo = etiqueta("^XA^FO10,20^GB100,60,3,B,8^FS^FO200,20^GC50,5^FS^XZ");
    // The first two areas are a corner and the middle of the rounded box, the next two those of
    // the circle.
    EXPECT_EQ(pontos(redondo, {10, 20, 5, 5}), 0);
    EXPECT_EQ(pontos(redondo, {40, 40, 30, 20}), 0);
    EXPECT_EQ(pontos(redondo, {200, 20, 5, 5}), 0);
    EXPECT_EQ(pontos(redondo, {215, 35, 20, 20}), 0);
    // The circle's left edge at half its height must have ink; otherwise the blank areas above
    // would also pass with no circle drawn.
    EXPECT_GT(pontos(redondo, {200, 40, 5, 10}), 0);
}

TEST(ZplGraphics, FieldReverseFlipsWhatLiesUnderIt)
{
    // a reversed box punches a hole; a white box covers the same dots
    for (const char *zpl : {"^XA^FO0,0^GB100,100,100^FS^FO20,20^FR^GB60,60,60^FS^XZ",
                            "^XA^FO0,0^GB100,100,100^FS^FO20,20^GB60,60,60,W^FS^XZ"}) {
        SCOPED_TRACE(zpl);
        const QImage img = etiqueta(zpl);
        // 10,000 dots less the 3,600 of the inner box leave 6,400, whether that box inverts them
        // or paints them white.
        EXPECT_EQ(pontos(img), 100 * 100 - 60 * 60);
        EXPECT_EQ(pontos(img, {20, 20, 60, 60}), 0);
    }
    // reversed text over a box takes out exactly the dots the text would ink on white
    ZplResult solo, sobre;
    const QImage texto = etiqueta("^XA^FO10,10^A0N,40,40^FDREV 12^FS^XZ", &solo);
    const QImage reverso = etiqueta("^XA^FO0,0^GB200,80,80^FS^FO10,10^A0N,40,40^FR^FDREV 12^FS^XZ", &sobre);
    const int dotsTexto = pontos(texto);
    // Guards the subtraction below, which would hold trivially if the text drew nothing.
    ASSERT_GT(dotsTexto, 200);
    // Holds only while the text lies wholly inside the 200 x 80 box: a reversed dot outside it
    // would add ink instead of removing it.
    EXPECT_EQ(pontos(reverso), 200 * 80 - dotsTexto);
    // Field 0 is the box and field 1 the text. The reported rectangle covers the dots the field
    // flips, even though they end up white.
    EXPECT_EQ(sobre.etiquetas[0].campos[1].tinta, tinta(texto));
    // and on white it prints like plain text
    EXPECT_EQ(etiqueta("^XA^FO10,10^A0N,40,40^FR^FDREV 12^FS^XZ"), texto);
}

TEST(ZplLabel, SizeComesFromPrintWidthAndLengthOrFromTheOptionsAtThePrinterResolution)
{
    struct Caso {
        const char *zpl;
        QString resolucao; // workstation code
        double larguraMm, alturaMm;
        QSize esperado;
    };
    // Code 1 works at 8 dots per millimetre, so 100 mm make 800 dots; codes 2 and 3 work at 12 and
    // 24. An empty or unknown code falls back to 8. ^PW and ^LL are already in dots, so the
    // resolution leaves them alone. At code 3 a length of 400 mm would be 9600 dots and is cut to
    // 8000, while sizes of zero or less end at 8 dots.
    const Caso casos[] = {
        {"^XA^XZ", "1", 100, 150, {800, 1200}},
        {"^XA^XZ", "2", 100, 150, {1200, 1800}},
        {"^XA^XZ", "3", 100, 150, {2400, 3600}},
        {"^XA^XZ", "", 50, 30, {400, 240}},
        {"^XA^XZ", "9", 50, 30, {400, 240}},
        {"^XA^PW400^LL300^XZ", "1", 100, 150, {400, 300}},
        {"^XA^PW400^LL300^XZ", "3", 100, 150, {400, 300}},
        // past the preview's limits
        {"^XA^PW999999^LL999999^XZ", "1", 100, 150, {4000, 8000}},
        {"^XA^XZ", "3", 100, 400, {2400, 8000}},
        {"^XA^XZ", "1", -5, 0, {8, 8}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.zpl) + " code " + c.resolucao.toStdString());
        ZplOptions o;
        o.dpi = labels::dpiFromResolution(c.resolucao);
        o.larguraMm = c.larguraMm;
        o.alturaMm = c.alturaMm;
        ZplResult r;
        const QImage img = etiqueta(c.zpl, &r, o);
        EXPECT_EQ(img.size(), c.esperado);
        EXPECT_EQ(img.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(pontos(img), 0);
    }
    // the printer keeps ^PW and ^LL for the next label; ^PQ counts copies
    const ZplResult r = renderZpl("^XA^PW400^LL200^PQ3^XZ^XA^FO0,0^GB10,10,10^FS^XZ");
    // The second label sets no size of its own, so its 400 x 200 can only come from the first,
    // whereas the three copies do not carry over.
    ASSERT_EQ(r.etiquetas.size(), 2);
    EXPECT_EQ(r.etiquetas[0].copias, 3);
    EXPECT_EQ(r.etiquetas[1].copias, 1);
    EXPECT_EQ(r.etiquetas[1].imagem.size(), QSize(400, 200));
}

TEST(ZplText, TurnedFieldsAreTheUprightOneTurnedAboutTheirOrigin)
{
    // ^FO: the turned field's box has its top-left on the origin (a 200 x 40 ^FB box here);
    // ^FT: the field turns about the start of its baseline.
    const int X = 300, Y = 300, W = 200, H = 40;
    // The ^FB gives the field a box of known size, 200 x 40. The turned positions can then be
    // computed from W and H without knowing the width of the text.
    const QRect o = tinta(etiqueta("^XA^FO300,300^A0N,40,40^FB200,1,0,L^FDHHgg^FS^XZ"));
    const QRect t = tinta(etiqueta("^XA^FT300,300^A0N,40,40^FDHHgg^FS^XZ"));
    ASSERT_FALSE(o.isNull());
    ASSERT_FALSE(t.isNull());
    // upright: capitals start at the top of the cell; the baseline is the ^FT line
    EXPECT_GE(o.top(), Y);
    EXPECT_LE(o.top(), Y + 2);
    // Looking only at rows 0 to 299 leaves out the descenders, so the lowest ink found is the foot
    // of the capitals, which must rest just above the baseline.
    EXPECT_EQ(tinta(etiqueta("^XA^FT300,300^A0N,40,40^FDHHgg^FS^XZ"), {0, 0, 800, Y}).bottom(), Y - 1);
    EXPECT_GT(t.bottom(), Y + 3); // the g's descenders
    // ia and ib place the ink inside the ^FB box; dx and dy place it relative to the start of the
    // baseline, where dy is negative because the letters rise above it.
    const int ia = o.x() - X, ib = o.y() - Y, dx = t.x() - X, dy = t.y() - Y;
    const int w = o.width(), h = o.height();
    struct Caso {
        char o;
        QRect fo, ft;
    };
    const Caso casos[] = {
        {'R', {X + H - ib - h, Y + ia, h, w}, {X - dy - t.height(), Y + dx, t.height(), t.width()}},
        {'I', {X + W - ia - w, Y + H - ib - h, w, h}, {X - dx - t.width(), Y - dy - t.height(), t.width(), t.height()}},
        {'B', {X + ib, Y + W - ia - w, h, w}, {X + dy, Y - dx - t.width(), t.height(), t.width()}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string("orientation ") + c.o);
        const QByteArray a = QByteArray("^A0") + c.o + ",40,40";
        const QImage fo = etiqueta("^XA^FO300,300" + a + "^FB200,1,0,L^FDHHgg^FS^XZ");
        const QImage ft = etiqueta("^XA^FT300,300" + a + "^FDHHgg^FS^XZ");
        // One dot of slack on each edge, as the expected box is computed from the ink of the
        // upright field, not from the turned glyphs.
        EXPECT_TRUE(proximo(tinta(fo), c.fo, 1)) << str(tinta(fo)) << " expected " << str(c.fo);
        EXPECT_TRUE(proximo(tinta(ft), c.ft, 1)) << str(tinta(ft)) << " expected " << str(c.ft);
        // ^FW gives the same orientation to a field whose ^A names none
        EXPECT_EQ(etiqueta(QByteArray("^XA^FW") + c.o + "^FT300,300^A0,40,40^FDHHgg^FS^XZ"), ft);
    }
}

TEST(ZplText, BitmapFontsStepByWholeCellsAndFontZeroStretchesWithItsWidth)
{
    // in a monospaced font, four more letters move the last one by four cells
    struct Caso {
        const char *fonte;
        int celula; // dots per letter
    };
    // Sizes of bitmap fonts snap to whole multiples of the base cell. For font D, 12 dots per
    // letter, a width of 11 stays at one cell and a width of 20 gives two, 24 dots.
    const Caso casos[] = {
        {"", 6},            // ^CF's default: font A, 5 + 1 dots
        {"^AAN,18,10", 12}, // twice A
        {"^ADN", 12},       // D: 10 + 2
        {"^ADN,36,20", 24},
        {"^ADN,30,15", 24}, // nearest whole multiple
        {"^ADN,25,11", 12},
        {"^ADN,36", 24},    // one size gives both
        {"^ADN,,20", 24},
        {"^AFN", 16},
        {"^AGN", 48},
        {"^AEN", 20},
        {"^CFD,36", 24},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fonte);
        // Comparing the right edges of one H and of five cancels the blank dots around the glyph,
        // which a plain width would include. For font D the difference is 4 * 12 = 48.
        const QRect um = tinta(etiqueta(QByteArray("^XA^FO20,20") + c.fonte + "^FDH^FS^XZ"));
        const QRect cinco = tinta(etiqueta(QByteArray("^XA^FO20,20") + c.fonte + "^FDHHHHH^FS^XZ"));
        ASSERT_FALSE(um.isNull());
        EXPECT_EQ(cinco.right() - um.right(), 4 * c.celula);
        EXPECT_EQ(cinco.left(), um.left());
    }
    // font 0: width w stretches the letters, height h stays
    const QRect normal = tinta(etiqueta("^XA^FO20,20^A0N,40,40^FDHOJE^FS^XZ"));
    const QRect largo = tinta(etiqueta("^XA^FO20,20^A0N,40,80^FDHOJE^FS^XZ"));
    // Only nearly double, because the ink box leaves out the blank beside the first and last
    // letters and rounds to whole dots.
    EXPECT_NEAR(largo.width(), 2 * normal.width(), 3);
    EXPECT_EQ(largo.height(), normal.height());
    // With the width left out the height serves for both, and the two images must match dot for
    // dot.
    EXPECT_EQ(etiqueta("^XA^FO20,20^A0N,40^FDHOJE^FS^XZ"), etiqueta("^XA^FO20,20^A0N,40,40^FDHOJE^FS^XZ"));
}

TEST(ZplText, FieldBlockWrapsJustifiesAndOverprintsItsLastLine)
{
    const QByteArray texto = "PICANHA BOVINA RESFRIADA EMBALADA A VACUO CAIXA 20";
    // The block starts at x = 20, y = 20 with a font 30 high. `fb` takes the ^FB parameters in
    // order: width, lines allowed, extra spacing, justification and hanging indent.
    auto bloco = [&](const QByteArray &fb) {
        return etiqueta("^XA^FO20,20^A0N,30,30^FB" + fb + "^FD" + texto + "^FS^XZ");
    };
    auto linha = [](const QImage &img, int i) { return tinta(img, {0, 20 + 30 * i, 800, 30}); };
    const QImage l = bloco("300,5,0,L");
    // The checks below rely on the text filling exactly three lines; a change to the font or the
    // wording must keep that.
    ASSERT_FALSE(linha(l, 2).isNull());
    ASSERT_TRUE(linha(l, 3).isNull()) << "the text should take three lines of 300 dots";
    const QImage r = bloco("300,5,0,R");
    const QImage c = bloco("300,5,0,C");
    const QImage j = bloco("300,5,0,J");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A block of 300 dots starting at 20 ends at dot 319. The small slacks allow for the blank
        // beside the outer letters.
        EXPECT_LE(linha(l, i).left() - 20, 2);
        EXPECT_LE(linha(l, i).right(), 319);
        EXPECT_LE(319 - linha(r, i).right(), 3);
        EXPECT_EQ(linha(r, i).width(), linha(l, i).width());
        // Centred means that the blank on the left and the one on the right differ by no more than
        // 3 dots.
        EXPECT_LE(std::abs((linha(c, i).left() - 20) - (319 - linha(c, i).right())), 3);
        EXPECT_LE(linha(j, i).left() - 20, 2);
        if (i < 2) {
            EXPECT_LE(319 - linha(j, i).right(), 3); // full lines reach both edges
        } else {
            EXPECT_EQ(linha(j, i), linha(l, i)); // the last line stays left
        }
    }
    // The last line must be clearly shorter than the block, or left aligned and justified text
    // would look alike there.
    EXPECT_LT(linha(l, 2).right(), 300);
    // two lines allowed: the rest prints over the second line
    const QImage dois = bloco("300,2,0,L");
    // The third line has no row of its own and lands on the second, so that strip holds more dots
    // than with five lines allowed.
    EXPECT_TRUE(linha(dois, 2).isNull());
    EXPECT_EQ(linha(dois, 0), linha(l, 0));
    EXPECT_GT(pontos(dois, {0, 50, 800, 30}), pontos(l, {0, 50, 800, 30}));
    // line spacing adds to the cell; a hanging indent moves the lines after the first
    const QImage espacado = bloco("300,5,10,L");
    // The second line moves from row 50 to row 60, so the strip starts at 60 and its ink must sit
    // exactly 10 lower.
    EXPECT_EQ(tinta(espacado, {0, 60, 800, 40}).top() - linha(l, 1).top(), 10);
    const QImage recuo = bloco("300,5,0,L,40");
    EXPECT_EQ(linha(recuo, 0).left(), linha(l, 0).left());
    // 20 for the block plus 40 of indent.
    EXPECT_GE(tinta(recuo, {0, 50, 800, 200}).left(), 60);
    // \& breaks a line; with ^FT the origin is the baseline of the block's last line
    const QImage quebra = etiqueta("^XA^FO20,20^A0N,30,30^FB300,3^FDA\\&B^FS^XZ");
    EXPECT_FALSE(linha(quebra, 1).isNull());
    EXPECT_TRUE(linha(quebra, 2).isNull());
    const QImage ft = etiqueta("^XA^FT20,200^A0N,30,30^FB300,3^FDHOJE^FS^XZ");
    // The block is placed by the three lines it allows, not by the one it uses. The third baseline
    // is at 200, so the first is at 200 - 60 = 140 and its lowest ink at 139.
    EXPECT_EQ(tinta(ft).bottom(), 200 - 2 * 30 - 1);
}

TEST(ZplText, CodePagesAndHexEscapesGiveTheSameWords)
{
    const QByteArray campo = "^FO10,10^A0N,40,40";
    // The same letter ã is C3 A3 in UTF-8, C6 in code page 850 and E3 in 1252. The ^FH cases spell
    // those bytes in hexadecimal, with either letter case and with a chosen indicator, and must
    // decode to the same text.
    const QByteArray casos[] = {
        "^XA^CI28" + campo + "^FDS\xC3\xA3o Jo\xC3\xA3o^FS^XZ",
        "^XA" + campo + "^FDS\xC6o Jo\xC6o^FS^XZ",        // code page 850, the default
        "^XA^CI0" + campo + "^FDS\xC6o Jo\xC6o^FS^XZ",
        "^XA^CI27" + campo + "^FDS\xE3o Jo\xE3o^FS^XZ",   // code page 1252
        "^XA^CI28" + campo + "^FH^FDS_C3_A3o Jo_c3_a3o^FS^XZ",
        "^XA" + campo + "^FH\\^FDS\\C6o Jo\\C6o^FS^XZ",
        "^XA^CI28^XZ^XA" + campo + "^FDS\xC3\xA3o Jo\xC3\xA3o^FS^XZ", // ^CI stays for the next label
    };
    ZplResult primeiro;
    const QImage esperado = etiqueta(casos[0], &primeiro);
    ASSERT_EQ(primeiro.etiquetas[0].campos.size(), 1);
    EXPECT_EQ(primeiro.etiquetas[0].campos[0].dados, QStringLiteral("São João"));
    for (const QByteArray &zpl : casos) {
        SCOPED_TRACE(zpl.toStdString());
        const ZplResult r = renderZpl(zpl);
        ASSERT_FALSE(r.etiquetas.isEmpty());
        // The last label is taken because one case opens with an empty label that only sets ^CI28.
        const auto &e = r.etiquetas.last();
        ASSERT_EQ(e.campos.size(), 1);
        EXPECT_EQ(e.campos[0].dados, QStringLiteral("São João"));
        // Equal images show that the encoding affects only the decoding of the data, not the font
        // or the position.
        EXPECT_EQ(e.imagem, esperado);
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u'|').toStdString();
    }
    // the tildes are drawn: they reach above the capitals
    const QRect semAcento = tinta(etiqueta("^XA" + campo + "^FDSao Joao^FS^XZ"));
    // Both texts have the same letters and baseline, so only the top edge may differ.
    EXPECT_LT(tinta(esperado).top(), semAcento.top());
    EXPECT_EQ(tinta(esperado).bottom(), semAcento.bottom());
}

TEST(ZplCommands, DataKeepsItsCommasLineBreaksAreDroppedAndUnknownCommandsAreListedOnce)
{
    // The text mixes three traps: line breaks inside parameters and data, commands inside a
    // comment, and a prefix that changes to + and back. The first ^FO still reads as 10,20 and the
    // data as "a,b~cd".
    const QByteArray zpl = "^XA^MD10\r\n^FO10,\r\n20^A0N,30,30^FDa,b~c\r\nd^FS"
                           "^FXa comment, ~ZZ and all^FS^XYZ~JA^MD5^PR4"
                           "^CC+\n+MD3+FO10,100+GB50,10,10+FS+CC^^FO10,200^GB20,20,20^FS^XZ";
    const ZplResult r = renderZpl(zpl);
    // Order of first appearance. +MD3 is the same command as ^MD and adds no entry, ^XYZ is known
    // by its first two letters, and the ~ZZ inside the ^FX comment is not seen.
    EXPECT_EQ(r.naoSuportados, QStringList({"^MD", "^XY", "~JA", "^PR"}));
    ASSERT_EQ(r.etiquetas.size(), 1);
    const auto &campos = r.etiquetas[0].campos;
    ASSERT_EQ(campos.size(), 3);
    EXPECT_EQ(campos[0].dados, QStringLiteral("a,b~cd"));
    EXPECT_NEAR(campos[0].tinta.top(), 20, 2);
    EXPECT_LE(campos[0].tinta.left(), 12);
    // Drawn while + was the prefix; the box after it follows the return to ^.
    EXPECT_EQ(campos[1].tinta, QRect(10, 100, 50, 10));
    EXPECT_EQ(campos[2].tinta, QRect(10, 200, 20, 20));
    // outside a label only the ~ commands count
    const ZplResult fora = renderZpl("~JA^FO1,1^FDx^FS~HS junk ^XA^XZ ~JA");
    EXPECT_EQ(fora.naoSuportados, QStringList({"~JA", "~HS"}));
    ASSERT_EQ(fora.etiquetas.size(), 1);
    EXPECT_TRUE(fora.etiquetas[0].campos.isEmpty());
    // Text before the first ^XA does not matter; text with no ^XA at all is not ZPL.
    EXPECT_TRUE(labels::isZpl("x^XA^XZ"));
    EXPECT_FALSE(labels::isZpl("N\r\nA50,50,0,3,1,1,N,\"X\"\r\nP1"));
}

TEST(ZplBarCodes, TypesetOriginIsTheBottomLeftOfTheBarsInEveryOrientation)
{
    const int X = 300, Y = 400;
    // `linha` is the Y or N that asks for the readable text. With N only the bars are inked, so
    // the box found is that of the bars.
    auto barras = [](const QByteArray &origem, char o, char linha) {
        return tinta(etiqueta("^XA^BY2" + origem + "^BC" + o + ",80," + linha + ",N,N^FD12345678^FS^XZ"));
    };
    const QRect n = barras("^FT300,400", 'N', 'N');
    ASSERT_FALSE(n.isNull());
    EXPECT_EQ(n.bottom(), Y - 1);
    EXPECT_EQ(n.height(), 80);
    EXPECT_EQ(n.left(), X); // the first bar starts on the origin
    // The width is measured instead of written down, as it depends on how the data is encoded; the
    // turned cases reuse it.
    const int w = n.width();
    // the interpretation line goes under the bars; the bars stay where they were
    const QRect comLinha = barras("^FT300,400", 'N', 'Y');
    EXPECT_EQ(comLinha.top(), n.top());
    EXPECT_GT(comLinha.bottom(), Y + 5);
    struct Caso {
        char o;
        QRect ft, fo;
    };
    // Turning the upright box about the ^FT origin moves it round that point: above and to the
    // right for N, below and to the right for R, below and to the left for I, above and to the
    // left for B. With ^FO the top-left corner stays on the origin, and quarter turns only swap
    // width and height.
    const Caso casos[] = {
        {'N', {X, Y - 80, w, 80}, {X, Y, w, 80}},
        {'R', {X, Y, 80, w}, {X, Y, 80, w}},
        {'I', {X - w, Y, w, 80}, {X, Y, w, 80}},
        {'B', {X - 80, Y - w, 80, w}, {X, Y, 80, w}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string("orientation ") + c.o);
        EXPECT_EQ(barras("^FT300,400", c.o, 'N'), c.ft);
        EXPECT_EQ(barras("^FO300,400", c.o, 'N'), c.fo);
        // The ^BC leaves its first parameter empty, so the orientation can come only from ^FW.
        EXPECT_EQ(tinta(etiqueta(QByteArray("^XA^BY2^FW") + c.o + "^FO300,400^BC,80,N,N,N^FD12345678^FS^XZ")), c.fo);
    }
}

TEST(ZplMalformed, AnyInputDrawsWithinBoundsAndReportsWhatItSkipped)
{
    // `avisa` says only whether there are notes, not which ones. An unsupported command goes to
    // its own list and raises no note by itself.
    struct Caso {
        const char *nome;
        QByteArray zpl;
        int etiquetas;
        QStringList naoSuportados;
        bool avisa;
    };
    const QByteArray longo = "^XA^FO0,0^FD" + QByteArray(10000, 'A') + "^FS^XZ";
    // Holds zero bytes, so it is turned into a QByteArray with an explicit size further down;
    // built from a plain pointer it would end at the first zero.
    static const char controle[] = "^XA^FO0,0^FD\x01\x02\x00x^FS\x00^XZ";
    // Each ^XA opens a label and ends the one still open, so the nested case makes three. In the
    // last case a label takes 4000 * 8000 = 32 million dots, so four of the ten fit the total of
    // 128 million.
    const QList<Caso> casos = {
        {"empty", "", 0, {}, false},
        {"only a caret", "^", 0, {}, true},
        {"only ^XA", "^XA", 1, {}, true},
        {"^FD without ^FS nor ^XZ", "^XA^FO10,10^FDabc", 1, {}, true},
        {"cut in the middle of a command", "^XA^FO10,10^G", 1, {}, true},
        {"cut after the prefix", "^XA^FO10,10^GB50,50^FS~", 1, {}, true},
        {"giant numbers", "^XA^PW999999^LL999999^FO99999,99999^GB99999,99999,99999^FS"
                          "^FO0,0^A0N,99999,99999^FDX^FS^FB99999,99999,99999,Q,99999^FDY^FS^XZ",
         1, {}, true},
        {"negative numbers", "^XA^FO-50,-50^GB-3,-3,-3^FS^LH-5,-5^FO10,10^GC-9,-9^FS^XZ", 1, {}, true},
        {"letters for numbers", "^XA^FOx,y^GBa,b,c,Z,q^FS^BYz^XZ", 1, {}, true},
        {"nested ^XA", "^XA^FO1,1^GB5,5,5^FS^XA^XA^XZ", 3, {}, true},
        {"^XZ alone", "^XZ^XZ", 0, {}, true},
        {"field data past 3072 bytes", longo, 1, {}, true},
        {"bar code of giant size", "^XA^BY99,99,99999^FO0,0^BCN,5999991,Y,N^FD123^FS^XZ", 1, {}, true},
        {"bar code with bad data", "^XA^FO0,0^BEN,50^FDABC^FS^XZ", 1, {}, true},
        {"unknown commands and prefixes", "^XA^MD5^CC!!MD1!XZ", 1, {"^MD"}, false},
        {"invalid UTF-8", "^XA^CI28^FO0,0^FD\xff\xfe\xc3^FS^XZ", 1, {}, false},
        {"control bytes", QByteArray(controle, sizeof controle - 1), 1, {}, false},
        {"many giant labels", QByteArray("^XA^PW4000^LL8000^XZ").repeated(10), 4, {}, true},
    };
    // What must hold for any input: images within the size limits, a total number of dots within
    // the budget, and ink rectangles that are null or inside their label. The random inputs below
    // are judged by this alone.
    auto conferir = [](const ZplResult &r) {
        qint64 total = 0;
        for (const auto &e : r.etiquetas) {
            EXPECT_FALSE(e.imagem.isNull());
            EXPECT_LE(e.imagem.width(), 4000);
            EXPECT_LE(e.imagem.height(), 8000);
            total += qint64(e.imagem.width()) * e.imagem.height();
            for (const auto &c : e.campos)
                EXPECT_TRUE(c.tinta.isNull() || e.imagem.rect().contains(c.tinta)) << c.comando.toStdString();
        }
        EXPECT_LE(total, 128'000'000);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ZplResult r = renderZpl(c.zpl);
        conferir(r);
        EXPECT_EQ(r.etiquetas.size(), c.etiquetas);
        EXPECT_EQ(r.naoSuportados, c.naoSuportados);
        EXPECT_EQ(!r.avisos.isEmpty(), c.avisa) << r.avisos.join(u'|').toStdString();
    }
    // random bytes, and random runs of real commands and numbers
    std::mt19937 aleatorio(20240611);
    // Prefix changes, lone separators, broken UTF-8 and out of range numbers sit among real
    // commands, so random runs often reach the parameter and data parsing.
    const char *pecas[] = {"^XA", "^XZ", "^FO", "^FT", "^LH", "^LS", "^PW", "^LL", "^FW", "^A0", "^AD",
                           "^A@", "^CF", "^FD", "^FS", "^FH", "^FB", "^FR", "^FX", "^GB", "^GC", "^GD",
                           "^BY", "^BC", "^BE", "^B2", "^B3", "^BQ", "^BX", "^B7", "^PQ", "^CI", "^CC",
                           "~CT", "^CD", "^MD", "~JA", ",", "-", "N", "R", "I", "B", "J", "Y", "_",
                           "\\&", "\xc3\xa3", "\xff", "99999", "-99999", "0", "12", "300", "2.5", "\r\n"};
    // The generator has a fixed seed and its sequence is set by the C++ standard, so each run
    // tries the same 300 inputs. Every third one is raw bytes and the others are strings of
    // pieces, up to 119 long; some are empty.
    for (int i = 0; i < 300; ++i) {
        QByteArray zpl;
        const int n = int(aleatorio() % 120);
        for (int k = 0; k < n; ++k) {
            if (i % 3 == 0)
                zpl.append(char(aleatorio() % 256));
            else
                zpl.append(pecas[aleatorio() % std::size(pecas)]);
        }
        // Hexadecimal, because the input may hold control or zero bytes; a failing case can be
        // rebuilt from the message.
        SCOPED_TRACE(zpl.toHex().toStdString());
        conferir(renderZpl(zpl));
    }
}

// Peak resident memory of this process, in MB, from the last reset on (Linux).
qint64 picoMemoriaMb(bool zerar)
{
    // Writing 5 to clear_refs lowers the recorded peak to the memory in use now, so a later
    // reading shows only what was reached after it. Returns -1 when that or the reading is not
    // possible.
    if (zerar) {
        QFile limpar(QStringLiteral("/proc/self/clear_refs"));
        if (!limpar.open(QIODevice::WriteOnly) || limpar.write("5") != 1)
            return -1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line has the form "VmHWM:   123456 kB". The six characters of the label are skipped and
    // the first word is kept; 123456 kB gives 120 MB after the integer division.
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

TEST(ZplMalformed, AHostileLabelOfAFewKilobytesStaysWithinAFewHundredMegabytes)
{
    struct Caso {
        const char *nome;
        QByteArray zpl;
        int campos;     // fields drawn
        bool limitado;  // says that it left fields out
    };
    // Each case asks for far more dots than its text suggests. The first is about 4 KB long and
    // has 220 diagonals of 32000 rows, all of which must still be drawn; in the other two only the
    // first fields fit and a note has to say so.
    const QList<Caso> casos = {
        {"slanted bars of 32000 rows",
         "^XA" + QByteArray("^FO0,0^GD,32000^FS").repeated(220) + "^XZ", 220, false},
        {"bar codes of 32000 dots",
         "^XA^BY10" + QByteArray("^FO0,0^BCN,32000,N^FD1^FS").repeated(140) + "^XZ", 17, true},
        {"a label of long texts",
         "^XA" + ("^FO0,0^A0N,30,30^FD" + QByteArray(3000, 'W') + "^FS").repeated(200) + "^XZ", 6,
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Resetting before each case keeps the peak of one from hiding the growth of the next.
        const qint64 antes = picoMemoriaMb(true);
        if (antes < 0)
            GTEST_SKIP() << "no /proc/self/clear_refs";
        // The empty braces leave `limites` at its default values, so these are the budgets used
        // when nobody sets any.
        const ZplResult r = renderZpl(c.zpl, {203, 100, 150, {}});
        EXPECT_LT(picoMemoriaMb(false) - antes, 768);
        ASSERT_EQ(r.etiquetas.size(), 1);
        EXPECT_EQ(r.etiquetas.first().campos.size(), c.campos);
        for (const auto &campo : r.etiquetas.first().campos)
            EXPECT_FALSE(campo.tinta.isNull()) << campo.comando.toStdString();
        // The note is recognised by its Portuguese wording, so this test needs Portuguese to be
        // the language in use.
        const bool limitado = std::any_of(r.avisos.begin(), r.avisos.end(), [](const QString &a) {
            return a.contains(QStringLiteral("não foram desenhados"));
        });
        EXPECT_EQ(limitado, c.limitado) << r.avisos.join(u'|').toStdString();
    }
}

TEST(ZplMalformed, LoweredBudgetsLeaveOutWhatTheyCannotHoldAndRaisedOnesAreCut)
{
    // Two labels of 400 x 400 dots, each with a box and a bar code.
    const QByteArray zpl = QByteArray("^XA^PW400^LL400^FO0,0^GB400,400,10^FS"
                                      "^FO20,20^BY2^BCN,100,N^FD123456^FS^XZ")
                               .repeated(2);
    // The base options; the variants below each change only `limites`, so a difference in the
    // result comes from the budget.
    ZplOptions amplos{203, 100, 150, {}};
    const ZplResult todos = renderZpl(zpl, amplos);
    ASSERT_EQ(todos.etiquetas.size(), 2);
    EXPECT_EQ(todos.etiquetas.first().campos.size(), 2);

    ZplOptions umaEtiqueta = amplos;
    // The second label would bring the total to 320,000 dots, so it is dropped whole and a note
    // tells of it.
    umaEtiqueta.limites.pontosTexto = 200'000; // room for one label of 160,000 dots
    const ZplResult r1 = renderZpl(zpl, umaEtiqueta);
    EXPECT_EQ(r1.etiquetas.size(), 1);
    EXPECT_TRUE(r1.avisos.join(u'|').contains(QStringLiteral("não foram desenhadas")))
        << r1.avisos.join(u'|').toStdString();

    ZplOptions semBarras = amplos;
    // Only the field that goes over this budget is dropped: both labels remain and the box of the
    // first is still drawn.
    semBarras.limites.pontosGuardados = 1'000; // the bar code holds more dots than that
    const ZplResult r2 = renderZpl(zpl, semBarras);
    ASSERT_EQ(r2.etiquetas.size(), 2);
    EXPECT_EQ(r2.etiquetas.first().campos.size(), 1);
    EXPECT_EQ(r2.etiquetas.first().campos.first().comando, QStringLiteral("^GB"));

    ZplOptions acima = amplos; // a budget above the renderer's own limits changes nothing
    acima.limites = {qint64(1) << 40, qint64(1) << 40, qint64(1) << 40};
    const QByteArray grande = "^XA^PW4000^LL8000^FO0,0^GB10,10,1^FS^XZ";
    // Five labels of 32 million dots would need 160 million. With the renderer's own limit still
    // in force, only four come out.
    EXPECT_EQ(renderZpl(grande.repeated(5), acima).etiquetas.size(), 4); // 128 million dots
}

TEST(ZplMalformed, NotesComeOutInTheLanguageInUseAndCommandNamesStayAsTheyAre)
{
    // `avisos` is indexed by the language number less one: 1 is Portuguese, 2 Spanish and 3
    // English. `naoSuportados` has a single list, as command names are not translated.
    struct Caso {
        const char *nome;
        QByteArray zpl;
        QStringList naoSuportados;
        QStringList avisos[3]; // Portuguese, Spanish, English
    };
    QList<Caso> casos = {
        {"a bad number and a field left open",
         "^XA^MD10^FOx,10^GB50,50,2^FS^FO10,100^A0N,30,30^FDabc^XZ",
         {"^MD"},
         {{QStringLiteral("^FO: parâmetro 1 \"x\" não é um número; usado 0"),
           QStringLiteral("campo sem ^FS no fim da etiqueta")},
          {QStringLiteral("^FO: el parámetro 1 \"x\" no es un número; se usó 0"),
           QStringLiteral("campo sin ^FS al final de la etiqueta")},
          {QStringLiteral("^FO: parameter 1 \"x\" is not a number; 0 used"),
           QStringLiteral("field without ^FS at the end of the label")}}},
        {"bar codes the preview draws its own way, and no ^XZ",
         "^XA~JA^BY2^FO10,10^BXN,5,100^FDabc^FS^FO10,200^BEN,50^FD1234567890123^FS"
         "^FO10,300^BCN,50,N,N,N^FD>;12>512^FS",
         {"~JA"},
         {{QStringLiteral("^BX: ^BX: qualidade 100 desenhada como ECC 200"),
           QStringLiteral("^BE: ^BE: dados com mais de 12 dígitos; usados os 12 primeiros"),
           QStringLiteral("^BC: ^BC: subconjuntos escolhidos pelo libzint, não pelos códigos de "
                          "invocação; os dados são os mesmos"),
           QStringLiteral("etiqueta sem ^XZ no fim do texto")},
          {QStringLiteral("^BX: ^BX: calidad 100 dibujada como ECC 200"),
           QStringLiteral("^BE: ^BE: datos con más de 12 dígitos; se usaron los 12 primeros"),
           QStringLiteral("^BC: ^BC: subconjuntos elegidos por libzint, no por los códigos de "
                          "invocación; los datos son los mismos"),
           QStringLiteral("etiqueta sin ^XZ al final del texto")},
          {QStringLiteral("^BX: ^BX: quality 100 drawn as ECC 200"),
           QStringLiteral("^BE: ^BE: data longer than 12 digits; the first 12 used"),
           QStringLiteral("^BC: ^BC: subsets chosen by libzint, not by the invocation codes; "
                          "the data is the same"),
           QStringLiteral("label without ^XZ at the end of the text")}}},
    };
    // more notes than the preview lists: the last line says the rest were left out
    Caso muitos{"more notes than are listed", "^XA^PR4", {"^PR"}, {}};
    // Each number is bad in its own way, x0 to x209, so all 210 notes have different texts.
    for (int i = 0; i < 210; ++i)
        muitos.zpl += "^FOx" + QByteArray::number(i) + ",0";
    muitos.zpl += "^XZ";
    const char *modelos[3][2] = {
        {"^FO: parâmetro 1 \"x%1\" não é um número; usado 0", "outros avisos omitidos"},
        {"^FO: el parámetro 1 \"x%1\" no es un número; se usó 0", "otros avisos omitidos"},
        {"^FO: parameter 1 \"x%1\" is not a number; 0 used", "further notes omitted"}};
    for (int l = 0; l < 3; ++l) {
        // The first 200 notes are kept in order and one closing line stands for the other ten,
        // which makes 201 entries.
        for (int i = 0; i < 200; ++i)
            muitos.avisos[l] << QString::fromUtf8(modelos[l][0]).arg(i);
        muitos.avisos[l] << QString::fromUtf8(modelos[l][1]);
    }
    casos << muitos;

    LangDispatcher idioma;
    for (const int l : {3, 2, 1}) {
        SCOPED_TRACE("language " + std::to_string(l));
        idioma.setActiveLanguage(l);
        // Lets pending events run, so that the change of language has taken effect before it is
        // checked and any note is made.
        QCoreApplication::processEvents();
        ASSERT_EQ(LangDispatcher::installedLanguage(), l);
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            const ZplResult r = renderZpl(c.zpl);
            EXPECT_EQ(r.etiquetas.size(), 1);
            EXPECT_EQ(r.naoSuportados, c.naoSuportados);
            // Compares the whole list, so the order and number of the notes count as well as their
            // wording.
            EXPECT_EQ(r.avisos, c.avisos[l - 1]) << r.avisos.join(u'|').toStdString();
        }
    }
    // Goes back to Portuguese, the language whose wording other tests here search for in the
    // notes.
    idioma.setActiveLanguage(1);
    QCoreApplication::processEvents();
}
