/*
 * Checks the counting receipt at three levels: the rows its query delivers, the preview window
 * that shows it, and the text of the PDF it saves. Each test inserts a conference, and where
 * needed its releases, then hands the receipt a one-row query holding that conference's keys. The
 * receipt reads the rest from the database through its own Q_Recibo, which AbreRecibo leaves open
 * and which showing and saving must close again. PDF checks read the saved file back as plain
 * text. The interface language is state shared between tests, so the test that changes it also
 * puts it back.
 */
#include "TelasFixture.h"

#include "ScriptedModalShow.h"
#include "conference/ReciboConferencia.h"
#include "data/LangDispatcher.h"
#include "db/Query.h"
#include "ui/framework/PageViewer.h"
#include "ui/framework/TF_Preview.h"

#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class Recibo : public TelasTest {
protected:
    // A query whose current row carries the four keys, as the main list's row does.
    db::Query &chaves(int id, int numero = 1)
    {
        // Replacing the pointer destroys the query of the call before, so a reference from an
        // earlier call is dead after the next one. Each receipt call here uses its keys at once.
        m_chaves = std::make_unique<db::Query>(dm.Database1);
        // Company 1 and year 2026 are fixed, so rows inserted for a test must belong to them; only
        // the order number and the conference id vary.
        m_chaves->setSql(QStringLiteral(
            "SELECT 1::numeric CODIGO_EMPRESA, 2026::numeric ANO_ORDEM_COMPRA, "
            ":N::numeric NUMERO_ORDEM_COMPRA, :ID::numeric ID_CONFERENCIA_FISICA_OC"));
        m_chaves->paramByName(QStringLiteral("N")).setFloat(numero);
        m_chaves->paramByName(QStringLiteral("ID")).setFloat(id);
        m_chaves->open();
        return *m_chaves;
    }

    void liberacao(int numero, int id, const QString &placa)
    {
        // The key comes from the sequence, so of two calls for one conference the second gets the
        // higher key. The PDF test relies on the two releases being told apart this way or by
        // insertion order.
        exec(QStringLiteral(
                 "INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, "
                 "ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo) "
                 "VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), 2026, :N, :ID, :P)"),
             {double(numero), double(id), placa});
    }

    // Runs pdftotext with "-" as its output, which sends the text to standard output instead of a
    // file. When the program cannot start or finds nothing, the result is empty and the checks for
    // expected texts fail.
    static QString pdfText(const QString &file)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        process.waitForFinished(30000);
        // Compatibility normalization turns ligatures and non-breaking spaces into plain
        // characters and joins split accents, so the text compares equal to the literals of the
        // tests.
        return QString::fromUtf8(process.readAllStandardOutput())
            .normalized(QString::NormalizationForm_KC);
    }

    // Owns the query that chaves() returns by reference, and keeps it alive until the next call or
    // the end of the test.
    std::unique_ptr<db::Query> m_chaves;
};

} // namespace

