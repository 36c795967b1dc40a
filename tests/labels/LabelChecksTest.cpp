// The checks of a box label, against the real database.
#include "LabelJobFixture.h"

#include "data/Formatos.h"

#include <functional>

namespace {

// A bare carriage return, not a line feed, separates the lines of the messages; the expected texts
// are compared whole, so they need the same character.
const QString CR = QStringLiteral("\r");

// Shared ground for the check tests: each starts from the request of pedido(), changes what it
// needs, and looks at both the result and the dialogs shown.
class Checks : public LabelJobFixture {
protected:
    // Runs the checks for `e`; returns whether the label passed.
    bool valida(const TEtiqueta &e)
    {
        // Builds a new job for each call, replacing the previous one, so changes to e between two
        // calls take effect while the database rows carry over.
        LabelJob &j = job(e);
        // Starts as passed, so a false read afterwards was set by the checks.
        j.validouEtq = true;
        j.ValidarEtiqueta();
        return j.validouEtq;
    }
    // Formats the date with DataParaTexto so the expected messages can be built for the day the
    // test runs; dias shifts it, 1 being tomorrow.
    QString hoje(int dias = 0)
    {
        return DataParaTexto(QDate::currentDate().addDays(dias));
    }
    // n lot entries of product 100 for order 500, item 600.
    void registradas(int n, double peso = 1)
    {
        // The ids run from 1001 to 1000 + n and existing ones are skipped, so n is the total
        // wanted, not an increment: 10 followed by 11 adds a single row. Rows already there keep
        // the weight they had.
        sql(QStringLiteral("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
                           "id_tabela_pcp, id_item_tabela_pcp, quantidade, peso) "
                           "SELECT 1000 + g, 100, 500, 600, 1, %1 FROM generate_series(1, %2) g "
                           "ON CONFLICT DO NOTHING")
                .arg(peso)
                .arg(n));
    }
};

} // namespace

// One row of the table below: what to change in the database and in a request that passes, and
// what the user should then see.
struct CheckCase {
    const char *nome;
    const char *fixture;                     // SQL run first, or ""
    std::function<void(TEtiqueta &)> pedido; // changes to the standard request
    QString mensagem;                        // empty = passes
    // Compared only when a message is expected; the cases that pass leave it at 0.
    int fontSize;
};

// GoogleTest finds this by argument type and prints the case's name on a failure; otherwise it
// would dump the bytes of the struct.
inline void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.nome; }

class OrderAndBoxChecks : public Checks, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OrderAndBoxChecks, FirstFailingCheckIsTheOneReported)
{
    const CheckCase &c = GetParam();
    // Runs after SetUp has filled the tables, so it can update the standard rows; an empty text
    // runs nothing.
    if (*c.fixture)
        sql(QString::fromUtf8(c.fixture));
    TEtiqueta e = pedido();
    c.pedido(e);
    const bool passou = valida(e);
    if (c.mensagem.isEmpty()) {
        EXPECT_TRUE(passou);
        // value(0) gives a default entry when the list is empty, where indexing it would be out of
        // range.
        EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
    } else {
        EXPECT_FALSE(passou);
        // Exactly one dialog: once a check has failed, the later ones must not add messages of
        // their own. It also has to hold before shown[0] is read.
        ASSERT_EQ(dialogos.shown.size(), 1);
        EXPECT_EQ(dialogos.shown[0].text, c.mensagem);
        EXPECT_EQ(dialogos.shown[0].fontSize, c.fontSize);
        EXPECT_TRUE(dialogos.shown[0].errorSound);
    }
}

