// The template filler of ZPL layouts, on any template, names and values: a value is data and is
// never read as part of the template. The label filled with the real values is the label filled
// with markers, each marker then replaced by its column's value (or, for "<<UNICODE NAME>>", by
// that value read by HexParaTexto), whenever no value needs a ZPL escape (no "^" or "~" in the
// values, no ^CC, ^CT or ^FH in the template). A marker holds a private-use character that no
// input holds: "\uF000", the column's number, then hexadecimal digits that HexParaTexto reads as
// "\uF200" and the column's number again. And whatever the values, a "~" of a value never
// reaches the label as a control prefix: the label holds the template's own "~" only.
#include "Fuzz.h"

#include "data/RotinasBanco.h"
#include "labels/TParametrosEtiquetaList.h"

#include <vector>

namespace
{

using fuzz::exige;
using Coluna = TParametrosEtiquetaList::Coluna;

constexpr char16_t kSimples = 0xF000, kUnicode = 0xF200;
constexpr qsizetype kDigitosMarcador = 8;

bool reservado(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0xF000 && c.unicode() < 0xF300)
            return true;
    return false;
}

QString marcador(int i)
{
    return QString(QChar(kSimples)) + QChar(char16_t(0xF100 + i)) +
           QStringLiteral("00F2%1F2").arg(i, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    const int quantas = e.byte() % 7;
    const QString modelo = e.texto();
    std::vector<Coluna> colunas, marcadores;
    for (int i = 0; i < quantas; ++i) {
        Coluna c;
        c.nome = e.texto();
        c.valor = e.texto();
        if (reservado(c.nome) || reservado(c.valor))
            return 0;
        colunas.push_back(c);
        marcadores.push_back({c.nome, marcador(i)});
    }
    if (reservado(modelo))
        return 0;

    bool unicode = false, unicodeMarcado = false;
    const QString real = TParametrosEtiquetaList::PreencherModelo(modelo, colunas, unicode);
    const QString marcado =
        TParametrosEtiquetaList::PreencherModelo(modelo, marcadores, unicodeMarcado);

    QString esperado;
    for (qsizetype k = 0; k < marcado.size(); ++k) {
        const QChar c = marcado.at(k);
        if ((c == QChar(kSimples) || c == QChar(kUnicode)) && k + 1 < marcado.size()) {
            const int i = marcado.at(k + 1).unicode() - (c == QChar(kSimples) ? 0xF100 : 0xF200);
            exige(i >= 0 && i < quantas, "um marcador inteiro", marcado);
            if (c == QChar(kSimples)) {
                esperado += colunas[size_t(i)].valor;
                k += 1 + kDigitosMarcador;
            } else {
                esperado += HexParaTexto(colunas[size_t(i)].valor.toLatin1());
                k += 1;
            }
            continue;
        }
        exige(!reservado(c), "um marcador inteiro", marcado);
        esperado += c;
    }
    const auto descricao = [&] {
        return QStringLiteral("modelo «%1»\nreal «%2»\nesperado «%3»").arg(modelo, real, esperado);
    };
    const bool prefixosTrocados = modelo.contains(QStringLiteral("CC"), Qt::CaseInsensitive) ||
                                  modelo.contains(QStringLiteral("CT"), Qt::CaseInsensitive);
    if (!prefixosTrocados)
        exige(real.count(u'~') == marcado.count(u'~'), "nenhum ~ de um valor chega à etiqueta",
              descricao);
    bool escapes = prefixosTrocados || modelo.contains(QStringLiteral("FH"), Qt::CaseInsensitive);
    for (const Coluna &c : colunas)
        for (const QString &v : {c.valor, HexParaTexto(c.valor.toLatin1())})
            escapes = escapes || v.contains(u'^') || v.contains(u'~');
    if (escapes)
        return 0;
    exige(real == esperado && unicode == unicodeMarcado, "os valores não são lidos como modelo",
          [&] {
              return QStringLiteral("modelo «%1»\nreal «%2»\nesperado «%3»")
                  .arg(modelo, real, esperado);
          });
    return 0;
}
