// Box numbering, registration, slaughter lots, shelves, cancellation and print marks, against
// the real database.
#include "LabelJobFixture.h"

#include "db/Abort.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "TestDatabase.h"

using Fixture = LabelJobFixture;

// ---- numbering ---------------------------------------------------------------------------------

struct NumeroCase {
    const char *nome;
    const char *parametros; // INSERT of the company's numbering parameters, or ""
    const char *fabrica;    // factory code of line 10 (nullptr = none)
    const char *esperado;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as the
// raw bytes of the struct.
inline void PrintTo(const NumeroCase &c, std::ostream *os) { *os << c.nome; }

class BoxNumber : public LabelJobFixture, public ::testing::WithParamInterface<NumeroCase> {};

// Looks the number up twice, then takes it, and reads the sequence's last_value in between: that
// value is what tells a lookup from a real take, since both return the same text.
TEST_P(BoxNumber, FollowsTheCompanyParameters)
{
    const auto &c = GetParam();
    if (*c.parametros)
        sql(QString::fromUtf8(c.parametros));
    sql(c.fabrica ? QStringLiteral("UPDATE norax_pcp.linha_producao SET codigo_fabrica = '%1'")
                        .arg(QString::fromUtf8(c.fabrica))
                  : QStringLiteral("UPDATE norax_pcp.linha_producao SET codigo_fabrica = NULL"));
    // setval marks the value as already used, so the next nextval gives 1234, the number on which
    // the expected texts are built.
    sql(QStringLiteral("SELECT setval('norax_pcp.sq_numero_caixa', 1233)"));
    LabelJob &j = job(pedido());
    // A preview looks the number up without taking it.
    EXPECT_EQ(j.NumeroCaixaPrevisto(), QString::fromUtf8(c.esperado));
    EXPECT_EQ(j.NumeroCaixaPrevisto(), QString::fromUtf8(c.esperado));
    EXPECT_EQ(valor(QStringLiteral("SELECT last_value FROM norax_pcp.sq_numero_caixa")),
              QStringLiteral("1233"));
    EXPECT_EQ(j.GerarNumeroCaixa(), QString::fromUtf8(c.esperado));
    EXPECT_EQ(j.etiqueta.codigoFabricaCodBar, QString::fromUtf8(c.fabrica ? c.fabrica : ""));
    // Holds for the cases with an empty result too: the sequence value is spent even when the
    // factory code is missing or not numeric.
    EXPECT_EQ(valor(QStringLiteral("SELECT last_value FROM norax_pcp.sq_numero_caixa")),
              QStringLiteral("1234"));
}

// With 1234 drawn, the mask 'CX-000000' gives CX-001234, and the last column set to 1 adds the
// factory code 7 as three digits: CX-001234007. The mask '#####0' does not pad, so it gives 1234,
// while a missing row or a NULL mask falls back to eight digits, 00001234. With that column at 1,
// a NULL or non-numeric factory code leaves no number at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxNumber,
    ::testing::Values(
        NumeroCase{"SemParametros", "", "7", "00001234"},
        NumeroCase{"FormatoVazio",
                   "INSERT INTO norax_pcp.parametro_numero_etiqueta VALUES (1, NULL, 0)", "7",
                   "00001234"},
        NumeroCase{"FormatoComFabrica",
                   "INSERT INTO norax_pcp.parametro_numero_etiqueta VALUES (1, 'CX-000000', 1)",
                   "7", "CX-001234007"},
        NumeroCase{"FabricaAusente",
                   "INSERT INTO norax_pcp.parametro_numero_etiqueta VALUES (1, '0000000', 1)",
                   nullptr, ""},
        NumeroCase{"FabricaNaoNumerica",
                   "INSERT INTO norax_pcp.parametro_numero_etiqueta VALUES (1, '0000000', 1)",
                   "AB", ""},
        NumeroCase{"SemImprimirEmpresa",
                   "INSERT INTO norax_pcp.parametro_numero_etiqueta VALUES (1, '#####0', 0)",
                   nullptr, "1234"}),
    [](const ::testing::TestParamInfo<NumeroCase> &caso) { return std::string(caso.param.nome); });