// The first case sends the standard request unchanged and passes, so a failure in the others comes
// from their own change. The names become test names through the lambda at the end, so they must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderAndBoxChecks,
    ::testing::Values(
        CheckCase{"Passes", "", [](TEtiqueta &) {}, {}, 0},
        CheckCase{"RpSkipsOrderAndBoxChecks", "",
                  [](TEtiqueta &e) {
                      // Product, order and pieces are all missing and the label still passes, so
                      // none of the three is checked for RP.
                      e.operacaoProcessoTela = "RP";
                      e.codigoProduto.clear();
                      e.idTabelaPcp = QVariant();
                      e.qtdPC = 0;
                  },
                  {}, 0},
        CheckCase{"ReSkipsOrderAndBoxChecks", "",
                  [](TEtiqueta &e) {
                      // Lot 77 is not among the fixture's rows, which hold only lot 5; the same
                      // lot is rejected in NoLot, where the operation is left as it is.
                      e.operacaoProcessoTela = "RE";
                      e.numeroLote = 77;
                  },
                  {}, 0},
        CheckCase{"LineTNeedsOnlyTheFactoryCode", "",
                  [](TEtiqueta &e) {
                      // The factory code alone is enough here: the request has neither product nor
                      // order, and still passes.
                      e.origemProcessoLinha = "T";
                      e.imprimeCodigoFabricaCodBar = true;
                      e.codigoFabricaCodBar = "7";
                      e.codigoProduto.clear();
                      e.idTabelaPcp = QVariant();
                  },
                  {}, 0},
        CheckCase{"LineTWithoutFactoryCode", "",
                  [](TEtiqueta &e) {
                      // pedido() does not fill the factory code, so leaving it out is enough to
                      // fail. The missing product is not what gets reported, and the 10 in the
                      // message is the fixture's line.
                      e.origemProcessoLinha = "T";
                      e.imprimeCodigoFabricaCodBar = true;
                      e.codigoProduto.clear();
                  },
                  "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de "
                  "Produção! Linha código => 10",
                  20},
        CheckCase{"NoOrder", "", [](TEtiqueta &e) { e.idTabelaPcp = 999; },
                  "Ordem de Produção não informada!" + CR + "É necessário Informar!", 24},
        CheckCase{"NoLot", "", [](TEtiqueta &e) { e.numeroLote = 77; }, "Informe o Lote!", 35},
        CheckCase{"NoProduct", "", [](TEtiqueta &e) { e.codigoProduto = "  "; },
                  "Informe o Produto!", 35},
        CheckCase{"NoPieces", "", [](TEtiqueta &e) { e.qtdPC = 0; },
                  "Informe a Quantidade de Peças!", 35},
        CheckCase{"NegativeTare", "",
                  [](TEtiqueta &e) {
                      // The smallest step below zero at three decimals; the next case shows that a
                      // tare of exactly 0 is accepted.
                      e.validaTara = true;
                      e.tara = -0.001;
                  },
                  "Tara inválida, não pode ser negativa!", 30},
        CheckCase{"ZeroTare", "",
                  [](TEtiqueta &e) {
                      e.validaTara = true;
                      e.tara = 0;
                  },
                  {}, 0},
        CheckCase{"ZeroWeight", "",
                  [](TEtiqueta &e) {
                      e.validaPeso = true;
                      e.pesoLiquido = 0;
                  },
                  "Peso inválido!" + CR + "Peso 0(zerado)!", 30},
        CheckCase{"BelowMinimumPieces", "",
                  [](TEtiqueta &e) {
                      // The standard box has 12 pieces, so a minimum of 13 misses by one; the next
                      // case does the same from above with a maximum of 11.
                      e.validaQtdMinima = true;
                      e.qtdPcMinima = 13;
                  },
                  "Quantidade inferior à quantidade mínima exigida para cada caixa!" + CR +
                      "( Mínimo: 13 )",
                  20},
        CheckCase{"AboveMaximumPieces", "",
                  [](TEtiqueta &e) {
                      e.validaQtdMaxima = true;
                      e.qtdPcMaxima = 11;
                  },
                  "Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: "
                  "11 )",
                  20},
        CheckCase{"ItemPaused", "UPDATE norax_pcp.item_tabela_pcp SET situacao = 'P'",
                  [](TEtiqueta &) {}, "Item em Pausa!", 35},
        CheckCase{"ItemConcluded", "UPDATE norax_pcp.item_tabela_pcp SET situacao = 'C'",
                  [](TEtiqueta &) {}, "Item já concluído!", 35},
        CheckCase{"ManualProductionRejectsEveryBox",
                  "UPDATE norax_pcp.item_tabela_pcp SET quantidade_produzida = 1",
                  [](TEtiqueta &) {},
                  "Operação não permitida! Já existe lançamento de produção manual para este "
                  "produto P100 e OP 500 !",
                  18},
        CheckCase{"LanguageMissing", "INSERT INTO norax_ven.produto_pcp VALUES (100, 1, 'Striploin')",
                  [](TEtiqueta &e) {
                      // The only row for product 100 is for language 1, while the request asks for
                      // 2; the next case has the row for 2 and passes.
                      e.validaIdiomaProduto = true;
                      e.idIdioma = 2;
                  },
                  "Idioma não cadastrado para o produto selecionado!", 20},
        CheckCase{"LanguagePresent", "INSERT INTO norax_ven.produto_pcp VALUES (100, 2, 'Bife')",
                  [](TEtiqueta &e) {
                      e.validaIdiomaProduto = true;
                      e.idIdioma = 2;
                  },
                  {}, 0},
        CheckCase{"WeightAtTheTopOfTheRange", "",
                  [](TEtiqueta &e) {
                      // The limits belong to the range: 12.000 passes against a maximum of 12, and
                      // one gram more fails in the next case.
                      e.validaPesoMinimoMaximo = true;
                      e.pesoMinimo = 10;
                      e.pesoMaximo = 12;
                      e.pesoLiquido = 12.000;
                  },
                  {}, 0},
        CheckCase{"WeightAboveTheRange", "",
                  [](TEtiqueta &e) {
                      e.validaPesoMinimoMaximo = true;
                      e.pesoMinimo = 10;
                      e.pesoMaximo = 12;
                      e.pesoLiquido = 12.001;
                  },
                  "Peso inválido!" + CR + "Deve estar entre 10,000 Kg e 12,000 Kg", 23},
        CheckCase{"WeightBelowTheRange", "",
                  [](TEtiqueta &e) {
                      // One gram under the minimum. The message writes both limits with three
                      // decimals and a comma, so 10.5 becomes 10,500.
                      e.validaPesoMinimoMaximo = true;
                      e.pesoMinimo = 10.5;
                      e.pesoMaximo = 12;
                      e.pesoLiquido = 10.499;
                  },
                  "Peso inválido!" + CR + "Deve estar entre 10,500 Kg e 12,000 Kg", 23}),
    [](const ::testing::TestParamInfo<CheckCase> &caso) { return std::string(caso.param.nome); });

