// Hostile text typed into the counts of the redispatch and purchase details, and into the
// material and unit codes of an unplanned item.
#include "ComprasDetalheFixture.h"
#include "Hostile.h"
#include "TelasFixture.h"

#include "KeyboardUser.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Query.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/ModalShow.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

// A count is what its editor showed: stored as that number (PostgreSQL compares), left empty
// when no digit was typed, or refused with one clear message when the column cannot hold it.
void confereContagem(const QString &mostrado, const QString &sqlGravado, const QStringList &mensagens,
                     const QStringList &excecoes, bool gravou)
{
    EXPECT_TRUE(excecoes.isEmpty()) << excecoes.join('\n').toStdString();
    // Text such as "-" or "," holds no digit, so it counts as nothing typed: it skips the numeral
    // and range checks and must leave the column empty.
    const bool semDigito = std::none_of(mostrado.begin(), mostrado.end(), [](QChar c) { return c.isDigit(); });
    // Rewritten with a decimal point for the SQL casts below: "1,5" becomes "1.5", and a separator
    // left hanging, as in "5,", is dropped to give "5". `mostrado` stays as typed because the
    // message quotes it.
    QString numero = mostrado;
    numero.replace(u',', u'.');
    if (numero.endsWith(u'.'))
        numero.chop(1);
    // Only a number is stored: a pasted text that is none is refused or left empty.
    const bool numeral = semDigito || QRegularExpression(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$")).match(numero).hasMatch();
    EXPECT_TRUE(numeral) << "the editor holds text that is no number";
    if (!numeral)
        return;
    // The text is spliced into the statement, so the return above matters: letters or a quote
    // would break the cast. Judged by magnitude, -5 and 2147483648 fit, while twenty nines (about
    // 1e20) do not.
    const bool cabe = semDigito || testsupport::scalar(QStringLiteral("SELECT abs('%1'::numeric) < 1e11").arg(numero)) == "t";
    SCOPED_TRACE(mostrado.left(80).toStdString());
    if (!cabe) {
        EXPECT_FALSE(gravou);
        // A wrong number of messages leaves this helper here, which keeps first() off an empty
        // list; the caller's remaining checks still run.
        ASSERT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
        // A huge number is cut short in the message.
        const QString citado = mostrado.size() > 25 ? mostrado.left(20) + QChar(0x2026) : mostrado;
        // Twenty nines are within the 25 characters and are quoted whole; 10,000 nines shown in
        // full would be quoted as the first 20 and an ellipsis.
        EXPECT_EQ(mensagens.first(), QStringLiteral("Atenção! A quantidade %1 é maior que a permitida. Por favor, verifique!")
                                         .arg(citado));
        return;
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_TRUE(gravou);
    const QString gravado = testsupport::scalar(sqlGravado);
    // With digits typed the comparison is numeric, not textual, so 1.500 read from the column
    // matches a typed 1.5.
    if (semDigito)
        EXPECT_EQ(gravado, QString());
    else
        EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT '%1'::numeric = '%2'::numeric").arg(gravado, numero)), "t")
            << gravado.toStdString() << " / " << numero.toStdString();
}

// The redispatch detail of order 2026/10 (materials 10 and 20), awaiting its count.
class RedespachoHostil : public TelasTest, public ::testing::WithParamInterface<hostile::Valor> {
protected:
    void SetUp() override
    {
        TelasTest::SetUp();
        hostile::preparaCanario();
        // The order starts with situacao_redespacho 'P'; the test takes a later 'F' as the sign
        // that the count was accepted.
        exec(QStringLiteral(
            "INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, "
            "codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega, "
            "redespacho, situacao_redespacho) VALUES (2026, 10, 1, 1, '2026-12-05', 'S', '2026-12-01', 'X', "
            "'2026-12-20', 1, 'P')"));
        exec(QStringLiteral("INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 10, 1, 10, 100, 1), "
                            "(2026, 10, 2, 20, 30, 1)"));
        exec(QStringLiteral("SELECT norax_mat.gera_ordem_compra_redespacho(2026, 10)"));
    }

    uitest::ScriptedDialogs dialogs;
    uitest::ScriptedModalShow modal;
    uitest::ExceptionRecorder excecoes;
};

} // namespace

// "&Fechar" pressed with the count still in its editor.
TEST_P(RedespachoHostil, QuantidadeConferida)
{
    // Taken after SetUp has inserted the order and before the screen exists, so the setup rows do
    // not show up as changes.
    const QString antes = hostile::estado();
    TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
    tela.ano_ordem_compra = 2026;
    tela.numero_ordem_compra = 10;
    tela.situacao_fechamento_redespacho = QStringLiteral("P");
    QString mostrado;
    // The script is queued before showModal and fills `mostrado` by reference, so that text is
    // usable only after showModal returns. The button is clicked with no Enter or Tab first, which
    // leaves the pending edit for the click to commit. Row 0 has to be material 10, the one
    // queried below.
    modal.then([&](QDialog &) {
        mostrado = hostile::digitaNaCelula(*tela.Grid_ItensOrdemCompra, tela.View_ItensOrdemCompra->index(0, 3), GetParam());
        uitest::KeyboardUser::clica(*tela.B_Conferir);
        return int(QDialog::Rejected);
    });
    ui::showModal(tela);
    const bool fechou = testsupport::scalar(QStringLiteral(
                            "SELECT situacao_redespacho FROM norax_mat.ordem_compra WHERE numero_ordem_compra = 10")) == "F";
    confereContagem(mostrado,
                    QStringLiteral("SELECT quantidade_conferida FROM norax_mat.ordem_compra_redespacho "
                                   "WHERE numero_ordem_compra = 10 AND codigo_material = 10"),
                    dialogs.texts(), excecoes.messages, fechou);
    // count() of a column skips nulls, so 0 means the value typed for material 10 did not spill
    // into material 20. The comparison below ignores both order tables entirely and would not
    // notice it.
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT count(quantidade_conferida) FROM "
                                                 "norax_mat.ordem_compra_redespacho WHERE codigo_material = 20")),
              "0");
    hostile::confereIntacto(antes, {QStringLiteral("norax_mat.ordem_compra"),
                                   QStringLiteral("norax_mat.ordem_compra_redespacho")});
}

