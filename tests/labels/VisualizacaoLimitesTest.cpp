// A preview draws every page at once on the user-interface thread: all its texts together stay
// within a number of pages and of label dots, and its notes say how many labels it left out.
#include "labels/VisualizacaoEtiqueta.h"

#include <gtest/gtest.h>

namespace {

LabelJob::TextoImpressao texto(const QByteArray &bytes)
{
    LabelJob::TextoImpressao t;
    t.idLayout = 900;
    t.bytes = bytes;
    t.codigoResolucao = QStringLiteral("1");
    return t;
}

std::vector<LabelJob::TextoImpressao> textos(int quantos, const QByteArray &bytes)
{
    return std::vector<LabelJob::TextoImpressao>(size_t(quantos), texto(bytes));
}

QString deixadas(const labels::VisualizacaoEtiqueta &v)
{
    return v.observacoes.filter(QStringLiteral("não foram mostradas")).join(u'|');
}

} // namespace

TEST(VisualizacaoLimites, PagesAndDotsOfAllTextsTogetherAreBounded)
{
    const QByteArray etiqueta = "^XA^PW100^LL100^FO0,0^GB10,10,10^FS^XZ\r\n"; // 10 000 dots
    const QByteArray duas = "^XA^PW100^LL100^XZ^XA^PW100^LL100^XZ\r\n";
    const struct {
        const char *caso;
        std::vector<LabelJob::TextoImpressao> textos;
        int naoGuardados; // texts the job only counted
        labels::LimitesVisualizacao limites;
        int paginas;
        const char *nota; // empty: no note
    } casos[] = {
        {"within the limits", textos(3, etiqueta), 0, {}, 3, ""},
        {"the pages", textos(60, etiqueta), 0, {}, 50,
         "10 etiquetas não foram mostradas: a visualização mostra no máximo 50 páginas e 128 "
         "milhões de pontos."},
        {"the pages, and what the job did not keep", textos(50, etiqueta), 2950, {}, 50,
         "2950 etiquetas não foram mostradas: a visualização mostra no máximo 50 páginas e 128 "
         "milhões de pontos."},
        {"the dots", textos(5, etiqueta), 0, {50, 30'000}, 3,
         "2 etiquetas não foram mostradas: a visualização mostra no máximo 50 páginas e 0 milhões "
         "de pontos."},
        {"the last page of a text", textos(2, duas), 0, {3, 1'000'000}, 3,
         "1 etiquetas não foram mostradas: a visualização mostra no máximo 3 páginas e 1 milhões "
         "de pontos."},
        {"plain text", textos(4, "LINHA\r\n"), 0, {2, 1'000'000}, 2,
         "2 etiquetas não foram mostradas: a visualização mostra no máximo 2 páginas e 1 milhões "
         "de pontos."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto v = labels::MontarVisualizacao(c.textos, c.naoGuardados, c.limites);
        EXPECT_EQ(int(v.paginas.size()), c.paginas);
        qint64 pontos = 0;
        for (const auto &p : v.paginas)
            pontos += qint64(p.imagem.width()) * p.imagem.height();
        EXPECT_LE(pontos, c.limites.pontos);
        EXPECT_EQ(deixadas(v), QString::fromUtf8(c.nota));
    }
}
