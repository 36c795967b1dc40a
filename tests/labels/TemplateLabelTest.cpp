// Template (ZPL) labels: the parameter list, the layout checks, placeholders and output.
#include "LabelJobFixture.h"
#include "PrinterCapture.h"

#include "data/RotinasBanco.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "labels/TParametrosEtiquetaList.h"

namespace {

// Sends port COM3 to a pseudo terminal, so a test reads back the exact bytes a label wrote. The
// helpers store layout 900 and the station's resolution in the database, and etiquetaZpl() builds
// a request that refers to that layout and port.
class Templates : public LabelJobFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last. m_pty is a member, so its path
        // already exists when SetUp runs.
        LabelJobFixture::SetUp();
        qputenv("CONFERENCIA_PORTA_COM3", m_pty.slavePath().toLocal8Bit());
    }
    void TearDown() override
    {
        // Later tests in the process must not inherit the path of a terminal that closes with this
        // fixture.
        qunsetenv("CONFERENCIA_PORTA_COM3");
        LabelJobFixture::TearDown();
    }
    // Template layout 900 with this data query and 203 dpi template.
    void layout(const QString &consulta, const QString &zpl)
    {
        // Only the 203 dpi text is a parameter. The 300 dpi column holds the text "300", so the
        // output tells which template was chosen, and the 600 dpi column stays unset. novo_layout
        // = 1 is what makes the row count as a template.
        db::Query q(principal);
        q.setSql(QStringLiteral(
            "INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, "
            "layout_etiqueta, layout_etiqueta_300dpi) VALUES (900, 'ZPL', :sql, 1, 1, :zpl, '300')"));
        q.paramByName(QStringLiteral("sql")).setString(consulta);
        q.paramByName(QStringLiteral("zpl")).setString(zpl);
        q.execSql();
    }
    void resolucao(const QString &codigo)
    {
        // The row is found by company 1 and this station's name. Code 1 stands for 203 dpi, 2 for
        // 300 and 3 for 600; tests that do not call this helper get the 203 dpi text.
        db::Query q(principal);
        q.setSql(QStringLiteral("INSERT INTO norax_pcp.parametro_balanca (codigo_empresa, estacao, "
                                "resolucao_impressora_zebra) VALUES (1, :estacao, :codigo)"));
        q.paramByName(QStringLiteral("estacao")).setString(NomeEstacao());
        q.paramByName(QStringLiteral("codigo")).setString(codigo);
        q.execSql();
    }
    TEtiqueta etiquetaZpl()
    {
        TEtiqueta e = pedido();
        // The queries that filter on :NUMERO_CAIXA = 'CX1' return rows only if this value reaches
        // them as a parameter.
        e.numeroCaixa = QStringLiteral("CX1");
        e.idLayoutImpressao = 900;
        e.portaImpressora = QStringLiteral("COM3");
        return e;
    }
    // Use counter of layout 900. It rises by one for each row rendered for printing, and a preview
    // leaves it alone.
    int usos() { return contagem("SELECT quantidade_utilizacao FROM norax_ven.layout_exp WHERE id_layout_exp = 900"); }

    labeltest::Pty m_pty;
};

} // namespace

TEST(TParametrosEtiquetaList, FirstEntryOfANameWinsWithoutRegardToCase)
{
    TParametrosEtiquetaList lista;
    // Add returns the index of the new entry. A repeated name is kept as a further entry, not
    // refused and not merged.
    EXPECT_EQ(lista.Add(QStringLiteral("Peso"), ptFloat, 1.5), 0);
    EXPECT_EQ(lista.Add(QStringLiteral("PESO"), ptFloat, 2.5), 1);
    auto entrada = std::make_unique<TParametrosEtiqueta>();
    entrada->nome = QStringLiteral("ção");
    entrada->tipoDados = ptString;
    // The list takes ownership of the entry, so entrada is null from here on.
    EXPECT_EQ(lista.Add(std::move(entrada)), 2);
    EXPECT_EQ(lista.Count(), 3);
    ASSERT_TRUE(lista.GetParam(QStringLiteral("peso")));
    EXPECT_EQ(lista.GetParam(QStringLiteral("peso"))->valor.toDouble(), 1.5);
    EXPECT_EQ(lista.Params(QStringLiteral("ÇÃO")), lista.Get(2)); // the locale's upper case
    EXPECT_EQ(lista.GetParam(QStringLiteral("outro")), nullptr);
    // Lookup by name never reaches the second PESO, but its index still does.
    EXPECT_EQ(lista.Items(1)->valor.toDouble(), 2.5);
}