INSTANTIATE_TEST_SUITE_P(Valores, RedespachoHostil, ::testing::ValuesIn(hostile::valores()), hostile::nome);

namespace {

// Runs the tests on a conference of order 911 set up before each one; `id` ties their queries to
// that conference.
class ComprasHostil : public ComprasDetalheFixture, public ::testing::WithParamInterface<hostile::Valor> {
protected:
    void SetUp() override
    {
        ComprasDetalheFixture::SetUp();
        hostile::preparaCanario();
        ordem(911);
        // The order comes first, and the id returned here is needed by the release on the next
        // line.
        id = conferencia(911, "E");
        liberacao(911, id, chave(QStringLiteral("11222333000181")));
    }
    // `coluna` is a member function pointer because the position is asked of the screen, which is
    // at hand only inside the script.
    void codigoNovoItem(int (Tela::*coluna)() const, const char *campo, int tecla, const QString &recusa);
    int id = 0;
};

// Tables whose rows may differ after these tests; a change in another table covered by the
// snapshot fails them.
const QStringList Itens{QStringLiteral("norax_mat.item_conferencia_fisica_oc"),
                        QStringLiteral("norax_mat.conferencia_fisica_oc"), QStringLiteral("norax.clausula_in_sessao")};

} // namespace

// "&Gravar" pressed with the count still in its editor.
TEST_P(ComprasHostil, QuantidadeConferida)
{
    const QString antes = hostile::estado();
    QString mostrado;
    bool gravou = false;
    // Whether the save went through is read from the screen right after the click: hidden means
    // saved, still visible means refused. The script returns Rejected either way, so the dialog
    // result says nothing about it.
    confere(911, [&](Tela &t) {
        mostrado = hostile::digitaNaCelula(*t.Grid_ItensOrdemCompra,
                                  t.View_ItensOrdemCompra->index(linhaMaterial(t, 9001), t.colunaQuantidade()), GetParam());
        uitest::KeyboardUser::clica(*t.B_Gravar);
        gravou = !t.isVisible();
        return int(QDialog::Rejected);
    });
    confereContagem(mostrado,
                    QStringLiteral("SELECT quantidade_conferida FROM norax_mat.item_conferencia_fisica_oc "
                                   "WHERE id_conferencia_fisica_oc = %1 AND codigo_material = 9001")
                        .arg(id),
                    dialogs->texts(), erros->messages, gravou);
    hostile::confereIntacto(antes, Itens);
}

// A code typed into a new row and the cell left with `tecla`: a record's code is taken (none of
// the hostile values is one), anything else is refused with `recusa` at most and cleared.
void ComprasHostil::codigoNovoItem(int (Tela::*coluna)() const, const char *campo, int tecla,
                                   const QString &recusa)
{
    const QString antes = hostile::estado();
    confere(911, [&](Tela &t) {
        uitest::KeyboardUser::clica(*t.B_IncluirItemOC);
        // recNo() counts from 1 and model rows from 0, so record 3 is row 2.
        const int linha = t.Q_ItemConferenciaFisica->recNo() - 1;
        hostile::digitaNaCelula(*t.Grid_ItensOrdemCompra, t.View_ItensOrdemCompra->index(linha, (t.*coluna)()),
                               GetParam());
        uitest::KeyboardUser::tecla(*t.Grid_ItensOrdemCompra, tecla);
        // Read from the dataset field rather than the editor, since the check is about what the
        // record kept once the cell was left.
        const QString codigo = t.Q_ItemConferenciaFisica->fieldByName(QString::fromLatin1(campo)).asString();
        // Copied before the script returns, so a dialog raised while the screen closes is not
        // counted.
        const QStringList mensagens = dialogs->texts();
        if (!codigo.trimmed().isEmpty())
            ADD_FAILURE() << "code kept: " << codigo.left(80).toStdString();
        // Silence passes, as does a single `recusa`; the same message shown twice fails.
        EXPECT_TRUE(mensagens.isEmpty() || mensagens == QStringList{recusa}) << mensagens.join('\n').toStdString();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
    // B_Gravar is not pressed, so the row added on screen must not reach the table. `Itens`
    // exempts that table from the snapshot, which leaves this count to catch an extra row.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc WHERE "
                                   "id_conferencia_fisica_oc = %1").arg(id)),
              "2");
    hostile::confereIntacto(antes, Itens);
}

// Leaves the cell with the right arrow, while the unit test uses the left one, so the check is
// exercised in both directions.
TEST_P(ComprasHostil, MaterialItemNaoPrevisto)
{
    codigoNovoItem(&Tela::colunaMaterial, "CODIGO_MATERIAL", Qt::Key_Right, QStringLiteral("Material não encontrado."));
}

TEST_P(ComprasHostil, UnidadeItemNaoPrevisto)
{
    codigoNovoItem(&Tela::colunaUnidade, "CODIGO_UNIDADE_MEDIDA", Qt::Key_Left,
                   QStringLiteral("Unidade de Medida não encontrada."));
}

INSTANTIATE_TEST_SUITE_P(Valores, ComprasHostil, ::testing::ValuesIn(hostile::valores()), hostile::nome);
