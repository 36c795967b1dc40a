// The release of a truck with hostile text in its plate, its driver and an order's NF-e key.
#include "Hostile.h"
#include "TelasFixture.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "KeyboardUser.h"
#include "conference/model/SituacaoConferencia.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"
#include "data/RotinasBanco.h"
#include "db/DatasetModel.h"
#include "db/Query.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/ModalShow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

const QString Incompleto = QStringLiteral(
    "Para Confirmar a Liberação é necessário informar os campos Placa Veículo, Motorista e "
    "preencher a Chave de Acesso em todas as Ordens de Compra!");
// The two tables each test hands to confereIntacto along with the state taken before the release;
// the first is also where gravado and liberacoes look for the result.
const QStringList Liberacoes{QStringLiteral("norax_mat.liberacao_confere_fisica"),
                             QStringLiteral("norax.clausula_in_sessao")};

class LiberarHostil : public TelasTest, public ::testing::WithParamInterface<hostile::Valor> {
protected:
    // Selects the one field that gets the hostile value. The other two get good values, so a
    // refusal can be put down to that field alone.
    enum class Campo { Placa, Motorista, Chave };

    void SetUp() override
    {
        TelasTest::SetUp();
        hostile::preparaCanario();
        // Conference 500 is the id that libera gives to the form, so the two have to change
        // together.
        exec(QStringLiteral("INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, "
                            "ano_ordem_compra, numero_ordem_compra, situacao) VALUES (500, 2026, 1, 'E')"));
        LimpaClausulaIn(2);
        // "2026/1" is the order inserted above, written as year and number; list 2 has to name an
        // order that exists in conference 500.
        InsereClausulaIn(2, QStringLiteral("2026/1"));
    }

    // A user fills the release with the hostile value in `campo` and good values elsewhere, and
    // presses "&Liberar" (the key's editor still open when the key is the hostile one). Returns
    // what the hostile field showed when the button was pressed.
    QString libera(Campo campo)
    {
        const hostile::Valor &v = GetParam();
        // Taken after the rows of SetUp and before the form exists, so the later comparison covers
        // what the form did and not what the fixture inserted.
        antes = hostile::estado();
        TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
        tela.id_Conferencia_OC = 500;
        tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
        QString mostrado;
        // Set before the form runs, because the confirmation comes up inside the modal script,
        // while the click on the button is still being handled.
        dialogs.answer(true);
        modal.then([&](QDialog &) {
            auto preenche = [&](QLineEdit *edit, Campo c, const QString &bom) {
                QTest::mouseClick(edit, Qt::LeftButton);
                edit->setFocus();
                if (campo == c) {
                    hostile::digita(edit, v);
                    // Read back from the box instead of taken from the value: the box may drop or
                    // change characters, and the tests judge the result by what the user saw.
                    mostrado = edit->text();
                } else {
                    QTest::keyClicks(edit, bom);
                }
            };
            preenche(tela.edtPlaca, Campo::Placa, QStringLiteral("ABC1D23"));
            preenche(tela.edtMotorista, Campo::Motorista, QStringLiteral("JOAO"));
            auto &grid = *tela.grd_LiberacaoConferenciaFisica;
            const QModelIndex celula = tela.view_LiberacaoConferenciaFisica->index(0, tela.colunaChave());
            EXPECT_TRUE(uitest::KeyboardUser::clicaCelula(grid, celula));
            QTest::keyClick(&grid, Qt::Key_F2);
            QWidget *editor = uitest::KeyboardUser::editorAberto(grid);
            EXPECT_NE(editor, nullptr);
            // EXPECT_NE records the failure but does not stop the script, so this return keeps a
            // null editor from being used below.
            if (!editor)
                return int(QDialog::Rejected);
            if (campo == Campo::Chave) {
                hostile::digita(editor, v);
                // Read before the click on the button, while the editor is known to exist. The
                // cast relies on the key column being edited in a QLineEdit.
                mostrado = qobject_cast<QLineEdit *>(editor)->text();
            } else {
                QTest::keyClicks(editor, chaveValida(4711));
            }
            uitest::KeyboardUser::clica(*tela.B_Liberar);
            return int(QDialog::Rejected);
        });
        ui::showModal(tela);
        // Checked here so that all three tests also fail on a recorded exception, whatever they go
        // on to check themselves.
        EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
        return mostrado;
    }