TEST_F(Templates, EveryRowPrintsOneLabelFromAFreshTemplate)
{
    layout(QStringLiteral("SELECT n, 'Peça ' || n nome, :PESO peso, :DATA_PRODUCAO producao "
                          "FROM generate_series(1, 3) n WHERE :NUMERO_CAIXA = 'CX1'"),
           QStringLiteral("^XA^FD<<NOME>>|<<N>>|<<PESO>>|<<PRODUCAO>>^FS^XZ"));
    TEtiqueta e = etiquetaZpl();
    e.dataProducao = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
    EXPECT_TRUE(job(e).ImprimirEtiquetaLayout(false));
    EXPECT_TRUE(m_job->etiquetaImpressa);
    // The decimal point becomes a comma, the date reads day first, and each label ends in CR LF.
    // Filling the text left by the previous row would print "Peça 1" three times, since no
    // placeholders would remain in it.
    EXPECT_EQ(m_pty.read(), QStringLiteral("^XA^FDPeça 1|1|12,5|06/05/2026 07:08:09^FS^XZ\r\n"
                                           "^XA^FDPeça 2|2|12,5|06/05/2026 07:08:09^FS^XZ\r\n"
                                           "^XA^FDPeça 3|3|12,5|06/05/2026 07:08:09^FS^XZ\r\n")
                                .toUtf8());
    EXPECT_EQ(usos(), 3);
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(Templates, PreviewGivesEveryLabelOfBothLayoutsAndWritesNothing)
{
    layout(QStringLiteral("SELECT n, 'Peça ' || n nome FROM generate_series(1, 2) n "
                          "WHERE :NUMERO_CAIXA = 'CX1'"),
           QStringLiteral("^XA^FD<<NOME>>|<<N>>^FS^XZ"));
    // The second layout has only a 300 dpi text, so it can be rendered only when the station's
    // resolution applies to it as well.
    sql(QStringLiteral("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo, "
                       "novo_layout, layout_etiqueta_300dpi) VALUES (901, 'Segunda', "
                       "'SELECT 1 n', 1, 1, '^XA^FDsegunda^FS^XZ')"));
    resolucao(QStringLiteral("2"));
    sql(QStringLiteral("UPDATE norax_ven.layout_exp SET layout_etiqueta_300dpi = "
                       "'^XA^FD<<NOME>> 300^FS^XZ' WHERE id_layout_exp = 900"));
    TEtiqueta e = etiquetaZpl();
    e.idLayoutImpressaoSecundaria = 901;
    const std::vector<LabelJob::TextoImpressao> textos = job(e).VisualizarEtiqueta();
    // Two rows of layout 900 and one of layout 901, with the main layout's labels first.
    ASSERT_EQ(textos.size(), 3u);
    EXPECT_EQ(textos[0].bytes, QStringLiteral("^XA^FDPeça 1 300^FS^XZ\r\n").toUtf8());
    EXPECT_EQ(textos[1].bytes, QStringLiteral("^XA^FDPeça 2 300^FS^XZ\r\n").toUtf8());
    EXPECT_EQ(textos[2].bytes, QByteArray("^XA^FDsegunda^FS^XZ\r\n"));
    for (const auto &t : textos) {
        EXPECT_TRUE(t.modelo);
        EXPECT_EQ(t.codigoResolucao, QStringLiteral("2"));
    }
    EXPECT_FALSE(textos[0].secundario);
    EXPECT_TRUE(textos[2].secundario);
    EXPECT_EQ(textos[2].idLayout, 901);
    EXPECT_EQ(m_pty.read(300), QByteArray()) << "nothing reaches the port";
    EXPECT_EQ(usos(), 0);
    EXPECT_EQ(contagem("SELECT quantidade_utilizacao FROM norax_ven.layout_exp WHERE id_layout_exp = 901"), 0);
    EXPECT_EQ(m_job->etiqueta.numeroCaixa, QStringLiteral("CX1")) << "the request is left as it was";
}

// The statement reads as a SELECT but updates a row in its WITH part, so its first word does not
// tell that it writes. The preview reports the error in a dialog and returns an empty list instead
// of throwing.
TEST_F(Templates, PreviewOfALayoutThatWritesFailsAndWritesNothing)
{
    // A data query that would write is refused by the preview's read-only transaction.
    layout(QStringLiteral("WITH x AS (UPDATE norax_ven.layout_exp SET descricao = 'mudou' "
                          "RETURNING 1) SELECT 1 n FROM x"),
           QStringLiteral("^XA^FD<<N>>^FS^XZ"));
    const std::vector<LabelJob::TextoImpressao> textos = job(etiquetaZpl()).VisualizarEtiqueta();
    EXPECT_TRUE(textos.empty());
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_TRUE(dialogos.shown[0].text.contains(QStringLiteral("read-only")))
        << dialogos.shown[0].text.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT descricao FROM norax_ven.layout_exp WHERE id_layout_exp = 900")),
              QStringLiteral("ZPL"));
    // The failed preview must end its transaction, or later work on the same connection would run
    // inside it.
    EXPECT_FALSE(m_job->bd().inTransaction());
}

