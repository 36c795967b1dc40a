// The purchase count's rules without a window: the pure ones from tables, the ones about what is
// stored against the database, with a second connection playing another user.
#include "CountSummary.h"
#include "GTestPrinters.h"
#include "SeedWorld.h"
#include "RowLock.h"
#include "TestDatabase.h"

#include "conference/model/ConferenciaCompra.h"
#include "data/ChaveNFe.h"
#include "db/Connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

using model::Outcome;
using Kind = model::Outcome::Kind;

// Pure rules ------------------------------------------------------------------------------------

TEST(ConferenciaCompraRegras, ClosingChecksInTheirOrder)
{
    // 44 digits in the NF-e layout. The digits for the invoice number read 000005501 while the
    // accepted rows below pair the key with number 10, so validaFechamento does not compare the
    // key with the typed number.
    const QString chave = QStringLiteral("42250111222333000181550010000055011123456780");
    const QString mesmaRede =
        "Não foi possível Fechar porque o Fornecedor da Nota não é o mesmo da Ordem de Compra ou "
        "não pertence a mesma Rede!";
    // Each row also breaks the rules that come later, so the message shows which check runs first.
    // "number before series and supplier" has no number, no series and supplier 503 against 501,
    // and must still answer about the number.
    const struct {
        const char *nome;
        model::NotaDoCabecalho nota;
        QString mensagem; // empty: accepted
        QString campo;
    } casos[] = {
        {"nothing typed",
         {"", "", "", 503, 501, "", ""},
         "Atenção! Não foi possível Fechar a Conferência porque a Chave de Acesso não foi "
         "informada!",
         "CHAVE_ACESSO_NFE"},
        {"blank key before anything else",
         {"  ", "10", "1", 501, 501, "", ""},
         "Atenção! Não foi possível Fechar a Conferência porque a Chave de Acesso não foi "
         "informada!",
         "CHAVE_ACESSO_NFE"},
        {"number before series and supplier",
         {chave, " ", "", 503, 501, "", ""},
         "Atenção! O Número do Documento deve ser informado!",
         "NUMERO_NOTA_ENTRADA"},
        {"series before supplier",
         {chave, "10", "", 503, 501, "", ""},
         "Atenção! A Série deve ser informada!",
         "SERIE"},
        {"the order's own supplier", {chave, "10", "1", 501, 501, "", ""}, "", ""},
        {"a branch of the same head office",
         {chave, "10", "1", 502, 501, "11222333000181", " 11222333000181 "},
         "",
         ""},
        {"another head office",
         {chave, "10", "1", 503, 501, "11222333000181", "44555666000177"},
         mesmaRede,
         "CHAVE_ACESSO_NFE"},
        {"no head office on either side is no group",
         {chave, "10", "1", 503, 501, "", ""},
         mesmaRede,
         "CHAVE_ACESSO_NFE"},
        {"an invoice supplier without a head office",
         {chave, "10", "1", 503, 501, "11222333000181", ""},
         mesmaRede,
         "CHAVE_ACESSO_NFE"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const Outcome o = model::validaFechamento(c.nota);
        // An empty expected message means accepted, so the text and the stop flag are checked
        // against each other: a refusal without a message, or a message that does not stop, fails
        // here.
        EXPECT_EQ(o.stops(), !c.mensagem.isEmpty());
        EXPECT_EQ(o.message, c.mensagem);
        EXPECT_EQ(o.field, c.campo);
    }
}

// Just 'A' lets a redispatch order through. 'R' has its own text, while 'P', 'F' and 'C' share the
// "not accepted yet" one.
TEST(ConferenciaCompraRegras, RedispatchOrdersAreClosedOnlyOnceAccepted)
{
    const QString naoAceito =
        "Operação não permitida! Esta Ordem de Compra é de Redespacho e não passou pela Tela de "
        "Controle para o Aceite!";
    const struct {
        const char *situacao;
        QString mensagem;
    } casos[] = {
        {"A", ""},
        {"R", "Operação não permitida! O Redespacho desta Ordem de Compra foi Recusado! "},
        {"P", naoAceito},
        {"F", naoAceito},
        {"C", naoAceito},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.situacao);
        const Outcome o = model::validaRedespacho(QString::fromLatin1(c.situacao));
        EXPECT_EQ(o.kind, c.mensagem.isEmpty() ? Kind::Ok : Kind::Refused);
        EXPECT_EQ(o.message, c.mensagem);
    }
}

