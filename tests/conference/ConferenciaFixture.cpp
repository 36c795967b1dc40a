#include "ConferenciaFixture.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Query.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/ModalShow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QToolButton>
#include <QTest>

namespace {

// A null QString becomes the SQL NULL, while an empty but non-null one becomes '', so ordem's
// default redespacho situation is stored as NULL.
QString lit(const QString &s) { return s.isNull() ? QStringLiteral("NULL") : "'" + s + "'"; }
QString num(std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("NULL"); }

} // namespace

void ConferenciaFixture::SetUp()
{
    DataModule_Library = &dm;
    dm.Database1.open(testsupport::conninfo());
    limpaTabelas();
    // Has to follow limpaTabelas, whose TRUNCATE empties the rights table too.
    direitos(1, 1);
    dm.SetEmpresa(7);

    dialogs = std::make_unique<uitest::ScriptedDialogs>();
    modal = std::make_unique<uitest::ScriptedModalShow>();
    erros = std::make_unique<uitest::ExceptionRecorder>();
    modal->whenShown(QStringLiteral("QDialog"), [](QDialog &) { return int(QDialog::Accepted); });

    // Stand-ins of the screens: each shows a window through the modal-show service, as the real
    // ones do, and notes what it was given and where the main screen's list stood meanwhile.
    auto mostra = [this](const char *classe) {
        // The clause values are read before the window is shown, the purchase row after it closes
        // but before control returns to the main screen. An inactive or empty list adds a null
        // string, so entry n of linhaDuranteTela still belongs to entry n of abertas.
        abertas << QString::fromLatin1(classe);
        chave1DuranteTela = clausulaIn(1);
        chave2DuranteTela = clausulaIn(2);
        QDialog janela;
        janela.setWindowTitle(QString::fromLatin1(classe));
        ui::showModal(janela);
        db::Dataset &compras = *F_ConferenciaFisicaRedespacho->Qr_Compras;
        linhaDuranteTela << (compras.isActive() && !compras.isEmpty()
                                 ? compras.fieldByName("DOCUMENTO_OC").asString()
                                 : QString());
    };
    TelasConferencia telas;
    telas.ComprasDetalhe = [this, mostra](TF_ConferenciaFisicaRedespacho &, const EntradaComprasDetalhe &e) {
        comprasDetalhe = e;
        mostra("TF_ConferenciaFisicaRedespachoComprasDetalhe");
    };
    telas.RedespachoDetalhe = [this, mostra](TF_ConferenciaFisicaRedespacho &, const EntradaRedespachoDetalhe &e) {
        redespachoDetalhe = e;
        mostra("TF_ConferenciaFisicaRedespachoDetalhe");
    };
    telas.Liberar = [this, mostra](TF_ConferenciaFisicaRedespacho &, const EntradaLiberar &e) {
        liberar = e;
        // Runs before the window and before the clause values are read, so rows the test writes
        // here already exist when control returns to the main screen.
        if (aoLiberar)
            aoLiberar(e);
        mostra("TF_ConferenciaFisicaRedespachoLiberar");
    };
    telas.ImprimeEtiqueta = [this, mostra](TF_ConferenciaFisicaRedespacho &, const EntradaImprimeEtiqueta &e) {
        etiqueta = e;
        mostra("TF_ConferenciaFisicaRedespachoImprimeEtiqueta");
    };
    telas.Recibo = [this, mostra](TF_ConferenciaFisicaRedespacho &, db::Query &q) {
        // Keeps only the value, because the query belongs to the caller and may have moved or
        // closed by the time the test looks.
        reciboConferencia = q.fieldByName("ID_CONFERENCIA_FISICA_OC").asVariant();
        mostra("ppRecibo");
    };
    // The call hands back the screens installed until now; TearDown needs them to restore the
    // state before the test.
    anteriores = installTelasConferencia(telas);
}