TEST_F(Templates, NoRowPrintsNothingAndMarksNothing)
{
    layout(QStringLiteral("SELECT 1 n WHERE false"), QStringLiteral("^XA<<N>>^XZ"));
    // No row is not an error: the call returns true although nothing printed.
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(m_pty.read(300), QByteArray());
    EXPECT_EQ(usos(), 0);
}

TEST_F(Templates, ResolutionOfTheStationChoosesTheTemplate)
{
    layout(QStringLiteral("SELECT 1 n"), QStringLiteral("203"));
    resolucao(QStringLiteral("2"));
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    // Code 2 picks the 300 dpi column, whose text is "300"; the 203 dpi text would have printed
    // "203".
    EXPECT_EQ(m_pty.read(), QByteArray("300\r\n"));
}

// Code 4 has no template column, so the row renders to nothing and not even CR LF is written, yet
// the use still counts. A known code whose column is blank is an error instead, as the layout
// checks below show.
TEST_F(Templates, UnknownResolutionRendersAnEmptyTemplate)
{
    layout(QStringLiteral("SELECT 1 n"), QStringLiteral("^XA<<N>>^XZ"));
    resolucao(QStringLiteral("4"));
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(m_pty.read(300), QByteArray());
    EXPECT_EQ(usos(), 1);
}

TEST_F(Templates, PlaceholdersNeedTheirExactCaseOnceThenEveryCaseIsReplaced)
{
    // The unquoted aliases become NOME, PESO and HEX. <<NOME>> is present in that exact form, so
    // <<nome>> and <<Nome>> are filled too; <<Peso>> stays because <<PESO>> is nowhere in the
    // template. The UNICODE form reads the value as hex digits of UTF-16 with the low byte first:
    // 4100 is A, E300 is ã, 4A00 is J.
    layout(QStringLiteral("SELECT 'x' nome, 'y' peso, '4100E3004A00' hex, 'z' \"Misto\""),
           QStringLiteral("<<nome>> <<NOME>> <<Nome>> <<Peso>> <<UNICODE HEX>> <<unicode hex>> "
                          "<<Misto>> <<MISTO>>"));
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(m_pty.read(), QStringLiteral("x x x <<Peso>> AãJ AãJ z z\r\n").toUtf8());
}

// Inserted values are not searched again. NOME brings in the text <<PESO>>, which stays as it is,
// while the template's own <<PESO>> becomes 4100 and <<UNICODE PESO>> becomes A.
TEST_F(Templates, AValueIsPrintedAsItIsEvenWhenItLooksLikeAPlaceholder)
{
    layout(QStringLiteral("SELECT '<<PESO>> <<UNICODE PESO>>' nome, '4100' peso"),
           QStringLiteral("^XA^FD<<NOME>>|<<PESO>>|<<UNICODE PESO>>^FS^XZ"));
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(m_pty.read(), QByteArray("^XA^FD<<PESO>> <<UNICODE PESO>>|4100|A^FS^XZ\r\n"));
}