// conferirHabilitado says whether the action is available and conferirFecha which way it goes.
// With 'A' and 'F' it is available but does not close, because there it reopens the conference.
// With 'C' nothing is allowed.
TEST(ConferenciaCompraRegras, WhatEachStoredSituationAllows)
{
    const struct {
        const char *situacao;
        bool conferir, fecha, quantidade, inclui;
    } casos[] = {
        {"E", true, true, true, true},
        {"A", true, false, false, false},
        {"F", true, false, false, false},
        {"C", false, false, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.situacao);
        const model::EdicaoNaSituacao e = model::edicaoNaSituacao(QString::fromLatin1(c.situacao));
        EXPECT_EQ(e.conferirHabilitado, c.conferir);
        EXPECT_EQ(e.conferirFecha, c.fecha);
        EXPECT_EQ(e.quantidadeEditavel, c.quantidade);
        EXPECT_EQ(e.incluiItens, c.inclui);
    }
}

TEST(ConferenciaCompraRegras, OnlyHandAddedRowsTakeAMaterialAndMayBeDeleted)
{
    // The origin decides whether a row is hand-added, and the material code whether its material
    // may still be typed. Trailing blanks do not count: "M " is still manual and a code of " " is
    // still empty. Once 9005 is in, the row stays deletable but its material is fixed.
    const struct {
        QVariant origem, codigo;
        bool manual, materialEditavel;
        Kind exclusao;
    } casos[] = {
        {"A", QVariant(), false, false, Kind::Refused},
        {QVariant(), QVariant(), false, false, Kind::Refused},
        {"M", QVariant(), true, true, Kind::Question},
        {"M ", " ", true, true, Kind::Question},
        {"M", 9005, true, false, Kind::Question},
        {"A", 9001, false, false, Kind::Refused},
    };
    for (const auto &c : casos) {
        // A null QVariant turns into an empty string, so the row with neither origin nor code is
        // traced as "/".
        SCOPED_TRACE((c.origem.toString() + "/" + c.codigo.toString()).toStdString());
        EXPECT_EQ(model::linhaManual(c.origem), c.manual);
        EXPECT_EQ(model::materialEditavel(c.origem, c.codigo), c.materialEditavel);
        // A deletable row gives Question and not Ok: the caller has to get the user's confirmation
        // before it deletes.
        EXPECT_EQ(model::exclusao(c.origem).kind, c.exclusao);
    }
    EXPECT_EQ(model::exclusao("A").message,
              "Não é permitido excluir materiais originados da Ordem de Compra");
    EXPECT_EQ(model::exclusao("M").message, "Confirma a exclusão do registro?");
}

// What is stored --------------------------------------------------------------------------------

namespace
{

// Order 2025/n of company 7 for supplier 501 (a head office; 502 its branch), with 9001 and 9002
// ordered, a conference in the given situation and its release with the supplier's key.
class ConferenciaCompraTest : public ::testing::Test
{
protected:
    static constexpr int Ano = 2025;

    void SetUp() override
    {
        // No module-wide data module: the count works only on the connection it is given.
        banco.open(testsupport::conninfo());
        // Both connections go to the same database, so a change made on outro is a real concurrent
        // change for the conference working on banco.
        outro.open(testsupport::conninfo());
        testsupport::seedCompanySeven();
    }

    void TearDown() override
    {
        // The conference works on banco, so it is destroyed while that connection is still open.
        conferencia.reset();
        outro.close();
        banco.close();
    }

    static QString valor(const QString &sql) { return testsupport::scalar(sql); }