// Covers the state where last_value is the next number rather than the last one used. RESTART WITH
// 50 leaves last_value at 50 but not yet called, so a preview that just added one would show 51
// while the take returns 50.
TEST_F(Fixture, PreviewedBoxNumberOfAFreshSequenceIsItsStart)
{
    sql(QStringLiteral("ALTER SEQUENCE norax_pcp.sq_numero_caixa RESTART WITH 50"));
    LabelJob &j = job(pedido());
    EXPECT_EQ(j.NumeroCaixaPrevisto(), QStringLiteral("00000050"));
    EXPECT_EQ(j.GerarNumeroCaixa(), QStringLiteral("00000050"));
    EXPECT_EQ(j.NumeroCaixaPrevisto(), QStringLiteral("00000051"));
}

TEST_F(Fixture, BoxNumberIsEmptyWithoutTheSequence)
{
    LabelJob &j = job(pedido());
    db::Transaction renomeada(j.bd()); // never committed: the sequence gets its name back
    // PostgreSQL can rename inside a transaction, and the uncommitted name is seen only by the
    // session that set it, so this has to run on the job's own connection.
    j.bd().execute(QStringLiteral("ALTER SEQUENCE norax_pcp.sq_numero_caixa RENAME TO sq_outra"));
    EXPECT_EQ(j.GerarNumeroCaixa(), QString());
    EXPECT_EQ(j.etiqueta.codigoFabricaCodBar, QStringLiteral("7")); // the factory code still came
}

// ---- the job's connection ----------------------------------------------------------------------

TEST_F(Fixture, JobRunsOnItsOwnConnectionWithTheSameCompany)
{
    LabelJob &j = job(pedido());
    EXPECT_NE(j.bd().handle(), principal.handle());
    db::Query q(j.bd());
    q.setSql(QStringLiteral("SELECT norax.pkg_norax_get_empresa() e, pg_backend_pid() pid"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("E")).asInteger(), 1);
    db::Query p(principal);
    p.setSql(QStringLiteral("SELECT pg_backend_pid() pid"));
    p.open();
    // Different backend processes prove two server sessions; distinct handles alone would not show
    // that.
    EXPECT_NE(q.fieldByName(QStringLiteral("PID")).asInteger(),
              p.fieldByName(QStringLiteral("PID")).asInteger());
    EXPECT_EQ(j.dataBaseNameThread, QStringLiteral("data_base"));
}

TEST_F(Fixture, ConstructionCopiesAndPreparesTheRequest)
{
    TEtiqueta e = pedido();
    e.qtdEtiquetas = 5;
    e.dataBaseName = QStringLiteral("  outra_base ");
    e.atualizarQuantidadeEtiquetasInternasImpressas = true;
    LabelJob comum(e, false);
    EXPECT_EQ(comum.etiqueta.qtdEtiquetas, 5);
    EXPECT_FALSE(comum.etiqueta.etiquetaInterna);
    // The flag was set in the request, but a job that is not for internal labels clears it.
    EXPECT_FALSE(comum.etiqueta.atualizarQuantidadeEtiquetasInternasImpressas);
    EXPECT_EQ(comum.dataBaseNameThread, QStringLiteral("outra_base"));

    LabelJob interna(e, true);
    // For internal labels the requested 5 moves to quantidadeEtiquetasInternas and the job itself
    // counts a single label.
    EXPECT_EQ(interna.etiqueta.qtdEtiquetas, 1);
    EXPECT_EQ(interna.quantidadeEtiquetasInternas, 5);
    EXPECT_TRUE(interna.etiqueta.etiquetaInterna);

    interna.etiqueta.numeroCaixa = QStringLiteral("mudou");
    EXPECT_EQ(e.numeroCaixa, QString()); // the caller's record never changes
    EXPECT_FALSE(interna.processoTerminado());
}

// ---- registration ------------------------------------------------------------------------------