// The rows are the counted items; the header values are those of the order, its supplier, the
// invoice supplier (two blanks when there is none) and the release of this conference.
TEST_F(Recibo, RowsAndHeaderValuesWithAndWithoutInvoiceSupplier)
{
    // A null supplier stands for an invoice without one. The expected text is document, two blanks
    // and name, so with neither document nor name just the two blanks remain.
    struct Caso {
        const char *nome;
        QVariant fornecedorNota;
        QString esperado;
    };
    const Caso casos[] = {
        {"sem fornecedor da nota", QVariant(), QStringLiteral("  ")},
        {"pessoa física", QVariant(2.0), QStringLiteral("123.456.789-09  JOSE DA SILVA")},
        {"pessoa jurídica", QVariant(1.0), QStringLiteral("11.222.333/0001-81  FORNECEDOR UM")},
    };
    // Raised before use, so the cases count under conferences 701, 702 and 703. They share order
    // 1, which also tests that rows of the other conferences stay out.
    int id = 700;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++id;
        // Material 20 is passed before 10 on purpose: the first row read below must be 10, so the
        // order has to come from the receipt and not from insertion.
        criaConferencia(id, 1, {{20, 12.5}, {10, 3}}, caso.fornecedorNota);
        // An item added by hand prints its typed name and unit.
        exec(QStringLiteral("INSERT INTO norax_mat.item_conferencia_fisica_oc "
                            "(id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra, "
                            "numero_ordem_compra, codigo_material, quantidade_conferida, origem, "
                            "nome_material, unidade_medida) VALUES (:I, :ID, 2026, 1, 30, 1, 'M', "
                            "'BARBANTE DE ALGODAO', 'KG')"),
             {double(id * 100 + 50), double(id)});
        // Tied to this conference's id; the plate expected below comes from this row.
        liberacao(1, id, QStringLiteral("ABC 1D23"));

        ReciboConferencia recibo(dm.Database1);
        recibo.AbreRecibo(chaves(id));
        auto &q = recibo.Q_Recibo;
        // The two counted items plus the one added by hand; more would mean that items of an
        // earlier case or repeated rows got in.
        ASSERT_EQ(q.recordCount(), 3);
        // AbreRecibo must leave the query on its first row, since these reads do not position it.
        EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL").asInteger(), 10);
        EXPECT_EQ(q.fieldByName("NOME_MATERIAL").asString(), "CAIXA PAPELAO");
        EXPECT_EQ(q.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), "UN");
        EXPECT_EQ(q.fieldByName("QUANTIDADE_CONFERIDA").asFloat(), 3);
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_FORNECEDOR").asString(),
                  "11.222.333/0001-81  FORNECEDOR UM");
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_FORNECEDOR_NOTA").asString(), caso.esperado);
        EXPECT_EQ(q.fieldByName("P_EMPRESA").asString(), "1 - EMPRESA UM");
        // The order number is wanted in both forms: year first here, number first in
        // P_ORDEM_COMPRA.
        EXPECT_EQ(q.fieldByName("ORDEM_COMPRA_RECIBO").asString(), "2026/1");
        EXPECT_EQ(q.fieldByName("P_ORDEM_COMPRA").asString(), "1/2026");
        EXPECT_EQ(q.fieldByName("ORDEM_COMPRA").asString(), "2026/1");
        EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "ABC 1D23");
        EXPECT_EQ(q.fieldByName("CHAVE_ACESSO_NFE").asString(), chaveValida(4711));
        EXPECT_EQ(q.fieldByName("NUMERO_NOTA_ENTRADA").asInteger(), 4711);
        EXPECT_EQ(q.fieldByName("USUARIO").asString(), text("SELECT session_user::text"));
        // Material 30, the item added by hand, sorts last. Its typed name must reach NOME_MATERIAL
        // while NOME still gives the different "BARBANTE".
        q.last();
        EXPECT_EQ(q.fieldByName("NOME_MATERIAL").asString(), "BARBANTE DE ALGODAO");
        EXPECT_EQ(q.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), "KG");
        EXPECT_EQ(q.fieldByName("NOME").asString(), "BARBANTE");
    }
}

TEST_F(Recibo, NoRowsWithoutCountedItems)
{
    // The conference exists but has no items and no release, so an empty result must come from
    // opening normally, not from an error.
    criaConferencia(801, 2, {});
    ReciboConferencia recibo(dm.Database1);
    recibo.AbreRecibo(chaves(801, 2));
    EXPECT_EQ(recibo.Q_Recibo.recordCount(), 0);
}

// The preview shows the receipt; the logo is read the first time only, the window is released
// and the query closed after each showing, also when showing fails.
TEST_F(Recibo, PreviewReadsTheLogoOnceAndClosesTheQuery)
{
    criaConferencia(901, 1, {{10, 4}});
    ReciboConferencia recibo(dm.Database1);
    uitest::ScriptedModalShow modal;
    // Qt clears this pointer when the dialog is destroyed, which lets the test see the release
    // without touching a dead window.
    QPointer<QDialog> janela;
    int paginas = 0;
    // Runs while the window is being shown, the one moment at which the query must still be open.
    // The reference cast throws if another kind of dialog appears.
    auto mostra = [&](QDialog &d) {
        janela = &d;
        auto &preview = dynamic_cast<ui::TF_Preview &>(d);
        EXPECT_TRUE(preview.Executed);
        paginas = preview.ppViewer1->pageCount();
        EXPECT_TRUE(recibo.Q_Recibo.isActive());
        return int(QDialog::Rejected);
    };
    modal.then(mostra);
    recibo.VisualizaRecibo(chaves(901));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(janela.isNull());
    EXPECT_FALSE(recibo.Q_Recibo.isActive());
    EXPECT_FALSE(recibo.ppImage1.Picture.isNull());
    EXPECT_EQ(recibo.ppNomeUsuario, "Usuário: " + text("SELECT session_user::text"));

    // The logo is gone from the database: the second showing keeps the one already read.
    exec(QStringLiteral("UPDATE norax_fis.empresa SET logotipo = NULL"));
    // A scripted action serves one window, so it is queued again for the second showing.
    modal.then(mostra);
    recibo.VisualizaRecibo(chaves(901));
    // Still one after two showings. A second read would have found NULL and lost the picture
    // checked next.
    EXPECT_EQ(recibo.leiturasLogotipo(), 1);
    EXPECT_FALSE(recibo.ppImage1.Picture.isNull());

    // The exception starts inside the showing and must pass through VisualizaRecibo to the caller,
    // with the query closed on the way.
    modal.then([](QDialog &) -> int { throw std::runtime_error("falha ao mostrar"); });
    EXPECT_THROW(recibo.VisualizaRecibo(chaves(901)), std::runtime_error);
    EXPECT_FALSE(recibo.Q_Recibo.isActive());
    EXPECT_TRUE(janela.isNull());
}