    // Builds a key whose supplier and invoice number a test can choose. The series digits are
    // fixed at 001, which the header takes as series 1.
    static QString chave(const QString &cnpj, int numero = 5501)
    {
        // 6 + 14 + 5 + 9 + 9 digits make 43, and the check digit brings the key to 44. Number 777
        // is padded to 000000777; without the padding the digits after it would shift and the key
        // would be read wrongly.
        const QString corpo = QStringLiteral("422501") + cnpj + QStringLiteral("55001") +
                              QString::number(numero).rightJustified(9, '0') +
                              QStringLiteral("112345678");
        return corpo + Modulo11(corpo, 9, false);
    }

    // The order with its conference and release; returns the conference's id.
    int ordem(int numero, const QString &situacao, int redespacho = 0,
              const QString &situacaoRedespacho = "A")
    {
        // The items are inserted without a column list, so their values must follow the column
        // order of item_ordem_compra. Year and number are repeated in both statements, as arg()
        // replaces each occurrence of its marker.
        testsupport::exec(
            QString("INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
                    "codigo_empresa,"
                    " codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, "
                    "previsao_entrega,"
                    " redespacho, situacao_redespacho)"
                    " VALUES (%1, %2, 7, 501, norax.sysdate(), 'S', norax.sysdate(), 'COMPRAS',"
                    " date_trunc('day', norax.sysdate()), %3, '%4');"
                    "INSERT INTO norax_mat.item_ordem_compra VALUES (%1, %2, 1, 9001, 10, 2.5), "
                    "(%1, %2, 2, 9002, 5, 1)")
                .arg(Ano)
                .arg(numero)
                .arg(redespacho)
                .arg(situacaoRedespacho));
        // The order and its items have to be there first: the conference is generated from them by
        // year and number, and the tests expect to find 9001 and 9002 in it.
        const int id =
            valor(QString("SELECT norax_mat.gera_conferencia_fisica_oc(%1, %2, 0, '%3', NULL)")
                      .arg(Ano)
                      .arg(numero)
                      .arg(situacao))
                .toInt();
        // The release carries the key of supplier 501, but the conference row gets no invoice
        // number. A new conference therefore passes the key check on closing and stops at the
        // number, unless a test loads a key first.
        testsupport::exec(
            QString(
                "INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo,"
                " nome_motorista, chave_acesso_nfe, usuario_liberacao, data_liberacao)"
                " VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), %1, %2, %3,"
                " 'ABC1D23', 'João', '%4', 'PORTARIA', norax.sysdate())")
                .arg(Ano)
                .arg(numero)
                .arg(id)
                .arg(chave("11222333000181")));
        return id;
    }

    // The count of the order as the screen opens it, with the invoice data the opener read.
    model::ConferenciaCompra &abre(int numero, int id, EntradaComprasDetalhe entrada = {})
    {
        // The situation is read from the database and not passed in, so opening the same order
        // again after a close or a reopening starts from what is stored now.
        model::LinhaCompra linha;
        linha.idConferencia = id;
        linha.anoOrdemCompra = Ano;
        linha.numeroOrdemCompra = numero;
        linha.situacao = valor(QString("SELECT situacao FROM norax_mat.conferencia_fisica_oc"
                                       " WHERE id_conferencia_fisica_oc = %1")
                                   .arg(id));
        // emplace destroys the conference opened before. A reference returned by an earlier call
        // must not be used after this one.
        conferencia.emplace(banco, linha, entrada);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(conferencia->abre().isOk());
        return *conferencia;
    }

    // A count typed into the item of `material`: the row left in the change log, as the screen's
    // grid leaves it before a save.
    static void conta(model::ConferenciaCompra &c, int material, double quantidade)
    {
        db::Dataset &itens = c.itens();
        // If the material is not found, this leaves conta but not the calling test, which goes on
        // without the count.
        ASSERT_TRUE(itens.locate("CODIGO_MATERIAL", material));
        itens.edit();
        itens.fieldByName("QUANTIDADE_CONFERIDA").setFloat(quantidade);
        itens.post();
    }

