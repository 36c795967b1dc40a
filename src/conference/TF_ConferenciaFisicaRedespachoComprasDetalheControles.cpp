/*
 * Builds the detail window of a physical count: a header box with order, supplier and invoice
 * data, the item grid, two item buttons and a colour legend, all connected to the screen's
 * handlers. criaControles() makes the controls without captions and traduzir() fills these in, so
 * it has to run first. The grid shows Q_ItemConferenciaFisica through a DatasetModel, and columns
 * are found by field name, not by fixed position. A delegate supplies the text editors for
 * material, name and unit, and writes a cell back only if its value changed. The row's ORIGEM
 * decides both the lookup buttons and the text colour.
 */
#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"

#include "conference/model/SituacaoConferencia.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedGridDelegate.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaBarraFerramentas.h"
#include "ui/framework/TNumEdit.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The screen's controls and captions; its handlers are in TF_ConferenciaFisicaRedespachoComprasDetalhe.cpp.

namespace Sit = SituacaoConferencia;

namespace {

using Tela = TF_ConferenciaFisicaRedespachoComprasDetalhe;

// The material and unit cells of a hand-added row get an edit with a lookup button; the name is
// typed in upper case.
class DelegateItens : public ui::BandedGridDelegate {
public:
    DelegateItens(ui::BandedGrid *grid, Tela *tela) : ui::BandedGridDelegate(grid), m_tela(tela) {}

    // Picks the editor by column: material, name and unit get a plain line edit, and any other
    // column falls back to the grid's standard editor. Whether the cell may be edited at all is
    // not decided here; ORIGEM only controls the lookup button.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const int col = index.column();
        const bool material = col == m_tela->colunaMaterial();
        const bool unidade = col == m_tela->colunaUnidade();
        if (!material && !unidade && col != m_tela->colunaNome())
            return ui::BandedGridDelegate::createEditor(parent, option, index);
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        if (material) {
            // Accepts up to ten digits and nothing else. Zero digits also pass, so a material code
            // can be cleared; setModelData() then stores null. The validator belongs to the editor
            // and is deleted with it.
            editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), editor));
        } else {
            // textEdited is emitted for the user's typing and not for setText(), so replacing the
            // text inside this handler does not call it again.
            QObject::connect(editor, &QLineEdit::textEdited, editor, [editor](const QString &t) {
                // setText() moves the cursor to the end, so the position is saved and put back.
                // Typing "x" after "AB" in "ABCD" gives "ABxCD" with the cursor at 3; it becomes
                // "ABXCD" with the cursor still at 3, and the next letter lands in the right
                // place.
                const int pos = editor->cursorPosition();
                editor->setText(t.toUpper());
                editor->setCursorPosition(pos);
            });
        }
        // The grid row is used directly as the record position in the dataset, so both must keep
        // the same order. The name cell gets no button even in a hand-added row, because only
        // material and unit have a lookup.
        if ((material || unidade) &&
            model::linhaManual(m_tela->Q_ItemConferenciaFisica->valueAt(index.row(), QStringLiteral("ORIGEM")))) {
            QAction *botao = editor->addAction(editor->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                               QLineEdit::TrailingPosition);
            botao->setObjectName(material ? QStringLiteral("cxEditRepository1ButtonItem1")
                                          : QStringLiteral("cxEditRepository1ButtonItem2"));
            botao->setToolTip(material
                                  ? TF_ConferenciaFisicaRedespachoComprasDetalhe::tr("Localizar Material")
                                  : TF_ConferenciaFisicaRedespachoComprasDetalhe::tr("Localizar Unidade de Medida"));
            Tela *tela = m_tela;
            // The editor may be deleted before the queued call runs. QPointer turns null in that
            // case, which the check after the lookup relies on; a plain pointer would be left
            // dangling.
            QPointer<QLineEdit> aberto(editor);
            // The lookup runs after the click has been delivered: while it is shown the grid may
            // close this editor, and the button with it.
            QObject::connect(botao, &QAction::triggered, tela, [tela, aberto, material] {
                // The call is queued on the screen and not on the editor or button, so it still
                // runs if the editor is deleted, and is dropped if the screen itself is destroyed.
                QMetaObject::invokeMethod(
                    tela,
                    [tela, aberto, material] {
                        ui::runGuarded(tela, [&] {
                            if (material)
                                tela->LocalizarMaterialClick();
                            else
                                tela->LocalizarUnidadeClick();
                        });
                        // An editor still open takes what the lookup chose, so committing it
                        // changes nothing.
                        const int coluna = material ? tela->colunaMaterial() : tela->colunaUnidade();
                        // The current row is asked for after the lookup, not remembered from the
                        // click, so the editor is filled from the row the grid is on now. Without
                        // a current row the editor keeps its text.
                        const QModelIndex atual = tela->Grid_ItensOrdemCompra->currentIndex();
                        if (aberto && atual.isValid())
                            aberto->setText(tela->Grid_ItensOrdemCompra->model()->index(atual.row(), coluna)
                                                .data(Qt::EditRole).toString());
                    },
                    Qt::QueuedConnection);
            });
        }
        return editor;
    }

    // The count's number editor is a line edit too: it goes to the grid's own number handling.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && !qobject_cast<ui::TNumEdit *>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            // Null is shown as empty text. setModelData() compares against the same mapping, so
            // opening and leaving a null cell does not count as a change.
            line->setText(v.isNull() ? QString() : v.toString());
            return;
        }
        ui::BandedGridDelegate::setEditorData(editor, index);
    }

    // Turns the editor's text back into a cell value: blanks at both ends are removed, and name
    // and unit are put in upper case again, which also covers text that did not come through
    // typing.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && !qobject_cast<ui::TNumEdit *>(editor)) {
            QString texto = line->text().trimmed();
            if (index.column() != m_tela->colunaMaterial())
                texto = texto.toUpper();
            const QVariant atual = index.data(Qt::EditRole);
            // Unchanged text returns before the model is touched, so passing through a cell does
            // not edit the record. With "UN" stored, typing " un " is trimmed and raised to "UN",
            // compares equal and writes nothing.
            if (texto == (atual.isNull() ? QString() : atual.toString()))
                return;
            // An emptied cell is stored as null, not as an empty string. Other values, the
            // material code included, are handed to the model as text.
            model->setData(index, texto.isEmpty() ? QVariant() : QVariant(texto), Qt::EditRole);
            return;
        }
        ui::BandedGridDelegate::setModelData(editor, model, index);
    }

