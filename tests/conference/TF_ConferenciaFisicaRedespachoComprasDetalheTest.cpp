/*
 * Drives the purchase detail screen like a user and compares widgets, messages and stored rows. A
 * test inserts an order, then its conference, then the release that names the conference, and
 * calls confere, which opens the detail and runs the callback while it is shown. Checks on the
 * screen belong inside the callback; checks after confere see what reached the database. Warnings,
 * questions and errors pile up in dialogs and erros, so tables of cases clear them between rounds.
 */
#include "ComprasDetalheFixture.h"
#include "CountSummary.h"
#include "KeyboardUser.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

// Supplier 501, the one of the orders. CnpjFilial shares its first eight characters and is
// supplier 502, a branch; CnpjOutra is unrelated.
const QString CnpjCompra = "11222333000181";
const QString CnpjFilial = "11222333000262";
const QString CnpjOutra = "44555666000177";
// Its root differs from CnpjCompra's, yet the closing test accepts it, so kinship between
// suppliers cannot be told from the CNPJ text alone.
const QString CnpjAlfanumerico = "0X0J92JY000196"; // a branch of the same head office

// A column counts as editable only if it is both writable and reachable by focus; one of the two
// alone would not let a user type into it.
bool editavel(TF_ConferenciaFisicaRedespachoComprasDetalhe &t, int col)
{
    return !t.Grid_ItensOrdemCompra->isColumnReadOnly(col) && t.Grid_ItensOrdemCompra->isColumnFocusable(col);
}

} // namespace

using ComprasDetalheTest = ComprasDetalheFixture;

// Opening ---------------------------------------------------------------------------------------

TEST_F(ComprasDetalheTest, OpeningFollowsTheStoredSituation)
{
    // A row pairs the stored situation and the partial receipt flag with the expected buttons,
    // edits and caption, and with the situation found in the database after closing.
    struct Caso {
        const char *situacao;
        int origemParcial;
        const char *caption;
        bool conferirHabilitado;
        bool quantidadeEditavel;
        bool edicaoHabilitada;
        bool incluir;
        const char *situacaoGravada;
        const char *legenda;
    };
    // Opening changes the stored situation in one case only: "A" from a partial receipt becomes
    // "E" and can be counted. A plain "A" stays as it is and offers "&Reabrir", and "C" disables
    // counting, saving and editing altogether.
    const Caso casos[] = {
        {"E", 0, "&Conferido", true, true, true, true, "E", "Em Conferência"},
        {"F", 0, "&Reabrir", true, false, true, false, "F", "Conferido"},
        {"A", 0, "&Reabrir", true, false, true, false, "A", "Aguardando Chegada"},
        {"A", 1, "&Conferido", true, true, true, true, "E", "Em Conferência"},
        {"C", 0, "&Reabrir", false, false, false, false, "C", "Conferido"},
    };
    // Each case gets an order of its own, starting at 101, so the plate "ABC1D101" also proves
    // that the header belongs to that order.
    int numero = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + " parcial " + std::to_string(c.origemParcial));
        ordem(++numero);
        const int id = conferencia(numero, c.situacao, c.origemParcial);
        liberacao(numero, id, chave(CnpjCompra));
        // Cleared so that the id left by the previous case cannot satisfy the receipt check.
        reciboConferencia.clear();
        const bool mostrada = confere(numero, [&](Tela &t) {
            EXPECT_EQ(t.B_Conferir->text(), QString(c.caption));
            EXPECT_EQ(t.B_Conferir->isEnabled(), c.conferirHabilitado);
            EXPECT_EQ(t.B_Gravar->isEnabled(), c.conferirHabilitado);
            EXPECT_EQ(t.Edit_ChaveNFE->isEnabled(), c.edicaoHabilitada);
            EXPECT_EQ(t.Edt_Documento->isEnabled(), c.edicaoHabilitada);
            EXPECT_EQ(t.Grid_ItensOrdemCompra->isColumnReadOnly(t.colunaQuantidade()), !c.quantidadeEditavel);
            // The quantity cells follow the same rule in colour: pale yellow while a count can be
            // typed, grey while the column is locked.
            EXPECT_EQ(t.corQuantidade(), c.quantidadeEditavel ? QColor(255, 255, 225) : QColor(0xD4, 0xD0, 0xC8));
            EXPECT_EQ(t.B_IncluirItemOC->isEnabled(), c.incluir);
            EXPECT_EQ(t.B_ExcluirItemOC->isEnabled(), c.incluir);
            EXPECT_EQ(t.lblSituacao->text(), QString::fromUtf8(c.legenda));
            EXPECT_EQ(t.lblPlacaVeiculo->text(), QString("ABC1D%1").arg(numero));
            EXPECT_EQ(t.Q_ItemConferenciaFisica->recordCount(), 2);
            // "&Recibo" works in every situation, a concluded conference included.
            t.B_Recibo->click();
            EXPECT_EQ(reciboConferencia.toInt(), id);
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(mostrada);
        EXPECT_EQ(campoConferencia(id, "situacao"), QString(c.situacaoGravada));
    }
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
}

// Whoever counts must not be able to see the ordered quantity. The test looks for it as a field
// and also in the text of both queries, so that it is not even fetched.
TEST_F(ComprasDetalheTest, TheCountIsBlind)
{
    ordem(201);
    const int id = conferencia(201, "E");
    liberacao(201, id, chave(CnpjCompra));
    confere(201, [&](Tela &t) {
        // findField reports an absent field as null, which is the wanted result here.
        EXPECT_EQ(t.Q_ItemConferenciaFisica->findField("QUANTIDADE_PEDIDA"), nullptr);
        EXPECT_FALSE(t.Q_ItemConferenciaFisica->sql().text().contains("PEDIDA", Qt::CaseInsensitive));
        EXPECT_FALSE(t.Q_CabecalhoDetalhes->sql().text().contains("PEDIDA", Qt::CaseInsensitive));
        return int(QDialog::Rejected);
    });
}