    // One text for the whole conference, with the stored counts by material: "9001=3.0000 9002=-"
    // means 3 counted for 9001 and nothing stored for 9002.
    static QString contagens(int id) { return testsupport::countSummary(id); }

    // The column name is put into the SQL text, since an identifier cannot be a bound parameter.
    // Tests compare with "" to find a column cleared.
    static QString campo(int id, const QString &coluna)
    {
        return valor(QString("SELECT %1 FROM norax_mat.conferencia_fisica_oc WHERE "
                             "id_conferencia_fisica_oc = %2")
                         .arg(coluna)
                         .arg(id));
    }

    // Another user's workstation.
    void outroUsuario(const QString &sql)
    {
        // The tests count on this change being visible to banco as soon as the call returns, so no
        // transaction may be left open on outro.
        db::Query q(outro);
        q.setSql(sql);
        q.execSql();
    }

    db::Connection banco;
    db::Connection outro; // another user's workstation
    // Optional because it can be built only once there is an open connection and an order row, and
    // because abre replaces it. Declared after the connections, it is also destroyed before them.
    std::optional<model::ConferenciaCompra> conferencia;
};

} // namespace

// The missing count stops the close but not the save: the header data taken from the key is
// stored, while the situation stays 'E' and the screen stays where it is.
TEST_F(ConferenciaCompraTest, ClosingWithoutACountSavesWhatWasTypedAndKeepsTheSituation)
{
    const int id = ordem(10, "E");
    model::ConferenciaCompra &c = abre(10, id);
    // The key carries number 777 and the CNPJ of the branch, supplier 502. Both are expected in
    // the conference row below, so the close has to write the header before it refuses.
    ASSERT_TRUE(c.CarregarDadosChaveAcesso(chave("11222333000262", 777)).isOk());
    const auto r = c.conferir();
    EXPECT_EQ(r.outcome.message, "Atenção! Nenhuma \"Quantidade Conferida\" foi informada!");
    EXPECT_EQ(r.seguinte, model::ConferenciaCompra::Seguinte::Fica);
    EXPECT_EQ(campo(id, "situacao"), "E");
    EXPECT_EQ(campo(id, "numero_nota_entrada"), "777");
    EXPECT_EQ(campo(id, "codigo_fornecedor_nota"), "502");
}

TEST_F(ConferenciaCompraTest, ARedispatchRefusalComesBeforeTheHeaderChecksAndWritesNothing)
{
    const int id = ordem(11, "E", 1, "A");
    model::ConferenciaCompra &c = abre(11, id);
    c.campoCabecalho("CHAVE_ACESSO_NFE", QVariant()); // the key check would refuse too
    conta(c, 9001, 3);
    // The order was accepted when the conference was opened and is refused afterwards. The
    // expected message can appear only if conferir reads the redispatch situation again instead of
    // trusting what was loaded.
    outroUsuario(QString("UPDATE norax_mat.ordem_compra SET situacao_redespacho = 'R' WHERE "
                         "numero_ordem_compra = 11"));
    const auto r = c.conferir();
    EXPECT_EQ(r.outcome.message,
              "Operação não permitida! O Redespacho desta Ordem de Compra foi Recusado! ");
    EXPECT_EQ(contagens(id), "9001=- 9002=-");
    EXPECT_EQ(campo(id, "situacao"), "E");
}

// A refused close has two sides: the database goes back to having no counts, while the dataset
// keeps what was typed, so the user can fill in the named field and try again.
TEST_F(ConferenciaCompraTest, AHeaderCheckRefusalNamesItsFieldAndRollsTheCountsBack)
{
    const int id = ordem(12, "E");
    model::ConferenciaCompra &c = abre(12, id);
    conta(c, 9001, 3);
    const auto r = c.conferir(); // the conference holds no invoice number yet
    EXPECT_EQ(r.outcome.message, "Atenção! O Número do Documento deve ser informado!");
    EXPECT_EQ(r.outcome.field, "NUMERO_NOTA_ENTRADA");
    EXPECT_EQ(contagens(id), "9001=- 9002=-");
    // Adding both rows avoids depending on their order. The uncounted one reads as 0, so 3 + 0 = 3
    // shows that the typed count is still there.
    EXPECT_EQ(c.itens().valueAt(0, "QUANTIDADE_CONFERIDA").toDouble() +
                  c.itens().valueAt(1, "QUANTIDADE_CONFERIDA").toDouble(),
              3)
        << "the typed count stays for the retry";
    // A transaction left open here would keep its locks and get in the way of other users and of
    // the next save.
    EXPECT_FALSE(banco.inTransaction());
}