void ConferenciaFixture::limpaTabelas()
{
    testsupport::exec(
        "TRUNCATE norax_mat.liberacao_confere_fisica, norax_mat.item_conferencia_fisica_oc,"
        " norax_mat.conferencia_fisica_oc, norax_mat.ordem_compra_redespacho,"
        " norax_mat.item_ordem_compra, norax_mat.ordem_compra, norax_mat.nota_entrada,"
        " norax_mat.parametro_mat_conf_cega, norax.permissao_empresa_usuario CASCADE");
    // Company, supplier, unit and material rows outlive the TRUNCATE, hence ON CONFLICT DO
    // NOTHING, which also leaves an existing row's values as they are. The permission rows were
    // just emptied and are inserted plainly. Company 8 gets none, so tests have a company the user
    // may not see.
    testsupport::exec(
        "INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES"
        " (7, 'Frigorífico Sete'), (100, 'Filial Cem'), (8, 'Sem Permissão') ON CONFLICT DO NOTHING;"
        "INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES"
        " (501, 'Embalagens Sul', '11222333000181') ON CONFLICT DO NOTHING;"
        "INSERT INTO norax_mat.unidade_medida VALUES ('UN', 'Unidade') ON CONFLICT DO NOTHING;"
        "INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES"
        " (9001, 'Caixa de papelão', 'UN') ON CONFLICT DO NOTHING;"
        "INSERT INTO norax.permissao_empresa_usuario VALUES (session_user, 7), (session_user, 100)");
}

void ConferenciaFixture::TearDown()
{
    // The screen goes first, while the database, the dialogs and the screens it may call still
    // exist. The global pointer is cleared last, after the connection is closed.
    tela.reset();
    installTelasConferencia(anteriores);
    erros.reset();
    modal.reset();
    dialogs.reset();
    dm.Database1.close();
    DataModule_Library = nullptr;
}

void ConferenciaFixture::ordem(int ano, int numero, int dias, int empresa, int redespacho,
                               const QString &situacaoRedespacho, const QString &aprovado)
{
    // Year and number fill both statements, so each order comes with one item of material 9001.
    // With dias = 2 the delivery is midnight two days ahead, with -1 midnight yesterday; the issue
    // date stays three days back whatever dias is.
    testsupport::exec(QString("INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                              " codigo_empresa, codigo_fornecedor, data_emissao, aprovado, data_criacao,"
                              " usuario_criacao, previsao_entrega, redespacho, situacao_redespacho)"
                              " VALUES (%1, %2, %3, 501, date_trunc('day', norax.sysdate()) - interval '3 day',"
                              " %4, norax.sysdate(), 'COMPRAS', date_trunc('day', norax.sysdate()) + %5 * interval '1 day',"
                              " %6, %7);"
                              "INSERT INTO norax_mat.item_ordem_compra VALUES (%1, %2, 1, 9001, 10, 2.5)")
                          .arg(ano).arg(numero).arg(empresa).arg(lit(aprovado)).arg(dias).arg(redespacho)
                          .arg(lit(situacaoRedespacho)));
}

void ConferenciaFixture::conferencia(int id, int ano, int numero, const QString &situacao,
                                     std::optional<int> notaEntrada, int origemParcial)
{
    // Note number 4321, series 1 and supplier 501 are written even without a note, and match the
    // rows nota writes. Only notaEntrada ties the two: pass the sequencial given to nota, or leave
    // it out for NULL.
    testsupport::exec(QString("INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc,"
                              " ano_ordem_compra, numero_ordem_compra, situacao, sequencial_nota_entrada,"
                              " numero_nota_entrada, serie, codigo_fornecedor_nota, usuario_criacao,"
                              " data_criacao, origem_receb_parcial)"
                              " VALUES (%1, %2, %3, %4, %5, 4321, '1', 501, 'CONFERENTE', norax.sysdate(), %6)")
                          .arg(id).arg(ano).arg(numero).arg(lit(situacao)).arg(num(notaEntrada))
                          .arg(origemParcial));
}

void ConferenciaFixture::liberacao(int id, int ano, int numero, std::optional<int> idConferencia)
{
    // Without idConferencia the release is stored with a NULL conference, tied to the order by
    // year and number alone.
    testsupport::exec(QString("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                              " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc,"
                              " placa_veiculo, nome_motorista, usuario_liberacao, data_liberacao)"
                              " VALUES (%1, %2, %3, %4, 'ABC1D23', 'João', 'PORTARIA', norax.sysdate())")
                          .arg(id).arg(ano).arg(numero).arg(num(idConferencia)));
}

void ConferenciaFixture::nota(int sequencial, const QString &situacao)
{
    testsupport::exec(QString("INSERT INTO norax_mat.nota_entrada (sequencial_nota_entrada, nota_entrada,"
                              " serie, codigo_fornecedor, codigo_empresa, situacao)"
                              " VALUES (%1, 4321, '1', 501, 7, %2)")
                          .arg(sequencial).arg(lit(situacao)));
}