TEST_F(ComprasDetalheTest, HeaderShowsTheOrdersOwnReleaseAndTheConferencesCorrectedKey)
{
    // Two orders released on one truck: both release rows carry the first order's conference.
    ordem(211);
    ordem(212);
    const int id = conferencia(211, "E");
    liberacao(211, id, chave(CnpjCompra, "55", 1, 211));
    // Order 212 is released on the conference of order 211. The header must therefore be found by
    // order as well as by conference; by conference alone it would return two rows.
    liberacao(212, id, chave(CnpjCompra, "55", 1, 212));
    confere(211, [&](Tela &t) {
        EXPECT_EQ(t.Q_CabecalhoDetalhes->recordCount(), 1);
        EXPECT_EQ(t.lblPlacaVeiculo->text(), "ABC1D211");
        EXPECT_EQ(t.Q_CabecalhoDetalhes->fieldByName("CHAVE_ACESSO_NFE").asString(), chave(CnpjCompra, "55", 1, 211));
        return int(QDialog::Rejected);
    });
    // A key corrected on the screen is stored on the conference and shown at the next opening.
    const QString corrigida = chave(CnpjFilial, "55", 2, 9911);
    confere(211, [&](Tela &t) {
        // The corrected key belongs to another supplier, series and number than the release, so
        // the next opening can tell the conference's key from the release's.
        digitaChave(t, corrigida);
        t.B_Gravar->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(campoConferencia(id, "chave_acesso_nfe"), corrigida);
    confere(211, [&](Tela &t) {
        EXPECT_EQ(t.Q_CabecalhoDetalhes->fieldByName("CHAVE_ACESSO_NFE").asString(), corrigida);
        // The number is taken from the key, where it is padded to nine digits, and is shown
        // without the leading zeros.
        EXPECT_EQ(t.Edt_Documento->text(), "9911");
        return int(QDialog::Rejected);
    });
}

// An order can change between the search and the click. The detail then opens, gives a single
// warning that names the order, and closes by itself, without an error message.
TEST_F(ComprasDetalheTest, AnOrderNoLongerConferrableClosesWithOneMessage)
{
    ordem(221, 1, "A");
    const int id = conferencia(221, "E");
    liberacao(221, id, chave(CnpjCompra));
    // Listed while accepted; refused by the acceptance control before the user confers it.
    principal->CkB_ConferenciaFisicaCompra->setChecked(true);
    principal->B_Localiza->click();
    ASSERT_TRUE(principal->Qr_Compras->locate("DOCUMENTO_OC", QString("%1/221").arg(Ano)));
    // Changed directly in the database after the search, so the main screen still holds the
    // accepted order.
    testsupport::exec(QString("UPDATE norax_mat.ordem_compra SET situacao_redespacho = 'R'"
                              " WHERE numero_ordem_compra = 221"));
    principal->B_Conferir->click();
    QApplication::processEvents();
    EXPECT_EQ(modal->shownClasses, QStringList{"TF_ConferenciaFisicaRedespachoComprasDetalhe"});
    ASSERT_EQ(dialogs->texts(Kind::Warning).size(), 1);
    EXPECT_TRUE(dialogs->texts(Kind::Warning)[0].contains(QString("%1/221").arg(Ano)));
    EXPECT_TRUE(erros->messages.isEmpty());
}

// The NF-e key ----------------------------------------------------------------------------------

TEST_F(ComprasDetalheTest, LeavingTheKeyEdit)
{
    QString chaveRuim = chave(CnpjCompra);
    // Position 43 is the last of the 44 characters, the check digit. Raising it by one modulo 10
    // (9 becomes 0) makes exactly that digit wrong and keeps the length valid.
    chaveRuim[43] = QChar('0' + (chaveRuim[43].digitValue() + 1) % 10);
    struct Caso {
        // The expected header fields use a null QVariant for a field that must be empty after the
        // edit is left.
        const char *nome;
        QString chave;
        QString mensagem;             // error shown, empty for none
        QVariant numero, serie, fornecedor; // header fields after leaving
        bool edicaoAberta;            // number and series edits enabled afterwards
        bool vinculoLimpo;            // SEQUENCIAL_NOTA_ENTRADA cleared
    };
    // Three outcomes are covered. A malformed key changes nothing in the header. A blank key
    // clears number, series and link but keeps the supplier, and an unknown supplier clears that
    // as well. A valid key fills the header and locks number and series; its series 007 becomes
    // "7" for model 55 and stays "007" for model 01.
    const Caso casos[] = {
        {"em branco", "", "", QVariant(), QVariant(), 501, true, true},
        {"dígito errado", chaveRuim, "Atenção! Chave de Acesso Inválida!\r\n. Por favor, verifique!", 4321, "7", 501, true,
         false},
        {"curta", chave(CnpjCompra).left(43), "Atenção! Chave de Acesso deve possuir 44 dígitos\r\n. Por favor, verifique!",
         4321, "7", 501, true, false},
        {"fornecedor desconhecido", chave("99888777000166"),
         "Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (99.888.777/0001-66). Por favor, "
         "verifique!",
         QVariant(), QVariant(), QVariant(), true, true},
        {"modelo 55 formata a série", chave(CnpjFilial, "55", 7, 123456), "", 123456, "7", 502, false, false},
        {"modelo sem formato mantém os três dígitos", chave(CnpjCompra, "01", 7, 88), "", 88, "007", 501, false, false},
        {"CNPJ alfanumérico digitado em minúsculas", chave("0X0J92JY000196", "55", 2, 31).toLower(), "", 31, "2", 504,
         false, false},
    };
    ordem(301);
    const int id = conferencia(301, "E");
    // Gives the stored link a real invoice to point at. A valid key leaves that link alone at this
    // stage; it is worked out again only when the screen is saved.
    testsupport::exec("INSERT INTO norax_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie,"
                      " codigo_fornecedor, codigo_empresa) VALUES (77, 4321, '7', 501, 7)");
    liberacao(301, id, chave(CnpjCompra));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases share one conference, so its header is put back to the same starting values
        // before each opening.
        testsupport::exec(QString("UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 4321, serie = '7',"
                                  " codigo_fornecedor_nota = 501, sequencial_nota_entrada = 77, chave_acesso_nfe = NULL"
                                  " WHERE id_conferencia_fisica_oc = %1")
                              .arg(id));
        dialogs->clear();
        confere(301, [&](Tela &t) {
            digitaChave(t, c.chave);
            db::Dataset &h = *t.Q_CabecalhoDetalhes;
            EXPECT_EQ(dialogs->texts(Kind::Error), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
            // Null is tested apart from the value, so an empty number cannot pass for a numeric
            // one.
            EXPECT_EQ(h.fieldByName("NUMERO_NOTA_ENTRADA").asVariant().isNull(), c.numero.isNull());
            if (!c.numero.isNull()) {
                EXPECT_EQ(h.fieldByName("NUMERO_NOTA_ENTRADA").asInteger(), c.numero.toInt());
            }
            EXPECT_EQ(h.fieldByName("SERIE").asString(), c.serie.toString());
            EXPECT_EQ(h.fieldByName("CODIGO_FORNECEDOR_NOTA").asString(), c.fornecedor.toString());
            EXPECT_EQ(h.fieldByName("SEQUENCIAL_NOTA_ENTRADA").isNull(), c.vinculoLimpo);
            EXPECT_EQ(t.Edt_Documento->isEnabled(), c.edicaoAberta);
            EXPECT_EQ(t.Edt_Serie->isEnabled(), c.edicaoAberta);
            EXPECT_EQ(t.Edt_Serie->text(), c.serie.toString());
            return int(QDialog::Rejected);
        });
    }
}

// Closing and reopening -------------------------------------------------------------------------

TEST_F(ComprasDetalheTest, ClosingValidationsInTheirOrder)
{
    // Stored values go in by SQL before the screen opens, while a typed key passes through the
    // edit and fills number, series and supplier on its way.
    struct Caso {
        const char *nome;
        QString chaveGravada;           // stored on the conference before opening
        QString numero, serie;          // stored number and series ("" = null)
        QString chaveDigitada;          // typed on the screen, "" = none
        QString aviso;                  // warning, "" when the conference closes
    };
    const QString mesmaRede = "Não foi possível Fechar porque o Fornecedor da Nota não é o mesmo da Ordem de Compra ou "
                              "não pertence a mesma Rede!";
    // The checks run in a fixed order: key, number, series, supplier. Each of the first three
    // cases fills everything but the one value it is about, and the unrelated supplier's key
    // supplies number and series itself, so only the last check can stop it.
    const Caso casos[] = {
        {"sem chave", "", "10", "1", "",
         "Atenção! Não foi possível Fechar a Conferência porque a Chave de Acesso não foi informada!"},
        {"sem número", chave(CnpjCompra), "", "1", "", "Atenção! O Número do Documento deve ser informado!"},
        {"sem série", chave(CnpjCompra), "10", "", "", "Atenção! A Série deve ser informada!"},
        {"fornecedor não relacionado", "", "", "", chave(CnpjOutra), mesmaRede},
        {"filial do fornecedor", "", "", "", chave(CnpjFilial), ""},
        {"o próprio fornecedor", "", "", "", chave(CnpjCompra), ""},
        {"filial de CNPJ alfanumérico, chave em minúsculas", "", "", "",
         chave(CnpjAlfanumerico).toLower(), ""},
    };
    int numero = 400;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ordem(++numero);
        const int id = conferencia(numero, "E");
        // The release carries no key, as the header would otherwise take it from there and the
        // case without a key could not arise.
        liberacao(numero, id, "");
        // Turns an empty text into SQL NULL and quotes any other, so that an absent value is
        // stored as null and not as an empty string.
        auto lit = [](const QString &s) { return s.isEmpty() ? QString("NULL") : "'" + s + "'"; };
        // The count of 3 on the items keeps the check for counted quantities from stopping the
        // closing before or after the checks under test.
        testsupport::exec(QString("UPDATE norax_mat.conferencia_fisica_oc SET chave_acesso_nfe = %1,"
                                  " numero_nota_entrada = %2, serie = %3 WHERE id_conferencia_fisica_oc = %4;"
                                  "UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 3"
                                  " WHERE id_conferencia_fisica_oc = %4")
                              .arg(lit(c.chaveGravada), lit(c.numero), lit(c.serie))
                              .arg(id));
        dialogs->clear();
        confere(numero, [&](Tela &t) {
            if (!c.chaveDigitada.isEmpty())
                digitaChave(t, c.chaveDigitada);
            t.B_Conferir->click();
            if (!c.aviso.isEmpty()) {
                EXPECT_TRUE(t.isVisible());
            }
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(dialogs->texts(Kind::Warning), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        EXPECT_EQ(campoConferencia(id, "situacao"), c.aviso.isEmpty() ? "F" : "E");
        // The closing user must be filled exactly when no warning came, so both sides of the
        // comparison flip together.
        EXPECT_EQ(campoConferencia(id, "usuario_fechamento").isEmpty(), !c.aviso.isEmpty());
        if (c.aviso.isEmpty()) {
            EXPECT_EQ(campoConferencia(id, "usuario_fechamento"), valor("SELECT session_user"));
            // The time is compared on the server against its own clock, which keeps the clock of
            // the test machine out of it.
            EXPECT_EQ(valor(QString("SELECT data_fechamento BETWEEN norax.sysdate() - interval '1 minute' AND"
                                    " norax.sysdate() FROM norax_mat.conferencia_fisica_oc"
                                    " WHERE id_conferencia_fisica_oc = %1")
                                .arg(id)),
                      "t");
        }
    }
}

// The toolbar must take over a key whose edit was never left. Without that, saving would store the
// old key, or the new one without its number and supplier.
TEST_F(ComprasDetalheTest, AKeyStillBeingTypedIsTakenByGravar)
{
    ordem(521);
    const int id = conferencia(521, "E");
    liberacao(521, id, chave(CnpjCompra));
    const QString nova = chave(CnpjFilial, "55", 4, 8080);
    confere(521, [&](Tela &t) {
        // Typed, and the toolbar clicked without leaving the edit.
        t.Edit_ChaveNFE->clear();
        // insert puts the text in without leaving the edit, and the programmatic click does not
        // move the focus either, so no leave event helps the save.
        t.Edit_ChaveNFE->insert(nova);
        t.B_Gravar->click();
        EXPECT_FALSE(t.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(campoConferencia(id, "chave_acesso_nfe"), nova);
    // Number 8080 and supplier 502 are not typed anywhere; they come from the key, so finding them
    // stored proves that it was evaluated before the write.
    EXPECT_EQ(campoConferencia(id, "numero_nota_entrada"), "8080");
    EXPECT_EQ(campoConferencia(id, "codigo_fornecedor_nota"), "502");
}

// Closing without a single count saves the header first and refuses only the change of situation.
// The screen stays open for the counts to be entered.
TEST_F(ComprasDetalheTest, ConferidoWithoutCountsSavesButKeepsTheSituation)
{
    ordem(501);
    const int id = conferencia(501, "E");
    liberacao(501, id, chave(CnpjCompra));
    bool aberta = false;
    confere(501, [&](Tela &t) {
        digitaChave(t, chave(CnpjFilial, "55", 3, 777));
        t.B_Conferir->click();
        // Noted inside the callback, because the screen is closed in any case by the time confere
        // returns.
        aberta = t.isVisible();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(dialogs->texts(Kind::Warning), QStringList{"Atenção! Nenhuma \"Quantidade Conferida\" foi informada!"});
    EXPECT_EQ(campoConferencia(id, "situacao"), "E");
    // The header was saved all the same.
    EXPECT_EQ(campoConferencia(id, "numero_nota_entrada"), "777");
    EXPECT_EQ(campoConferencia(id, "codigo_fornecedor_nota"), "502");
    EXPECT_EQ(campoConferencia(id, "chave_acesso_nfe"), chave(CnpjFilial, "55", 3, 777));
}

// Reopening sets the conference back to "E", empties the closing user and date, and unlocks the
// screen in place without asking anything.
TEST_F(ComprasDetalheTest, ReabrirClearsTheClosingAndStaysOpen)
{
    ordem(511);
    const int id = conferencia(511, "F");
    liberacao(511, id, chave(CnpjCompra));
    // Starts from a complete closing made by another user, so the empty fields checked at the end
    // must have been cleared by the reopening.
    testsupport::exec(QString("UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 5501, serie = '1',"
                              " usuario_fechamento = 'OUTRO', data_fechamento = norax.sysdate(),"
                              " chave_acesso_nfe = '%2' WHERE id_conferencia_fisica_oc = %1;"
                              "UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 2"
                              " WHERE id_conferencia_fisica_oc = %1")
                          .arg(id)
                          .arg(chave(CnpjCompra)));
    confere(511, [&](Tela &t) {
        EXPECT_EQ(t.B_Conferir->text(), "&Reabrir");
        t.B_Conferir->click();
        // Unlike a successful closing or saving, reopening does not close the screen, since the
        // user is about to go on counting.
        EXPECT_TRUE(t.isVisible());
        EXPECT_EQ(t.B_Conferir->text(), "&Conferido");
        EXPECT_FALSE(t.Grid_ItensOrdemCompra->isColumnReadOnly(t.colunaQuantidade()));
        EXPECT_TRUE(t.B_IncluirItemOC->isEnabled());
        EXPECT_EQ(t.lblSituacao->text(), "Em Conferência");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(campoConferencia(id, "situacao"), "E");
    EXPECT_EQ(campoConferencia(id, "usuario_fechamento"), "");
    EXPECT_EQ(campoConferencia(id, "data_fechamento"), "");
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(ComprasDetalheTest, RedispatchOrdersAreClosedOnlyWhenAccepted)
{
    struct Caso {
        const char *situacaoNoClique;
        QString aviso;
    };
    // Only "A" lets a redispatch order close. "R" has a message of its own, while "P" and "C"
    // share the one about the acceptance screen.
    const Caso casos[] = {
        {"R", "Operação não permitida! O Redespacho desta Ordem de Compra foi Recusado! "},
        {"P", "Operação não permitida! Esta Ordem de Compra é de Redespacho e não passou pela Tela de Controle para o "
              "Aceite!"},
        {"C", "Operação não permitida! Esta Ordem de Compra é de Redespacho e não passou pela Tela de Controle para o "
              "Aceite!"},
        {"A", ""},
    };
    int numero = 600;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.situacaoNoClique);
        ordem(++numero, 1, "A");
        const int id = conferencia(numero, "E");
        liberacao(numero, id, chave(CnpjCompra));
        // Count, number and series are all in place, so acceptance is the only thing left that can
        // prevent the closing.
        testsupport::exec(QString("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 1"
                                  " WHERE id_conferencia_fisica_oc = %1;"
                                  "UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 5501, serie = '1'"
                                  " WHERE id_conferencia_fisica_oc = %1")
                              .arg(id));
        dialogs->clear();
        confere(numero, [&](Tela &t) {
            // The order was accepted when the screen opened and changes only now. The closing must
            // therefore read the situation again at the click and not rely on what was loaded at
            // opening.
            testsupport::exec(QString("UPDATE norax_mat.ordem_compra SET situacao_redespacho = '%1'"
                                      " WHERE numero_ordem_compra = %2")
                                  .arg(c.situacaoNoClique)
                                  .arg(numero));
            t.B_Conferir->click();
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(dialogs->texts(Kind::Warning), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        EXPECT_EQ(campoConferencia(id, "situacao"), c.aviso.isEmpty() ? "F" : "E");
    }
}

// Saving ----------------------------------------------------------------------------------------

TEST_F(ComprasDetalheTest, GravarLinksTheEntryInvoiceOnlyWhenTheInvoiceChanged)
{
    // The link to the entry invoice is looked up again only if number, series or supplier changed.
    // The steps go through an unchanged header, a registered invoice, an unregistered one and a
    // cleared key, all on the same conference.
    ordem(701);
    const int id = conferencia(701, "E");
    liberacao(701, id, chave(CnpjCompra, "55", 1, 5501));
    // The stored link points at an invoice that the invoice data would not find.
    testsupport::exec(QString("INSERT INTO norax_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie,"
                              " codigo_fornecedor, codigo_empresa) VALUES (90, 1, '9', 501, 7),"
                              " (91, 5501, '1', 502, 7);"
                              "UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 4321, serie = '2',"
                              " codigo_fornecedor_nota = 501, sequencial_nota_entrada = 90"
                              " WHERE id_conferencia_fisica_oc = %1")
                          .arg(id));
    bool fechou = false;
    confere(701, [&](Tela &t) {
        // Saved without touching the header. Link 90 points at invoice 1 series 9 while the header
        // says 4321 series 2, so any new lookup would have replaced or emptied it.
        t.B_Gravar->click();
        fechou = !t.isVisible();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(campoConferencia(id, "sequencial_nota_entrada"), "90");

    // The branch's invoice 5501 series 1 is registered: typing its key re-links it.
    confere(701, [&](Tela &t) {
        // The key gives number 5501, series 1 and supplier 502, which is invoice 91; its series
        // and supplier differ from those of invoice 90.
        digitaChave(t, chave(CnpjFilial, "55", 1, 5501));
        t.B_Gravar->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(campoConferencia(id, "sequencial_nota_entrada"), "91");

    // An invoice not registered yet leaves no link.
    confere(701, [&](Tela &t) {
        digitaChave(t, chave(CnpjFilial, "55", 1, 5502));
        t.B_Gravar->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(campoConferencia(id, "sequencial_nota_entrada"), "");
    // Clearing the key clears number, series and link.
    confere(701, [&](Tela &t) {
        digitaChave(t, "");
        t.B_Gravar->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(campoConferencia(id, "numero_nota_entrada"), "");
    EXPECT_EQ(campoConferencia(id, "serie"), "");
    EXPECT_EQ(campoConferencia(id, "sequencial_nota_entrada"), "");
}

// A count is written in two ways: at once when the cursor goes to another row, and on saving for
// the one still open in its cell.
TEST_F(ComprasDetalheTest, CountsAreWrittenWhenTheCursorLeavesTheRowAndByGravar)
{
    ordem(711);
    const int id = conferencia(711, "E");
    liberacao(711, id, chave(CnpjCompra));
    confere(711, [&](Tela &t) {
        const int q = t.colunaQuantidade();
        // Typed with a decimal comma, as users do, and stored with four decimals: "12,5" becomes
        // 12.5000.
        digitaCelula(t, linhaMaterial(t, 9001), q, "12,5");
        // Left for the next row: written at once.
        EXPECT_EQ(valor(QString("SELECT quantidade_conferida FROM norax_mat.item_conferencia_fisica_oc"
                                " WHERE id_conferencia_fisica_oc = %1 AND codigo_material = 9001")
                            .arg(id)),
                  "12.5000");
        // The next count typed, and "&Gravar" clicked without leaving the cell.
        digitaSemSair(t, linhaMaterial(t, 9002), q, "3,25");
        // A real mouse click is used so that focus and editor behave as they do for a user who
        // goes straight from the cell to the button.
        uitest::KeyboardUser::clica(*t.B_Gravar);
        EXPECT_FALSE(t.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(testsupport::countSummary(id),
              "9001=12.5000 9002=3.2500");
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
}

TEST_F(ComprasDetalheTest, AFailedSaveRollsEverythingBackAndARetryStoresEveryCount)
{
    // A server-side refusal of the count 13 while the table "falha_item" says so: at the
    // statement, or only when the transaction commits.
    testsupport::exec("CREATE TABLE IF NOT EXISTS public.falha_item (quantidade numeric);"
                      "CREATE OR REPLACE FUNCTION public.falha_item_trg() RETURNS trigger LANGUAGE plpgsql AS $$"
                      " BEGIN IF EXISTS (SELECT 1 FROM public.falha_item f WHERE f.quantidade = NEW.quantidade_conferida)"
                      " THEN RAISE EXCEPTION 'Contagem recusada pelo servidor'; END IF; RETURN NEW; END $$");
    // The first trigger raises while the update statement runs. The second is a deferred
    // constraint trigger and raises only at the commit, when every statement has already
    // succeeded, so the save must also cope with a failing commit.
    const struct {
        const char *nome;
        const char *gatilho;
    } casos[] = {
        {"no comando", "CREATE TRIGGER falha_item BEFORE UPDATE ON norax_mat.item_conferencia_fisica_oc"
                       " FOR EACH ROW EXECUTE FUNCTION public.falha_item_trg()"},
        {"na confirmação", "CREATE CONSTRAINT TRIGGER falha_item AFTER UPDATE ON norax_mat.item_conferencia_fisica_oc"
                           " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.falha_item_trg()"},
    };
    int numero = 720;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ordem(++numero);
        const int id = conferencia(numero, "E");
        liberacao(numero, id, chave(CnpjCompra));
        // The row with 13 arms the trigger; as long as it is there, any update that sets the count
        // to 13 is refused.
        testsupport::exec(QString("INSERT INTO public.falha_item VALUES (13);") + c.gatilho);
        auto quantidades = [&] {
            return testsupport::countSummary(id);
        };
        erros->messages.clear();
        confere(numero, [&](Tela &t) {
            db::Dataset &itens = *t.Q_ItemConferenciaFisica;
            const int q = t.colunaQuantidade();
            // The grid rows are looked up by material code, so the test does not depend on the
            // order in which the items are listed.
            const int r9001 = linhaMaterial(t, 9001), r9002 = linhaMaterial(t, 9002);
            // 13 on the second row: refused when the user leaves the row, the row keeps its count.
            digitaCelula(t, r9002, q, "13", Fica);
            // Moving the current cell to another row is what makes the grid write the row being
            // left, and that write is refused here.
            t.Grid_ItensOrdemCompra->setCurrentIndex(t.View_ItensOrdemCompra->index(r9001, q));
            QApplication::processEvents();
            EXPECT_EQ(erros->messages.size(), 1);
            // Then 7 on the first row, and "&Gravar": the 7 is written first, the 13 fails, all
            // is rolled back.
            digitaCelula(t, r9001, q, "7", Fica);
            erros->messages.clear();
            t.B_Gravar->click();
            EXPECT_TRUE(t.isVisible());
            EXPECT_EQ(erros->messages.size(), 1);
            EXPECT_TRUE(erros->messages.value(0).contains("Contagem recusada pelo servidor"));
            // The database shows neither count: the 7 was accepted by the server but rolled back
            // together with the refused 13.
            EXPECT_EQ(quantidades(), "9001=- 9002=-");
            // The list must not count as saved. Both typed values are still in it and it is still
            // pending, otherwise the retry would have nothing to write.
            EXPECT_NE(itens.state(), db::DatasetState::Browse);
            EXPECT_EQ(itens.valueAt(r9001, "QUANTIDADE_CONFERIDA").toDouble(), 7);
            EXPECT_EQ(itens.valueAt(r9002, "QUANTIDADE_CONFERIDA").toDouble(), 13);
            // A transaction left open after the failure would swallow the later writes of the same
            // connection.
            EXPECT_FALSE(Data_Base().inTransaction());
            // The cause removed, a retry stores every typed count.
            testsupport::exec("DELETE FROM public.falha_item");
            // The table that armed the trigger is empty now, so the same click goes through with
            // nothing typed again.
            erros->messages.clear();
            t.B_Gravar->click();
            EXPECT_FALSE(t.isVisible());
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(quantidades(), "9001=7.0000 9002=13.0000");
        EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
        // The next case creates a trigger with the same name on the same table, which PostgreSQL
        // would reject while this one exists.
        testsupport::exec("DROP TRIGGER falha_item ON norax_mat.item_conferencia_fisica_oc");
    }
}

// Leaving the screen saves as well, so a refused save has to keep it open with the typed count, or
// the count would be lost without the user being able to retry.
TEST_F(ComprasDetalheTest, SairKeepsTheScreenOpenWhenItsSaveFails)
{
    ordem(731);
    const int id = conferencia(731, "E");
    liberacao(731, id, chave(CnpjCompra));
    // The trigger refuses every update of an item, whatever its value, until it is dropped inside
    // the callback.
    testsupport::exec(QString("UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 5501, serie = '1'"
                              " WHERE id_conferencia_fisica_oc = %1;"
                              "CREATE OR REPLACE FUNCTION public.recusa_item() RETURNS trigger LANGUAGE plpgsql AS $$"
                              " BEGIN RAISE EXCEPTION 'Gravação recusada'; END $$;"
                              "CREATE TRIGGER recusa_item BEFORE UPDATE ON norax_mat.item_conferencia_fisica_oc"
                              " FOR EACH ROW EXECUTE FUNCTION public.recusa_item()")
                          .arg(id));
    confere(731, [&](Tela &t) {
        const int linha = linhaMaterial(t, 9001);
        digitaSemSair(t, linha, t.colunaQuantidade(), "4");
        uitest::KeyboardUser::clica(*t.B_Sair);
        EXPECT_TRUE(t.isVisible());
        EXPECT_EQ(erros->messages.size(), 1);
        EXPECT_EQ(t.Q_ItemConferenciaFisica->valueAt(linha, "QUANTIDADE_CONFERIDA").toDouble(), 4);
        testsupport::exec("DROP TRIGGER recusa_item ON norax_mat.item_conferencia_fisica_oc");
        // With the trigger gone the second click saves the 4 that was kept and then closes the
        // screen.
        uitest::KeyboardUser::clica(*t.B_Sair);
        EXPECT_FALSE(t.isVisible());
        return int(QDialog::Rejected);
    });
    // sum skips the uncounted row, so 4.0000 means that this one count arrived and nothing else
    // did.
    EXPECT_EQ(valor(QString("SELECT sum(quantidade_conferida) FROM norax_mat.item_conferencia_fisica_oc"
                            " WHERE id_conferencia_fisica_oc = %1")
                        .arg(id)),
              "4.0000");
}

TEST_F(ComprasDetalheTest, ALostConnectionDuringASaveGivesOneMessageAndWritesNothing)
{
    ordem(741);
    const int id = conferencia(741, "E");
    liberacao(741, id, chave(CnpjCompra));
    // The trigger makes the server end its own session as soon as a count of 66 arrives, so the
    // connection breaks in the middle of the save.
    testsupport::exec("CREATE OR REPLACE FUNCTION public.derruba_sessao() RETURNS trigger LANGUAGE plpgsql AS $$"
                      " BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;"
                      "CREATE TRIGGER derruba_sessao BEFORE UPDATE ON norax_mat.item_conferencia_fisica_oc"
                      " FOR EACH ROW WHEN (NEW.quantidade_conferida = 66) EXECUTE FUNCTION public.derruba_sessao()");
    confere(741, [&](Tela &t) {
        const int q = t.colunaQuantidade();
        // This count is committed by leaving the row, before the connection breaks, and must
        // survive it.
        digitaSemSair(t, linhaMaterial(t, 9001), q, "5");
        uitest::KeyboardUser::tecla(*t.Grid_ItensOrdemCompra, Qt::Key_Down); // the row left: written at once
        const int r9002 = linhaMaterial(t, 9002);
        digitaSemSair(t, r9002, q, "66");
        uitest::KeyboardUser::clica(*t.B_Gravar);
        EXPECT_TRUE(t.isVisible());
        // Every further statement of the save would fail as well once the connection is gone, but
        // the user gets one message, and the typed 66 stays in the list.
        EXPECT_EQ(erros->messages.size(), 1) << erros->messages.join(" | ").toStdString();
        EXPECT_EQ(t.Q_ItemConferenciaFisica->valueAt(r9002, "QUANTIDADE_CONFERIDA").toDouble(), 66);
        return int(QDialog::Rejected);
    });
    testsupport::exec("DROP TRIGGER derruba_sessao ON norax_mat.item_conferencia_fisica_oc");
    // The 5 written earlier is there; the 66 that broke the session is not.
    EXPECT_EQ(testsupport::countSummary(id),
              "9001=5.0000 9002=-");
    // The main screen's reload after the detail closed also met the lost connection.
    erros->messages.clear();
}

// Unplanned items -------------------------------------------------------------------------------

TEST_F(ComprasDetalheTest, TheMaterialLookupOffersOnlyFreeUnblockedMaterialsAndClosesNameAndUnit)
{
    // Adds an unplanned item through the material lookup. The lookup must leave out materials
    // already in the conference, services and blocked ones, and choosing one fills name and unit
    // and closes both columns.
    ordem(801);
    const int id = conferencia(801, "E");
    liberacao(801, id, chave(CnpjCompra));
    QStringList oferecidos;
    confere(801, [&](Tela &t) {
        t.B_IncluirItemOC->click();
        db::Dataset &itens = *t.Q_ItemConferenciaFisica;
        EXPECT_EQ(itens.state(), db::DatasetState::Insert);
        // The new row starts with its defaults set: origin "M" for a manual entry, the id of the
        // open conference and a key already drawn from the sequence.
        EXPECT_EQ(itens.fieldByName("ORIGEM").asString(), "M");
        EXPECT_EQ(itens.fieldByName("ID_CONFERENCIA_FISICA_OC").asInteger(), id);
        EXPECT_GT(itens.fieldByName("ID_ITEM_CONFERENCIA_FISICA_OC").asInteger(), 0);
        for (int col : {t.colunaMaterial(), t.colunaNome(), t.colunaUnidade()})
            EXPECT_TRUE(editavel(t, col));
        // The dataset numbers its records from 1 and the grid its rows from 0.
        const int linha = itens.recNo() - 1;
        ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
        // The lookup button is an action inside the cell's editor, so the editor has to be open
        // before the action can be found.
        grid.edit(grid.model()->index(linha, t.colunaMaterial()));
        QApplication::processEvents();
        auto *botao = grid.viewport()->findChild<QAction *>("cxEditRepository1ButtonItem1");
        EXPECT_NE(botao, nullptr);
        if (!botao)
            return int(QDialog::Rejected);
        EXPECT_EQ(botao->toolTip(), "Localizar Material");
        // The callback is queued before the trigger because the lookup is modal and blocks until
        // it is closed.
        modal->then([&](QDialog &d) {
            // The cast to a reference throws if another dialog turns up, so the test cannot go on
            // with the wrong one.
            auto &p = dynamic_cast<ui::TF_PesquisaGlobal5Report &>(d);
            for (int r = 0; r < p.Query->recordCount(); ++r)
                oferecidos << p.Query->valueAt(r, "Código").toString();
            // Accepting takes the record the query stands on, so it is moved to 9005 first.
            EXPECT_TRUE(p.Query->locate("Código", 9005));
            return int(QDialog::Accepted);
        });
        botao->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(itens.fieldByName("CODIGO_MATERIAL").asInteger(), 9005);
        EXPECT_EQ(itens.fieldByName("NOME_MATERIAL").asString(), "SAL GROSSO");
        EXPECT_EQ(itens.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), "KG");
        // A material chosen in the lookup locks name and unit. A code typed by hand leaves the
        // unit open, as the next test shows.
        EXPECT_FALSE(editavel(t, t.colunaNome()));
        EXPECT_FALSE(editavel(t, t.colunaUnidade()));
        digitaSemSair(t, linha, t.colunaQuantidade(), "2");
        uitest::KeyboardUser::clica(*t.B_Gravar);
        return int(QDialog::Rejected);
    });
    // Ordered 9001 and 9002 are in the conference, 9003 is a service, 9004 is blocked; 9005 was
    // blocked and released again; by name.
    EXPECT_EQ(oferecidos, (QStringList{"9006", "9005"}));
    // The text column unidade_medida stays null for a looked-up material, shown as "-", even
    // though the screen displays the unit code KG.
    EXPECT_EQ(valor(QString("SELECT concat_ws(',', origem, nome_material, COALESCE(unidade_medida, '-'),"
                            " quantidade_conferida) FROM norax_mat.item_conferencia_fisica_oc"
                            " WHERE id_conferencia_fisica_oc = %1 AND codigo_material = 9005")
                        .arg(id)),
              "M,SAL GROSSO,-,2.0000");
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
}

TEST_F(ComprasDetalheTest, TypedCodesAndUnitsAreChecked)
{
    struct Caso {
        const char *nome;
        int coluna; // 0 material, 2 unit
        QString texto;
        QString mensagem;
        QString codigo, nomeMaterial, unidade; // fields afterwards
    };
    // A refused code is cleared from its field, so name and unit stay empty too. The unit "kg" is
    // found regardless of case and replaced by the stored form "KG"; material 9005 fills the name
    // only.
    const Caso casos[] = {
        {"material livre preenche só o nome", 0, "9005", "", "9005", "SAL GROSSO", ""},
        {"material já na conferência", 0, "9001",
         "O material 9001 - CAIXA DE PAPELAO já existe nesta conferência.", "", "", ""},
        {"material inexistente", 0, "424242", "Material não encontrado.", "", "", ""},
        {"unidade existente", 2, "kg", "", "", "", "KG"},
        {"unidade inexistente", 2, "XX", "Unidade de Medida não encontrada.", "", "", ""},
    };
    // All cases share this conference, which works because they end without saving the new row.
    ordem(811);
    const int id = conferencia(811, "E");
    liberacao(811, id, chave(CnpjCompra));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        confere(811, [&](Tela &t) {
            t.B_IncluirItemOC->click();
            const int linha = t.Q_ItemConferenciaFisica->recNo() - 1;
            const int col = c.coluna == 0 ? t.colunaMaterial() : t.colunaUnidade();
            // Leaves the cell for the name column of the same row, so the code is checked without
            // the row being written.
            digitaCelula(t, linha, col, c.texto, t.colunaNome());
            EXPECT_EQ(dialogs->texts(Kind::Information), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
            db::Dataset &itens = *t.Q_ItemConferenciaFisica;
            EXPECT_EQ(itens.fieldByName("CODIGO_MATERIAL").asString(), c.codigo);
            EXPECT_EQ(itens.fieldByName("NOME_MATERIAL").asString(), c.nomeMaterial);
            EXPECT_EQ(itens.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), c.unidade);
            if (c.coluna == 2) {
                EXPECT_EQ(itens.fieldByName("UNIDADE_MEDIDA").asString(), c.unidade);
            }
            // A typed code leaves the unit open.
            EXPECT_TRUE(editavel(t, t.colunaUnidade()));
            return int(QDialog::Rejected);
        });
    }
    // Only the two planned items remain, so none of the unfinished new rows got into the database.
    EXPECT_EQ(valor(QString("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc"
                            " WHERE id_conferencia_fisica_oc = %1")
                        .arg(id)),
              "2");
}

// A manual row that is already stored keeps the name and unit saved with it, and only its quantity
// can still be changed.
TEST_F(ComprasDetalheTest, ASavedUnplannedRowChangesOnlyItsQuantity)
{
    ordem(821);
    const int id = conferencia(821, "E");
    liberacao(821, id, chave(CnpjCompra));
    // Name and unit differ on purpose from those of material 9005, "SAL GROSSO" and "KG", so the
    // test sees which source the screen uses.
    testsupport::exec(QString("INSERT INTO norax_mat.item_conferencia_fisica_oc (id_item_conferencia_fisica_oc,"
                              " id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, codigo_material,"
                              " quantidade_conferida, origem, nome_material, unidade_medida)"
                              " VALUES (nextval('norax_mat.sq_item_conferencia_fisica_oc'), %1, %2, 821, 9005, 1, 'M',"
                              " 'SAL MOIDO', 'UN')")
                          .arg(id)
                          .arg(Ano));
    confere(821, [&](Tela &t) {
        const int manual = linhaMaterial(t, 9005);
        EXPECT_GE(manual, 0);
        // The row number is used as an index below, so the callback ends here if the material was
        // not found.
        if (manual < 0)
            return int(QDialog::Rejected);
        const db::Dataset &itens = *t.Q_ItemConferenciaFisica;
        // Its own name and unit are shown; planned rows show the material's.
        EXPECT_EQ(itens.valueAt(manual, "NOME_MATERIAL").toString(), "SAL MOIDO");
        EXPECT_EQ(itens.valueAt(manual, "CODIGO_UNIDADE_MEDIDA").toString(), "UN");
        // Unplanned rows are drawn in the legend's blue.
        const QModelIndex celula = t.View_ItensOrdemCompra->index(manual, t.colunaNome());
        EXPECT_EQ(t.Grid_ItensOrdemCompra->cellStyle(celula).text, QColor(Qt::blue));
        EXPECT_EQ(t.lbLegenda->text(), "Lançamento manual");
        // Whether a column is open depends on the row the cursor stands on, so the manual row must
        // be current before the columns are checked.
        t.Grid_ItensOrdemCompra->setCurrentIndex(t.View_ItensOrdemCompra->index(manual, t.colunaQuantidade()));
        for (int col : {t.colunaMaterial(), t.colunaNome(), t.colunaUnidade()})
            EXPECT_FALSE(editavel(t, col));
        EXPECT_TRUE(editavel(t, t.colunaQuantidade()));
        return int(QDialog::Rejected);
    });
}

// Only manual rows can be deleted, and only after a question. The order matters: a planned row is
// refused before anything is asked, and a confirmed deletion reaches the database without a save.
TEST_F(ComprasDetalheTest, ExcluirAsksForUnplannedRowsAndRefusesPlannedOnes)
{
    ordem(831);
    const int id = conferencia(831, "E");
    liberacao(831, id, chave(CnpjCompra));
    testsupport::exec(QString("INSERT INTO norax_mat.item_conferencia_fisica_oc (id_item_conferencia_fisica_oc,"
                              " id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, codigo_material,"
                              " quantidade_conferida, origem) VALUES"
                              " (nextval('norax_mat.sq_item_conferencia_fisica_oc'), %1, %2, 831, 9005, 1, 'M')")
                          .arg(id)
                          .arg(Ano));
    // Counts in the database and not in the list, so the checks below tell a stored deletion from
    // one that is only shown.
    auto manuais = [&] {
        return valor(QString("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc"
                             " WHERE id_conferencia_fisica_oc = %1 AND origem = 'M'")
                         .arg(id));
    };
    confere(831, [&](Tela &t) {
        const db::Dataset &itens = *t.Q_ItemConferenciaFisica;
        ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
        const int q = t.colunaQuantidade();
        // A planned row is refused before any question.
        EXPECT_TRUE(uitest::KeyboardUser::clicaCelula(grid, grid.model()->index(linhaMaterial(t, 9001), q)));
        t.B_ExcluirItemOC->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Não é permitido excluir materiais originados da Ordem de Compra"});
        EXPECT_EQ(dialogs->texts(Kind::Question), QStringList());
        // "No" keeps the row.
        dialogs->clear();
        EXPECT_TRUE(uitest::KeyboardUser::clicaCelula(grid, grid.model()->index(linhaMaterial(t, 9005), q)));
        dialogs->answer(false);
        t.B_ExcluirItemOC->click();
        EXPECT_EQ(dialogs->texts(Kind::Question), QStringList{"Confirma a exclusão do registro?"});
        EXPECT_EQ(manuais(), "1");
        // Two planned items plus the manual one.
        EXPECT_EQ(itens.recordCount(), 3);
        // "Yes" deletes it at once.
        dialogs->answer(true);
        t.B_ExcluirItemOC->click();
        // Gone from the table although "&Gravar" was not used.
        EXPECT_EQ(manuais(), "0");
        EXPECT_EQ(itens.recordCount(), 2);
        EXPECT_TRUE(t.B_ExcluirItemOC->isEnabled());
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
}

// Saving, closing the conference and leaving must all include a count that is still in its cell
// editor. Each button closes the screen, and only "B_Conferir" moves the situation on to "F".
TEST_F(ComprasDetalheTest, ACountLeftOpenInItsCellIsTakenByEveryToolbarAction)
{
    const struct {
        const char *botao;
        const char *situacao; // of the conference afterwards
    } casos[] = {{"B_Gravar", "E"}, {"B_Conferir", "F"}, {"B_Sair", "E"}};
    int numero = 761;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.botao);
        const int id = conferenciaLiberada(numero, true);
        bool fechou = false;
        confere(numero, [&](Tela &t) {
            const int q = t.colunaQuantidade();
            digitaCelula(t, linhaMaterial(t, 9001), q, "10");
            // The last count typed, and the button clicked without leaving the cell.
            digitaSemSair(t, linhaMaterial(t, 9002), q, "777");
            // The button is found by its object name, which lets one loop serve all three, and is
            // clicked with the mouse so that the focus moves as it does for a user.
            QTest::mouseClick(t.findChild<QToolButton *>(c.botao), Qt::LeftButton);
            fechou = !t.isVisible();
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(fechou);
        EXPECT_EQ(testsupport::countSummary(id),
                  "9001=10.0000 9002=777.0000");
        EXPECT_EQ(campoConferencia(id, "situacao"), c.situacao);
        EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
        ++numero;
    }
}

// Inserting a row while a count is open must first post that count and then put the cursor on the
// new row. Otherwise the 42 would be lost, or the next code would be typed into the planned row.
TEST_F(ComprasDetalheTest, IncluirWithACountStillOpenKeepsItAndAddsTheNewRow)
{
    const int id = conferenciaLiberada(771);
    confere(771, [&](Tela &t) {
        const int q = t.colunaQuantidade();
        digitaSemSair(t, linhaMaterial(t, 9001), q, "42");
        QTest::mouseClick(t.B_IncluirItemOC, Qt::LeftButton);
        EXPECT_EQ(t.Q_ItemConferenciaFisica->state(), db::DatasetState::Insert) << "the new row is there";
        EXPECT_EQ(t.Q_ItemConferenciaFisica->recordCount(), 3);
        EXPECT_EQ(t.Q_ItemConferenciaFisica->valueAt(linhaMaterial(t, 9001), "QUANTIDADE_CONFERIDA").toDouble(), 42);
        // The open material column belongs to the new row the grid stands on, not a planned one.
        EXPECT_EQ(t.Grid_ItensOrdemCompra->currentIndex(),
                  t.View_ItensOrdemCompra->index(t.Q_ItemConferenciaFisica->recNo() - 1, t.colunaMaterial()));
        EXPECT_TRUE(t.Q_ItemConferenciaFisica->fieldByName("CODIGO_MATERIAL").isNull());
        return int(QDialog::Rejected);
    });
    // The new row was given up, but the 42 had already been posted when the insertion left its
    // row.
    EXPECT_EQ(valor(QString("SELECT quantidade_conferida FROM norax_mat.item_conferencia_fisica_oc "
                            "WHERE id_conferencia_fisica_oc = %1 AND codigo_material = 9001")
                        .arg(id)),
              "42.0000");
}

// A key with a wrong check digit must block both saving and closing, even though the user can
// leave the edit with the bad text still in it.
TEST_F(ComprasDetalheTest, ARefusedKeyIsNeverStoredAndNeverClosesTheConference)
{
    QString chaveRuim = chave(CnpjFilial, "55", 3, 9090);
    chaveRuim[43] = QChar('0' + (chaveRuim[43].digitValue() + 1) % 10);
    for (const char *botao : {"B_Conferir", "B_Gravar"}) {
        SCOPED_TRACE(botao);
        const int id = conferenciaLiberada(781, true);
        dialogs->clear();
        bool aberta = false;
        confere(781, [&](Tela &t) {
            const int q = t.colunaQuantidade();
            // Both items are counted, so the key is the only reason left for the buttons to
            // refuse.
            digitaCelula(t, linhaMaterial(t, 9001), q, "10");
            digitaCelula(t, linhaMaterial(t, 9002), q, "5");
            digitaChave(t, chaveRuim); // refused when the user leaves the edit
            QTest::mouseClick(t.findChild<QToolButton *>(botao), Qt::LeftButton);
            aberta = t.isVisible();
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(aberta);
        // Two equal messages are expected, one from leaving the edit and one from the click, which
        // shows that the action checks the key again by itself.
        EXPECT_EQ(dialogs->texts(Kind::Error),
                  QStringList(2, "Atenção! Chave de Acesso Inválida!\r\n. Por favor, verifique!"))
            << "refused again by the click";
        // The key stored before the screen opened is still there.
        EXPECT_EQ(campoConferencia(id, "chave_acesso_nfe"), chave(CnpjCompra));
        EXPECT_EQ(campoConferencia(id, "situacao"), "E");
        // The second round uses order number 781 again, so everything belonging to it is deleted,
        // rows that carry the conference id or the order number first.
        testsupport::exec(QString("DELETE FROM norax_mat.item_conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1;"
                                  "DELETE FROM norax_mat.liberacao_confere_fisica WHERE id_conferencia_fisica_oc = %1;"
                                  "DELETE FROM norax_mat.conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1;"
                                  "DELETE FROM norax_mat.item_ordem_compra WHERE numero_ordem_compra = 781;"
                                  "DELETE FROM norax_mat.ordem_compra WHERE numero_ordem_compra = 781")
                              .arg(id));
    }
}

// After a failed write the header must still count as changed. If it were taken as saved, the
// second click would close the screen and the typed key would be lost unnoticed.
TEST_F(ComprasDetalheTest, AHeaderWhoseWriteFailedIsWrittenByTheRetryNeverTakenAsSaved)
{
    const int id = conferenciaLiberada(791);
    // A real refusal of the server: the invoice number 9090 breaks a check constraint.
    testsupport::exec("ALTER TABLE norax_mat.conferencia_fisica_oc ADD CONSTRAINT recusa_9090 "
                      "CHECK (numero_nota_entrada IS DISTINCT FROM 9090) NOT VALID");
    const QString nova = chave(CnpjFilial, "55", 3, 9090);
    QStringList abertaDepois;
    confere(791, [&](Tela &t) {
        const int q = t.colunaQuantidade();
        digitaCelula(t, linhaMaterial(t, 9001), q, "10");
        digitaChave(t, nova);
        // The second click is the real test: it must try the write again and fail again, not find
        // nothing to do.
        for (int vez = 0; vez < 2; ++vez) {
            QTest::mouseClick(t.B_Gravar, Qt::LeftButton);
            abertaDepois << (t.isVisible() ? "aberta" : "fechada");
        }
        EXPECT_EQ(erros->messages.size(), 2) << erros->messages.join(" | ").toStdString();
        testsupport::exec("ALTER TABLE norax_mat.conferencia_fisica_oc DROP CONSTRAINT recusa_9090");
        // The constraint is gone, and the same header goes through without being typed again.
        QTest::mouseClick(t.B_Gravar, Qt::LeftButton);
        abertaDepois << (t.isVisible() ? "aberta" : "fechada");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(abertaDepois, (QStringList{"aberta", "aberta", "fechada"}));
    EXPECT_EQ(campoConferencia(id, "chave_acesso_nfe"), nova);
    EXPECT_EQ(campoConferencia(id, "numero_nota_entrada"), "9090");
    EXPECT_EQ(campoConferencia(id, "codigo_fornecedor_nota"), "502");
}

// The receipt is available only while no item row is being edited or inserted. The five states
// noted are opening, typing, row posted, new row, and new row given up.
TEST_F(ComprasDetalheTest, ReciboWaitsWhileTheItemListIsBeingEditedOrInserted)
{
    conferenciaLiberada(801);
    QList<bool> recibo;
    confere(801, [&](Tela &t) {
        recibo << t.B_Recibo->isEnabled();
        const int q = t.colunaQuantidade();
        // The cursor stays on the row, so the list is still in edit and the receipt must be
        // disabled.
        digitaCelula(t, linhaMaterial(t, 9001), q, "3", Fica); // typed, the row not left
        recibo << t.B_Recibo->isEnabled();
        QTest::keyClick(t.Grid_ItensOrdemCompra, Qt::Key_Down); // the row is left: posted
        recibo << t.B_Recibo->isEnabled();
        QTest::mouseClick(t.B_IncluirItemOC, Qt::LeftButton);
        recibo << t.B_Recibo->isEnabled();
        // Escape cancels the insertion and takes the list back to browsing, which enables the
        // receipt again.
        QTest::keyClick(t.Grid_ItensOrdemCompra, Qt::Key_Escape); // the new row given up
        QApplication::processEvents();
        recibo << t.B_Recibo->isEnabled();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(recibo, (QList<bool>{true, false, true, false, true}));
}

// If the defaults of a new row cannot be filled, the insertion must be undone completely. A
// half-made row would otherwise stay pending and get in the way of every later save.
TEST_F(ComprasDetalheTest, ANewRowWhoseDefaultsFailIsCancelledAndBlocksNothing)
{
    const int id = conferenciaLiberada(811);
    confere(811, [&](Tela &t) {
        // The item sequence is out of reach: the new row cannot get its key.
        testsupport::exec("ALTER SEQUENCE norax_mat.sq_item_conferencia_fisica_oc RENAME TO sq_fora");
        QTest::mouseClick(t.B_IncluirItemOC, Qt::LeftButton);
        testsupport::exec("ALTER SEQUENCE norax_mat.sq_fora RENAME TO sq_item_conferencia_fisica_oc");
        EXPECT_EQ(erros->messages.size(), 1) << "the user sees why";
        EXPECT_EQ(t.Q_ItemConferenciaFisica->state(), db::DatasetState::Browse);
        EXPECT_EQ(t.Q_ItemConferenciaFisica->recordCount(), 2) << "no half-made row";
        // Counting and saving go on as before.
        digitaSemSair(t, linhaMaterial(t, 9001), t.colunaQuantidade(), "6");
        QTest::mouseClick(t.B_Gravar, Qt::LeftButton);
        EXPECT_FALSE(t.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(testsupport::countSummary(id),
              "9001=6.0000 9002=-");
}

// No count and a count of zero are different things. Emptying a cell or merely opening its editor
// must leave null in the database, not 0.
TEST_F(ComprasDetalheTest, AnUncountedItemStaysUncountedUntilANumberIsTyped)
{
    const int id = conferenciaLiberada(821);
    // Material 9001 starts with a count of 4, so emptying it is a real change, while 9002 has had
    // no count at all.
    testsupport::exec(QString("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 4 "
                              "WHERE id_conferencia_fisica_oc = %1 AND codigo_material = 9001")
                          .arg(id));
    confere(821, [&](Tela &t) {
        const int q = t.colunaQuantidade();
        // 9001's count emptied; 9002's editor opened and left with Enter.
        digitaSemSair(t, linhaMaterial(t, 9001), q, "");
        // The editor has the focus now, so the keys go to it and not to the grid: Delete empties
        // the text and Return confirms it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        digitaSemSair(t, linhaMaterial(t, 9002), q, "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(t.B_Gravar, Qt::LeftButton);
        EXPECT_FALSE(t.isVisible());
        return int(QDialog::Rejected);
    });
    // The summary shows a null count as "-", so both items are uncounted and the former 4 is gone.
    EXPECT_EQ(testsupport::countSummary(id),
              "9001=- 9002=-");
}

// A code typed into a new row must be checked whether the row is left by the keyboard or by the
// save button. Without the check on these ways out an unknown material or unit could be stored.
TEST_F(ComprasDetalheTest, ATypedCodeIsCheckedHoweverTheRowIsLeft)
{
    const struct {
        const char *nome;
        bool unidade;   // typed into the unit, else into the material
        QString texto;
        bool porBotao;  // left by a click on "&Gravar", else by the arrow key
        QString mensagem;
    } casos[] = {
        {"material inexistente, seta", false, "424242", false, "Material não encontrado."},
        {"material repetido, seta", false, "9001", false,
         "O material 9001 - CAIXA DE PAPELAO já existe nesta conferência."},
        {"material inexistente, Gravar", false, "424242", true, "Material não encontrado."},
        {"unidade inexistente, Gravar", true, "XX", true, "Unidade de Medida não encontrada."},
    };
    // One conference serves all cases, because none of them may store a row.
    const int id = conferenciaLiberada(831);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        confere(831, [&](Tela &t) {
            QTest::mouseClick(t.B_IncluirItemOC, Qt::LeftButton);
            const int linha = t.Q_ItemConferenciaFisica->recNo() - 1;
            // The unit case first gets a valid material, so that the unit is the only wrong entry
            // in the row.
            if (c.unidade)
                digitaCelula(t, linha, t.colunaMaterial(), "9005", t.colunaNome());
            digitaSemSair(t, linha, c.unidade ? t.colunaUnidade() : t.colunaMaterial(), c.texto);
            // The click goes from the open editor straight to the button; the arrow key goes to
            // the editor itself and leaves the row upwards.
            if (c.porBotao)
                QTest::mouseClick(t.B_Gravar, Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QApplication::processEvents();
            // Looks for the message among those shown, without requiring it to be the only one.
            EXPECT_TRUE(dialogs->texts(Kind::Information).contains(c.mensagem))
                << dialogs->texts().join(" | ").toStdString();
            EXPECT_TRUE(t.isVisible());
            return int(QDialog::Rejected);
        });
        // Counts each kind of row that should have been refused. Material 9001 is limited to
        // origin "M" because the planned item with the same code belongs in the conference.
        EXPECT_EQ(valor(QString("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc"
                                " WHERE id_conferencia_fisica_oc = %1 AND (codigo_material = 424242"
                                " OR (codigo_material = 9001 AND origem = 'M') OR unidade_medida = 'XX')")
                            .arg(id)),
                  "0")
            << "nothing unchecked was stored";
        EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
        erros->messages.clear();
    }
}