TEST_F(ConferenciaCompraTest, ClosingAndReopeningRecordWhoClosedAndClearItAgain)
{
    const int id = ordem(13, "E");
    model::ConferenciaCompra &c = abre(13, id);
    // The key fills in number, series and supplier 502, which is a branch of the order's supplier
    // 501, so the header checks let the close through.
    ASSERT_TRUE(c.CarregarDadosChaveAcesso(chave("11222333000262")).isOk());
    // One counted item is enough to close: 9002 stays without a count and is still "-" afterwards.
    conta(c, 9001, 3);
    const auto fechada = c.conferir();
    EXPECT_TRUE(fechada.outcome.isOk()) << fechada.outcome.message.toStdString();
    EXPECT_EQ(fechada.seguinte, model::ConferenciaCompra::Seguinte::Fecha);
    EXPECT_EQ(campo(id, "situacao"), "F");
    EXPECT_EQ(campo(id, "usuario_fechamento"), valor("SELECT session_user"));
    EXPECT_EQ(contagens(id), "9001=3.0000 9002=-");

    // Opened again from the stored 'F', so the same conferir call now takes the other direction
    // and reopens.
    model::ConferenciaCompra &r = abre(13, id);
    EXPECT_FALSE(r.conferirFecha());
    const auto reaberta = r.conferir();
    EXPECT_TRUE(reaberta.outcome.isOk()) << reaberta.outcome.message.toStdString();
    EXPECT_EQ(reaberta.seguinte, model::ConferenciaCompra::Seguinte::Abre);
    EXPECT_EQ(campo(id, "situacao"), "E");
    EXPECT_EQ(campo(id, "usuario_fechamento"), "");
    EXPECT_EQ(campo(id, "data_fechamento"), "");
    // Seguinte::Abre leaves the reloading to the caller. After abre the conference is back in 'E'
    // and the next conferir would close it again.
    ASSERT_TRUE(r.abre().isOk());
    EXPECT_TRUE(r.conferirFecha());
}

TEST_F(ConferenciaCompraTest, ASituationAnotherUserChangedIsNotChangedAgain)
{
    const int id = ordem(14, "F");
    // Count, number, series and key are filled in, so that missing data is not what the refusal is
    // about.
    testsupport::exec(
        QString(
            "UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 1"
            " WHERE id_conferencia_fisica_oc = %1;"
            "UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 5501, serie = '1',"
            " chave_acesso_nfe = '%2' WHERE id_conferencia_fisica_oc = %1")
            .arg(id)
            .arg(chave("11222333000181")));
    model::ConferenciaCompra &c = abre(14, id);
    // Reopened and closed again on another workstation meanwhile.
    outroUsuario(QString("UPDATE norax_mat.conferencia_fisica_oc SET situacao = 'C' WHERE "
                         "id_conferencia_fisica_oc = %1")
                     .arg(id));
    // The conference was opened as 'F' and now holds 'C'. conferir must notice the difference and
    // leave the row alone, not reopen it from the old situation.
    const auto r = c.conferir();
    EXPECT_EQ(r.outcome.kind, Kind::Refused);
    EXPECT_TRUE(r.outcome.message.contains("foi alterada por outro usuário"))
        << r.outcome.message.toStdString();
    EXPECT_EQ(r.seguinte, model::ConferenciaCompra::Seguinte::Abre)
        << "the screen shows it as it is now";
    EXPECT_EQ(campo(id, "situacao"), "C");
}