private:
    // Not owned. The delegate asks it for column positions, the item dataset and the lookups, so
    // the screen must outlive any editing done through the grid.
    Tela *m_tela;
};

} // namespace

// Sets text only and creates nothing, so it can run again when the language changes. It uses the
// labels, the grid and the model's columns, all of which criaControles() must have made before.
void TF_ConferenciaFisicaRedespachoComprasDetalhe::traduzir()
{
    setWindowTitle(tr("Detalhes Conferência Física de Suprimentos"));
    B_Gravar->setText(tr("&Gravar"));
    // One button serves both actions, so its caption is worked out again from conferirFecha() each
    // time. A fixed text here would show the wrong action after a language change.
    B_Conferir->setText(conferirFecha() ? tr("&Conferido") : tr("&Reabrir"));
    B_Recibo->setText(tr("&Recibo"));

    gbOrdemCompra->setTitle(tr("   Ordem Compra   "));
    m_rotuloDestino->setText(tr("Destino"));
    m_rotuloSituacao->setText(tr("Situação"));
    m_rotuloDocumentoOC->setText(tr("Documento"));
    m_rotuloEmissao->setText(tr("Emissão"));
    m_rotuloPrevisaoEntrega->setText(tr("Previsão de Entrega"));
    m_rotuloFornecedorCompra->setText(tr("Fornecedor Compra"));
    m_rotuloFornecedorNota->setText(tr("Fornecedor Nota"));
    m_rotuloChave->setText(tr("Chave de Acesso NFe"));
    m_rotuloPlaca->setText(tr("Placa Veículo"));
    m_rotuloDocumento->setText(tr("Documento"));
    m_rotuloSerie->setText(tr("Série"));
    mostraSituacao();

    Grid_ItensOrdemCompra->setColumnCaption(colunaMaterial(), tr("Material"));
    Grid_ItensOrdemCompra->setColumnCaption(colunaNome(), tr("Nome"));
    Grid_ItensOrdemCompra->setColumnCaption(colunaUnidade(), tr("Unidade"));
    Grid_ItensOrdemCompra->setColumnCaption(colunaQuantidade(), tr("Quantidade Conferida"));
    // Asks the header to repaint, so that the new captions show at once.
    Grid_ItensOrdemCompra->horizontalHeader()->viewport()->update();

    B_IncluirItemOC->setToolTip(tr("Incluir itens não previstos na Ordem de Compra"));
    B_ExcluirItemOC->setToolTip(tr("Excluir itens não previstos na Ordem de Compra"));
    lbLegenda->setText(tr("Lançamento manual"));
}

