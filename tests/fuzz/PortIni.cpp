// labels::portFromIni on any file: the port is the first line's text from its eighth character,
// blanks trimmed; it holds no line break, and the same line with other lines after it, or with a
// CR LF end, gives the same port.
#include "Fuzz.h"

#include "labels/PortIni.h"

namespace
{

using fuzz::exige;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    const QByteArray conteudo = e.resto();
    const QString porta = labels::portFromIni(conteudo);
    const auto detalhe = [&] {
        return QStringLiteral("conteúdo %1\nporta «%2»").arg(QString::fromLatin1(conteudo.toHex(' ')), porta);
    };
    exige(!porta.contains(u'\n') && porta == porta.trimmed(), "uma linha, sem brancos nas pontas",
          detalhe);

    const qsizetype fim = conteudo.indexOf('\n');
    QByteArray linha = fim < 0 ? conteudo : conteudo.left(fim);
    if (linha.endsWith('\r'))
        linha.chop(1);
    if (!linha.contains('\r')) {
        exige(labels::portFromIni(linha + "\r\nPORTA= outra\n") == porta, "só a primeira linha conta",
              detalhe);
        exige(labels::portFromIni(linha + '\n') == porta, "CR LF ou LF", detalhe);
    }
    if (!linha.startsWith("\xEF\xBB\xBF")) {
        const QString texto = QString::fromUtf8(linha);
        exige(porta == texto.mid(7).trimmed(), "do oitavo caractere em diante", detalhe);
    }
    return 0;
}