TEST_F(Fixture, RegistrationStoresTheRowAndNullsForZeroValues)
{
    TEtiqueta e = pedido();
    e.numeroCaixa = QStringLiteral("00000077");
    e.producao = 1;
    // A zero id and a null QVariant are two ways for a request to say "none"; both must reach the
    // table as NULL.
    e.idRecepcaoOrigem = 0;
    e.idRastreioOrigem = QVariant();
    e.dataAbate = QDate(2026, 1, 2);
    e.sexo = QStringLiteral("M");
    LabelJob &j = job(e);
    // Set by hand because no check runs here; GerarLoteEntrada stores nothing while this is false.
    j.validouEtq = true;
    j.GerarLoteEntrada();
    const QString id = j.etiqueta.idLoteEntradaGerado.toString();
    ASSERT_FALSE(id.isEmpty());
    // concat_ws skips NULLs, so a column that was not stored shortens the text and fails the
    // comparison.
    EXPECT_EQ(valor("SELECT concat_ws('|', numero_caixa, quantidade, peso, tipo_embalagem, "
                    "id_tabela_pcp, id_item_tabela_pcp, producao, sexo, data_abate::date, "
                    "utiliza_processo_producao, codigo_sif, nome_terminal) "
                    "FROM norax_pcp.lote_entrada WHERE id_lote_entrada = " + id),
              QStringLiteral("00000077|12|12.500|2|500|600|1|M|2026-01-02|0|123|BALANCA01"));
    EXPECT_EQ(valor("SELECT concat_ws('|', coalesce(peso_padrao_real::text, 'null'), "
                    "coalesce(id_processo::text, 'null'), "
                    "coalesce(id_recipiente_industrial::text, 'null'), "
                    "coalesce(id_recepcao_origem::text, 'null'), "
                    "coalesce(id_rastreio_origem::text, 'null')) "
                    "FROM norax_pcp.lote_entrada WHERE id_lote_entrada = " + id),
              QStringLiteral("null|null|null|null|null"));
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(Fixture, AnUnnumberedBoxIsStoredWithoutANumberAndMatchesNoOther)
{
    // Numbering failed twice: neither box takes '' as its number.
    for (int vez = 0; vez < 2; ++vez) {
        TEtiqueta e = pedido();
        e.numeroCaixa = QString();
        LabelJob &j = job(e);
        j.validouEtq = true;
        j.GerarLoteEntrada();
    }
    // NULL is equal to nothing in SQL, so two unnumbered boxes cannot be taken for one another.
    // With '' both would share a number, and the shelf step, which finds a box by its number,
    // would face two matches.
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada WHERE numero_caixa IS NULL"), 2);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada WHERE numero_caixa = ''"), 0);
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(Fixture, RegistrationKeepsNonZeroOptionalValues)
{
    TEtiqueta e = pedido();
    e.pesoPadraoReal = 12;
    e.idProcesso = 3;
    e.idRecipienteIndustrial = 4;
    e.idRecepcaoOrigem = 8;
    e.utilizaProcessoProducao = true;
    LabelJob &j = job(e);
    j.validouEtq = true;
    j.GerarLoteEntrada();
    EXPECT_EQ(valor("SELECT concat_ws('|', peso_padrao_real, id_processo, id_recipiente_industrial, "
                    "id_recepcao_origem, utiliza_processo_producao) FROM norax_pcp.lote_entrada"),
              QStringLiteral("12.000|3|4|8|1"));
}

TEST_F(Fixture, RegistrationDoesNothingForARejectedLabel)
{
    LabelJob &j = job(pedido());
    j.validouEtq = false;
    j.GerarLoteEntrada();
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
}

