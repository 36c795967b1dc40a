// The NF-e key's mask and the zero padding of its fields, on any text: FormataChaveNFe lays a
// key's 44 characters out as MascaraChaveNFe shows them and leaves any other text as it is;
// CaracteresChaveNFe keeps the ASCII digits and letters, in upper case, and nothing else, so a
// formatted key comes back whole; the edit mask has one place per key character; StrZero pads
// the trimmed text to its width with zeros.
#include "Fuzz.h"

#include "conference/model/SituacaoConferencia.h"
#include "data/ChaveNFe.h"

namespace
{

using fuzz::exige;
namespace Sit = SituacaoConferencia;

const QString kAlfanumericos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

bool ehAscii(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

void mascara(fuzz::Entrada &e)
{
    const uint8_t modo = e.byte();
    QString texto;
    if (modo & 1) {
        texto = e.texto();
    } else {
        for (int i = 0; i < 44; ++i)
            texto += kAlfanumericos.at(e.byte() % 36);
        if (modo & 2)
            texto = QStringLiteral("  ") + texto + QStringLiteral(" ");
    }
    const QString caracteres = Sit::CaracteresChaveNFe(texto);
    QString esperado;
    for (QChar c : texto)
        if (ehAscii(c))
            esperado += c.toUpper();
    exige(caracteres == esperado, "só os dígitos e letras ASCII, em maiúsculas",
          [&] { return texto + QStringLiteral(" → ") + caracteres; });
    exige(Sit::CaracteresChaveNFe(caracteres) == caracteres, "ler de novo não muda nada", texto);

    const QString formatado = Sit::FormataChaveNFe(texto);
    const QString chave = texto.trimmed();
    bool ehChave = chave.size() == 44;
    for (QChar c : chave)
        ehChave = ehChave && kAlfanumericos.contains(c);
    if (!ehChave) {
        exige(formatado == texto, "o que não é chave fica como está", texto);
        return;
    }
    const QString picture = Sit::MascaraChaveNFe.section(u';', 0, 0);
    exige(formatado.size() == picture.size(), "a chave toma a forma da máscara", formatado);
    for (qsizetype i = 0; i < picture.size(); ++i)
        exige(picture.at(i) == u'9' ? kAlfanumericos.contains(formatado.at(i))
                                    : formatado.at(i) == picture.at(i),
              "os separadores da máscara ficam nos seus lugares", formatado);
    exige(Sit::CaracteresChaveNFe(formatado) == chave, "a chave formatada volta inteira", formatado);
    exige(Sit::FormataChaveNFe(formatado) == formatado, "formatar de novo não muda nada", formatado);
}

void strZero(fuzz::Entrada &e)
{
    const int largura = int(int8_t(e.byte()));
    const QString texto = e.texto();
    const QString r = StrZero(texto, largura);
    const QString t = texto.trimmed();
    exige(r.size() == qMax(qsizetype(largura), t.size()), "a largura pedida, ou o texto inteiro",
          [&] { return QStringLiteral("«%1» %2 → «%3»").arg(texto).arg(largura).arg(r); });
    exige(r.endsWith(t) && r.left(r.size() - t.size()) == QString(r.size() - t.size(), u'0'),
          "zeros à esquerda do texto", [&] { return texto + QStringLiteral(" → ") + r; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static const QString mascaraEdicao = Sit::MascaraEdicaoChaveNFe();
    // One place (a "0" digit or an "n" digit-or-letter) for each of the key's 44 characters.
    exige(mascaraEdicao.count(u'0') + mascaraEdicao.count(u'n') == 44 &&
              mascaraEdicao.count(u'n') == 12,
          "a máscara de edição tem um lugar por caractere", mascaraEdicao);
    fuzz::Entrada e(dados, tamanho);
    if (e.byte() & 1)
        strZero(e);
    else
        mascara(e);
    return 0;
}