// A material whose name holds ZPL commands prints its name: the printer gets it as field data.
TEST_F(Templates, AValueHoldingPrinterCommandsReachesThePrinterAsFieldData)
{
    // In the first field ^ becomes _5E and ~ becomes _7E, their ASCII codes in hex, and ^FH_ is
    // put before ^FD so that the printer turns them back into characters. "x_y" holds no command
    // character, so its field gets no ^FH and the underscore prints as itself.
    layout(QStringLiteral("SELECT 'A^XA~JR' nome, 'x_y' lote"),
           QStringLiteral("^XA^FO10,10^FD<<NOME>>^FS^FO10,60^FD<<LOTE>>^FS^XZ"));
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(m_pty.read(), QByteArray("^XA^FO10,10^FH_^FDA_5EXA_7EJR^FS^FO10,60^FDx_y^FS^XZ\r\n"));
}

TEST_F(Templates, AQuotedAliasKeepsItsCaseForThePlaceholders)
{
    // "peso" is quoted and keeps its lower case; qtd is not and reads QTD.
    layout(QStringLiteral("SELECT 1.5 AS \"peso\", 2 AS qtd, 'x' AS \"Misto\""),
           QStringLiteral("^XA<<peso>>|<<PESO>>|<<QTD>>|<<qtd>>|<<Misto>>^XZ"));
    // <<peso>> matches the quoted alias exactly, which lets <<PESO>> be filled as well. <<QTD>>
    // does the same for <<qtd>>.
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(m_pty.read(), QByteArray("^XA1,5|1,5|2|2|x^XZ\r\n"));

    // Without its exact form the quoted alias is not filled.
    sql(QStringLiteral("UPDATE norax_ven.layout_exp SET layout_etiqueta = '^XA<<PESO>>^XZ' "
                       "WHERE id_layout_exp = 900"));
    EXPECT_TRUE(job(etiquetaZpl()).ImprimirEtiquetaLayout(false));
    // The second job read the changed template from the database. A placeholder that is not filled
    // prints as it stands and raises no error.
    EXPECT_EQ(m_pty.read(), QByteArray("^XA<<PESO>>^XZ\r\n"));
}

TEST_F(Templates, MissingParameterStopsBeforeAnythingPrints)
{
    // PESO is a known parameter and XYZ is not, so the message must name the one that is missing.
    layout(QStringLiteral("SELECT n FROM generate_series(1, 2) n WHERE :PESO > 0 AND :XYZ = 1"),
           QStringLiteral("^XA<<N>>^XZ"));
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (31, 'CX1')");
    TEtiqueta e = etiquetaZpl();
    e.geraLoteEntrada = true;
    LabelJob &j = job(e);
    // The id is set on the job's own request after job() has built it, as if the job had already
    // registered box 31.
    j.etiqueta.idLoteEntradaGerado = 31;
    EXPECT_FALSE(j.ImprimirEtiquetaLayout(false));
    EXPECT_FALSE(j.etiquetaImpressa);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              QStringLiteral("Parâmetro (XYZ) informado no SQL do Layout de Etiqueta (900) não "
                             "previsto na Rotina de Impressão"));
    EXPECT_EQ(dialogos.shown[0].fontSize, 20);
    EXPECT_EQ(m_pty.read(300), QByteArray());
    EXPECT_EQ(usos(), 0);
    // The label never prints: its box does not stay registered.
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
    // The registration moves to the cancellation table, with the reason made of the prefix "03-"
    // and the text shown to the user.
    EXPECT_EQ(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"),
              QStringLiteral("03-") + dialogos.shown[0].text);
}