// The PLC text is put together from the reading, the piece count and the net weight, parted by
// percent signs: R1, then 3 as two digits, then 12.5 times 1000 with a g, which gives
// R1%03%12500g.
TEST_F(Fixture, AutomaticProductionCarriesThePlcText)
{
    TEtiqueta e = pedido();
    e.geraProducaoAutomatica = true;
    e.PreEtiquetasLeitura = QStringLiteral("R1");
    e.PreEtiquetaQtdePecas = 3;
    e.PreEtiquetaID = 44;
    e.pesoLiquido = 12.5;
    e.dataProducao = QDateTime(QDate(2026, 5, 6), QTime(14, 30, 5));
    LabelJob &j = job(e);
    j.validouEtq = true;
    j.GerarLoteEntrada();
    EXPECT_EQ(valor("SELECT data_producao FROM norax_pcp.producao_automatica"),
              QStringLiteral("2026-05-06 00:00:00"))
        << "the production day, without its time";
    // The two comparisons come out as t inside concat_ws, which avoids writing the generated id
    // and the database user into the expected text. mensagem_erro holds a plain description here
    // although nothing failed.
    EXPECT_EQ(valor("SELECT concat_ws('|', string_plc, id_pre_etiqueta, id_lote_entrada = " +
                    j.etiqueta.idLoteEntradaGerado.toString() +
                    ", mensagem_erro, usuario_criacao = session_user, origem_automatica) "
                    "FROM norax_pcp.producao_automatica"),
              QStringLiteral("R1%03%12500g|44|t|Gerado Lote Entrada (Saída de Produção)|t|0"));
    EXPECT_EQ(j.etiqueta.PreEtiquetasLeitura, QStringLiteral("R1"));
}

// The lot entry is inserted first and the automatic production after it, so a failure in the
// second step has to take the first one back. The user gets one dialog, the cancellation table
// gets the same text behind the code 05-, and db::Abort ends the registration.
TEST_F(Fixture, FailedFollowUpLeavesNoLotEntryAndRecordsTheReason)
{
    TEtiqueta e = pedido();
    // CancelarEtiqueta does nothing when every step is off in the request, so this one is switched
    // on to have the entry removed and the reason recorded.
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = true;
    e.PreEtiquetaID = 1e15; // too large for the column: the automatic-production insert fails
    LabelJob &j = job(e);
    j.validouEtq = true;
    EXPECT_THROW(j.GerarLoteEntrada(), db::Abort);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].kind, ui::Dialogs::Kind::StandardMessage);
    EXPECT_EQ(dialogos.shown[0].fontSize, 12);
    EXPECT_TRUE(dialogos.shown[0].errorSound);
    EXPECT_TRUE(dialogos.shown[0].text.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r")));
    EXPECT_EQ(valor("SELECT concat_ws('|', id_lote_entrada, cancelando_impressao, motivo_nao_impressao) "
                    "FROM norax_pcp.lote_entrada_cancelamento"),
              j.etiqueta.idLoteEntradaGerado.toString() + QStringLiteral("|1|05-") +
                  dialogos.shown[0].text);
}

// Here the insert itself fails, so there is no box to take back: the same kind of dialog and abort
// follow, but no cancellation row is written.
TEST_F(Fixture, FailedInsertShowsTheErrorAndEndsTheJob)
{
    TEtiqueta e = pedido();
    e.geraLoteEntrada = true;
    e.tipoEmbalagem = QVariant(); // must convert to a number
    LabelJob &j = job(e);
    j.validouEtq = true;
    EXPECT_THROW(j.GerarLoteEntrada(), db::Abort);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              QStringLiteral("Problemas ao gerar Etiqueta Testeira! \rCould not convert variant "
                             "of type (Null) into type (Double)"));
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada_cancelamento"), 0);
}

// Box 900 is replaced by the new one. It must be marked as reprocessed and cancelled, get a
// movement with estorno S in conta_corrente_lote, and be named as the earlier lot by the new
// entry.
TEST_F(Fixture, ReprocessingCancelsTheEarlierBoxWithAMovement)
{
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "peso, tipo_movimento, especie_movimento, data_producao) "
        "VALUES (900, 'VELHA', 100, 10, 1, 'PRD', '2026-01-01')");
    TEtiqueta e = pedido();
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 900;
    LabelJob &j = job(e);
    j.validouEtq = true;
    j.GerarLoteEntrada();
    EXPECT_EQ(valor("SELECT concat_ws('|', reprocessamento, cancelado) FROM norax_pcp.lote_entrada "
                    "WHERE id_lote_entrada = 900"),
              QStringLiteral("1|1"));
    EXPECT_EQ(valor("SELECT concat_ws('|', id_lote_entrada, id_lote_origem, codigo_almoxarifado, "
                    "numero_caixa, peso, estorno, quantidade) FROM norax_pcp.conta_corrente_lote"),
              QStringLiteral("900|900|1|VELHA|10.000|S|0"));
    EXPECT_EQ(valor("SELECT id_lote_anterior FROM norax_pcp.lote_entrada WHERE id_lote_entrada <> 900"),
              QStringLiteral("900"));
}

