// Every writing action of the conference screens under injected database faults: a user works
// the real main screen and the real release, redispatch and purchase screens with the keyboard
// and the mouse while the k-th statement the module sends is lost with its server or refused as
// a serialization failure (FalhasGravacao.h says what is checked).
#include "FalhasGravacao.h"

#include "GTestPrinters.h"
#include "ScriptedModalShow.h"
#include "TestDatabase.h"
#include "KeyboardUser.h"
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"
#include "conference/TelasConferencia.h"
#include "data/ChaveNFe.h"
#include "data/TDataModule_Library.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/ExceptionHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

namespace {

using uitest::KeyboardUser;
using Usuario = falhas::Usuario;

// The year of every order the fixture makes. With the number it forms the DOCUMENTO_OC the lists
// are searched for: 2025 and 30 give "2025/30".
constexpr int Ano = 2025;
// Must stay equal to the cgc that linhasBase writes for supplier 501, because chave() puts it into
// each key as the issuer.
const QString CnpjFornecedor = QStringLiteral("11222333000181"); // supplier 501

// Gives one value as text, so callers compare a count with a string such as "0" or convert it with
// toInt.
QString sql(const QString &consulta) { return testsupport::scalar(consulta); }

// A valid 44-digit NF-e key of supplier 501: state 42, 2501, model 55, the series and number.
QString chave(int serie, int numero)
{
    // The body has 6 + 14 + 2 + 3 + 9 + 9 = 43 digits. For chave(1, 5501) the series becomes 001
    // and the number 000005501. rightJustified pads but does not cut, so a series above 999 or a
    // number of ten digits would make the key too long.
    const QString corpo = QStringLiteral("422501") + CnpjFornecedor + QStringLiteral("55") +
                          QString::number(serie).rightJustified(3, u'0') +
                          QString::number(numero).rightJustified(9, u'0') + QStringLiteral("112345678");
    // The check digit is worked out over the finished body and becomes the 44th digit, so it has
    // to come last.
    return corpo + Modulo11(corpo, 9, false);
}

// Gives each action fresh rows, an open module connection and a main screen. acao() picks the
// action by the test parameter, and its lambdas hold `this`, so an Acao must not outlive the
// fixture. redespacho and compras build what their groups of actions share, while handlers
// registered with ScriptedModalShow play the user inside the screens that open. Rows are written
// and states read through testsupport, whereas the faults are aimed at dm.Database1.
class FalhasGravacao : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        ui::ExceptionHook::uninstall(); // an error reaches the user as the plain error message
        linhasBase();
        // The global points at the fixture's data module before a screen is made and goes back to
        // null in TearDown, before dm is destroyed.
        DataModule_Library = &dm;
        dm.Database1.open(testsupport::conninfo());
        dm.SetEmpresa(7);
    }

    void TearDown() override
    {
        // The screen goes first, while the connection behind its datasets is still open.
        fechaPrincipal();
        dm.Database1.close();
        DataModule_Library = nullptr;
    }

    // The rows every action starts from: company 7 whose user may release and confer, supplier
    // 501, materials 9001, 9002 and 9005, fiscal model 55; no orders.
    static void linhasBase()
    {
        // TRUNCATE waits for every transaction that uses the tables; with the timeout, one left
        // open elsewhere makes it fail after 20 seconds instead of hanging the test. CASCADE also
        // empties the tables that refer to these. Suppliers, units, materials and the company are
        // not truncated, so their rows survive from earlier runs and need ON CONFLICT, while the
        // permission and parameter rows are inserted anew into empty tables.
        testsupport::exec(
            "SET lock_timeout = '20s';"
            "TRUNCATE norax_mat.liberacao_confere_fisica, norax_mat.item_conferencia_fisica_oc,"
            " norax_mat.conferencia_fisica_oc, norax_mat.ordem_compra_redespacho,"
            " norax_mat.item_ordem_compra, norax_mat.ordem_compra, norax_mat.nota_entrada,"
            " norax_mat.parametro_mat_conf_cega, norax.permissao_empresa_usuario CASCADE;"
            "INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorífico Sete')"
            " ON CONFLICT DO NOTHING;"
            "INSERT INTO norax.permissao_empresa_usuario VALUES (session_user, 7);"
            "INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (7, session_user, 1, 1);"
            "INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES"
            " (501, 'Embalagens Sul', '11222333000181') ON CONFLICT DO NOTHING;"
            "INSERT INTO norax_mat.unidade_medida VALUES ('UN', 'Unidade'), ('KG', 'Quilograma')"
            " ON CONFLICT DO NOTHING;"
            "INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material) VALUES"
            " (9001, 'CAIXA DE PAPELAO', 'UN', 'M'), (9002, 'FILME STRETCH', 'UN', 'M'),"
            " (9005, 'SAL GROSSO', 'KG', 'M') ON CONFLICT DO NOTHING;"
            "INSERT INTO norax_fis.modelo_documento_efd (codigo, descricao, formato_serie) VALUES"
            " ('55', 'NF-e', '990') ON CONFLICT (codigo) DO UPDATE SET formato_serie = EXCLUDED.formato_serie");
    }

    // An approved order of company 7 for supplier 501, due today, with 9001 (100) and 9002 (30).
    static void ordem(int numero, int redespacho = 0)
    {
        // The numbered markers are used in both statements, and each arg() call replaces every
        // occurrence of its own. The items are inserted without a column list, so they depend on
        // the column order of item_ordem_compra. `redespacho` stays 0 for a purchase order; with 1
        // the order shows up in the redispatch section of estadoConferencias.
        testsupport::exec(
            QStringLiteral(
                "INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa,"
                " codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega,"
                " redespacho) VALUES (%1, %2, 7, 501, norax.sysdate() - interval '3 day', 'S',"
                " norax.sysdate(), 'COMPRAS', date_trunc('day', norax.sysdate()), %3);"
                "INSERT INTO norax_mat.item_ordem_compra VALUES (%1, %2, 1, 9001, 100, 2.5), (%1, %2, 2, 9002, 30, 1)")
                .arg(Ano)
                .arg(numero)
                .arg(redespacho));
    }

    // The order released with its key (series 1, number 5501), its conference in `situacao`.
    static int conferenciaLiberada(int numero, const QString &situacao = QStringLiteral("E"))
    {
        ordem(numero);
        // The database function makes the conference and returns its id, which the release row
        // below needs to point at it.
        const int id = sql(QStringLiteral("SELECT norax_mat.gera_conferencia_fisica_oc(%1, %2, 0, '%3', NULL)")
                               .arg(Ano)
                               .arg(numero)
                               .arg(situacao))
                           .toInt();
        // The release is put in the name of PORTARIA, not of the session's user, so
        // estadoConferencias can tell it from one made through the screen.
        testsupport::exec(QStringLiteral(
                              "INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                              " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo,"
                              " nome_motorista, chave_acesso_nfe, usuario_liberacao, data_liberacao)"
                              " VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), %1, %2, %3,"
                              " 'ABC 1D23', 'JOAO', '%4', 'PORTARIA', norax.sysdate())")
                              .arg(Ano)
                              .arg(numero)
                              .arg(id)
                              .arg(chave(1, 5501)));
        return id;
    }

    // The entry invoice 5501, series 1, of supplier 501 at company 7.
    static void notaEntrada()
    {
        // Number 5501 and series '1' are those held in chave(1, 5501), so the typed key and this
        // invoice agree. comprasReaberta refers to the row by its key 77.
        testsupport::exec("INSERT INTO norax_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie,"
                          " codigo_fornecedor, codigo_empresa, situacao) VALUES (77, 5501, '1', 501, 7, 'A')");
    }

    // The main screen, shown and searched with every situation box checked, on the purchase or
    // the redispatch tab, the order's row made current with a click.
    void abrePrincipal(int numero, bool redespacho = false)
    {
        // Any earlier screen is closed first, so each run starts from a newly built one. percorre
        // calls prepara before arming the faults, so the statements sent here are neither counted
        // nor hit.
        fechaPrincipal();
        principal = std::make_unique<TF_ConferenciaFisicaRedespacho>();
        principal->show();
        QApplication::processEvents();
        for (QCheckBox *c : {principal->CkB_AguardandoCompra, principal->CkB_LiberadoCompra,
                             principal->CkB_ConferenciaFisicaCompra, principal->CkB_ConferidoCompra,
                             principal->CkB_ConcluidoCompra, principal->CkB_Aguardando,
                             principal->CkB_ConferenciaFisica, principal->CkB_Aceito,
                             principal->CkB_Recusado, principal->CkB_Concluido})
            c->setChecked(true);
        // Only the purchase tab is searched with a click; on the other one Q_Redespacho has to be
        // filled by the time the tab has changed, as its rows are read right below.
        if (redespacho)
            principal->PgC_Suprimentos->setCurrentWidget(principal->TabS_Redespachos);
        else
            KeyboardUser::clica(*principal->B_Localiza);
        db::Dataset &lista = redespacho ? *principal->Q_Redespacho : *principal->Qr_Compras;
        ui::BandedGrid &grade = redespacho ? *principal->Grid_Redespacho : *principal->Grid_Compras;
        const QString documento = QStringLiteral("%1/%2").arg(Ano).arg(numero);
        // The row is found by its document text and not by position, so the order of the list does
        // not matter.
        for (int linha = 0; linha < lista.recordCount(); ++linha) {
            if (lista.valueAt(linha, QStringLiteral("DOCUMENTO_OC")).toString() == documento) {
                // The click falls on the supplier's name, away from the SELECIONADO cell that
                // marca clicks.
                ASSERT_TRUE(KeyboardUser::clicaCelula(
                    grade, grade.model()->index(linha, grade.columnOf(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")))));
                return;
            }
        }
        // A fatal failure returns from this method only; the caller still goes on, and percorre
        // stops when it next looks at the test's result.
        FAIL() << documento.toStdString() << " is not listed";
    }

    // A click on the tick of the order's row, unless it is ticked (a search clears the ticks).
    void marca(int numero)
    {
        ui::BandedGrid &grade = *principal->Grid_Compras;
        const db::Dataset &lista = *principal->Qr_Compras;
        for (int linha = 0; linha < lista.recordCount(); ++linha) {
            if (lista.valueAt(linha, QStringLiteral("DOCUMENTO_OC")).toString() != QStringLiteral("%1/%2").arg(Ano).arg(numero))
                continue;
            // A second click would take the tick away, so a row already ticked is left alone. That
            // makes marca fit for repeating in a gesture that is done again.
            if (lista.valueAt(linha, QStringLiteral("SELECIONADO")).toInt() == 1)
                return;
            const QModelIndex tick = grade.model()->index(linha, grade.columnOf(QStringLiteral("SELECIONADO")));
            // visualRect is in viewport coordinates, and the viewport is the widget that receives
            // the mouse in an item view, so both events go there and not to the grid.
            const QPoint centro = grade.visualRect(tick).center();
            QTest::mousePress(grade.viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseRelease(grade.viewport(), Qt::LeftButton, {}, centro);
            QApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "order " << numero << " is not listed";
    }

    void fechaPrincipal()
    {
        // Harmless when no screen is open. The events still queued are then delivered before the
        // next step, not in the middle of it.
        principal.reset();
        QApplication::processEvents();
    }

    // What every action's end checks: the module's connection left no transaction open.
    void encerra()
    {
        // The open transaction is first reported and then rolled back: its locks would otherwise
        // hold up the TRUNCATE with which the next run starts.
        EXPECT_FALSE(dm.Database1.inTransaction()) << "a transaction was left open";
        if (dm.Database1.inTransaction())
            dm.Database1.rollback();
        fechaPrincipal();
    }

    // The count typed into a grid's cell, the editor left open; `sai` then leaves it with a key.
    static void digita(ui::BandedGrid &grade, int linha, int coluna, const QString &texto, int sai = 0)
    {
        // When no editor opens, the assertion leaves only digita, so the key in `sai` is not sent
        // but the caller continues. With `sai` at 0 the text stays in the editor, as when a user
        // clicks a button without leaving the cell.
        ASSERT_NE(KeyboardUser::digitaSemSair(grade, grade.model()->index(linha, coluna), texto), nullptr)
            << "no editor on row " << linha << ", column " << coluna;
        if (sai)
            KeyboardUser::tecla(grade, sai);
    }

    // What a grid's cell shows.
    static QString celula(ui::BandedGrid &grade, int linha, int coluna)
    {
        // Text still in an open editor has not reached the model yet, so for the current cell the
        // editor is read. Any other cell, or an editor that is not a line edit, is read from the
        // model.
        if (QWidget *editor = KeyboardUser::editorAberto(grade)) {
            if (grade.currentIndex() == grade.model()->index(linha, coluna))
                if (auto *l = qobject_cast<QLineEdit *>(editor))
                    return l->text();
        }
        return grade.model()->index(linha, coluna).data(Qt::DisplayRole).toString();
    }

    static int linhaMaterial(TF_ConferenciaFisicaRedespachoComprasDetalhe &t, int material)
    {
        // Gives the first row with the material, or -1 when there is none; the checks on a lost
        // item rely on that -1.
        const db::Dataset &itens = *t.Q_ItemConferenciaFisica;
        for (int r = 0; r < itens.recordCount(); ++r)
            if (itens.valueAt(r, QStringLiteral("CODIGO_MATERIAL")).toInt() == material)
                return r;
        return -1;
    }

    // The state of the conference tables of the fixture's orders: conferences with their items
    // and invoice data, release rows, redispatch counts and situations (a redispatch item's row
    // made for counting, not counted yet, is no count).
    static QString estadoConferencias()
    {
        // Each section is one line, with '-' where string_agg finds no rows and gives NULL.
        // concat_ws drops NULL fields, so an unset column shows by its absence. The ORDER BY
        // inside the aggregates matters: without it equal tables could give different texts.
        // Closing and releasing users and closing dates are reduced to t or f, and a release's
        // conference to its order number. The release of conferenciaLiberada(30) reads 30:ABC
        // 1D23:JOAO:, the key, then :f:30 when the session's user is not PORTARIA.
        return sql(QStringLiteral(R"(
SELECT concat_ws(E'\n',
  'conferencias: ' || COALESCE((
    SELECT string_agg(concat_ws(':', c.numero_ordem_compra, c.situacao, c.numero_nota_entrada, c.serie,
                                c.codigo_fornecedor_nota, c.chave_acesso_nfe, c.sequencial_nota_entrada,
                                c.usuario_fechamento = session_user, c.data_fechamento IS NOT NULL,
                                (SELECT string_agg(concat_ws('=', i.codigo_material, i.origem, i.nome_material,
                                                             i.unidade_medida, i.quantidade_conferida), ','
                                                   ORDER BY i.codigo_material, i.origem)
                                   FROM norax_mat.item_conferencia_fisica_oc i
                                  WHERE i.id_conferencia_fisica_oc = c.id_conferencia_fisica_oc)),
                      ' ' ORDER BY c.numero_ordem_compra, c.id_conferencia_fisica_oc)
      FROM norax_mat.conferencia_fisica_oc c), '-'),
  'liberacoes: ' || COALESCE((
    SELECT string_agg(concat_ws(':', l.numero_ordem_compra, l.placa_veiculo, l.nome_motorista,
                                l.chave_acesso_nfe, l.usuario_liberacao = session_user,
                                (SELECT c.numero_ordem_compra FROM norax_mat.conferencia_fisica_oc c
                                  WHERE c.id_conferencia_fisica_oc = l.id_conferencia_fisica_oc)),
                      ' ' ORDER BY l.numero_ordem_compra, l.placa_veiculo)
      FROM norax_mat.liberacao_confere_fisica l), '-'),
  'redespacho: ' || COALESCE((
    SELECT string_agg(concat_ws(':', oc.numero_ordem_compra, oc.situacao_redespacho,
                                oc.usuario_fechamento_redespacho = session_user,
                                oc.data_fechamento_redespacho IS NOT NULL,
                                (SELECT string_agg(r.codigo_material || '=' || r.quantidade_conferida,
                                                   ',' ORDER BY r.codigo_material)
                                   FROM norax_mat.ordem_compra_redespacho r
                                  WHERE r.ano_ordem_compra = oc.ano_ordem_compra
                                    AND r.numero_ordem_compra = oc.numero_ordem_compra
                                    AND r.quantidade_conferida IS NOT NULL)),
                      ' ' ORDER BY oc.numero_ordem_compra)
      FROM norax_mat.ordem_compra oc WHERE oc.redespacho = 1), '-')))"));
    }

    // The purchase detail opened from the main screen's "&Conferir", worked by `naTela`.
    void confere(Usuario &u, uitest::ScriptedModalShow &modal,
                 const std::function<void(TF_ConferenciaFisicaRedespachoComprasDetalhe &)> &naTela)
    {
        // Registered before the click, because the click returns only after the modal screen has
        // closed. `naTela` is copied into the handler, while `u` is held by reference and has to
        // live through the whole gesture.
        modal.whenShown(QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe"), [&u, naTela](QDialog &d) {
            // A reference cast, so a dialog of another class under this name throws instead of
            // being worked as the wrong screen.
            auto &t = dynamic_cast<TF_ConferenciaFisicaRedespachoComprasDetalhe &>(d);
            if (!u.falhouAoAbrir())
                naTela(t);
            // The screen is left the same way whether or not it was worked; if it failed on
            // opening, its message stays unread and the gesture below takes it and clicks again.
            return int(QDialog::Rejected);
        });
        // The gestures done in the detail are nested in this one, so the state after each of them
        // is also accepted here. A failure that comes when all is stored already does not open the
        // detail again.
        u.faz(QStringLiteral("Conferir na tela principal"), [this] { KeyboardUser::clica(*principal->B_Conferir); });
    }

    // The redispatch detail opened from the main screen's "&Conferir" on the redispatch tab.
    void confereRedespacho(Usuario &u, uitest::ScriptedModalShow &modal,
                           const std::function<void(TF_ConferenciaFisicaRedespachoDetalhe &)> &naTela)
    {
        // Same scheme as confere, for the other detail screen: the handler must be in place before
        // the click that opens it.
        modal.whenShown(QStringLiteral("TF_ConferenciaFisicaRedespachoDetalhe"), [&u, naTela](QDialog &d) {
            auto &t = dynamic_cast<TF_ConferenciaFisicaRedespachoDetalhe &>(d);
            if (!u.falhouAoAbrir())
                naTela(t);
            return int(QDialog::Rejected);
        });
        // The name differs from the one in confere, though the button is the same; a failure
        // message then tells which tab was being worked.
        u.faz(QStringLiteral("Conferir redespacho na tela principal"),
              [this] { KeyboardUser::clica(*principal->B_Conferir); });
    }

    // The counts of the redispatch order 2025/20 typed (100 and 30) and one gesture that writes.
    falhas::Acao redespacho(const QString &nome, const QString &situacao, const QString &gesto,
                            const std::function<QToolButton *(TF_ConferenciaFisicaRedespachoDetalhe &)> &botao)
    {
        // The lambdas run long after this method has returned, so they hold copies of the
        // parameters, not references to them.
        falhas::Acao a;
        a.nome = nome;
        // percorre calls this before every run and compares the state with the first mark, so the
        // rows have to come out the same each time.
        a.prepara = [this, situacao] {
            linhasBase();
            ordem(20, 1);
            // Only "F" needs more rows: the count is generated, each counted quantity copied from
            // the expected one, and the order closed by the session's user. Any other value leaves
            // the order uncounted.
            if (situacao == QLatin1String("F"))
                testsupport::exec(QStringLiteral(
                    "SELECT norax_mat.gera_ordem_compra_redespacho(%1, 20);"
                    "UPDATE norax_mat.ordem_compra_redespacho SET quantidade_conferida = quantidade"
                    " WHERE numero_ordem_compra = 20;"
                    "UPDATE norax_mat.ordem_compra SET situacao_redespacho = 'F', usuario_fechamento_redespacho ="
                    " session_user, data_fechamento_redespacho = date_trunc('day', norax.sysdate())"
                    " WHERE numero_ordem_compra = 20")
                                      .arg(Ano));
            // Opened last, so that the list shows the rows just written.
            abrePrincipal(20, true);
        };
        a.estado = estadoConferencias;
        a.faz = [this, situacao, gesto, botao](Usuario &u) {
            uitest::ScriptedModalShow modal;
            confereRedespacho(u, modal, [&u, situacao, gesto, botao](TF_ConferenciaFisicaRedespachoDetalhe &t) {
                ui::BandedGrid &g = *t.Grid_ItensOrdemCompra;
                // Each time the screen opens the counts are typed again. They equal the ordered
                // quantities, 100 of 9001 on row 0 and 30 of 9002 on row 1; column 3 holds the
                // count. A closed count is reopened as it is.
                if (situacao != QLatin1String("F")) {
                    digita(g, 0, 3, QStringLiteral("100"), Qt::Key_Down);
                    // Left in its open editor on purpose: the button's handling has to take up
                    // this value as well. Typing is not a gesture of its own, so a message
                    // appearing here would be reported as one between gestures.
                    digita(g, 1, 3, QStringLiteral("30"));
                }
                // Both lambdas refer to the open screen, which is safe to do because faz runs them
                // before it returns.
                u.faz(gesto, [&t, botao] { KeyboardUser::clica(*botao(t)); }, [&t, &g, situacao] {
                    // After a failure the screen may have closed all the same, and then there are
                    // no cells to read.
                    if (!t.isVisible() || situacao == QLatin1String("F"))
                        return;
                    EXPECT_EQ(celula(g, 0, 3), QStringLiteral("100"));
                    EXPECT_EQ(celula(g, 1, 3), QStringLiteral("30"));
                });
            });
        };
        a.encerra = [this] { encerra(); };
        return a;
    }

    // One action of the purchase detail on order 2025/30 released with its conference in
    // `situacao`; `naTela` plays the user in the detail.
    falhas::Acao compras(const QString &nome, const QString &situacao, const std::function<void()> &mais,
                         const std::function<void(Usuario &, TF_ConferenciaFisicaRedespachoComprasDetalhe &)> &naTela)
    {
        // As in redespacho, the parameters are copied into the lambdas, which outlive this call.
        falhas::Acao a;
        a.nome = nome;
        a.prepara = [this, situacao, mais] {
            linhasBase();
            // `mais` changes the rows of this conference, so it runs after they exist and before
            // the main screen reads them. It may be empty, hence the test.
            conferenciaLiberada(30, situacao);
            if (mais)
                mais();
            abrePrincipal(30);
        };
        a.estado = estadoConferencias;
        a.faz = [this, naTela](Usuario &u) {
            uitest::ScriptedModalShow modal;
            // The screen's steps get the Usuario as well, so they can wrap each of their writes in
            // a gesture.
            confere(u, modal, [&u, naTela](TF_ConferenciaFisicaRedespachoComprasDetalhe &t) { naTela(u, t); });
        };
        a.encerra = [this] { encerra(); };
        return a;
    }

    // The counts 9001 = 10 (the row left with the arrow key: written at once) and 9002 = 5 (left
    // open in its cell), then `botao` clicked.
    static void contaEClica(Usuario &u, TF_ConferenciaFisicaRedespachoComprasDetalhe &t, const QString &gesto,
                            QToolButton *botao)
    {
        ui::BandedGrid &g = *t.Grid_ItensOrdemCompra;
        const int q = t.colunaQuantidade();
        // The rows are looked up once, before anything is typed; the retries and the checks rely
        // on them keeping their places.
        const int a = linhaMaterial(t, 9001), b = linhaMaterial(t, 9002);
        // A gesture of its own because leaving the row writes it: a failure here must leave the
        // tables with this count or without it, and the number still in the cell. The cell is
        // compared as a number, so its display format does not matter.
        u.faz(QStringLiteral("Contagem de 9001"), [&] { digita(g, a, q, QStringLiteral("10"), Qt::Key_Down); },
              [&] { EXPECT_EQ(celula(g, a, q).toDouble(), 10); });
        // Typed outside a gesture, since nothing is written while the editor is open. The button
        // that follows has to store this 5 together with the rest.
        digita(g, b, q, QStringLiteral("5"));
        // If the gesture fails, both counts must still be readable: 10 from the model and 5 from
        // the editor or the model, whichever celula finds.
        u.faz(gesto, [botao] { KeyboardUser::clica(*botao); }, [&] {
            if (!t.isVisible())
                return;
            EXPECT_EQ(celula(g, a, q).toDouble(), 10);
            EXPECT_EQ(celula(g, b, q).toDouble(), 5);
        });
    }

    falhas::Acao acao(const QString &nome)
    {
        // The table holds makers, so only the chosen action is built. Each name here has to be
        // listed in INSTANTIATE_TEST_SUITE_P too, or the action is not run.
        std::map<QString, std::function<falhas::Acao()>> tabela;

        // The truck of order 2025/1 arrives: the order ticked, "Li&berar", plate, driver and key
        // typed on the release screen, "&Liberar".
        tabela["liberacao"] = [this] {
            falhas::Acao a;
            a.nome = QStringLiteral("release of an order");
            a.prepara = [this] {
                linhasBase();
                ordem(1);
                abrePrincipal(1);
                // Ticked here without faults, so the first try starts from a ticked row.
                marca(1);
            };
            a.estado = estadoConferencias;
            a.faz = [this](Usuario &u) {
                uitest::ScriptedModalShow modal;
                modal.whenShown(QStringLiteral("TF_ConferenciaFisicaRedespachoLiberar"), [&u](QDialog &d) {
                    auto &t = dynamic_cast<TF_ConferenciaFisicaRedespachoLiberar &>(d);
                    // Leaves the message to "Liberar na tela principal", which ticks the order and
                    // opens the screen again.
                    if (u.falhouAoAbrir())
                        return int(QDialog::Rejected);
                    QTest::keyClicks(t.edtPlaca, QStringLiteral("abc1d23"));
                    QTest::keyClicks(t.edtMotorista, QStringLiteral("joao da silva"));
                    ui::BandedGrid &g = *t.grd_LiberacaoConferenciaFisica;
                    // Return leaves the cell, so the whole key has been handed over before the
                    // button is clicked. The plate, the driver and the key are typed outside a
                    // gesture, as they are not meant to write.
                    digita(g, 0, t.colunaChave(), chave(1, 5501), Qt::Key_Return);
                    u.faz(QStringLiteral("Liberar"), [&t] { KeyboardUser::clica(*t.B_Liberar); }, [&t, &g] {
                        if (!t.isVisible())
                            return;
                        // The screen reformats what was typed: abc1d23 is shown as ABC 1D23 and
                        // the driver's name in capitals. The checks compare with the shown form.
                        EXPECT_EQ(t.edtPlaca->text(), QStringLiteral("ABC 1D23"));
                        EXPECT_EQ(t.edtMotorista->text(), QStringLiteral("JOAO DA SILVA"));
                        // The cell may show the key with separators, so only its digits are
                        // compared.
                        EXPECT_EQ(digitosDaChave(celula(g, 0, t.colunaChave())), chave(1, 5501));
                    });
                    return int(QDialog::Rejected);
                });
                // The tick belongs to the gesture: on the first try marca finds it set and does
                // nothing, but a search after a failure clears it, and the retry would then have
                // no order selected.
                u.faz(QStringLiteral("Liberar na tela principal"), [this] {
                    marca(1);
                    KeyboardUser::clica(*principal->B_Liberar);
                });
            };
            a.encerra = [this] { encerra(); };
            return a;
        };

        // Orders 2025/1 and 2025/2, released without a conference of their own, both ticked:
        // "Desfazer Li&beração".
        tabela["desfazerLiberacao"] = [this] {
            falhas::Acao a;
            a.nome = QStringLiteral("undoing a release");
            a.prepara = [this] {
                linhasBase();
                // The keys end up with the numbers 5501 and 5502, so the two releases differ in
                // the state text. With no conference id, the last field of each is simply missing
                // there.
                for (int numero : {1, 2}) {
                    ordem(numero);
                    testsupport::exec(QStringLiteral(
                                          "INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                                          " ano_ordem_compra, numero_ordem_compra, placa_veiculo, nome_motorista,"
                                          " chave_acesso_nfe, usuario_liberacao, data_liberacao) VALUES"
                                          " (nextval('norax_mat.sq_liberacao_confere_fisica'), %1, %2, 'ABC 1D23',"
                                          " 'JOAO', '%3', 'PORTARIA', norax.sysdate())")
                                          .arg(Ano)
                                          .arg(numero)
                                          .arg(chave(1, 5500 + numero)));
                }
                abrePrincipal(1);
                marca(1);
                marca(2);
            };
            a.estado = estadoConferencias;
            a.faz = [this](Usuario &u) {
                // One gesture for both orders and none nested in it, so only two states are
                // accepted: both releases present or both gone. One undone without the other
                // counts as half-written. The button is the one that releases; the ticked orders
                // decide what it does.
                u.faz(QStringLiteral("Desfazer liberação"), [this] {
                    marca(1);
                    marca(2);
                    KeyboardUser::clica(*principal->B_Liberar);
                });
            };
            a.encerra = [this] { encerra(); };
            return a;
        };

        tabela["redespachoGravado"] = [this] {
            // Leaving the screen is what saves here, so "Sair" is the gesture under test, with the
            // second count still in its editor.
            return redespacho(QStringLiteral("redispatch count saved"), QStringLiteral("P"), QStringLiteral("Sair"),
                              [](TF_ConferenciaFisicaRedespachoDetalhe &t) { return t.B_Sair; });
        };
        tabela["redespachoFechado"] = [this] {
            // Closing and reopening share B_Conferir; the situation "P" or "F" prepared in the
            // rows makes the difference.
            return redespacho(QStringLiteral("redispatch count closed"), QStringLiteral("P"), QStringLiteral("Fechar"),
                              [](TF_ConferenciaFisicaRedespachoDetalhe &t) { return t.B_Conferir; });
        };
        tabela["redespachoReaberto"] = [this] {
            // Starts from the closed count made in prepara, so nothing is typed and the gesture is
            // the click alone.
            return redespacho(QStringLiteral("redispatch count reopened"), QStringLiteral("F"), QStringLiteral("Reabrir"),
                              [](TF_ConferenciaFisicaRedespachoDetalhe &t) { return t.B_Conferir; });
        };

        tabela["comprasGravada"] = [this] {
            // No further rows are needed: the empty function is skipped in prepara.
            return compras(QStringLiteral("purchase count saved"), QStringLiteral("E"), {},
                           [](Usuario &u, TF_ConferenciaFisicaRedespachoComprasDetalhe &t) {
                               contaEClica(u, t, QStringLiteral("Gravar"), t.B_Gravar);
                           });
        };
        tabela["comprasFechada"] = [this] {
            return compras(QStringLiteral("purchase count closed"), QStringLiteral("E"),
                           [] {
                               // The invoice is entered and its data written to the conference,
                               // all but sequencial_nota_entrada. That column is part of the state
                               // text, so whatever closing does with it is compared with the
                               // fault-free run.
                               notaEntrada();
                               // No WHERE is needed: linhasBase emptied the table and
                               // conferenciaLiberada made just one conference.
                               testsupport::exec(QStringLiteral(
                                                     "UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 5501,"
                                                     " serie = '1', codigo_fornecedor_nota = 501, chave_acesso_nfe = '%1'")
                                                     .arg(chave(1, 5501)));
                           },
                           [](Usuario &u, TF_ConferenciaFisicaRedespachoComprasDetalhe &t) {
                               contaEClica(u, t, QStringLiteral("Conferido"), t.B_Conferir);
                           });
        };
        tabela["comprasReaberta"] = [this] {
            return compras(QStringLiteral("purchase count reopened"), QStringLiteral("F"),
                           [] {
                               // Unlike in comprasFechada, the link to invoice 77 and the closing
                               // user and date are set as well, and every item is counted as 3, so
                               // the screen opens on a finished conference.
                               notaEntrada();
                               testsupport::exec(QStringLiteral(
                                                     "UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 5501,"
                                                     " serie = '1', codigo_fornecedor_nota = 501, chave_acesso_nfe = '%1',"
                                                     " sequencial_nota_entrada = 77, usuario_fechamento = session_user,"
                                                     " data_fechamento = norax.sysdate();"
                                                     "UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 3")
                                                     .arg(chave(1, 5501)));
                           },
                           [](Usuario &u, TF_ConferenciaFisicaRedespachoComprasDetalhe &t) {
                               // Without a screen check, because the user has typed nothing that
                               // could be lost.
                               u.faz(QStringLiteral("Reabrir"), [&t] { KeyboardUser::clica(*t.B_Conferir); });
                           });
        };

        // An item the order does not list: "Incluir", its code typed, the row left (written at
        // once), "&Gravar".
        tabela["itemIncluido"] = [this] {
            return compras(QStringLiteral("unplanned item added"), QStringLiteral("E"), {},
                           [](Usuario &u, TF_ConferenciaFisicaRedespachoComprasDetalhe &t) {
                               ui::BandedGrid &g = *t.Grid_ItensOrdemCompra;
                               // A gesture apart from typing the code, so a failure while the row
                               // is being added repeats only the click and not the typing.
                               u.faz(QStringLiteral("Incluir"), [&t] { KeyboardUser::clica(*t.B_IncluirItemOC); });
                               // The row is looked up inside the gesture, since a retry may find
                               // the grid changed. The new item is the last one, at recordCount()
                               // - 1, and is left with the arrow up because no row lies below it.
                               u.faz(QStringLiteral("Material do item"),
                                     [&] {
                                         // A code taken by a write that failed is left as it is.
                                         const int linha = t.Q_ItemConferenciaFisica->recordCount() - 1;
                                         // On a retry the code may already be in the last row;
                                         // then it is enough to leave the row once more, which
                                         // writes it again.
                                         if (linhaMaterial(t, 9005) == linha)
                                             KeyboardUser::tecla(g, Qt::Key_Up);
                                         else
                                             digita(g, linha, t.colunaMaterial(), QStringLiteral("9005"), Qt::Key_Up);
                                     },
                                     [&] { EXPECT_GE(linhaMaterial(t, 9005), 0) << "the typed code is gone"; });
                               // By now the item has been written, so the check is only that a
                               // failed save does not drop it from the list while the screen is
                               // open.
                               u.faz(QStringLiteral("Gravar"), [&t] { KeyboardUser::clica(*t.B_Gravar); }, [&] {
                                   if (t.isVisible()) {
                                       EXPECT_GE(linhaMaterial(t, 9005), 0) << "the typed item is gone";
                                   }
                               });
                           });
        };
        // The hand-added item 9005 made current with a click, "Excluir", confirmed.
        tabela["itemExcluido"] = [this] {
            return compras(QStringLiteral("unplanned item deleted"), QStringLiteral("E"),
                           [] {
                               // The conference is the only one in its table, so the SELECT adds
                               // exactly one item. It has no counted quantity, and its origem is
                               // 'M'.
                               testsupport::exec("INSERT INTO norax_mat.item_conferencia_fisica_oc"
                                                 " (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,"
                                                 " numero_ordem_compra, codigo_material, origem, nome_material, unidade_medida)"
                                                 " SELECT nextval('norax_mat.sq_item_conferencia_fisica_oc'),"
                                                 " id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, 9005, 'M',"
                                                 " 'SAL GROSSO', 'KG' FROM norax_mat.conferencia_fisica_oc");
                           },
                           [](Usuario &u, TF_ConferenciaFisicaRedespachoComprasDetalhe &t) {
                               ui::BandedGrid &g = *t.Grid_ItensOrdemCompra;
                               // The row is looked up at every call, as the list may have been
                               // read again after a failure and the item may have moved.
                               auto clicaItem = [&] {
                                   const int linha = linhaMaterial(t, 9005);
                                   ASSERT_GE(linha, 0);
                                   ASSERT_TRUE(KeyboardUser::clicaCelula(g, g.model()->index(linha, t.colunaQuantidade())));
                               };
                               // Selecting the row is part of the gesture, so a retry deletes the
                               // right item even if the failure moved the current row. The
                               // confirmation is answered Yes by Dialogos.
                               u.faz(QStringLiteral("Excluir"),
                                     [&] {
                                         clicaItem();
                                         KeyboardUser::clica(*t.B_ExcluirItemOC);
                                     },
                                     [&] {
                                         // An item not deleted is still on the screen, to be deleted again.
                                         if (sql("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc"
                                                 " WHERE codigo_material = 9005") != QLatin1String("0")) {
                                             EXPECT_GE(linhaMaterial(t, 9005), 0) << "the item is gone from the screen";
                                         }
                                     });
                           });
        };
        // The supplier's invoice: its NF-e key typed and the edit left, then "&Gravar".
        tabela["notaVinculada"] = [this] {
            return compras(QStringLiteral("entry invoice linked"), QStringLiteral("E"), [] { notaEntrada(); },
                           [](Usuario &u, TF_ConferenciaFisicaRedespachoComprasDetalhe &t) {
                               QLineEdit &e = *t.Edit_ChaveNFE;
                               const QString digitada = chave(1, 5501);
                               // Shared by both gestures below. The digits are compared without
                               // the mask's separators, and nothing is checked once the screen is
                               // closed.
                               auto mostraChave = [&] {
                                   if (t.isVisible()) {
                                       EXPECT_EQ(digitosDaChave(e.text()), digitada);
                                   }
                               };
                               u.faz(QStringLiteral("Chave de acesso"),
                                     [&] {
                                         // The key is taken when the edit loses the focus, and
                                         // focus changes are delivered properly only in an active
                                         // window.
                                         t.activateWindow();
                                         (void)QTest::qWaitForWindowActive(&t);
                                         QTest::mouseClick(&e, Qt::LeftButton);
                                         // On a retry the edit still holds the earlier key, so it
                                         // is emptied first. Home then puts the cursor at the
                                         // start of the mask; otherwise the 44 digits could begin
                                         // in the middle of it.
                                         QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
                                         QTest::keyClick(&e, Qt::Key_Delete);
                                         QTest::keyClick(&e, Qt::Key_Home);
                                         QTest::keyClicks(&e, digitada);
                                         // Tab leaves the edit and so ends the gesture; the events
                                         // processed next let any message come up before faz looks
                                         // for one.
                                         QTest::keyClick(&e, Qt::Key_Tab);
                                         QApplication::processEvents();
                                     },
                                     mostraChave);
                               u.faz(QStringLiteral("Gravar"), [&t] { KeyboardUser::clica(*t.B_Gravar); }, [&] {
                                   mostraChave();
                                   if (t.isVisible()) {
                                       // Number and series are shown without the zeros the key
                                       // pads them with: 000005501 reads 5501 and 001 reads 1.
                                       EXPECT_EQ(t.Edt_Documento->text(), QStringLiteral("5501"));
                                       EXPECT_EQ(t.Edt_Serie->text(), QStringLiteral("1"));
                                   }
                               });
                           });
        };

        // Looked up with find because operator[] would add an empty function under a mistyped
        // name, and the error would then no longer say which name was wrong.
        auto it = tabela.find(nome);
        if (it == tabela.end())
            throw std::runtime_error("no action " + nome.toStdString());
        return it->second();
    }

    // The digits of a key as the masked edit shows it.
    static QString digitosDaChave(const QString &texto)
    {
        // Drops the separators and blanks of the mask, keeping the order of the digits; a text
        // without digits gives an empty string.
        QString digitos;
        for (QChar c : texto)
            if (c.isDigit())
                digitos += c;
        return digitos;
    }

    // Declared before `principal`, so it is destroyed after the screen that works with it.
    TDataModule_Library dm;
    falhas::Dialogos dialogos;
    // Null whenever no main screen is open; the actions use it only between abrePrincipal and
    // fechaPrincipal.
    std::unique_ptr<TF_ConferenciaFisicaRedespacho> principal;
};

TEST_P(FalhasGravacao, EveryStatementFailingLeavesAllOrNothingAndTheRetryStoresIt)
{
    // `a` is handed over by reference and has to stay alive for all the runs, as each Usuario
    // keeps a reference to it.
    const falhas::Acao a = acao(QString::fromLatin1(GetParam()));
    // Naming dm.Database1 limits the counting and the faults to the module's own connection, so
    // the fixture's rows and state queries are not hit.
    const falhas::Figuras f = falhas::percorre(a, &dm.Database1, dialogos);
    // If nothing stops percorre early, the runs are twice the statements, one for each kind of
    // fault: 12 statements give 24 runs. If the fault-free run fails, the runs stay at 0.
    RecordProperty("statements", f.comandos);
    RecordProperty("runs", f.tentativas);
    std::printf("[ figures  ] %s: %d statements, %d runs with a fault, %d failures met\n",
                a.nome.toUtf8().constData(), f.comandos, f.tentativas, f.falhas);
}

// Each name is a key of the table in acao(); one that is not found there throws, which fails its
// test. The names are independent of each other, as every run builds its rows anew.
INSTANTIATE_TEST_SUITE_P(Acoes, FalhasGravacao,
                         ::testing::Values("liberacao", "desfazerLiberacao", "redespachoGravado",
                                           "redespachoFechado", "redespachoReaberto", "comprasGravada",
                                           "comprasFechada", "comprasReaberta", "itemIncluido",
                                           "itemExcluido", "notaVinculada"));

} // namespace