// Controls --------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespachoComprasDetalhe::criaControles()
{
    resize(900, 600);
    ui::setTag(B_Sair, 1);
    // Captions and hints are set by traduzir(); the toolbar shows no hints.
    B_Gravar = addToolButton(QStringLiteral("B_Gravar"), QString(), 2, 80);
    B_Conferir = addToolButton(QStringLiteral("B_Conferir"), QString(), 3, 90);
    B_Recibo = addToolButton(QStringLiteral("B_Recibo"), QString(), 4, 80);
    // Called after the last button is added, so that it finds the complete toolbar.
    ui::OrganizaBarraFerramentas(ToolBar1);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);

    gbOrdemCompra = new QGroupBox(clientArea());
    gbOrdemCompra->setObjectName(QStringLiteral("gbOrdemCompra"));
    auto *grade = new QGridLayout(gbOrdemCompra);
    auto valor = [this](const char *nome) {
        auto *l = new QLabel(gbOrdemCompra);
        l->setObjectName(QString::fromLatin1(nome));
        // Names of companies and suppliers come from the database: a tag in them is text.
        l->setTextFormat(Qt::PlainText);
        // Lets the user select a value, such as a document number or CNPJ, with the mouse and copy
        // it.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    // Caption labels start empty; each is kept in an m_rotulo member so that traduzir() can reach
    // it.
    auto titulo = [this] { return new QLabel(gbOrdemCompra); };
    lblDestino = valor("lblDestino");
    lblDocumentoOC = valor("lblDocumentoOC");
    lblEmissao = valor("lblEmissao");
    lblPrevisaoEntrega = valor("lblPrevisaoEntrega");
    lblFornecedorCompra = valor("lblFornecedorCompra");
    lblFornecedorCnpjCompra = valor("lblFornecedorCnpjCompra");
    lblFornecedorNota = valor("lblFornecedorNota");
    lblFornecedorCnpjNota = valor("lblFornecedorCnpjNota");
    lblPlacaVeiculo = valor("lblPlacaVeiculo");
    lblSituacao = valor("lblSituacao");
    // font() gives a read-only reference, so a copy is changed and set back; only this label turns
    // bold.
    QFont negrito = lblSituacao->font();
    negrito.setBold(true);
    lblSituacao->setFont(negrito);

    Edit_ChaveNFE = new QLineEdit(gbOrdemCompra);
    Edit_ChaveNFE->setObjectName(QStringLiteral("Edit_ChaveNFE"));
    Edit_ChaveNFE->setInputMask(Sit::MascaraEdicaoChaveNFe());
    // Leaving the edit is seen by the application-wide filter every screen installs.
    Edt_Documento = new QLineEdit(gbOrdemCompra);
    Edt_Documento->setObjectName(QStringLiteral("Edt_Documento"));
    // Up to ten digits, or none: an empty edit is valid and is stored as null by the textEdited
    // handler below.
    Edt_Documento->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), Edt_Documento));
    Edt_Serie = new QLineEdit(gbOrdemCompra);
    Edt_Serie->setObjectName(QStringLiteral("Edt_Serie"));
    // The series is limited by length only, so letters are accepted as well as digits.
    Edt_Serie->setMaxLength(3);

    // The box has six columns, used as caption and value pairs at 0-1, 2-3 and 4-5. Wide values
    // start at column 1 and span three, so a supplier name covers 1 to 3 and its CNPJ covers 4 and
    // 5. r moves on once per row, so a row can be inserted without renumbering the rest.
    int r = 0;
    grade->addWidget(m_rotuloDestino = titulo(), r, 0);
    grade->addWidget(lblDestino, r, 1, 1, 3);
    grade->addWidget(m_rotuloSituacao = titulo(), r, 4);
    grade->addWidget(lblSituacao, r, 5);
    ++r;
    grade->addWidget(m_rotuloDocumentoOC = titulo(), r, 0);
    grade->addWidget(lblDocumentoOC, r, 1);
    grade->addWidget(m_rotuloEmissao = titulo(), r, 2);
    grade->addWidget(lblEmissao, r, 3);
    grade->addWidget(m_rotuloPrevisaoEntrega = titulo(), r, 4);
    grade->addWidget(lblPrevisaoEntrega, r, 5);
    ++r;
    grade->addWidget(m_rotuloFornecedorCompra = titulo(), r, 0);
    grade->addWidget(lblFornecedorCompra, r, 1, 1, 3);
    grade->addWidget(lblFornecedorCnpjCompra, r, 4, 1, 2);
    ++r;
    grade->addWidget(m_rotuloFornecedorNota = titulo(), r, 0);
    grade->addWidget(lblFornecedorNota, r, 1, 1, 3);
    grade->addWidget(lblFornecedorCnpjNota, r, 4, 1, 2);
    ++r;
    m_rotuloChave = titulo();
    // With a buddy set, an ampersand in the caption moves the focus to the edit. The captions in
    // traduzir() have none for these three edits, but a translation may add one.
    m_rotuloChave->setBuddy(Edit_ChaveNFE);
    grade->addWidget(m_rotuloChave, r, 0);
    grade->addWidget(Edit_ChaveNFE, r, 1, 1, 3);
    grade->addWidget(m_rotuloPlaca = titulo(), r, 4);
    grade->addWidget(lblPlacaVeiculo, r, 5);
    ++r;
    m_rotuloDocumento = titulo();
    m_rotuloDocumento->setBuddy(Edt_Documento);
    grade->addWidget(m_rotuloDocumento, r, 0);
    grade->addWidget(Edt_Documento, r, 1);
    m_rotuloSerie = titulo();
    m_rotuloSerie->setBuddy(Edt_Serie);
    grade->addWidget(m_rotuloSerie, r, 2);
    grade->addWidget(Edt_Serie, r, 3);
    // Only value columns 1 and 3 take the extra width, in equal shares, when the window grows.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    layout->addWidget(gbOrdemCompra);

    // Items, with the unplanned-item buttons at the right.
    auto *itens = new QHBoxLayout;
    Grid_ItensOrdemCompra = new ui::BandedGrid(clientArea());
    Grid_ItensOrdemCompra->setObjectName(QStringLiteral("Grid_ItensOrdemCompra"));
    View_ItensOrdemCompra = new db::DatasetModel(Q_ItemConferenciaFisica, this);
    View_ItensOrdemCompra->setObjectName(QStringLiteral("View_ItensOrdemCompra"));
    // This list fixes the display order. Other code asks columnOf() for a position, so columns can
    // be reordered here, but a renamed field must also be changed in the coluna methods.
    View_ItensOrdemCompra->setColumns({QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME_MATERIAL"),
                                       QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                                       QStringLiteral("QUANTIDADE_CONFERIDA"), QStringLiteral("ORIGEM")});
    // A row is written when the cursor leaves it, not at every cell.
    View_ItensOrdemCompra->setAutoPost(false);
    // The model has to be set before selectionModel() is used further down, because a view gets a
    // new selection model with each setModel() and a connection to the former one would no longer
    // follow the cursor.
    Grid_ItensOrdemCompra->setModel(View_ItensOrdemCompra);
    Grid_ItensOrdemCompra->setItemDelegate(new DelegateItens(Grid_ItensOrdemCompra, this));
    Grid_ItensOrdemCompra->bandedHeader()->setBandsVisible(false);
    // Eleven digits before the decimal point plus four after it make up the fifteen of the
    // database type, so the largest count is 99999999999.9999.
    Grid_ItensOrdemCompra->setNumberColumn(colunaQuantidade(), 4, 11); // numeric(15,4)
    // ORIGEM is loaded with the model but not shown. The colour and lookup checks read it straight
    // from the dataset.
    Grid_ItensOrdemCompra->setColumnHidden(View_ItensOrdemCompra->columnOf(QStringLiteral("ORIGEM")), true);
    abreCampos(false);
    quantidadeEditavel(false);
    Grid_ItensOrdemCompra->setRowColors(Qt::white, QColor(240, 240, 240));
    // Stretched columns share the grid's width equally and cannot be resized by the user.
    Grid_ItensOrdemCompra->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Runs for each cell as it is drawn, so the colours follow the data without being stored. The
    // count's background and a hand-added row's text colour are set separately, and one cell can
    // have both. The row is checked against recordCount() first, as a grid row past the last
    // record has no ORIGEM to read. The text colour comes from pnlLegenda, so legend and rows
    // cannot differ; that panel is created further down, but before the grid is first painted.
    Grid_ItensOrdemCompra->setCellStyler([this](const QModelIndex &index, ui::BandedGrid::CellStyle &style) {
        if (index.column() == colunaQuantidade())
            style.background = m_corQuantidade;
        if (index.row() < Q_ItemConferenciaFisica->recordCount() &&
            model::linhaManual(Q_ItemConferenciaFisica->valueAt(index.row(), QStringLiteral("ORIGEM"))))
            style.text = pnlLegenda->palette().color(QPalette::Window);
    });
    itens->addWidget(Grid_ItensOrdemCompra, 1);

    onl_botoes_conferencia = new QFrame(clientArea());
    onl_botoes_conferencia->setObjectName(QStringLiteral("onl_botoes_conferencia"));
    auto *botoes = new QVBoxLayout(onl_botoes_conferencia);
    botoes->setContentsMargins(0, 0, 0, 0);
    auto botao = [this](const char *nome, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(onl_botoes_conferencia);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        b->setIcon(style()->standardIcon(icone));
        // Clicking a QToolButton does not take the focus from an open cell editor, so both buttons
        // are passed to confirmaEdicaoAntes() before their own click handlers are connected.
        confirmaEdicaoAntes(b);
        return b;
    };
    B_IncluirItemOC = botao("B_IncluirItemOC", QStyle::SP_FileDialogNewFolder);
    B_ExcluirItemOC = botao("B_ExcluirItemOC", QStyle::SP_TrashIcon);
    botoes->addWidget(B_IncluirItemOC);
    botoes->addWidget(B_ExcluirItemOC);
    botoes->addStretch(1);
    itens->addWidget(onl_botoes_conferencia);
    layout->addLayout(itens, 1);

    auto *legenda = new QHBoxLayout;
    pnlLegenda = new QFrame(clientArea());
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    pnlLegenda->setFixedSize(12, 12);
    // Without this a child frame does not paint its palette's Window colour, and the legend square
    // would stay invisible.
    pnlLegenda->setAutoFillBackground(true);
    QPalette azul = pnlLegenda->palette();
    azul.setColor(QPalette::Window, Qt::blue);
    pnlLegenda->setPalette(azul);
    lbLegenda = new QLabel(clientArea());
    lbLegenda->setObjectName(QStringLiteral("lbLegenda"));
    legenda->addWidget(pnlLegenda);
    legenda->addWidget(lbLegenda);
    legenda->addStretch(1);
    layout->addLayout(legenda);

    connect(B_Gravar, &QToolButton::clicked, this, ui::guarded(this, &Tela::B_GravarClick));
    connect(B_Conferir, &QToolButton::clicked, this, ui::guarded(this, &Tela::B_ConferirClick));
    connect(B_Recibo, &QToolButton::clicked, this, ui::guarded(this, &Tela::B_ReciboClick));
    connect(B_IncluirItemOC, &QToolButton::clicked, this, ui::guarded(this, &Tela::B_IncluirItemOCClick));
    connect(B_ExcluirItemOC, &QToolButton::clicked, this, ui::guarded(this, &Tela::B_ExcluirItemOCClick));
    // Reacts to the user's typing only, so filling the edit from the record with setText() does
    // not write back to the header. Each keystroke updates the field, and an emptied edit stores
    // null.
    connect(Edt_Documento, &QLineEdit::textEdited, this, ui::guarded(this, [this] {
                const QString numero = Edt_Documento->text().trimmed();
                m_conferencia.campoCabecalho(QStringLiteral("NUMERO_NOTA_ENTRADA"),
                                             numero.isEmpty() ? QVariant() : QVariant(numero));
            }));
    // Works like the document number; a series made only of blanks is stored as null.
    connect(Edt_Serie, &QLineEdit::textEdited, this, ui::guarded(this, [this] {
                m_conferencia.campoCabecalho(QStringLiteral("SERIE"), Edt_Serie->text().trimmed().isEmpty()
                                                                          ? QVariant()
                                                                          : QVariant(Edt_Serie->text()));
            }));
    // Reports the column just left when the cursor changes column. Going from column 0 to 1 passes
    // 0, moving down within a column passes nothing, and the first selection is skipped because
    // there is no previous cell.
    connect(Grid_ItensOrdemCompra->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) {
                if (anterior.isValid() && atual.isValid() && atual.column() != anterior.column())
                    ui::runGuarded(this, [&] { View_ItensOrdemCompraFocusedItemChanged(anterior.column()); });
            });
}

// The four column methods look the position up on each call. They need View_ItensOrdemCompra to
// exist with its columns set, so they cannot be used before that point of criaControles().
int TF_ConferenciaFisicaRedespachoComprasDetalhe::colunaMaterial() const
{
    return View_ItensOrdemCompra->columnOf(QStringLiteral("CODIGO_MATERIAL"));
}

int TF_ConferenciaFisicaRedespachoComprasDetalhe::colunaNome() const
{
    return View_ItensOrdemCompra->columnOf(QStringLiteral("NOME_MATERIAL"));
}

int TF_ConferenciaFisicaRedespachoComprasDetalhe::colunaUnidade() const
{
    return View_ItensOrdemCompra->columnOf(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
}

int TF_ConferenciaFisicaRedespachoComprasDetalhe::colunaQuantidade() const
{
    return View_ItensOrdemCompra->columnOf(QStringLiteral("QUANTIDADE_CONFERIDA"));
}