TEST_F(Fixture, InternalLabelsAreLinkedAndTheirDatasetReopened)
{
    sql("INSERT INTO norax_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barras) "
        "VALUES (1, 'A'), (2, 'B'), (3, 'C')");
    db::Dataset internas(principal);
    internas.setSql(QStringLiteral(
        "SELECT id_etiqueta_interna id, id_lote_entrada FROM norax_pcp.etiqueta_interna "
        "WHERE id_etiqueta_interna IN (1, 3) ORDER BY 1"));
    // Opened before the job runs, so the rows it holds have no lot yet; a lot id seen in it
    // afterwards can only come from a new fetch.
    internas.open();
    // Declared after the dataset so that it is destroyed first, and the reference handed to the
    // job ends before the dataset it points to.
    const labels::CallerLifetime tela;
    TEtiqueta e = pedido();
    e.Q_EtiquetaInterna = tela.ref(&internas);
    LabelJob &j = job(e);
    j.validouEtq = true;
    j.GerarLoteEntrada();
    const QString id = j.etiqueta.idLoteEntradaGerado.toString();
    EXPECT_EQ(valor("SELECT string_agg(id_etiqueta_interna || '=' || coalesce(id_lote_entrada::text, '-'), ',' "
                    "ORDER BY id_etiqueta_interna) FROM norax_pcp.etiqueta_interna"),
              QStringLiteral("1=%1,2=-,3=%1").arg(id));
    ASSERT_TRUE(internas.isActive());
    EXPECT_EQ(internas.valueAt(0, QStringLiteral("ID_LOTE_ENTRADA")).toString(), id); // reopened
}

// ---- slaughter lots ----------------------------------------------------------------------------

TEST_F(Fixture, SlaughterLotsAddToExistingRowsAndTakeASequenceValueEach)
{
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada) VALUES (77)");
    sql("INSERT INTO norax_pcp.lote_entrada_lote_abate VALUES (1, 77, 300, 5)");
    // The next values are 11 and 12. Lot 300 already has 5 pieces in row 1, so it draws 11, adds 4
    // and keeps id 1 with 9; lot 301 is new and is stored as row 12 with 2.
    sql("SELECT setval('norax_pcp.sq_lote_entrada_lote_abate', 10)");
    TEtiqueta e = pedido();
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = std::make_shared<TListaLoteAbate>(
        TListaLoteAbate{{300, 4}, {301, 2}});
    LabelJob &j = job(e);
    j.validouEtq = true;
    j.etiqueta.idLoteEntradaGerado = 77;
    j.AtualizarLoteAbate();
    EXPECT_EQ(valor("SELECT string_agg(concat_ws(':', id_lote_entrada_lote_abate, id_lote_abate, "
                    "quantidade_peca), ',' ORDER BY id_lote_abate) FROM norax_pcp.lote_entrada_lote_abate"),
              QStringLiteral("1:300:9,12:301:2"));
    EXPECT_EQ(valor("SELECT last_value FROM norax_pcp.sq_lote_entrada_lote_abate"),
              QStringLiteral("12")); // 11 went to the row that was only added to
    // Dropping the list is what keeps a second label of the same job from adding the pieces again.
    EXPECT_FALSE(j.etiqueta.listaLoteAbate);
}

// The 4 pieces belong to the whole request, so just one label may book them. Label 1 is rejected
// and leaves the list in place, label 2 uses it up, and label 3 finds none: the table ends with
// 2:4 alone.
TEST_F(Fixture, SlaughterLotsAreUpdatedForTheFirstRegisteredLabelOnly)
{
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada) VALUES (1), (2), (3)");
    TEtiqueta e = pedido();
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = std::make_shared<TListaLoteAbate>(TListaLoteAbate{{300, 4}});
    LabelJob &j = job(e);
    j.validouEtq = false; // a rejected first label leaves the list for the next one
    j.etiqueta.idLoteEntradaGerado = 1;
    j.AtualizarLoteAbate();
    EXPECT_TRUE(j.etiqueta.listaLoteAbate);
    j.validouEtq = true;
    for (int label = 2; label <= 3; ++label) {
        j.etiqueta.idLoteEntradaGerado = label;
        j.AtualizarLoteAbate();
    }
    EXPECT_EQ(valor("SELECT string_agg(id_lote_entrada || ':' || quantidade_peca, ',') "
                    "FROM norax_pcp.lote_entrada_lote_abate"),
              QStringLiteral("2:4"));
}