TEST_F(Checks, GenericOrderConcludesTheItemWithTheBoxPastItsTolerance)
{
    // A plan of 10 with tolerance 10 behaves as a limit of 11, which matches 10 plus 10 percent:
    // with 10 entries the item stays A, with 11 it turns to C.
    sql("UPDATE norax_pcp.item_tabela_pcp SET quantidade_produzir = 10, tolerancia = 10");
    TEtiqueta e = pedido();
    e.OrdemProducaoGenerica = true;
    e.unidadeMedidaProduto = "U";

    registradas(10);
    EXPECT_TRUE(valida(e));
    EXPECT_EQ(valor("SELECT situacao FROM norax_pcp.item_tabela_pcp"), "A");

    // Adds one row to the ten already there. The label that finds the limit reached still passes;
    // concluding the item only affects the ones after it.
    registradas(11);
    EXPECT_TRUE(valida(e));
    EXPECT_EQ(valor("SELECT situacao FROM norax_pcp.item_tabela_pcp"), "C");

    // Same request and same entries as before; what stops it is the C that the previous call
    // wrote.
    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text, "Item já concluído!");
}

TEST_F(Checks, GenericOrderInReturnModeRejectsTheReturnPastThePlan)
{
    sql("UPDATE norax_pcp.item_tabela_pcp SET quantidade_produzir = 10, tolerancia = 0");
    // Marks the order as started; in return mode an order without this row brings up a dialog of
    // its own.
    sql("INSERT INTO norax_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data, situacao) "
        "VALUES (500, norax.sysdate(), 'I')");
    // One entry weighing 8, not eight entries.
    registradas(1, 8);
    TEtiqueta e = pedido();
    e.OrdemProducaoGenerica = true;
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 3; // 8 + 3 > 10
    EXPECT_FALSE(valida(e));
    // Further dialogs may follow the first, so only a minimum is required and only the first text
    // is checked.
    ASSERT_GE(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              "Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!");
    // Here the item is concluded although the label itself was refused, unlike the box of the
    // previous test, which passed.
    EXPECT_EQ(valor("SELECT situacao FROM norax_pcp.item_tabela_pcp"), "C");
}

