// Hostile text typed into the label printing screen: the port, "Peças" and "Quantidade".
#include "Hostile.h"
#include "ImprimeEtiquetaFixture.h"

#include "ExceptionRecorder.h"
#include "PrinterCapture.h"
#include "KeyboardUser.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <cmath>

using Kind = ui::Dialogs::Kind;
using Tela = TF_ConferenciaFisicaRedespachoImprimeEtiqueta;

namespace {

const QString Recusada = QStringLiteral("Atenção! A quantidade %1 é maior que a permitida. Por favor, verifique!");

// What a whole-number cell keeps of the text its editor showed: nothing when no digit was typed,
// else the number rounded as the column rounds it (a decimal comma is a comma).
std::optional<double> numeroMostrado(const QString &mostrado)
{
    if (std::none_of(mostrado.begin(), mostrado.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    QString t = mostrado.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok && QRegularExpression(QStringLiteral("^-?[0-9]+$")).match(t).hasMatch())
        return t.startsWith(u'-') ? -HUGE_VAL : HUGE_VAL; // beyond a double
    EXPECT_TRUE(ok) << "the editor holds text that is no number: " << mostrado.left(80).toStdString();
    return std::round(n);
}

// How a refused number is quoted: cut short when long.
QString citado(const QString &mostrado)
{
    const QString t = mostrado.trimmed();
    return t.size() > 25 ? t.left(20) + QChar(0x2026) : t;
}

class EtiquetaHostil : public ImprimeEtiqueta, public ::testing::WithParamInterface<hostile::Valor> {
protected:
    void SetUp() override
    {
        ImprimeEtiqueta::SetUp();
        hostile::preparaCanario();
        antes = hostile::estado();
        // A port that names a file names it in the current folder.
        ASSERT_TRUE(pasta.isValid());
        pastaAntes = QDir::currentPath();
        QDir::setCurrent(pasta.path());
    }
    void TearDown() override
    {
        ImprimeEtiqueta::TearDown();
        QDir::setCurrent(pastaAntes);
    }

    // A user types into the port box.
    void digitaPorta(const hostile::Valor &v)
    {
        QLineEdit *linha = m_tela->cbPorta->lineEdit();
        QTest::mouseClick(linha, Qt::LeftButton);
        linha->setFocus();
        linha->selectAll();
        hostile::digita(linha, v);
    }

    // A user ticks "Imprimir" of the material's row.
    void marca(const QString &material)
    {
        ui::BandedGrid &g = *m_tela->grdRecepcaoFisicaMaterial;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celula(material, "IMPRIMIR")).center());
    }

    // What the port received while the workers printed (read as they go: the terminal holds
    // only a few kilobytes); a minute at most.
    static QByteArray imprimiu(labeltest::Pty &pty)
    {
        QByteArray lido;
        QElapsedTimer relogio;
        relogio.start();
        while (!aguardaTrabalhosEtiqueta(50) && relogio.elapsed() < 60000)
            lido += pty.read(10);
        EXPECT_TRUE(aguardaTrabalhosEtiqueta(0)) << "label jobs still running after a minute";
        return lido + pty.read(200);
    }

    QString antes;
    QString pastaAntes;
    QTemporaryDir pasta;
    uitest::ExceptionRecorder excecoes;
};

// Label printing writes its registrations; nothing else may change.
const QStringList Registros{QStringLiteral("norax_pcp.etiqueta_producao"), QStringLiteral("norax_pcp.etiqueta_producao_item"),
                           QStringLiteral("norax_ven.layout_exp"), QStringLiteral("norax_pcp.numerador_etiqueta")};

} // namespace