// The second of three lots has an id that is not a number, so the update cannot complete. The
// whole box is then cancelled with code 06- instead of being left with part of its slaughter lots.
TEST_F(Fixture, FailedSlaughterLotUpdateCancelsTheBox)
{
    TEtiqueta e = pedido();
    e.geraLoteEntrada = true;
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = std::make_shared<TListaLoteAbate>(
        TListaLoteAbate{{300, 4}, {QStringLiteral("não é número"), 1}, {302, 1}});
    LabelJob &j = job(e);
    j.validouEtq = true;
    j.GerarLoteEntrada();
    EXPECT_THROW(j.AtualizarLoteAbate(), db::Abort);
    EXPECT_FALSE(j.etiqueta.listaLoteAbate);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].fontSize, 12);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
    EXPECT_EQ(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"),
              QStringLiteral("06-") + dialogos.shown[0].text);
}

// ---- shelves -----------------------------------------------------------------------------------

class Shelves : public LabelJobFixture {
protected:
    void SetUp() override
    {
        LabelJobFixture::SetUp();
        // Product shelves 1 (aisle 2) and 2 (aisle 1); loose shelves 3 (aisle 1) and 4 (aisle 1).
        sql("INSERT INTO norax_pcp.prateleira VALUES (1, 1, 100, 2), (2, 2, 100, 1), "
            "(3, 3, NULL, 1), (4, 4, NULL, 1)");
        // Positions: id = shelf * 10 + order.
        sql("INSERT INTO norax_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) "
            "SELECT p * 10 + o, p, o FROM generate_series(1, 4) p, generate_series(1, 3) o");
        sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) "
            "VALUES (1, 'C1'), (2, 'C2'), (50, 'NOVA')");
    }
    // Lists the taken positions as position=box in id order; with none taken the result is empty,
    // as string_agg gives NULL for no rows.
    QString ocupadas()
    {
        return valor("SELECT string_agg(id_item_prateleira || '=' || id_lote_entrada, ',' "
                     "ORDER BY id_item_prateleira) FROM norax_pcp.item_prateleira "
                     "WHERE id_lote_entrada IS NOT NULL");
    }
    // No lot id is given to the job, so the box to place is looked up by numeroCaixa.
    bool aloca(const QString &tipo)
    {
        TEtiqueta e = pedido();
        e.tipoPrateleira = tipo;
        e.numeroCaixa = QStringLiteral("NOVA");
        e.atualizaPrateleira = true;
        return job(e).AtualizarPrateleira();
    }
};

// The order moves on across all shelves of the product, not shelf by shelf. Position 11 holds
// order 1, so order 2 is next although 21, with order 1, is free; of 12 and 22 the one in aisle 1
// wins, which is on shelf 2.
TEST_F(Shelves, ProductShelfTakesTheNextOrderOfTheFirstAisle)
{
    sql("UPDATE norax_pcp.item_prateleira SET id_lote_entrada = 1 WHERE id_item_prateleira = 11");
    EXPECT_TRUE(aloca("P"));
    EXPECT_EQ(ocupadas(), QStringLiteral("11=1,22=50")); // order 2; shelf 2 is in aisle 1
}

// With 43 and 31 taken, 32, 33, 41 and 42 are free. The shelf is chosen before the order: shelf 3
// has the lower number, so the box goes to 32 even though 41 has a lower order.
TEST_F(Shelves, LooseShelvesWithALastPositionTakenFillTheLowestFreeOrder)
{
    // Shelf 4's last position is taken, so the loose shelves count as full.
    sql("UPDATE norax_pcp.item_prateleira SET id_lote_entrada = 1 WHERE id_item_prateleira = 43");
    sql("UPDATE norax_pcp.item_prateleira SET id_lote_entrada = 2 WHERE id_item_prateleira = 31");
    EXPECT_TRUE(aloca("A"));
    EXPECT_EQ(ocupadas(), QStringLiteral("31=2,32=50,43=1")); // shelf 3 by number, its order 2
}

