// The pages of a label preview from the printer texts a label job gives.
#include "labels/VisualizacaoEtiqueta.h"

#include <gtest/gtest.h>

namespace {

LabelJob::TextoImpressao texto(const QByteArray &bytes, const QString &resolucao = "1",
                               bool secundario = false)
{
    LabelJob::TextoImpressao t;
    t.idLayout = secundario ? 901 : 900;
    t.secundario = secundario;
    t.bytes = bytes;
    t.codigoResolucao = resolucao;
    return t;
}

bool temTinta(const QImage &imagem)
{
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

TEST(VisualizacaoEtiqueta, EveryLabelOfEveryTextIsAPageAtTheStationsResolution)
{
    const auto v = labels::MontarVisualizacao(
        {texto("^XA^PW200^LL100^FO10,10^GB50,50,50^FS^XZ^XA^PW200^LL100^XZ\r\n", "2"),
         texto("^XA^PW300^LL150^MD10^FO0,0^GB10,10,10^FS^XZ\r\n", "3", true)});
    ASSERT_EQ(v.paginas.size(), 3u);
    EXPECT_EQ(v.paginas[0].dpi, 300);
    EXPECT_EQ(v.paginas[0].imagem.size(), QSize(200, 100));
    EXPECT_TRUE(temTinta(v.paginas[0].imagem));
    EXPECT_FALSE(temTinta(v.paginas[1].imagem)) << "an empty label is still a label";
    EXPECT_EQ(v.paginas[2].dpi, 600);
    EXPECT_EQ(v.paginas[0].titulo, QStringLiteral("Layout 900 (principal)"));
    EXPECT_EQ(v.paginas[2].titulo, QStringLiteral("Layout 901 (secundário)"));
    ASSERT_EQ(v.observacoes.size(), 1);
    EXPECT_TRUE(v.observacoes[0].startsWith(QStringLiteral("Layout 901 (secundário)")));
    EXPECT_TRUE(v.observacoes[0].contains(QStringLiteral("^MD")));
}

TEST(VisualizacaoEtiqueta, TextThatIsNotZplIsDrawnAsItsLines)
{
    // Latin-1 bytes as a port gets them, UTF-8 as the spooler gets them: the same text.
    const auto latin1 = labels::MontarVisualizacao({texto("C\xd3" "DIGO 12\r\nLINHA 2\r\n")});
    const auto utf8 = labels::MontarVisualizacao({texto("C\xc3\x93" "DIGO 12\r\nLINHA 2\r\n")});
    ASSERT_EQ(latin1.paginas.size(), 1u);
    ASSERT_EQ(utf8.paginas.size(), 1u);
    EXPECT_EQ(latin1.paginas[0].imagem, utf8.paginas[0].imagem);
    EXPECT_TRUE(temTinta(latin1.paginas[0].imagem));
    EXPECT_EQ(labels::TextoDosBytes("C\xd3" "DIGO"), QStringLiteral("CÓDIGO"));
    // Two lines are taller than one.
    const QImage uma = labels::ImagemDeTexto(QStringLiteral("CÓDIGO 12"), 203);
    EXPECT_GT(latin1.paginas[0].imagem.height(), uma.height());
    EXPECT_TRUE(latin1.observacoes.isEmpty());
}

TEST(VisualizacaoEtiqueta, LabelSizeSettingServesLabelsWithoutTheirOwn)
{
    const struct {
        const char *valor;
        QSize esperado; // at 203 dpi: 8 dots a millimetre
    } casos[] = {{"100x50", {800, 400}}, {" 50,5 X 25 ", {404, 200}}, {"", {800, 1200}},
                 {"5x5", {800, 1200}}, {"abc", {800, 1200}}, {"100x50x2", {800, 1200}}};
    for (const auto &c : casos) {
        qputenv("CONFERENCIA_ETIQUETA_MM", c.valor);
        const auto v = labels::MontarVisualizacao({texto("^XA^FO0,0^GB10,10,10^FS^XZ")});
        ASSERT_EQ(v.paginas.size(), 1u) << c.valor;
        EXPECT_EQ(v.paginas[0].imagem.size(), c.esperado) << c.valor;
    }
    qputenv("CONFERENCIA_ETIQUETA_MM", "100x50");
    const auto proprio = labels::MontarVisualizacao({texto("^XA^PW120^LL60^XZ")});
    EXPECT_EQ(proprio.paginas[0].imagem.size(), QSize(120, 60)) << "^PW and ^LL win";
    qunsetenv("CONFERENCIA_ETIQUETA_MM");
}