// The port typed, one label of material 10 printed: it goes into the file the port names and
// nowhere else, or the worker says why it could not open the port.
TEST_P(EtiquetaHostil, Porta)
{
    Tela &t = abre();
    const hostile::Valor um{"um", QStringLiteral("1")};
    hostile::digitaNaCelula(*t.grdRecepcaoFisicaMaterial, celula(QStringLiteral("10"), "QTDE_IMPRESSAO"), um);
    uitest::KeyboardUser::tecla(*t.grdRecepcaoFisicaMaterial, Qt::Key_Return);
    marca(QStringLiteral("10"));
    digitaPorta(GetParam());
    const QString mostrado = t.cbPorta->currentText();
    dialogos.answer(true);
    QTest::mouseClick(t.B_Imprimir, Qt::LeftButton);
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();

    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QString porta = mostrado.trimmed();
    if (mostrado.isEmpty()) {
        EXPECT_EQ(dialogos.texts(Kind::Warning), QStringList{"A porta de impressão não foi selecionada!"});
        EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(' ').toStdString();
        hostile::confereIntacto(antes, {});
        return;
    }
    EXPECT_EQ(dialogos.texts(Kind::Information), QStringList{"Impressão enviada!"});
    const QStringList mensagens = dialogos.texts(Kind::StandardMessage);
    // No file may be named by a blank, a NUL or more than the system's 255 bytes, nor by a path
    // relative to the working folder.
    const bool impossivel = porta.isEmpty() || porta.contains(QChar(u'\0')) ||
                            QFile::encodeName(porta).size() > 255 || !porta.startsWith(u'/');
    if (impossivel || !mensagens.isEmpty()) {
        EXPECT_TRUE(impossivel) << mensagens.join('\n').toStdString();
        EXPECT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
        EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(' ').toStdString();
    } else {
        EXPECT_EQ(arquivos, QStringList{porta});
        // Joined by hand: Qt takes a name that starts with ':' for a resource.
        QFile f(pasta.path() + u'/' + porta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.errorString().toStdString();
        EXPECT_EQ(f.readAll(), QByteArray("(2)10(Q)1\r\n"));
    }
    hostile::confereIntacto(antes, Registros);
}

// "Peças" of the "Prefixo 2" material (10 conferred) typed and Enter pressed: a whole number
// above 0 sets the labels to the conferred quantity over it; 0 or less returns to 1 with its
// warning; a number beyond an int is refused in the cell.
TEST_P(EtiquetaHostil, Pecas)
{
    Tela &t = abre();
    ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
    const QString mostrado = hostile::digitaNaCelula(g, celula(QStringLiteral("30"), "PECAS"), GetParam());
    uitest::KeyboardUser::tecla(g, Qt::Key_Return);
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    const QStringList mensagens = dialogos.texts();
    const QString pecas = campo(30, "PECAS");
    const QString quantidade = campo(30, "QTDE_IMPRESSAO");
    SCOPED_TRACE(mostrado.left(80).toStdString());
    const std::optional<double> n = numeroMostrado(mostrado);
    if (!n) {
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        EXPECT_EQ(quantidade, "10");
    } else if (std::abs(*n) >= 1e9) {
        EXPECT_EQ(mensagens, QStringList{Recusada.arg(citado(mostrado))});
        EXPECT_EQ(pecas, "1");
        EXPECT_EQ(quantidade, "10");
    } else if (*n <= 0) {
        EXPECT_EQ(mensagens, QStringList{"Atenção! A quantidade de Peças deve ser maior que zero."});
        EXPECT_EQ(pecas, "1");
        EXPECT_EQ(quantidade, "10");
    } else {
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        EXPECT_EQ(pecas.toDouble(), *n);
        EXPECT_EQ(quantidade.toInt(), Tela::ArredondarQuantidade(10.0 / *n));
    }
    hostile::confereIntacto(antes, {});
}

// "Quantidade" of the "Prefixo 2" material typed and "&Imprimir" clicked with the editor still
// open: as many labels as the number typed reach the port, none for 0 or less; a number beyond
// an int is refused and nothing prints.
TEST_P(EtiquetaHostil, Quantidade)
{
    labeltest::Pty pty;
    Tela &t = abre();
    marca(QStringLiteral("30"));
    digitaPorta({"pty", pty.slavePath()});
    const QString mostrado =
        hostile::digitaNaCelula(*t.grdRecepcaoFisicaMaterial, celula(QStringLiteral("30"), "QTDE_IMPRESSAO"), GetParam());
    dialogos.answer(true);
    QTest::mouseClick(t.B_Imprimir, Qt::LeftButton);
    const QByteArray saida = imprimiu(pty);
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    EXPECT_TRUE(dialogos.texts(Kind::StandardMessage).isEmpty())
        << dialogos.texts(Kind::StandardMessage).join('\n').toStdString();
    SCOPED_TRACE(mostrado.left(80).toStdString());
    const std::optional<double> n = numeroMostrado(mostrado);
    if (n && std::abs(*n) >= 1e9) {
        EXPECT_EQ(dialogos.texts(), QStringList{Recusada.arg(citado(mostrado))});
        EXPECT_EQ(saida, QByteArray());
    } else {
        EXPECT_EQ(dialogos.texts(Kind::Information), QStringList{"Impressão enviada!"});
        const int etiquetas = n ? int(std::max(*n, 0.0)) : 0;
        EXPECT_EQ(saida, QByteArray("(2)30(Q)1\r\n").repeated(etiquetas));
    }
    hostile::confereIntacto(antes, Registros);
}

INSTANTIATE_TEST_SUITE_P(Valores, EtiquetaHostil, ::testing::ValuesIn(hostile::valores()), hostile::nome);