TEST_F(Templates, ExtraParametersAndInternalLabelValuesReachTheQuery)
{
    layout(QStringLiteral("SELECT :LOTE_EXTRA extra, :QUANTIDADE_ETIQUETAS qtd, :EMPRESA produto, "
                          ":CODIGO_BARRA barra"),
           QStringLiteral("<<EXTRA>>|<<QTD>>|<<PRODUTO>>|<<BARRA>>"));
    db::Dataset adicionais(principal);
    // Each row of this dataset adds one parameter, its name in parametro and its value in valor,
    // so the layout can use :LOTE_EXTRA.
    adicionais.setSql(QStringLiteral("SELECT 'LOTE_EXTRA' parametro, 'L-9' valor"));
    adicionais.open();
    // Declared after adicionais and so destroyed before it, while the dataset that ref() points at
    // still exists.
    const labels::CallerLifetime tela;
    TEtiqueta e = etiquetaZpl();
    e.qtdEtiquetas = 5;
    e.Q_ParametrosAdicionais = tela.ref(&adicionais);
    e.codigoBarrasEtiquetaInterna = QStringLiteral("789");
    EXPECT_TRUE(job(e, true).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(m_pty.read(), QByteArray("L-9|5|P100|789\r\n"));
}

TEST_F(Templates, WrongValueForItsTypeNamesTheParameter)
{
    layout(QStringLiteral("SELECT :VALOR v"), QStringLiteral("<<V>>"));
    TParametrosEtiquetaList lista;
    lista.Add(QStringLiteral("VALOR"), ptFloat, QStringLiteral("abc"));
    try {
        // Called on the list itself, so the error arrives as an exception and not as a dialog. The
        // fixed query is empty here, so the layout's own SQL is used and its :VALOR needs the bad
        // value.
        lista.ImprimirZPL(principal, QStringLiteral("COM3"), QString(), 900, QStringLiteral("1"));
        FAIL() << "no error";
    } catch (const db::Error &e) {
        // The message gives the data type as a number, which is 6 for ptFloat.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Atenção Problemas no parâmetro VALOR com valor abc e tipo de dados 6"));
    }
}

// One way in which a layout is rejected, with the exact message expected for it.
struct LayoutCheck {
    const char *nome;
    const char *ajuste; // SQL run on layout 900 first
    // A double, because the id passed to ImprimirZPL may have a fraction: 901.5 appears as 901,5
    // in the message.
    double id;
    const char *resolucao;
    const char *mensagem;
};

// GoogleTest finds this function by the argument's type and prints the case name; without it, a
// failure would show the raw bytes of the struct.
inline void PrintTo(const LayoutCheck &c, std::ostream *os) { *os << c.nome; }

class TemplateLayoutChecks : public Templates, public ::testing::WithParamInterface<LayoutCheck> {};

TEST_P(TemplateLayoutChecks, RaiseTheirMessageInOrder)
{
    const LayoutCheck &c = GetParam();
    // Starts from a layout that is valid for 203 dpi, so each case fails only for its own change,
    // id or resolution code.
    layout(QStringLiteral("SELECT 1 n"), QStringLiteral("^XA^XZ"));
    // An empty string means that the case needs no change to the stored layout.
    if (*c.ajuste)
        sql(QString::fromUtf8(c.ajuste));
    TParametrosEtiquetaList lista;
    try {
        // A fixed query is passed as well, to show that it does not replace the check of the
        // layout's own SQL.
        lista.ImprimirZPL(principal, QStringLiteral("COM3"), QStringLiteral("SELECT 2 n"), c.id,
                          QString::fromUtf8(c.resolucao));
        FAIL() << "no error";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
    }
    // The checks come before any output, so a rejected layout leaves the port untouched.
    EXPECT_EQ(m_pty.read(200), QByteArray());
}

// The blank SQL case also passes code 9, which no template column has, so its message shows that
// the SQL is checked before the resolution. Two spaces, NULL and an empty string all count as
// blank. Zpl600 changes nothing because layout() never fills that column. The names become test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateLayoutChecks,
    ::testing::Values(
        LayoutCheck{"NotATemplate", "UPDATE norax_ven.layout_exp SET novo_layout = 0", 900, "1",
                    "Layout Etiqueta (900) não localizado. Por favor verifique."},
        LayoutCheck{"Unknown", "", 901.5, "1",
                    "Layout Etiqueta (901,5) não localizado. Por favor verifique."},
        LayoutCheck{"SqlBlankEvenWithAFixedQuery", "UPDATE norax_ven.layout_exp SET sql = '  '", 900,
                    "9", "O campo Comando SQL do Layout Etiqueta (900) está vazio. Por favor verifique."},
        LayoutCheck{"Zpl203", "UPDATE norax_ven.layout_exp SET layout_etiqueta = NULL", 900, "1",
                    "O campo Código ZPL 203 dpi do Layout Etiqueta (900) está vazio. Por favor verifique."},
        LayoutCheck{"Zpl300", "UPDATE norax_ven.layout_exp SET layout_etiqueta_300dpi = ''", 900, "2",
                    "O campo Código ZPL 300 dpi do Layout Etiqueta (900) está vazio. Por favor verifique."},
        LayoutCheck{"Zpl600", "", 900, "3",
                    "O campo Código ZPL 600 dpi do Layout Etiqueta (900) está vazio. Por favor verifique."}),
    [](const ::testing::TestParamInfo<LayoutCheck> &caso) { return std::string(caso.param.nome); });
