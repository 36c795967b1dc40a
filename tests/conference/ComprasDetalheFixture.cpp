/*
 * Prepares a database and a main conference screen for tests of the purchase detail, and drives
 * that detail as a user would. SetUp() seeds company 7, puts scripted dialogs and modals in place
 * and shows the main screen; TearDown() takes it all apart again. A test first inserts its data
 * with ordem(), conferencia() and liberacao(), in that order since each refers to the one before,
 * or with conferenciaLiberada(), which does all three. confere() then opens the detail from the
 * main screen and runs the test's steps inside the modal, where the digita... helpers type into
 * it.
 */
#include "ComprasDetalheFixture.h"

#include "SeedWorld.h"
#include "KeyboardUser.h"

#include "data/ChaveNFe.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/ModuleObjects.h"

#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QToolButton>

void ComprasDetalheFixture::SetUp()
{
    DataModule_Library = &dm;
    dm.Database1.open(testsupport::conninfo());
    testsupport::seedCompanySeven();
    // Company 7 as this user works it: permitted, counting blind; 9004 blocked, 9005 blocked and
    // unblocked again.
    testsupport::exec(
        "TRUNCATE norax_mat.parametro_mat_conf_cega, norax.permissao_empresa_usuario,"
        " norax_mat.historico_bloqueio_material CASCADE;"
        "INSERT INTO norax.permissao_empresa_usuario VALUES (session_user, 7);"
        "INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (7, session_user, 1, 1);"
        "INSERT INTO norax_mat.historico_bloqueio_material (codigo_material, data, tipo) VALUES"
        " (9004, norax.sysdate() - interval '2 days', 'B'),"
        " (9005, norax.sysdate() - interval '3 days', 'B'), (9005, norax.sysdate() - interval '1 day', 'D');");
    dm.SetEmpresa(7);

    dialogs = std::make_unique<uitest::ScriptedDialogs>();
    modal = std::make_unique<uitest::ScriptedModalShow>();
    erros = std::make_unique<uitest::ExceptionRecorder>();
    pesquisa = std::make_unique<ui::TF_PesquisaGlobal5Report>(&Data_Base());
    ui::F_PesquisaGlobal5Report = pesquisa.get();

    // The module's own purchase detail, with a receipt that notes which conference it was for.
    TelasConferencia telas = telasConferencia();
    EXPECT_TRUE(bool(telas.ComprasDetalhe));
    // The receipt only records the conference id from its query, so a test can check which
    // conference it was asked for.
    telas.Recibo = [this](TF_ConferenciaFisicaRedespacho &, db::Query &q) {
        reciboConferencia = q.fieldByName("ID_CONFERENCIA_FISICA_OC").asVariant();
    };
    anteriores = installTelasConferencia(telas);

    principal = std::make_unique<TF_ConferenciaFisicaRedespacho>();
    principal->show();
    QApplication::processEvents();
}

void ComprasDetalheFixture::TearDown()
{
    // The screen goes first, while the database, the search dialog and the scripted helpers it may
    // use still exist. The global search pointer is cleared before its object is destroyed.
    principal.reset();
    installTelasConferencia(anteriores);
    ui::F_PesquisaGlobal5Report = nullptr;
    pesquisa.reset();
    erros.reset();
    modal.reset();
    dialogs.reset();
    dm.Database1.close();
    DataModule_Library = nullptr;
}

void ComprasDetalheFixture::ordem(int numero, int redespacho, const QString &situacaoRedespacho)
{
    // Each order has two lines, materials 9001 and 9002, from supplier 501. A null
    // situacaoRedespacho becomes SQL NULL, while an empty but non-null string is stored as ''.
    testsupport::exec(
        QString("INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa,"
                " codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega,"
                " redespacho, situacao_redespacho)"
                " VALUES (%1, %2, 7, 501, norax.sysdate() - interval '3 day', 'S', norax.sysdate(), 'COMPRAS',"
                " date_trunc('day', norax.sysdate()), %3, %4);"
                "INSERT INTO norax_mat.item_ordem_compra VALUES (%1, %2, 1, 9001, 10, 2.5), (%1, %2, 2, 9002, 5, 1)")
            .arg(Ano)
            .arg(numero)
            .arg(redespacho)
            .arg(situacaoRedespacho.isNull() ? QString("NULL") : "'" + situacaoRedespacho + "'"));
}

int ComprasDetalheFixture::conferencia(int numero, const QString &situacao, int origemParcial)
{
    // The database function creates the conference and returns its id, which the update below
    // needs to set the partial-receipt origin.
    const int id = valor(QString("SELECT norax_mat.gera_conferencia_fisica_oc(%1, %2, 0, '%3', NULL)")
                             .arg(Ano)
                             .arg(numero)
                             .arg(situacao))
                       .toInt();
    testsupport::exec(QString("UPDATE norax_mat.conferencia_fisica_oc SET origem_receb_parcial = %1"
                              " WHERE id_conferencia_fisica_oc = %2")
                          .arg(origemParcial)
                          .arg(id));
    return id;
}

void ComprasDetalheFixture::liberacao(int numero, int idConferencia, const QString &chaveNfe)
{
    // The plate ends in the order number, as %2 is used twice: order 1101 gets ABC1D1101, so a
    // test can tell whose release a screen shows.
    testsupport::exec(QString("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                              " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo,"
                              " nome_motorista, chave_acesso_nfe, usuario_liberacao, data_liberacao)"
                              " VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), %1, %2, %3,"
                              " 'ABC1D%2', 'João', '%4', 'PORTARIA', norax.sysdate())")
                          .arg(Ano)
                          .arg(numero)
                          .arg(idConferencia)
                          .arg(chaveNfe));
}