void ConferenciaFixture::direitos(std::optional<int> liberarFlag, std::optional<int> conferir, int empresa,
                                  const QString &usuario)
{
    // Deleting first lets a test call this again to replace the rights SetUp gave. As usuario goes
    // in unquoted, a fixed name must bring its own quotes, as in "'OUTRO'"; an absent flag is
    // stored as NULL, which differs from 0.
    testsupport::exec(QString("DELETE FROM norax_mat.parametro_mat_conf_cega WHERE codigo_empresa = %1")
                          .arg(empresa));
    testsupport::exec(QString("INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (%1, %2, %3, %4)")
                          .arg(empresa).arg(usuario, num(liberarFlag), num(conferir)));
}

// A result that is not a number, NULL included, counts as 0.
int ConferenciaFixture::contar(const QString &sql) { return testsupport::scalar(sql).toInt(); }

TF_ConferenciaFisicaRedespacho &ConferenciaFixture::abre()
{
    // Destroys the old screen before the new one is built; assigning alone would construct the
    // second while the first still lived. References from an earlier call dangle after this.
    tela.reset();
    tela = std::make_unique<TF_ConferenciaFisicaRedespacho>();
    tela->show();
    QApplication::processEvents();
    return *tela;
}

void ConferenciaFixture::buscaTodas()
{
    for (QCheckBox *c : {tela->CkB_AguardandoCompra, tela->CkB_LiberadoCompra, tela->CkB_ConferenciaFisicaCompra,
                         tela->CkB_ConferidoCompra, tela->CkB_ConcluidoCompra})
        c->setChecked(true);
    tela->B_Localiza->click();
    QApplication::processEvents();
}

QStringList ConferenciaFixture::linhas() const
{
    QStringList out;
    // Reads by row number instead of moving through the list, so the current row stays where the
    // test put it.
    const db::Dataset &q = *tela->Qr_Compras;
    // The situation as the grid shows it (the list holds its code).
    const db::DatasetModel &grade = *tela->View_Compras;
    const int situacao = grade.columnOf("SITUACAO_COMPRA");
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, "DOCUMENTO_OC").toString() + " " + grade.index(r, situacao).data().toString();
    return out;
}

int ConferenciaFixture::linhaDe(const QString &documento) const
{
    const db::Dataset &q = *tela->Qr_Compras;
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.valueAt(r, "DOCUMENTO_OC").toString() == documento)
            return r;
    return -1;
}

void ConferenciaFixture::marca(int row)
{
    ui::BandedGrid &grid = *tela->Grid_Compras;
    const QModelIndex tick = grid.model()->index(row, grid.columnOf("SELECIONADO"));
    // Scrolling comes before visualRect, which gives viewport coordinates and is empty for a
    // hidden cell or an invalid index. The row must therefore exist: check linhaDe for -1 first.
    grid.scrollTo(tick);
    const QPoint centro = grid.visualRect(tick).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, centro);
    QApplication::processEvents();
}

bool ConferenciaFixture::marcada(int row) const
{
    // Looks at the list's value, not at the drawn tick; a NULL reads as 0 and so as unticked.
    return tela->Qr_Compras->valueAt(row, "SELECIONADO").toInt() == 1;
}

void ConferenciaFixture::posiciona(int row, TF_ConferenciaFisicaRedespacho *outra)
{
    ui::BandedGrid &grid = *(outra ? outra : tela.get())->Grid_Compras;
    // Clicks the supplier name, away from the SELECIONADO column, so that the row becomes current
    // without the click landing on its tick.
    const QModelIndex cell = grid.model()->index(row, grid.columnOf("RAZAO_SOCIAL_FORNECEDOR"));
    grid.scrollTo(cell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QApplication::processEvents();
}

QStringList ConferenciaFixture::clausulaIn(int chave) const
{
    db::Query q(Data_Base());
    // Each value is taken from numero, or from caracter when numero is NULL. The cast makes the
    // order textual, so 9 and 10 come back as "10", "9"; expected lists must follow that. A key
    // with no rows gives an empty list.
    q.setSql("SELECT COALESCE(numero::text, caracter) FROM norax.clausula_in WHERE chave = :chave ORDER BY 1");
    q.paramByName("chave").setInteger(chave);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}