TEST_F(Shelves, OtherShelfKindsChangeNothingButCommit)
{
    TEtiqueta e = pedido();
    e.tipoPrateleira = QStringLiteral("X");
    e.numeroCaixa = QStringLiteral("NOVA");
    LabelJob &j = job(e);
    // An open transaction with a marker row makes the commit visible: if the row is there once the
    // transaction has ended, it was committed and not rolled back.
    db::Transaction aberta(j.bd());
    j.bd().execute(QStringLiteral("INSERT INTO norax_pcp.parametro_lote (numero_lote) VALUES (99)"));
    EXPECT_TRUE(j.AtualizarPrateleira());
    EXPECT_FALSE(j.bd().inTransaction());
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.parametro_lote WHERE numero_lote = 99"), 1);
    EXPECT_EQ(ocupadas(), QString());
}

// Unlike the failures with codes 05- and 06-, this one neither throws nor opens a dialog: the
// method returns false, and the trace it leaves is the cancellation row with code 01-.
TEST_F(Shelves, FailureCancelsTheBoxWithoutAMessage)
{
    // Two boxes with the same number: the position cannot tell which one it holds.
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (51, 'NOVA')");
    TEtiqueta e = pedido();
    e.tipoPrateleira = QStringLiteral("P");
    e.numeroCaixa = QStringLiteral("NOVA");
    e.atualizaPrateleira = true;
    e.geraLoteEntrada = true;
    LabelJob &j = job(e);
    j.etiqueta.idLoteEntradaGerado = 51;
    EXPECT_FALSE(j.AtualizarPrateleira());
    EXPECT_TRUE(dialogos.shown.isEmpty());
    EXPECT_TRUE(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento "
                      "WHERE id_lote_entrada = 51")
                    .startsWith(QStringLiteral("01-")));
    EXPECT_EQ(ocupadas(), QString());
}

// ---- cancellation ------------------------------------------------------------------------------

TEST_F(Fixture, CancellationWithEveryStepOffRunsNothing)
{
    LabelJob &j = job(pedido());
    j.etiqueta.idLoteEntradaGerado = 1;
    db::Transaction aberta(j.bd());
    j.bd().execute(QStringLiteral("INSERT INTO norax_pcp.parametro_lote (numero_lote) VALUES (98)"));
    j.CancelarEtiqueta(QStringLiteral("03-qualquer"));
    EXPECT_TRUE(j.bd().inTransaction()); // no commit ran
    aberta.rollback();
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.parametro_lote WHERE numero_lote = 98"), 0);
}