TEST_F(Checks, ExpiryAtTodayMidnightFailsDuringTheDay)
{
    TEtiqueta e = pedido();
    // Midnight today is already past during the day, so the expiry is compared with its time and
    // not as a bare date; the message prints only the date.
    e.dataValidade = QDateTime(QDate::currentDate(), QTime(0, 0));
    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text, "Data de Validade(" + hoje() + ") inválida!!");
    EXPECT_EQ(dialogos.shown[0].fontSize, 20);

    dialogos.shown.clear();
    e.dataValidade = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0));
    EXPECT_TRUE(valida(e));
}

TEST_F(Checks, StockDaysZeroRejectsTomorrowAndAcceptsToday)
{
    // With 0 future days the latest production date allowed is today, and that is the second date
    // in the message.
    sql("INSERT INTO norax_mat.parametro_materiais (codigo_empresa, dias_futuros_estoque) "
        "VALUES (1, 0)");
    TEtiqueta e = pedido();
    e.validarDataValidade = true;
    e.dataProducao = QDateTime(QDate::currentDate().addDays(1), QTime(6, 0));
    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              "Data de Produção(" + hoje(1) + ") inválida!!" + CR +
                  "A maior data possível setada nos parâmetros de Materiais (parâmetro \"Dias "
                  "Futuro Estoque\") é " +
                  hoje() + "." + CR +
                  "Altere o parâmetro ou modifique a data de produção na Ordem de Produção.");

    dialogos.shown.clear();
    // 23:00 is usually still ahead of the clock, yet it passes: this limit goes by the day and not
    // by the hour.
    e.dataProducao = QDateTime(QDate::currentDate(), QTime(23, 0));
    EXPECT_TRUE(valida(e));
}

TEST_F(Checks, TraceabilityOriginFailsOnlyForKilograms)
{
    sql("INSERT INTO norax_ven.recepcao_produto VALUES (70, 1, '2026-03-04')");
    sql("INSERT INTO norax_pcp.recepcao_item_rastreado VALUES (71, 70, 100, 0, 10)");
    // Only the second entry, tied to order 500, counts as produced. The first is tied to a
    // reception item and the third to neither, so the total is 8 and not 13 or 23.
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, peso, id_rastreio_origem, "
        "id_item_recepcao_produto, id_tabela_pcp) VALUES (1, 10, 71, 1, NULL), "
        "(2, 8, 71, NULL, 500), (3, 5, 71, NULL, NULL)");
    TEtiqueta e = pedido();
    e.idRastreioOrigem = 71;
    e.pesoLiquido = 2.5; // saldo 10 - 8 = 2

    // Reads the balance directly, so that a wrong sum shows up here and not just as a different
    // message; valida() then builds its own job.
    const TRastreioOrigem r = job(e).CarregarRastreioOrigem(71);
    EXPECT_EQ(r.pesoRecepcionado, 10);
    EXPECT_EQ(r.pesoProduzido, 8);
    EXPECT_EQ(r.saldoProduzir, 2);
    EXPECT_EQ(r.idOrdemRecebimento, 70);
    EXPECT_EQ(r.unidadeMedida, "KG");

    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              "Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 10,00 Kg, "
              "Quantidade Produzida 8,00 Kg. Ordem de Recebimento 70 de 04/03/2026 ID. Rastreio: 71");
    EXPECT_EQ(dialogos.shown[0].fontSize, 18);

    dialogos.shown.clear();
    // The weight still exceeds the balance, 2.5 against 2, but it no longer matters. The request
    // keeps saying KG, so the unit that decides is the one in the product table; SetUp puts it
    // back for the next test.
    sql("UPDATE norax_ven.produto SET codigo_unidade_medida = 'UN'");
    EXPECT_TRUE(valida(e));
}

