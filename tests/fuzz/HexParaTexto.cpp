// HexParaTexto on any bytes: the hexadecimal digits, read in pairs as UTF-16 little-endian code
// units, whatever else stands between them; an odd last digit is ignored. A text written that
// way, in either letter case and with blanks anywhere, comes back as it was.
#include "Fuzz.h"

#include "data/RotinasBanco.h"

namespace
{

using fuzz::exige;

int valorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString descreve(const QByteArray &hex, const QString &r)
{
    return QStringLiteral("hex: %1\nresultado: %2")
        .arg(QString::fromLatin1(hex.toPercentEncoding()),
             QString::fromLatin1(r.toUtf8().toHex(' ')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    if (e.byte() & 1) {
        const QByteArray hex = e.resto();
        const QString r = HexParaTexto(hex);
        std::vector<int> nibbles;
        for (char c : hex)
            if (valorHex(c) >= 0)
                nibbles.push_back(valorHex(c));
        QString esperado;
        for (size_t i = 0; i + 4 <= nibbles.size(); i += 4)
            esperado += QChar(char16_t(nibbles[i] << 4 | nibbles[i + 1] | nibbles[i + 2] << 12 |
                                       nibbles[i + 3] << 8));
        exige(r == esperado, "os dígitos, em pares, little-endian",
              [&] { return descreve(hex, r); });
        return 0;
    }
    // A text written as its UTF-16LE hex digits, with blanks where the input says.
    const uint8_t caixa = e.byte();
    const QByteArray brancos = e.bytes();
    const QString texto = e.texto();
    QByteArray le(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        for (qsizetype i = 0; i + 1 < le.size(); i += 2)
            std::swap(le[i], le[i + 1]);
    QByteArray hex = le.toHex();
    if (caixa & 1)
        hex = hex.toUpper();
    for (qsizetype i = brancos.size() - 1; i >= 0; --i)
        hex.insert(qsizetype(uint8_t(brancos[i])) % (hex.size() + 1), (caixa & 2) ? ' ' : '\t');
    if (caixa & 4)
        hex += "F"; // an odd digit at the end
    const QString r = HexParaTexto(hex);
    exige(r == texto, "o texto volta como era", [&] { return descreve(hex, r); });
    return 0;
}