TEST_F(ConferenciaCompraTest, CountsOfAConferenceClosedMeanwhileAreNotWrittenNorWrittenOnLeaving)
{
    const int id = ordem(15, "E");
    model::ConferenciaCompra &c = abre(15, id);
    conta(c, 9002, 8);
    outroUsuario(QString("UPDATE norax_mat.conferencia_fisica_oc SET situacao = 'F' WHERE "
                         "id_conferencia_fisica_oc = %1")
                     .arg(id));
    // The count of 8 for 9002 is still in the change log. gravar has to look at the stored
    // situation before writing it, as the screen still believes the conference is 'E'.
    const Outcome o = c.gravar();
    EXPECT_EQ(o.kind, Kind::Refused);
    EXPECT_EQ(
        o.message,
        QString(
            "As quantidades não foram gravadas: a Conferência Física da Ordem de Compra %1/15 foi "
            "fechada por outro usuário enquanto esta tela estava aberta.")
            .arg(Ano));
    // This state is what lets sai succeed next. Without it, leaving would try to save the same
    // pending count again and the user could not get out.
    EXPECT_TRUE(c.fechadaPorOutro());
    EXPECT_TRUE(c.sai("5501").isOk()) << "leaving goes, writing nothing";
    EXPECT_EQ(contagens(id), "9001=- 9002=-");
    EXPECT_FALSE(banco.inTransaction());
}

// The first save refuses and reports, the second one overwrites. The refusal is the warning, so
// repeating the same save counts as the decision to replace the other user's 4 with the typed 7.
TEST_F(ConferenciaCompraTest, SavingOverAnotherUsersSaveTellsWhichItemsHoldWhatThenWritesOverThem)
{
    const int id = ordem(16, "E");
    model::ConferenciaCompra &c = abre(16, id);
    conta(c, 9001, 7);
    conta(c, 9002, 2);
    outroUsuario(QString("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 4"
                         " WHERE id_conferencia_fisica_oc = %1 AND codigo_material = 9001")
                     .arg(id));
    const Outcome o = c.gravar();
    EXPECT_EQ(o.kind, Kind::Refused);
    // Items are listed one to a line between carriage returns, and the stored 4.0000 is shown as
    // 4.
    EXPECT_TRUE(o.message.contains("\r9001 - CAIXA DE PAPELAO: 4\r")) << o.message.toStdString();
    EXPECT_FALSE(o.message.contains("9002")) << "only the items another user saved";
    // The count of 9002 had no conflict, yet it is not stored either: a save is written whole or
    // not at all.
    EXPECT_EQ(contagens(id), "9001=4.0000 9002=-") << "nothing of the refused save";
    // What was typed is still there, over what the other user stored.
    ASSERT_TRUE(c.itens().locate("CODIGO_MATERIAL", 9001));
    EXPECT_EQ(c.itens().fieldByName("QUANTIDADE_CONFERIDA").asFloat(), 7);
    EXPECT_TRUE(c.gravar().isOk());
    EXPECT_EQ(contagens(id), "9001=7.0000 9002=2.0000");
}

TEST_F(ConferenciaCompraTest, GravarLinksTheEntryInvoiceOnlyWhenTheInvoiceChanged)
{
    const int id = ordem(17, "E");
    // The conference is linked to entry 90 although its own invoice is 4321/2. A new lookup would
    // not find 90 by those values, so the link surviving the first save shows that no lookup
    // changed it.
    testsupport::exec(
        QString(
            "INSERT INTO norax_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie,"
            " codigo_fornecedor, codigo_empresa) VALUES (90, 1, '9', 501, 7), (91, 5501, '1', 502, "
            "7);"
            "UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 4321, serie = '2',"
            " codigo_fornecedor_nota = 501, sequencial_nota_entrada = 90"
            " WHERE id_conferencia_fisica_oc = %1")
            .arg(id));
    // The same invoice as stored in the header. It is what gravar compares with to tell whether
    // the invoice changed since the conference was opened.
    const EntradaComprasDetalhe lida{4321, "2", 501};
    EXPECT_TRUE(abre(17, id, lida).gravar().isOk());
    EXPECT_EQ(campo(id, "sequencial_nota_entrada"), "90") << "unchanged: not linked again";
    model::ConferenciaCompra &c = abre(17, id, lida);
    // The key turns the invoice into 5501, series 1, supplier 502, which differs from the one read
    // at opening and matches entry 91.
    ASSERT_TRUE(c.CarregarDadosChaveAcesso(chave("11222333000262")).isOk());
    EXPECT_TRUE(c.gravar().isOk());
    EXPECT_EQ(campo(id, "sequencial_nota_entrada"), "91");
}