TEST_F(Recibo, OneReceiptPerScreenForItsLife)
{
    // Held by pointer so that the screen can be destroyed in the middle of the test. After that,
    // primeiro refers to a destroyed receipt and must not be used.
    auto tela = std::make_unique<QObject>();
    ReciboConferencia &primeiro = ReciboConferencia::DaTela(*tela, dm.Database1);
    EXPECT_EQ(&ReciboConferencia::DaTela(*tela, dm.Database1), &primeiro);
    QObject outra;
    EXPECT_NE(&ReciboConferencia::DaTela(outra, dm.Database1), &primeiro);
    tela.reset(); // the receipt goes with its screen
    // The receipt is a child of its screen: one child shows that the second screen got its own and
    // kept it when the first went.
    EXPECT_EQ(outra.children().size(), 1);
}

// The PDF carries the band texts; two release rows of the same order and conference print each
// item once.
TEST_F(Recibo, PdfHasTheTextsAndEachItemOnce)
{
    criaConferencia(950, 1, {{10, 4}, {20, 12.5}}, QVariant(2.0));
    liberacao(1, 950, QStringLiteral("ABC 1D23"));
    // A plain join with both releases would give two rows per item, four instead of two. The later
    // plate is the one expected in print.
    liberacao(1, 950, QStringLiteral("XYZ 9K88"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("recibo.pdf"));
    ReciboConferencia recibo(dm.Database1);
    recibo.SalvarPDF(chaves(950), arquivo);
    EXPECT_FALSE(recibo.Q_Recibo.isActive());

    const QString texto = pdfText(arquivo);
    // Both sides have runs of blanks reduced to one, because the layout pads columns and the
    // supplier text holds two blanks. The access key is compared up to its last dash only.
    for (const QString &esperado :
         {QStringLiteral("Recibo Conferência Física Suprimentos"), QStringLiteral("Emissão"),
          QStringLiteral("Destino"), QStringLiteral("1 - EMPRESA UM"), QStringLiteral("Previsão Entrega"),
          QStringLiteral("15/12/2026"), QStringLiteral("Fornecedor Compra"),
          QStringLiteral("11.222.333/0001-81 FORNECEDOR UM"), QStringLiteral("Fornecedor Nota"),
          QStringLiteral("123.456.789-09 JOSE DA SILVA"), QStringLiteral("Chave Acesso NFe"),
          QStringLiteral("35-2612-11.222.333/0001-81-55-001-000004711-100000001-"),
          QStringLiteral("Documento"), QStringLiteral("4711"), QStringLiteral("Série"),
          QStringLiteral("Placa Veículo"), QStringLiteral("XYZ 9K88"), QStringLiteral("Ordem Compra"),
          QStringLiteral("2026/1"), QStringLiteral("Código"), QStringLiteral("Material"),
          QStringLiteral("Unidade"), QStringLiteral("Quantidade Conferida"), QStringLiteral("12,5"),
          QStringLiteral("CORVANTA - Software"), QStringLiteral("Emissão: "), QStringLiteral("Pag.: 1"),
          QStringLiteral("Usuário: "), QStringLiteral("Portaria"), QStringLiteral("Almoxarifado")})
        EXPECT_TRUE(texto.simplified().contains(esperado.simplified())) << esperado.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("CAIXA PAPELAO")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("SAL GROSSO")), 1);
    EXPECT_FALSE(texto.contains(QStringLiteral("ABC 1D23")));
}

