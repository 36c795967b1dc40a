// The ZPL preview on any bytes: an image per label within the renderer's limits, or notes that
// say what it could not draw; never a crash, a hang or a huge allocation (libFuzzer's own limits
// and the sanitizers watch those).
#include "Fuzz.h"
#include "FuzzGraphics.h"

#include "labels/ZplRenderer.h"

namespace
{

using fuzz::exige;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::aplicacaoGrafica("fuzz_ZplRenderer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    const uint8_t a = e.byte();
    labels::ZplOptions opcoes;
    opcoes.dpi = a % 3 == 0 ? 203 : a % 3 == 1 ? 300 : 600;
    // Small labels by default, so that a run tries many; ^PW and ^LL still reach the limits.
    opcoes.larguraMm = 5 + (a / 3) % 8 * 5;
    opcoes.alturaMm = 5 + (a / 24) % 8 * 5;
    // Budgets a hundredth of the preview's, reached by far fewer commands: the same limits are
    // tried, without filling hundreds of megabytes on every run.
    opcoes.limites = {2'000'000, 8'000'000, 1'000'000};
    const QByteArray zpl = e.resto();
    const labels::ZplResult r = labels::renderZpl(zpl, opcoes);

    qint64 pontos = 0;
    for (const labels::ZplLabel &etq : r.etiquetas) {
        const QImage &img = etq.imagem;
        exige(!img.isNull() && img.format() == QImage::Format_Grayscale8,
              "uma imagem em tons de cinza");
        exige(img.width() <= 4000 && img.height() <= 8000, "no máximo 4000 x 8000 pontos",
              QStringLiteral("%1 x %2").arg(img.width()).arg(img.height()));
        pontos += qint64(img.width()) * img.height();
        exige(etq.copias >= 1, "ao menos uma cópia");
        for (const labels::ZplField &c : etq.campos)
            exige(c.tinta.isNull() || img.rect().contains(c.tinta),
                  "a tinta de um campo está na etiqueta", c.comando);
    }
    exige(pontos <= opcoes.limites.pontosTexto, "no máximo os pontos do orçamento por texto");
    exige(r.avisos.size() <= 201, "avisos limitados");
    return 0;
}