TEST_F(ConferenciaCompraTest, AKeyOfNoKnownSupplierClearsTheInvoiceAndLeavesItToBeTyped)
{
    const int id = ordem(18, "E");
    // Number and series are filled in beforehand, so that finding them null later proves they were
    // cleared and not just never set.
    testsupport::exec(
        QString("UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 4321, serie = '7'"
                " WHERE id_conferencia_fisica_oc = %1")
            .arg(id));
    model::ConferenciaCompra &c = abre(18, id);
    const Outcome o = c.CarregarDadosChaveAcesso(chave("99888777000166"));
    EXPECT_EQ(o.kind, Kind::Error);
    EXPECT_EQ(o.message,
              "Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe "
              "(99.888.777/0001-66). Por favor, verifique!");
    db::Dataset &h = c.cabecalho();
    EXPECT_TRUE(h.fieldByName("NUMERO_NOTA_ENTRADA").isNull());
    EXPECT_TRUE(h.fieldByName("SERIE").isNull());
    EXPECT_TRUE(h.fieldByName("CODIGO_FORNECEDOR_NOTA").isNull());
    // A key stops being pending once it has been loaded, even when its supplier was not found.
    // Otherwise the same error would come back each time the key is checked, and the invoice could
    // not be typed by hand. A different key is pending again.
    EXPECT_FALSE(c.chavePendente(chave("99888777000166"))) << "the key itself was taken";
    EXPECT_TRUE(c.chavePendente(chave("11222333000181")));
}

TEST_F(ConferenciaCompraTest, TypedMaterialsAndUnitsOfHandAddedRows)
{
    // A refused value does not stay in the row: after 9001 or 424242 the code is empty again. An
    // accepted material fills in its name and leaves the unit for the user.
    const struct {
        const char *nome;
        const char *campo;
        QString texto;
        model::Verificacao::Resultado resultado;
        QString mensagem;
        QString codigo, nomeMaterial, unidade; // the row's fields afterwards
    } casos[] = {
        {"a free material fills only its name", "CODIGO_MATERIAL", "9005",
         model::Verificacao::Resultado::Aceita, "", "9005", "SAL GROSSO", ""},
        {"a material already counted", "CODIGO_MATERIAL", "9001",
         model::Verificacao::Resultado::Repetida,
         "O material 9001 - CAIXA DE PAPELAO já existe nesta conferência.", "", "", ""},
        {"an unknown material", "CODIGO_MATERIAL", "424242",
         model::Verificacao::Resultado::Desconhecida, "Material não encontrado.", "", "", ""},
        {"a unit", "CODIGO_UNIDADE_MEDIDA", "KG", model::Verificacao::Resultado::Aceita, "", "", "",
         "KG"},
        {"an unknown unit", "CODIGO_UNIDADE_MEDIDA", "XX",
         model::Verificacao::Resultado::Desconhecida, "Unidade de Medida não encontrada.", "", "",
         ""},
    };
    const int id = ordem(19, "E");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a newly opened conference, and its added row is never saved, so
        // one id can serve them all.
        model::ConferenciaCompra &conf = abre(19, id);
        conf.incluiItem();
        db::Dataset &itens = conf.itens();
        EXPECT_EQ(itens.fieldByName("ORIGEM").asString(), "M");
        EXPECT_TRUE(conf.materialEditavel());
        itens.fieldByName(c.campo).setString(c.texto);
        const model::Verificacao v = conf.verificaLinha();
        EXPECT_EQ(v.resultado, c.resultado);
        EXPECT_EQ(v.outcome.message, c.mensagem);
        EXPECT_EQ(itens.fieldByName("CODIGO_MATERIAL").asString(), c.codigo);
        EXPECT_EQ(itens.fieldByName("NOME_MATERIAL").asString(), c.nomeMaterial);
        EXPECT_EQ(itens.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), c.unidade);
        // Drops the row still being inserted before the conference is replaced in the next round.
        itens.cancel();
    }
    // A planned row is never deleted.
    model::ConferenciaCompra &conf = abre(19, id);
    // exclusao judges the current row, here one that came from the order, as the freshly opened
    // conference has no hand-added rows.
    EXPECT_EQ(conf.exclusao().kind, Kind::Refused);
}