TEST_F(Checks, ReturnModeShowsTheBalanceMessageAfterAFailedCheck)
{
    sql("INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, tipo_peca) "
        "VALUES (101, 'P101', 'Costela', 'COS')");
    sql("INSERT INTO norax_pcp.parametros VALUES (1, 1)");
    // Ties product 100 to return parts of type COS, the type given to product 101 above.
    sql("INSERT INTO norax_pcp.parametros_produto_retorno VALUES (1, 1, 100, 'COS')");
    sql("INSERT INTO norax_pcp.ordem_producao VALUES (40, 500, NULL)");
    // Only the 5 of product 101 counts towards the balance; the 50 of product 100, which has no
    // part type, would have covered the return of 8.
    sql("INSERT INTO norax_pec.pesagem_desossa VALUES (1, 40, 101, 5, NULL), (2, 40, 100, 50, NULL)");
    sql("INSERT INTO norax_pec.entrada_desossa_retorno VALUES (1, 40, 101, 1)");
    TEtiqueta e = pedido();
    // The order has no start row, so that check fails first, and the balance is still examined
    // afterwards: two dialogs, where the order and box checks stop at one.
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 8; // balance 5 - 1 = 4
    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 2);
    EXPECT_EQ(dialogos.shown[0].text, "Ordem de Produção não Iniciada pelo Controle de Produção!");
    EXPECT_EQ(dialogos.shown[0].fontSize, 25);
    EXPECT_EQ(dialogos.shown[1].text,
              "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é "
              "necessário que exista ao menos 4,000Kg lançados na Entrada da Produção !");
    EXPECT_EQ(dialogos.shown[1].fontSize, 25);
}

// The balance counts production orders with deboned return parts only; the largest decides.
TEST_F(Checks, ReturnBalanceComesFromOrdersWithDebonedReturnParts)
{
    struct Caso {
        const char *pesagens;    // deboning weighings (id, order, product, weight, null)
        double retorno;          // weight returned
        const char *mensagem;    // expected rejection, or null when the return passes
    };
    // The orders are not added up: in the last case 5 + 6 = 11 would cover a return of 7, but the
    // largest single balance is 6. The 1,000 in the message is the shortfall, 7 - 6; in the
    // previous test the shortfall, 8 - 4, happened to equal the balance.
    const Caso casos[] = {
        {"(1, 40, 100, 50, NULL)", 3, nullptr}, // no return part deboned: nothing to check
        {"(1, 40, 101, 5, NULL), (2, 41, 101, 7, NULL)", 6, nullptr}, // 6 of order 41 suffice
        {"(1, 40, 101, 5, NULL), (2, 41, 101, 7, NULL)", 7, "1,000"},   // order 41 has 7 - 1 = 6
    };
    sql("INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, tipo_peca) "
        "VALUES (101, 'P101', 'Costela', 'COS')");
    sql("INSERT INTO norax_pcp.parametros VALUES (1, 1)");
    sql("INSERT INTO norax_pcp.parametros_produto_retorno VALUES (1, 1, 100, 'COS')");
    sql("INSERT INTO norax_pcp.ordem_producao VALUES (40, 500, NULL), (41, 500, NULL)");
    // With the order started, the balance dialog is the only one that can be expected, so the
    // count of one below holds.
    sql("INSERT INTO norax_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data, situacao) "
        "VALUES (500, norax.sysdate(), 'I')");
    sql("INSERT INTO norax_pec.entrada_desossa_retorno VALUES (1, 41, 101, 1)");
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.pesagens) + " / " + std::to_string(c.retorno));
        // Only the weighings change between cases; the orders and the return of 1 on order 41 stay
        // for all three.
        sql("DELETE FROM norax_pec.pesagem_desossa");
        sql(QStringLiteral("INSERT INTO norax_pec.pesagem_desossa VALUES %1").arg(c.pesagens));
        dialogos.shown.clear();
        TEtiqueta e = pedido();
        e.etiquetaRetornoMateriaPrima = true;
        e.pesoRetornoMateriaPrima = c.retorno;
        EXPECT_EQ(valida(e), c.mensagem == nullptr);
        if (c.mensagem) {
            ASSERT_EQ(dialogos.shown.size(), 1);
            EXPECT_EQ(dialogos.shown[0].text,
                      "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação "
                      "é necessário que exista ao menos " +
                          QString::fromLatin1(c.mensagem) +
                          "Kg lançados na Entrada da Produção !");
        } else {
            EXPECT_TRUE(dialogos.shown.empty());
        }
    }
}