QString ComprasDetalheFixture::chave(const QString &cnpj, const QString &modelo, int serie, int numero)
{
    // With a 14-digit cnpj and a 2-digit modelo this makes 43 digits, and the check digit
    // completes the 44 of an NF-e key. Series 1 becomes 001 and number 5501 becomes 000005501;
    // rightJustified() pads but does not cut, so a series above 999 would make the key too long.
    const QString corpo = QStringLiteral("422501") + cnpj + modelo + QString::number(serie).rightJustified(3, '0') +
                          QString::number(numero).rightJustified(9, '0') + QStringLiteral("112345678");
    return corpo + Modulo11(corpo, 9, false);
}

QString ComprasDetalheFixture::campoConferencia(int id, const QString &coluna)
{
    // The column goes into the SQL as written, so it must be a valid column name or expression.
    return valor(QString("SELECT %1 FROM norax_mat.conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %2")
                     .arg(coluna)
                     .arg(id));
}

bool ComprasDetalheFixture::confere(int numero, const std::function<int(Tela &)> &acao)
{
    // All five situation boxes are ticked so that the order is listed whatever its situation.
    for (QCheckBox *c : {principal->CkB_AguardandoCompra, principal->CkB_LiberadoCompra,
                         principal->CkB_ConferenciaFisicaCompra, principal->CkB_ConferidoCompra,
                         principal->CkB_ConcluidoCompra})
        c->setChecked(true);
    principal->B_Localiza->click();
    const QString documento = QString("%1/%2").arg(Ano).arg(numero);
    if (!principal->Qr_Compras->locate("DOCUMENTO_OC", documento)) {
        ADD_FAILURE() << "order " << documento.toStdString() << " is not listed";
        return false;
    }
    // click() does nothing on a disabled button, so this tells a locked button apart from a detail
    // that failed to open.
    EXPECT_TRUE(principal->B_Conferir->isEnabled());
    bool mostrada = false;
    // Queued before the click because the modal runs inside click(): the steps are over by the
    // time click() returns. The result says whether a modal appeared, even one of the wrong type,
    // which is reported as a failure of its own.
    modal->then([&](QDialog &d) {
        mostrada = true;
        auto *tela = dynamic_cast<Tela *>(&d);
        if (!tela) {
            ADD_FAILURE() << "not the purchase detail: " << d.metaObject()->className();
            return int(QDialog::Rejected);
        }
        QApplication::processEvents();
        return acao(*tela);
    });
    principal->B_Conferir->click();
    QApplication::processEvents();
    return mostrada;
}

void ComprasDetalheFixture::digitaChave(Tela &t, const QString &texto)
{
    t.Edit_ChaveNFE->clear();
    // insert() validates the result as for typed text. The focus-out event is then sent directly,
    // so the field's leave handling runs at once without depending on real window focus.
    t.Edit_ChaveNFE->insert(texto);
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(t.Edit_ChaveNFE, &saida);
}

void ComprasDetalheFixture::digitaCelula(Tela &t, int row, int col, const QString &texto, int proxima)
{
    ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
    const QModelIndex celula = grid.model()->index(row, col);
    grid.setCurrentIndex(celula);
    grid.edit(celula);
    QApplication::processEvents();
    QLineEdit *editor = nullptr;
    // Editors closed earlier can linger hidden until they are deleted, so only a visible one
    // counts.
    for (QLineEdit *e : grid.viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr) << "no editor opened on row " << row << " column " << col;
    editor->selectAll();
    editor->insert(texto);
    // Fica is tested before the sign of proxima. It commits and then closes the editor in place,
    // by name because these slots are protected in the view. Otherwise moving the current cell
    // makes the view commit: to column proxima in the same row, or, when negative, to the row
    // below, wrapping from the last row to row 0.
    if (proxima == Fica) {
        QMetaObject::invokeMethod(&grid, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(&grid, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    } else if (proxima >= 0)
        grid.setCurrentIndex(grid.model()->index(row, proxima));
    else
        grid.setCurrentIndex(grid.model()->index(row + 1 < grid.model()->rowCount() ? row + 1 : 0, col));
    QApplication::processEvents();
}

void ComprasDetalheFixture::digitaSemSair(Tela &t, int row, int col, const QString &texto)
{
    // Leaves the editor open with its text uncommitted, for tests that press a button or key next.
    ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
    ASSERT_NE(uitest::KeyboardUser::digitaSemSair(grid, grid.model()->index(row, col), texto), nullptr)
        << "no editor opened on row " << row << " column " << col;
}

int ComprasDetalheFixture::conferenciaLiberada(int numero, bool comNota)
{
    const QString cnpjFornecedor = QStringLiteral("11222333000181"); // supplier 501
    ordem(numero);
    const int id = conferencia(numero, "E");
    // chave() gets the same arguments here and below, so the invoice on the conference carries the
    // very key that was released.
    liberacao(numero, id, chave(cnpjFornecedor));
    if (comNota)
        testsupport::exec(QString("UPDATE norax_mat.conferencia_fisica_oc SET numero_nota_entrada = 5501, "
                                  "serie = '1', codigo_fornecedor_nota = 501, chave_acesso_nfe = '%1' "
                                  "WHERE id_conferencia_fisica_oc = %2")
                              .arg(chave(cnpjFornecedor))
                              .arg(id));
    return id;
}

int ComprasDetalheFixture::linhaMaterial(Tela &t, int material)
{
    // The dataset position doubles as the 0-based grid row for the callers. The first match wins,
    // and -1 means the material is not listed.
    const db::Dataset &itens = *t.Q_ItemConferenciaFisica;
    for (int r = 0; r < itens.recordCount(); ++r)
        if (itens.valueAt(r, "CODIGO_MATERIAL").toInt() == material)
            return r;
    return -1;
}