// While another user's save holds the conference or one of its items past the lock limit, a
// save, a close or leaving writes nothing, names the order and keeps the typed count on the
// screen; once the other save is over the same action writes it.
TEST_F(ConferenciaCompraTest, AnOrderAnotherUserIsSavingIsRefusedByNameAndSavedAfterwards)
{
    using Acao = std::function<Outcome(model::ConferenciaCompra &)>;
    const struct {
        const char *nome;
        const char *trava; // %1: the conference's id
        Acao acao;
    } casos[] = {
        {"save, conference held", "SELECT 1 FROM norax_mat.conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1 FOR UPDATE",
         [](model::ConferenciaCompra &c) { return c.gravar(); }},
        {"save, item held", "SELECT 1 FROM norax_mat.item_conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1 "
                            "AND codigo_material = 9001 FOR UPDATE",
         [](model::ConferenciaCompra &c) { return c.gravar(); }},
        {"close, conference held", "SELECT 1 FROM norax_mat.conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1 FOR UPDATE",
         [](model::ConferenciaCompra &c) { return c.conferir().outcome; }},
        {"leave, item held", "SELECT 1 FROM norax_mat.item_conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1 "
                             "AND codigo_material = 9001 FOR UPDATE",
         [](model::ConferenciaCompra &c) { return c.sai("5501"); }},
    };
    // A named local, so that the limit lasts for the whole test. The refusals below depend on it:
    // without a limit the save would wait for a lock that this same thread releases only later.
    const testsupport::LockLimit limite;
    // Incremented before use, so the four cases get orders 31 to 34 and do not share locks or
    // counts.
    int numero = 30;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int id = ordem(++numero, "E");
        model::ConferenciaCompra &c = abre(numero, id);
        // The invoice numbers run from 731 to 734. The close case needs this complete header, or
        // its second attempt would be refused by the header checks instead of succeeding.
        ASSERT_TRUE(c.CarregarDadosChaveAcesso(chave("11222333000262", 700 + numero)).isOk());
        conta(c, 9001, 7);
        // Locked only after opening and counting, so the action under test is the first to meet
        // the lock.
        testsupport::RowLock outraGravacao(QString(caso.trava).arg(id));
        const Outcome o = caso.acao(c);
        EXPECT_EQ(o.kind, Kind::Refused);
        EXPECT_EQ(o.message, QString("A Ordem de Compra %1/%2 está sendo gravada por outro usuário e nada foi "
                                     "gravado. Tente novamente.")
                                 .arg(Ano)
                                 .arg(numero));
        EXPECT_EQ(contagens(id), "9001=- 9002=-");
        EXPECT_EQ(campo(id, "situacao"), "E");
        EXPECT_FALSE(banco.inTransaction());
        ASSERT_TRUE(c.itens().locate("CODIGO_MATERIAL", 9001));
        EXPECT_EQ(c.itens().fieldByName("QUANTIDADE_CONFERIDA").asFloat(), 7) << "the typed count stays";

        outraGravacao.release();
        // The same action on the same object, with nothing typed again: the 7 that is now stored
        // can only come from the count kept through the refusal.
        EXPECT_TRUE(caso.acao(c).isOk());
        EXPECT_EQ(contagens(id), "9001=7.0000 9002=-");
    }
}