TEST_F(Checks, TraceabilityPiecesLimitTheBoxToTheHeadsThatCameIn)
{
    // Each unit that came in allows 2 pieces, so three weighings of 1 allow 6; with 4 already
    // registered, 2 remain.
    sql("UPDATE norax_pcp.item_tabela_pcp SET fator_rastreabilidade_desossa = 2");
    sql("INSERT INTO norax_pcp.ordem_producao VALUES (40, 500, NULL)");
    sql("INSERT INTO norax_pec.pesagem_desossa VALUES (1, 40, 100, 1, NULL), (2, 40, 100, 1, NULL), "
        "(3, 40, 100, 1, NULL)");
    registradas(4); // product output 4 of 3 heads x 2
    TEtiqueta e = pedido();
    e.validaPcPrdRastreabilidade = true;
    e.qtdPC = 3;
    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              "Rastreabilidade Ativada para esta OP!" + CR + CR +
                  "Quantidade de Peças informada (3) ultrapassou a quantidade restante possível(2) "
                  "em Relação a Matéria Prima que Entrou na Produção!");
    EXPECT_EQ(dialogos.shown[0].fontSize, 18);

    dialogos.shown.clear();
    // Exactly the remaining quantity is accepted; only going past it fails.
    e.qtdPC = 2;
    EXPECT_TRUE(valida(e));
}

TEST_F(Checks, YieldNeedsAStartedOrderAndAYieldParameter)
{
    TEtiqueta e = pedido();
    e.utilizaRendimento = true;
    e.origemProcessoLinha = "D";
    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text, "Ordem de Produção não Iniciada pelo Controle de Produção!");

    // The same request passes once this row exists, so the first failure came from the missing
    // start alone.
    sql("INSERT INTO norax_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data, situacao) "
        "VALUES (500, norax.sysdate(), 'I')");
    dialogos.shown.clear();
    EXPECT_TRUE(valida(e)); // not a production output yet
    // From here the label counts as production output, and the yield parameter, which no test row
    // provides, becomes required.
    e.producao = 1;
    e.codigoProduto = " P100 ";
    // The stored code gets the same surrounding spaces as the request, so the two still match; the
    // message shows the code trimmed.
    sql("UPDATE norax_ven.produto SET codigo_produto = ' P100 '");
    EXPECT_FALSE(valida(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text, "Rendimento ativado!!!" + CR +
                                      "Produto P100 não possui \"parâmetro de rendimento\" "
                                      "cadastrado." +
                                      CR + "Processo abortado!");
}
