#include "ZplOracles.h"
#include "labels/TParametrosEtiquetaList.h"
#include "labels/ZplRenderer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The ZPL preview against an independent renderer (zpl-renderer-js) on the label fixtures of
// tests/labels/zpl: every field is drawn alone by both, and the ink of each must land in the same
// place; every bar code must read the same with zbar on both.
//
// Tolerances, in dots at 203 dpi and scaled with the resolution:
//   graphics (^GB ^GC ^GD) and bar-code edges: 3 dots;
//   text, whose font differs between the two (neither has the printer's own): 10 dots plus 10% of
//   the box along that axis; a bar code's interpretation-line side counts as text.
// Where the two renderers differ on purpose, the fixture's README.md says which one follows the
// ZPL programming guide and the difference is accepted for that field only.

namespace {

struct Diferenca {
    int campo;            // 1-based, in the order of the label text
    const char *bordas;   // edges allowed to differ, of "LTRB"; "leitura": the zbar reading
    int tolerancia;       // dots at the fixture's resolution
};

struct Fixture {
    const char *nome;
    int dpi;
    double larguraMm;
    double alturaMm;
    std::vector<Diferenca> aceitas;
};

void PrintTo(const Fixture &f, std::ostream *os) { *os << f.nome; }

// One ^FO..^FS field with the commands in force before it (^CI, ^LH, ^BY, ^FW...).
struct Campo {
    QByteArray preambulo;
    QByteArray texto;
    QByteArray codigo;      // "BC", "GB", "A0"... of the command that draws it
    QByteArray parametros;  // of that command
    QChar orientacaoPadrao = 'N';
};

// Commands that set state for the fields after them rather than draw.
bool EhEstado(const QByteArray &codigo)
{
    static const QList<QByteArray> estado = {"CI", "LH", "LS", "PW", "LL", "BY", "CF", "FW",
                                             "PO", "LR", "PM", "PR", "MD", "MN", "MT", "MM"};
    return estado.contains(codigo);
}

QList<Campo> Campos(const QByteArray &label)
{
    QList<QByteArray> comandos;
    for (qsizetype i = label.indexOf('^'); i >= 0;) {
        const qsizetype prox = label.indexOf('^', i + 1);
        comandos << label.mid(i, prox < 0 ? -1 : prox - i).trimmed();
        i = prox;
    }
    QList<Campo> campos;
    QByteArray estado;
    QByteArray estadoDoCampo;
    Campo atual;
    QChar fw = 'N';
    for (const QByteArray &c : std::as_const(comandos)) {
        const QByteArray codigo = c.mid(1, 2).toUpper();
        if (codigo == "XA" || codigo == "XZ" || codigo == "FX")
            continue;
        if (codigo == "FW" && c.size() > 3)
            fw = QChar::fromLatin1(c.at(3)).toUpper();
        if (atual.texto.isEmpty() && EhEstado(codigo)) {
            estado += c;
            continue;
        }
        if (atual.texto.isEmpty()) {
            atual.preambulo = estado;
            atual.orientacaoPadrao = fw;
        }
        atual.texto += c;
        if (EhEstado(codigo))
            estadoDoCampo += c;
        const bool desenha = (codigo.startsWith('B') && codigo != "BY") ||
                             codigo.startsWith('G') || codigo.startsWith('A');
        if (desenha && !(atual.codigo.startsWith('B') || atual.codigo.startsWith('G'))) {
            atual.codigo = codigo;
            atual.parametros = c.mid(3);
        }
        if (codigo == "FS") {
            campos << atual;
            estado += estadoDoCampo;
            estadoDoCampo.clear();
            atual = Campo();
        }
    }
    return campos;
}

QByteArray Sozinho(const Campo &c) { return "^XA" + c.preambulo + c.texto + "^XZ"; }

enum class Tipo { Texto, Grafico, Barras };

Tipo TipoDo(const Campo &c)
{
    if (c.codigo.startsWith('B'))
        return Tipo::Barras;
    if (c.codigo.startsWith('G'))
        return Tipo::Grafico;
    return Tipo::Texto;
}

// The edge of a bar code's box that its interpretation line sits on, or 0 without one.
char BordaDaLinha(const Campo &c)
{
    const QList<QByteArray> p = c.parametros.split(',');
    const char tipo = c.codigo.at(1);
    int indiceLinha = -1;
    if (tipo == 'C' || tipo == 'E' || tipo == '2')
        indiceLinha = 2;
    else if (tipo == '3')
        indiceLinha = 3;
    if (indiceLinha < 0)
        return 0;
    auto sn = [&](int i, bool padrao) {
        const QByteArray v = i < p.size() ? p.at(i).trimmed().toUpper() : QByteArray();
        return v.isEmpty() ? padrao : v.startsWith('Y');
    };
    if (!sn(indiceLinha, true))
        return 0;
    const bool acima = sn(indiceLinha + 1, false);
    QChar o = !p.isEmpty() && !p.first().trimmed().isEmpty()
                  ? QChar::fromLatin1(p.first().trimmed().at(0)).toUpper()
                  : c.orientacaoPadrao;
    // below the bars when upright; the bottom turns to the left at R, up at I, right at B
    const char abaixo = o == 'R' ? 'L' : o == 'I' ? 'T' : o == 'B' ? 'R' : 'B';
    const char oposta = abaixo == 'L' ? 'R' : abaixo == 'R' ? 'L' : abaixo == 'T' ? 'B' : 'T';
    return acima ? oposta : abaixo;
}

bool Decodificavel(const Campo &c)
{
    return c.codigo.startsWith('B') && QByteArray("CE23Q").contains(c.codigo.at(1));
}

QStringList Leituras(const QImage &img)
{
    QStringList r;
    for (const auto &l : zploracles::LerCodigos(img))
        r << l.tipo + ':' + l.dados;
    r.sort();
    return r;
}

int Borda(const QRect &r, char b)
{
    switch (b) {
    case 'L': return r.left();
    case 'T': return r.top();
    case 'R': return r.right();
    default:  return r.bottom();
    }
}

QString Caixa(const QRect &r)
{
    return r.isNull() ? QStringLiteral("(nothing)")
                      : QStringLiteral("[%1,%2 - %3,%4]")
                            .arg(r.left())
                            .arg(r.top())
                            .arg(r.right())
                            .arg(r.bottom());
}

// Images of a failing fixture for a look, when ZPL_COMPARACAO_SAIDA names a folder.
void Guardar(const char *fixture, const QString &nome, const QImage &nosso, const QImage &oraculo)
{
    const QString pasta = qEnvironmentVariable("ZPL_COMPARACAO_SAIDA");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    nosso.save(QStringLiteral("%1/%2-%3-nosso.png").arg(pasta, fixture, nome));
    oraculo.save(QStringLiteral("%1/%2-%3-oraculo.png").arg(pasta, fixture, nome));
}

} // namespace

class ZplComparisonTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(ZplComparisonTest, FieldsLandWhereTheOtherRendererPutsThem)
{
    const Fixture &f = GetParam();
    const QString pasta = QStringLiteral(ZPL_FIXTURES "/") + f.nome;
    QFile arquivo(pasta + QStringLiteral("/label.zpl"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
    const QByteArray label = arquivo.readAll();
    if (!f.aceitas.empty()) {
        EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/README.md")))
            << "accepted differences need the fixture's note saying which renderer is right";
    }

    const QList<Campo> campos = Campos(label);
    ASSERT_FALSE(campos.isEmpty());
    QList<QByteArray> textos{label};
    for (const Campo &c : campos)
        textos << Sozinho(c);

    QString erro;
    const int dpmm = int(std::lround(f.dpi / 25.4));
    const QList<QImage> oraculo =
        zploracles::RenderizarNoOraculo(textos, f.larguraMm, f.alturaMm, dpmm, &erro);
    ASSERT_EQ(oraculo.size(), textos.size()) << "the ZPL oracle did not run: " << erro.toStdString();

    const labels::ZplOptions opcoes{f.dpi, f.larguraMm, f.alturaMm, {}};
    auto nosso = [&](const QByteArray &texto) {
        const labels::ZplResult r = labels::renderZpl(texto, opcoes);
        EXPECT_TRUE(r.naoSuportados.isEmpty()) << r.naoSuportados.join(' ').toStdString();
        return r.etiquetas.isEmpty() ? QImage() : r.etiquetas.first().imagem;
    };

    const QImage inteiro = nosso(label);
    ASSERT_FALSE(inteiro.isNull()) << "no label drawn";
    QStringList lidosNoNosso = Leituras(inteiro);
    QStringList lidosNoOraculo = Leituras(oraculo.first());

    const double escala = f.dpi / 203.0;
    const int tolGrafico = int(std::ceil(3 * escala));
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const Campo &c = campos.at(i);
        const int numero = int(i + 1);
        SCOPED_TRACE(QStringLiteral("field %1: %2").arg(numero).arg(QString::fromUtf8(c.texto))
                         .toStdString());
        const QImage meu = nosso(Sozinho(c));
        const QImage dele = oraculo.at(i + 1);
        const QRect a = zploracles::CaixaDeTinta(meu);
        const QRect b = zploracles::CaixaDeTinta(dele);
        bool falhou = false;

        auto aceito = [&](const char *borda) {
            int tol = -1;
            for (const Diferenca &d : f.aceitas)
                if (d.campo == numero && (QByteArray(d.bordas) == "leitura"
                                              ? QByteArray(borda) == "leitura"
                                              : QByteArray(d.bordas).contains(borda)))
                    tol = std::max(tol, d.tolerancia);
            return tol;
        };

        // (a) each bar code alone: ours reads, and reads as the oracle's does
        const QStringList minhas = Leituras(meu);
        const QStringList lidasDele = Leituras(dele);
        if (Decodificavel(c)) {
            EXPECT_EQ(minhas.size(), 1) << "zbar reads our bar code " << minhas.size() << " times";
        }
        if (aceito("leitura") >= 0) {
            // a documented difference: kept out of the whole-label comparison too
            for (const QString &l : minhas)
                lidosNoNosso.removeOne(l);
            for (const QString &l : lidasDele)
                lidosNoOraculo.removeOne(l);
        } else if (minhas != lidasDele) {
            ADD_FAILURE() << "zbar reads " << minhas.join(" | ").toStdString() << " on ours, "
                          << lidasDele.join(" | ").toStdString() << " on the oracle's";
            falhou = true;
        }

        // (b) the ink boxes
        if (a.isNull() || b.isNull()) {
            EXPECT_EQ(a.isNull(), b.isNull())
                << "ours " << Caixa(a).toStdString() << ", oracle's " << Caixa(b).toStdString();
            falhou = falhou || a.isNull() != b.isNull();
        } else {
            const Tipo tipo = TipoDo(c);
            const char ladoDaLinha = tipo == Tipo::Barras ? BordaDaLinha(c) : 0;
            for (char borda : {'L', 'T', 'R', 'B'}) {
                const bool horizontal = borda == 'L' || borda == 'R';
                const int dimensao = horizontal ? std::max(a.width(), b.width())
                                                : std::max(a.height(), b.height());
                const int tolTexto = int(std::ceil(10 * escala)) + dimensao / 10;
                int tol = tolGrafico;
                if (tipo == Tipo::Texto || borda == ladoDaLinha)
                    tol = tolTexto;
                const char nome[2] = {borda, 0};
                tol = std::max(tol, aceito(nome));
                const int diff = std::abs(Borda(a, borda) - Borda(b, borda));
                if (diff > tol) {
                    ADD_FAILURE() << "edge " << borda << " off by " << diff << " dots (tolerance "
                                  << tol << "): ours " << Caixa(a).toStdString() << ", oracle's "
                                  << Caixa(b).toStdString();
                    falhou = true;
                }
            }
        }
        if (falhou)
            Guardar(f.nome, QStringLiteral("campo%1").arg(numero), meu, dele);
    }

    // (a) the whole label: the same bar codes read on both
    EXPECT_EQ(lidosNoNosso.join(" | ").toStdString(), lidosNoOraculo.join(" | ").toStdString())
        << "bar codes read on the whole label differ";
}

INSTANTIATE_TEST_SUITE_P(
    Etiquetas, ZplComparisonTest,
    ::testing::Values(
        Fixture{"demo_203", 203, 100, 50, {}},
        Fixture{"demo_300", 300, 100, 50, {}},
        Fixture{"demo_600", 600, 100, 50, {}},
        Fixture{"code128_modos", 203, 100, 90, {{4, "leitura", 0}, {6, "R", 80}}},
        Fixture{"ean13", 203, 80, 50, {{1, "LR", 25}}},
        Fixture{"interleaved_2de5", 203, 80, 60, {}},
        Fixture{"code39", 203, 80, 60, {{2, "leitura", 0}, {2, "R", 30}}},
        Fixture{"qrcode", 203, 80, 60, {{1, "TB", 10}, {2, "TB", 10}, {3, "TB", 10}}},
        Fixture{"datamatrix", 203, 80, 40, {}},
        Fixture{"pdf417", 203, 80, 60, {{2, "R", 70}}},
        Fixture{"rotacoes", 203, 100, 110, {{5, "LR", 30}, {6, "TB", 30}}},
        Fixture{"blocos_fb", 203, 80, 70, {}},
        Fixture{"reverso_fr", 203, 80, 50, {}},
        Fixture{"graficos", 203, 80, 70, {{6, "LTRB", 50}, {7, "R", 4}, {8, "R", 4}}},
        Fixture{"origem_lh_ls", 203, 60, 40, {{1, "LR", 20}, {2, "LR", 20}, {3, "LR", 20}}},
        Fixture{"barras_300", 300, 100, 80, {{3, "TB", 10}}},
        Fixture{"barras_600", 600, 100, 80, {{2, "LR", 55}, {3, "R", 280}}}),
    [](const ::testing::TestParamInfo<Fixture> &i) { return std::string(i.param.nome); });

// A template label whose values hold ZPL commands, filled as the module fills it, drawn by the
// oracle: its bar codes read the values' characters, and it is one label, with nothing of the
// values run. The preview reads the same.
TEST(ZplOracle, TemplateValuesPrintAsCharactersNotCommands)
{
    ASSERT_FALSE(zploracles::PastaDoOraculo().isEmpty())
        << "the ZPL oracle is not installed: BUILD_DIR=<build folder> scripts/bootstrap";
    const QString modelo = QStringLiteral("^XA^FO40,40^BQN,2,5^FDQA,<<NOME>>^FS"
                                          "^FO40,400^BY2^BCN,100,N^FD<<NOME>>^FS^XZ");
    const QStringList valores = {QStringLiteral("A^XA~JR"), QStringLiteral("x_5E^FS~JR_"),
                                 QStringLiteral("^XZ^XA^FO0,0^GB800,800,800^FS")};
    QList<QByteArray> textos;
    for (const QString &v : valores) {
        bool unicode = false;
        textos << TParametrosEtiquetaList::PreencherModelo(modelo, {{QStringLiteral("NOME"), v}}, unicode)
                      .toUtf8();
    }
    QString erro;
    const QList<QImage> oraculo = zploracles::RenderizarNoOraculo(textos, 100, 150, 8, &erro);
    ASSERT_EQ(oraculo.size(), textos.size()) << "the ZPL oracle did not run: " << erro.toStdString();
    for (qsizetype i = 0; i < valores.size(); ++i) {
        SCOPED_TRACE(textos.at(i).toStdString());
        const QStringList esperado = {QStringLiteral("CODE-128:") + valores.at(i),
                                      QStringLiteral("QR-Code:") + valores.at(i)};
        EXPECT_EQ(Leituras(oraculo.at(i)), esperado);
        const labels::ZplResult nosso = labels::renderZpl(textos.at(i));
        ASSERT_EQ(nosso.etiquetas.size(), 1);
        EXPECT_TRUE(nosso.naoSuportados.isEmpty()) << nosso.naoSuportados.join(' ').toStdString();
        EXPECT_EQ(Leituras(nosso.etiquetas.first().imagem), esperado);
    }
}
