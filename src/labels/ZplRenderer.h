#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace labels {

// Draws a ZPL printer text the way a label printer would print it: one image per label
// (^XA..^XZ), one pixel per printer dot, black ink on white.
//
// The input is the bytes that would be sent to the printer; ^CI28 reads the field data as
// UTF-8, the default code page as the printer's single-byte one.
//
// Nothing here throws on bad input: a command the renderer does not know, or a known command
// whose parameters it cannot use, is listed in the result and the rest of the label is drawn.
//
// Commands drawn: ^XA ^XZ ^FO ^FT ^LH ^LS ^PW ^LL ^FW ^A ^A@ ^CF ^FD ^FS ^FH ^FB ^FR ^FX ^GB
// ^GC ^GD ^BY ^BC ^BE ^B2 ^B3 ^BQ ^BX ^B7 ^PQ ^CI and the prefix changes ^CC ~CC ^CT ~CT ^CD ~CD.
// ^PW ^LL ^LH ^LS ^CI and the prefixes stay from one label to the next, as the printer keeps
// them; ^FW ^CF ^BY start again at each ^XA.
//
// Fonts: the printer's fonts are not free, so each is drawn with an installed font of about the
// same width, read from its file (no system font matching) and without hinting:
//   0, P..V, ^A@ and any downloaded name  Liberation Sans Narrow Bold (fonts-liberation), the
//       metric twin of Arial Narrow, close to CG Triumvirate Bold Condensed: the height h is the
//       cell, the baseline 3/4 down it and capitals 0.73 h tall; the width w is one em, which
//       gives font 0's advances (an "H" is 0.59 w). P..V are their preset sizes times a whole
//       multiple.
//   A..H (bitmap)  DejaVu Sans Mono Bold (fonts-dejavu-core): monospaced like them; each letter
//       takes the matrix's cell (width + gap, e.g. A 5+1 dots at 203 dpi) times a whole multiple
//       (1..10, the nearest to the asked size), capitals fill the cell down to the baseline. B and
//       H print capitals only. E and H use their 12 dots/mm matrices at 300 and 600 dpi.
//   Characters a font lacks come from DejaVu Sans. A missing font file falls back to the system
//   font of the same family and is reported in avisos.
//
// Fonts need a QGuiApplication: without one the result holds no label and says why.
//
// Limits against runaway input: a label is at most 4000 x 8000 dots; one text draws at most 128
// million label dots (later labels are reported, not drawn); a field's data is cut at 3072 bytes
// like the printer's; positions and sizes are clamped to ZPL's ranges (0..32000); a label draws
// at most 20000 letters and holds at most 64 million dots of bar codes, and one text's fields
// ink at most 512 million dots (later fields are reported, not drawn).
// The budgets of one text, in dots; a caller may lower them (never raise: larger ones are cut to
// the limits above), e.g. to try many texts quickly.
struct ZplLimits {
    qint64 pontosTexto = 128'000'000;    // all label images
    qint64 areaCampos = 512'000'000;     // dots drawn by all fields
    qint64 pontosGuardados = 64'000'000; // bar-code dots one label holds until drawn
};

struct ZplOptions {
    int dpi = 203;              // 203, 300 or 600
    double larguraMm = 100.0;   // label size when the label sets no ^PW / ^LL
    double alturaMm = 150.0;
    ZplLimits limites;
};

struct ZplField {
    QString comando;   // the command that drew it: "^FD" text, "^BC", "^GB", ...
    QString dados;     // the field data as printed (after ^FH and code page decoding)
    QRect tinta;       // the dots it inked, in label coordinates
};

struct ZplLabel {
    QImage imagem;             // QImage::Format_Grayscale8, white background
    QList<ZplField> campos;    // every field drawn, in the order of the text
    int copias = 1;            // ^PQ: how many of this label the printer prints
};

struct ZplResult {
    QList<ZplLabel> etiquetas;
    // Commands not understood ("^XY" or "~XY"), each once, in the order first met.
    QStringList naoSuportados;
    // Problems met in known commands (bar-code data refused by the symbology, bad parameters).
    QStringList avisos;
};

ZplResult renderZpl(const QByteArray &texto, const ZplOptions &opcoes = {});

// The printer resolution of a workstation's resolution code: "1" 203, "2" 300, "3" 600 dpi;
// any other code 203.
int dpiFromResolution(const QString &codigo);

// Whether a printer text is ZPL (holds a ^XA command).
bool isZpl(const QByteArray &texto);

} // namespace labels
