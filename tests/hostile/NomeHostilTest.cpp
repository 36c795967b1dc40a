// Names from the database with markup in them (a supplier or a company named "<b>X</b><img ...>"):
// the screens' headers show the characters, never an image, a link or bold text.
#include "ComprasDetalheFixture.h"
#include "ImprimeEtiquetaFixture.h"
#include "TelasFixture.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"
#include "ui/framework/ModalShow.h"

#include <QLabel>

namespace {

// Bold text with an image, a link, and a rich-text root with a heading. A QLabel left on automatic
// format would take each of them for rich text, so only an explicit plain format passes.
const QStringList nomesComTags{
    QStringLiteral("<b>X</b><img src=\"file:///etc/hostname\">"),
    QStringLiteral("<a href=\"https://exemplo.invalid/\">Fornecedor</a>"),
    QStringLiteral("<qt><h1>Sul</h1></qt>"),
};

// The label draws `nome` as the characters it is.
void confereLiteral(const QLabel &rotulo, const QString &nome)
{
    // Needed beside the check of the text: text() returns the string as it was set even when the
    // label draws it as markup, so that check alone would not notice a rendered tag.
    EXPECT_EQ(rotulo.textFormat(), Qt::PlainText) << rotulo.objectName().toStdString();
    // Looks for the name inside the text, not for equality, so a header may show more than the
    // name.
    EXPECT_TRUE(rotulo.text().contains(nome)) << rotulo.text().toStdString();
}

// Supplier and company of the order, both named `nome`.
void renomeia(int fornecedor, int empresa, const QString &nome)
{
    // Doubles each quote so the name stays inside its SQL literal: D'Ouro becomes D''Ouro.
    const QString literal = QString(nome).replace(u'\'', QStringLiteral("''"));
    // An UPDATE that matches no row raises no error, so both codes have to be those of the order
    // on the screen; otherwise the labels keep their old names.
    testsupport::exec(QStringLiteral("UPDATE norax_mat.fornecedor SET razao_social = '%1' WHERE codigo_fornecedor = %2")
                          .arg(literal)
                          .arg(fornecedor));
    testsupport::exec(QStringLiteral("UPDATE norax_fis.empresa SET razao_social = '%1' WHERE codigo_empresa = %2")
                          .arg(literal)
                          .arg(empresa));
}

using NomeCompras = ComprasDetalheFixture;

class NomeTelas : public TelasTest {
protected:
    uitest::ScriptedDialogs dialogs;
    uitest::ScriptedModalShow modal;
    uitest::ExceptionRecorder excecoes;
};

using NomeEtiqueta = ImprimeEtiqueta;

} // namespace

TEST_F(NomeCompras, CabecalhoMostraOTexto)
{
    ordem(921);
    liberacao(921, conferencia(921, "E"), chave(QStringLiteral("11222333000181")));
    for (const QString &nome : nomesComTags) {
        SCOPED_TRACE(nome.toStdString());
        // Renamed before the form opens, so each pass reads the new name from the database.
        renomeia(501, 7, nome);
        const bool mostrou = confere(921, [&](Tela &t) {
            confereLiteral(*t.lblFornecedorCompra, nome);
            confereLiteral(*t.lblDestino, nome);
            return 0;
        });
        EXPECT_TRUE(mostrou);
    }
}

TEST_F(NomeTelas, RedespachoMostraOTexto)
{
    // The order belongs to company 1 and supplier 1, the codes that renomeia changes below, and
    // its year, number and situation 'P' are repeated in the form's fields.
    exec(QStringLiteral(
        "INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, "
        "codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega, "
        "redespacho, situacao_redespacho) VALUES (2026, 10, 1, 1, '2026-12-05', 'S', '2026-12-01', 'X', "
        "'2026-12-20', 1, 'P')"));
    exec(QStringLiteral("INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 10, 1, 10, 100, 1)"));
    for (const QString &nome : nomesComTags) {
        SCOPED_TRACE(nome.toStdString());
        renomeia(1, 1, nome);
        TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
        tela.ano_ordem_compra = 2026;
        tela.numero_ordem_compra = 10;
        tela.situacao_fechamento_redespacho = QStringLiteral("P");
        // Set only inside the modal script. Without it, a form that never got as far as being
        // shown would pass with no label looked at.
        bool mostrou = false;
        modal.then([&](QDialog &) {
            confereLiteral(*tela.lblFornecedor, nome);
            confereLiteral(*tela.lblDestino, nome);
            mostrou = true;
            return int(QDialog::Rejected);
        });
        ui::showModal(tela);
        EXPECT_TRUE(mostrou);
    }
    // Checked once after the loop: nothing here clears the recorder between passes, so an
    // exception from any of the three names fails the test.
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
}

TEST_F(NomeEtiqueta, CabecalhoMostraOTexto)
{
    for (const QString &nome : nomesComTags) {
        SCOPED_TRACE(nome.toStdString());
        renomeia(1, 1, nome);
        // The fixture hands back a reference to the open form, so the labels are read directly,
        // with no modal script.
        auto &tela = abre();
        confereLiteral(*tela.lblFornecedor, nome);
        confereLiteral(*tela.lblDestino, nome);
    }
}