// Produced in another language, the receipt's titles, headings, column captions and footer are
// that language's; the data, its numbers and dates keep their Brazilian forms.
TEST_F(Recibo, PdfTextsFollowTheSessionsLanguage)
{
    struct Caso {
        int idioma;
        const char *nome;
        QStringList textos;
        QStringList semPortugues; // Portuguese texts that must be gone
    };
    // Looked for in each language, since these values must not be translated or reformatted: 12.5
    // stays "12,5" in the English receipt too.
    const QStringList dados = {QStringLiteral("1 - EMPRESA UM"), QStringLiteral("15/12/2026"),
                               QStringLiteral("11.222.333/0001-81 FORNECEDOR UM"),
                               QStringLiteral("35-2612-11.222.333/0001-81-55-001-000004711-100000001-"),
                               QStringLiteral("4711"), QStringLiteral("XYZ 9K88"), QStringLiteral("2026/1"),
                               QStringLiteral("12,5"), QStringLiteral("CAIXA PAPELAO"),
                               QStringLiteral("CORVANTA - Software")};
    // Must be absent from the translated receipts and present in the last one. The search is
    // case-sensitive, so "Fornecedor" does not match the supplier's name in capitals. This also
    // guards short matches: "Unidad" alone would be found inside "Unidade".
    const QStringList portugues = {
        QStringLiteral("Recibo Conferência Física Suprimentos"), QStringLiteral("Emissão"),
        QStringLiteral("Previsão Entrega"), QStringLiteral("Ordem Compra"), QStringLiteral("Fornecedor"),
        QStringLiteral("Chave Acesso NFe"), QStringLiteral("Série"), QStringLiteral("Placa Veículo"),
        QStringLiteral("Unidade"), QStringLiteral("Quantidade Conferida"), QStringLiteral("Pag.:"),
        QStringLiteral("Usuário:"), QStringLiteral("Portaria"), QStringLiteral("Almoxarifado")};
    // "Destino", "Documento" and "Código" are forbidden in English only, because Spanish uses the
    // same words.
    const Caso casos[] = {
        {3, "English",
         {"Supplies Receiving Receipt", "Issue Date", "Expected Delivery", "Purchase Order",
          "Destination", "Order Supplier", "Invoice Supplier", "NF-e Access Key", "Document", "Series",
          "License Plate", "Code", "Material", "Unit", "Counted Qty", "Issued: ", "Page: 1", "User: ",
          "Gatehouse", "Warehouse"},
         portugues + QStringList{"Destino", "Documento", "Código"}},
        {2, "Spanish",
         {"Recibo de verificación física de suministros", "Emisión", "Entrega prevista",
          "Orden de compra", "Destino", "Proveedor OC", "Proveedor factura", "Clave acceso NF-e",
          "Documento", "Serie", "Placa del vehículo", "Código", "Material", "Unidad", "Cantidad contada",
          "Emisión: ", "Pág.: 1", "Usuario: ", "Portería", "Almacén"},
         portugues},
    };
    criaConferencia(960, 1, {{10, 4}, {20, 12.5}}, QVariant(1.0));
    liberacao(1, 960, QStringLiteral("XYZ 9K88"));
    // One object serves all the languages, so texts left over from the printing before would show
    // up in the next.
    ReciboConferencia recibo(dm.Database1);
    QTemporaryDir pasta;
    LangDispatcher idioma;
    // Portuguese again for the tests that follow, also when this one stops halfway.
    struct PortuguesNoFim {
        LangDispatcher &idioma;
        // Declared after the dispatcher, so it is destroyed first and its reference is still valid
        // here.
        ~PortuguesNoFim() { idioma.setActiveLanguage(1); }
    } portuguesNoFim{idioma};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        idioma.setActiveLanguage(caso.idioma);
        const QString arquivo = pasta.filePath(QStringLiteral("recibo_%1.pdf").arg(caso.idioma));
        recibo.SalvarPDF(chaves(960), arquivo);
        // Reset before the checks: the user caption compared below must keep the language in which
        // the receipt was produced.
        idioma.setActiveLanguage(1);

        const QString texto = pdfText(arquivo).simplified();
        for (const QString &esperado : caso.textos + dados)
            EXPECT_TRUE(texto.contains(esperado.simplified())) << esperado.toStdString();
        for (const QString &origem : caso.semPortugues)
            EXPECT_FALSE(texto.contains(origem)) << origem.toStdString();
        EXPECT_EQ(recibo.ppNomeUsuario,
                  (caso.idioma == 3 ? "User: " : "Usuario: ") + text("SELECT session_user::text"));
    }

    // Back in Portuguese, the same receipt object prints its Portuguese texts again.
    const QString arquivo = pasta.filePath(QStringLiteral("recibo_pt.pdf"));
    recibo.SalvarPDF(chaves(960), arquivo);
    const QString texto = pdfText(arquivo).simplified();
    for (const QString &origem : portugues)
        EXPECT_TRUE(texto.contains(origem)) << origem.toStdString();
}