TEST_F(Fixture, CancellationFreesTheShelfDeletesTheBoxAndUndoesTheReprocessing)
{
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa, reprocessamento, cancelado) "
        "VALUES (900, 'VELHA', 1, 1), (901, 'NOVA', 0, 0)");
    sql("INSERT INTO norax_pcp.prateleira VALUES (1, 1, 100, 1)");
    sql("INSERT INTO norax_pcp.item_prateleira VALUES (11, 1, 1, 901)");
    // Movement 1 is two days old, 2 is from now and 3 from the start of today. Today's highest id
    // decides, not the latest time, so 3 is removed although 2 is newer; the day filter keeps
    // older movements out of reach.
    sql("INSERT INTO norax_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, "
        "usuario_criacao, data_criacao) VALUES "
        "(1, 900, 'x', norax.sysdate() - interval '2 day'), (2, 900, 'x', norax.sysdate()), "
        "(3, 900, 'x', date_trunc('day', norax.sysdate()))");
    TEtiqueta e = pedido();
    e.atualizaPrateleira = true;
    e.geraLoteEntrada = true;
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 900;
    LabelJob &j = job(e);
    j.etiqueta.idLoteEntradaGerado = 901;
    j.CancelarEtiqueta(QStringLiteral("04-Falha na impressão"));
    EXPECT_EQ(valor("SELECT coalesce(id_lote_entrada::text, 'livre') FROM norax_pcp.item_prateleira"),
              QStringLiteral("livre"));
    // Box 901 is deleted, and 900 is back with both marks at 0: the text is the id, then
    // reprocessamento and cancelado side by side.
    EXPECT_EQ(valor("SELECT string_agg(id_lote_entrada || ':' || reprocessamento || cancelado, ',') "
                    "FROM norax_pcp.lote_entrada"),
              QStringLiteral("900:00"));
    EXPECT_EQ(valor("SELECT concat_ws('|', id_lote_entrada, cancelando_impressao, motivo_nao_impressao) "
                    "FROM norax_pcp.lote_entrada_cancelamento"),
              QStringLiteral("901|1|04-Falha na impressão"));
    EXPECT_EQ(valor("SELECT string_agg(id_conta_corrente_lote::text, ',' ORDER BY id_conta_corrente_lote) "
                    "FROM norax_pcp.conta_corrente_lote"),
              QStringLiteral("1,2")); // the highest of today's movements went
    // The package state does not outlive the cancellation.
    db::Query estado(j.bd());
    // The flag is a session setting, so it has to be read on the job's connection, which may serve
    // later jobs. The second argument true makes an unknown setting NULL instead of an error, and
    // nullif folds an empty one into the same '0'.
    estado.setSql(QStringLiteral("SELECT coalesce(nullif(current_setting("
                                 "'norax_pcp.pkg_lote_entrada.v_cancelando_impressao', true), ''), '0') v"));
    estado.open();
    EXPECT_EQ(estado.field(0).asString(), QStringLiteral("0"));
}

// ---- slaughter-record print mark ---------------------------------------------------------------

class PrintMark : public LabelJobFixture {
protected:
    void SetUp() override
    {
        LabelJobFixture::SetUp();
        // Rows 1 and 2 share the badge start AB12 and the date with the label; 3 differs in the
        // date and 4 in the badge, so neither may be touched.
        sql("INSERT INTO norax_pec.registro_abate (id_registro_abate, cracha, data_abate, "
            "codigo_empresa, imprimiu) VALUES "
            "(1, 'AB12-1', '2026-02-03', 1, NULL), (2, 'AB12-2', '2026-02-03', 1, NULL), "
            "(3, 'AB12-3', '2026-02-04', 1, NULL), (4, 'ZZ99-1', '2026-02-03', 1, NULL)");
    }
    TEtiqueta marca(bool segunda)
    {
        TEtiqueta e = pedido();
        // Badge AB12-9 is stored nowhere, which shows that the match goes by the part the badges
        // share and not by the full text.
        e.cracha = QStringLiteral("AB12-9");
        e.dataAbate = QDate(2026, 2, 3);
        e.seta2ViaImpressa = segunda;
        return e;
    }
    QString registros()
    {
        return valor("SELECT string_agg(concat_ws(':', id_registro_abate, coalesce(imprimiu, 0), "
                     "coalesce(segunda_via, 0), coalesce(usuario_segunda_via = session_user, false)), ',' "
                     "ORDER BY id_registro_abate) FROM norax_pec.registro_abate");
    }
};

TEST_F(PrintMark, FirstPrintMarksTheAnimalsRecords)
{
    LabelJob &j = job(pedido());
    j.MarcarImpressaoRegistroAbate(marca(false));
    EXPECT_EQ(registros(), QStringLiteral("1:1:0:f,2:1:0:f,3:0:0:f,4:0:0:f"));
}

// A second copy presupposes a first print. The first call finds imprimiu unset and sets only that;
// the second finds it set and marks segunda_via with the user.
TEST_F(PrintMark, SecondCopyOfUnprintedRecordsFallsBackToThePrintedMark)
{
    LabelJob &j = job(pedido());
    j.MarcarImpressaoRegistroAbate(marca(true));
    EXPECT_EQ(registros(), QStringLiteral("1:1:0:f,2:1:0:f,3:0:0:f,4:0:0:f"));
    j.MarcarImpressaoRegistroAbate(marca(true));
    EXPECT_EQ(registros(), QStringLiteral("1:1:1:t,2:1:1:t,3:0:0:f,4:0:0:f"));
}