    // The column name is pasted into the statement, so pass only fixed names. There is no WHERE
    // either: the answer is meaningful only when the table holds one row, which the callers check
    // first.
    QVariant gravado(const char *coluna)
    {
        return value(QStringLiteral("SELECT %1 FROM norax_mat.liberacao_confere_fisica").arg(QLatin1String(coluna)));
    }
    // Counts the whole table, so the expected 0 or 1 depends on each test starting with no release
    // stored.
    int liberacoes() { return count(QStringLiteral("SELECT count(*) FROM norax_mat.liberacao_confere_fisica")); }

    // Filled by libera and read by the tests afterwards, so libera has to be called before
    // confereIntacto.
    QString antes;
    uitest::ScriptedDialogs dialogs;
    uitest::ScriptedModalShow modal;
    uitest::ExceptionRecorder excecoes;
};

} // namespace

// The plate is what its mask let through: stored as shown, or refused as missing.
TEST_P(LiberarHostil, Placa)
{
    const QString mostrado = libera(Campo::Placa);
    // The branch follows what the mask left in the box, not what was typed: a value whose
    // characters are all dropped counts as a missing plate.
    if (mostrado.trimmed().isEmpty()) {
        EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList{Incompleto});
        EXPECT_EQ(liberacoes(), 0);
    } else {
        // Asked without a kind, so the confirmation must be the only dialog of the whole release,
        // with no warning or error beside it.
        EXPECT_EQ(dialogs.texts(), QStringList{"Confirma a liberação das Ordens de Compra para Conferência Física?"});
        ASSERT_EQ(liberacoes(), 1);
        EXPECT_EQ(gravado("placa_veiculo").toString(), mostrado);
    }
    hostile::confereIntacto(antes, Liberacoes);
}

// The driver is stored exactly as shown (in upper case), or refused with a message.
TEST_P(LiberarHostil, Motorista)
{
    const QString mostrado = libera(Campo::Motorista);
    const QStringList mensagens = dialogs.texts(Kind::Warning) + dialogs.texts(Kind::Error);
    if (mostrado.trimmed().isEmpty()) {
        EXPECT_EQ(mensagens, QStringList{Incompleto});
        EXPECT_EQ(liberacoes(), 0);
    } else if (liberacoes() == 1) {
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        EXPECT_EQ(gravado("nome_motorista").toString(), mostrado.toUpper());
        // Upper-casing comes before the cut to 60 because it can lengthen the text: "straße" has 6
        // characters and "STRASSE" has 7. A value of 70 plain letters shows its first 60.
        EXPECT_EQ(mostrado, GetParam().texto.toUpper().left(60));
    } else {
        // Any count other than 1 ends up here, so a release stored twice fails on this line.
        EXPECT_EQ(liberacoes(), 0);
        EXPECT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
    }
    hostile::confereIntacto(antes, Liberacoes);
}

// Only a valid 44-digit key is ever stored; none of these is one.
TEST_P(LiberarHostil, ChaveNFe)
{
    const QString mostrado = libera(Campo::Chave);
    EXPECT_EQ(liberacoes(), 0);
    const QStringList mensagens = dialogs.texts(Kind::Warning) + dialogs.texts(Kind::Error);
    // Has to stop the test when it fails, since first() below needs a list that is not empty.
    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
    if (SituacaoConferencia::CaracteresChaveNFe(mostrado).trimmed().isEmpty())
        EXPECT_EQ(mensagens.first(), Incompleto);
    else
        EXPECT_TRUE(mensagens.first().startsWith("Atenção! ") && mensagens.first().endsWith(" Por favor, verifique!"))
            << mensagens.first().toStdString();
    hostile::confereIntacto(antes, Liberacoes);
}

INSTANTIATE_TEST_SUITE_P(Valores, LiberarHostil, ::testing::ValuesIn(hostile::valores()), hostile::nome);
