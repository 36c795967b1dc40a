/*
 * Lists the materials of a conference and prints or previews their bar-code labels. FormShow opens
 * the header and then the items; before each opening the parameters are filled from the main
 * screen, and the items also take their key from the header row, so that order matters. A change
 * of the pieces recalculates the number of labels. Printing walks the ticked rows and previewing
 * takes the current one; both go through EtiquetaDoItem, which checks the company's layout and
 * fills the TEtiqueta. instalar() registers the screen with its caller.
 */
#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiqueta.h"

#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql.h"

#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/model/SituacaoConferencia.h"
#include "conference/TelasConferencia.h"
#include "data/TDataModule_Library.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DatasetModel.h"
#include "db/Error.h"
#include "labels/ConnectionPool.h"
#include "labels/LabelJob.h"
#include "labels/PortIni.h"
#include "labels/LayoutSandbox.h"
#include "labels/TEtiqueta.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/VisualizacaoEtiqueta.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModalShow.h"
#include "ui/framework/OrganizaBarraFerramentas.h"
#include "ui/framework/TF_Preview.h"
#include "ui/framework/WindowsColor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Sql = TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql;

namespace {

const unsigned CorLinhaImpar = 15593713;
// Windows colour numbers keep red in the low byte: 8454143 is 0x80FFFF, so red 255, green 255,
// blue 128, a light yellow.
const unsigned CorCabecalhoEtiqueta = 8454143;

// The Windows HLS conversion (hue, luminance, saturation on a 0..240 scale).
constexpr int HLSMAX = 240;
constexpr int RGBMAX = 255;

// Gives one colour channel for a hue, between the low value n1 and the high value n2. The channel
// rises over hues 0 to 40, stays high up to 120, falls until 160 and is low for the rest of the
// circle.
int hueToRgb(int n1, int n2, int hue)
{
    // hlsParaRgb passes the hue shifted by 80 either way, so it may lie outside 0..240. One turn
    // is enough to bring it back.
    if (hue < 0)
        hue += HLSMAX;
    if (hue > HLSMAX)
        hue -= HLSMAX;
    // Adding 20 before dividing by 40 rounds to the nearest. With n1 0, n2 240 and hue 20 the
    // result is (4800 + 20) / 40 = 120.
    if (hue < HLSMAX / 6)
        return n1 + (((n2 - n1) * hue + (HLSMAX / 12)) / (HLSMAX / 6));
    if (hue < HLSMAX / 2)
        return n2;
    if (hue < (HLSMAX * 2) / 3)
        return n1 + (((n2 - n1) * (((HLSMAX * 2) / 3) - hue) + (HLSMAX / 12)) / (HLSMAX / 6));
    return n1;
}

// Works in whole numbers, rounding each division. The yellow 255, 255, 128 gives luminance 92175 /
// 510 = 180, saturation 240 and hue 40.
void rgbParaHls(const QColor &c, int &h, int &l, int &s)
{
    const int r = c.red(), g = c.green(), b = c.blue();
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    l = (((cMax + cMin) * HLSMAX) + RGBMAX) / (2 * RGBMAX);
    // A grey has no hue, and the divisions below would be by cMax - cMin = 0. The hue set here has
    // no effect later, because hlsParaRgb ignores it when the saturation is 0.
    if (cMax == cMin) {
        s = 0;
        h = HLSMAX * 2 / 3;
        return;
    }
    // Neither divisor can be zero: the sum is 0 only for black and reaches 510 only for white, and
    // both have already returned as greys.
    if (l <= HLSMAX / 2)
        s = (((cMax - cMin) * HLSMAX) + ((cMax + cMin) / 2)) / (cMax + cMin);
    else
        s = (((cMax - cMin) * HLSMAX) + ((2 * RGBMAX - cMax - cMin) / 2)) / (2 * RGBMAX - cMax - cMin);
    // How far each channel lies below the greatest one, on a scale of 0 to 40, a sixth of the hue
    // circle.
    const int rd = (((cMax - r) * (HLSMAX / 6)) + ((cMax - cMin) / 2)) / (cMax - cMin);
    const int gd = (((cMax - g) * (HLSMAX / 6)) + ((cMax - cMin) / 2)) / (cMax - cMin);
    const int bd = (((cMax - b) * (HLSMAX / 6)) + ((cMax - cMin) / 2)) / (cMax - cMin);
    // The greatest channel picks the third of the circle: red starts at 0, green at 80, blue at
    // 160. On a tie red is taken before green, and green before blue.
    if (r == cMax)
        h = bd - gd;
    else if (g == cMax)
        h = (HLSMAX / 3) + rd - bd;
    else
        h = ((2 * HLSMAX) / 3) + gd - rd;
    // A red hue leaning to blue comes out negative. For 255, 0, 255 bd is 0 and gd is 40, so -40
    // becomes 200.
    if (h < 0)
        h += HLSMAX;
    if (h > HLSMAX)
        h -= HLSMAX;
}

// The way back from rgbParaHls. Hue 40, luminance 216 and saturation 240 give m2 = 240 and m1 =
// 192, and so the colour 255, 255, 204.
QColor hlsParaRgb(int h, int l, int s)
{
    if (s == 0) {
        // ClarearCor can pass a luminance of up to 255, above HLSMAX; without the limit a grey of
        // 255 would come out as 270.
        const int v = std::min((l * RGBMAX) / HLSMAX, 255);
        return QColor(v, v, v);
    }
    const int m2 = l <= HLSMAX / 2 ? (l * (HLSMAX + s) + (HLSMAX / 2)) / HLSMAX
                                   : l + s - ((l * s) + (HLSMAX / 2)) / HLSMAX;
    const int m1 = 2 * l - m2;
    // The limits are needed for the same reason as in the grey case: m1 and m2 may exceed 240 when
    // the luminance does.
    auto canal = [&](int hue) {
        return std::clamp((hueToRgb(m1, m2, hue) * RGBMAX + (HLSMAX / 2)) / HLSMAX, 0, 255);
    };
    // The three channels use the same curve, red a third of the circle ahead of the hue and blue a
    // third behind.
    return QColor(canal(h + (HLSMAX / 3)), canal(h), canal(h - (HLSMAX / 3)));
}

// Text that names the layout in the messages of EtiquetaDoItem. It is also asked for when no
// layout was found, hence the bare dash for an empty query.
QString textoLayout(db::Query &layout)
{
    if (layout.isEmpty())
        return QStringLiteral(" - ");
    return layout.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).asString() + QStringLiteral(" - ") +
           layout.fieldByName(QStringLiteral("DESCRICAO")).asString();
}

// Tells the user, then leaves by exception. As it never returns, the checks in EtiquetaDoItem can
// go on to the next step without a return of their own.
[[noreturn]] void avisaEPara(const QString &texto)
{
    ui::dialogs().warning(texto);
    throw db::Abort();
}

} // namespace

// Builds the widgets and gives each query its statement, but opens nothing: the fields that say
// which conference to show are set after construction. The texts come from traduzir() at the end,
// once every widget exists.
TF_ConferenciaFisicaRedespachoImprimeEtiqueta::TF_ConferenciaFisicaRedespachoImprimeEtiqueta(
    db::Connection &connection, QWidget *parent)
    : ui::TF_Single_Form5(parent), Q_CabecalhoDetalhes(connection),
      Q_ItemConferenciaFisica(connection), Q_Layout(connection), m_connection(connection)
{
    setObjectName(QStringLiteral("F_ConferenciaFisicaRedespachoImprimeEtiqueta"));
    resize(900, 560);

    ui::setTag(B_Sair, 1);
    B_Imprimir = addToolButton(QStringLiteral("B_Imprimir"), QString(), 2, 70);
    QFont negrito = B_Imprimir->font();
    negrito.setBold(true);
    B_Imprimir->setFont(negrito);
    QPalette marinho = B_Imprimir->palette();
    marinho.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    B_Imprimir->setPalette(marinho);
    connect(B_Imprimir, &QToolButton::clicked, this,
            ui::guarded(this, &TF_ConferenciaFisicaRedespachoImprimeEtiqueta::B_ImprimirClick));
    B_Visualizar = addToolButton(QStringLiteral("B_Visualizar"), QString(), 3, 70);
    connect(B_Visualizar, &QToolButton::clicked, this,
            ui::guarded(this, &TF_ConferenciaFisicaRedespachoImprimeEtiqueta::B_VisualizarClick));

    auto *layout = new QVBoxLayout(clientArea());
    auto *topo = new QHBoxLayout;
    auto *cabecalho = new QFormLayout;
    auto rotuloDestaque = [&](QColor cor) {
        auto *l = new QLabel(clientArea());
        // Names of companies and suppliers come from the database: a tag in them is text.
        l->setTextFormat(Qt::PlainText);
        l->setFont(negrito);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, cor);
        l->setPalette(p);
        return l;
    };
    lblDestino = rotuloDestaque(QColor(0, 0, 128));
    lblFornecedor = rotuloDestaque(QColor(0, 0, 128));
    lblEmissao = rotuloDestaque(QColor(0, 0, 128));
    lblPrevisaoEntrega = rotuloDestaque(QColor(0, 0, 128));
    m_lblTituloDestino = new QLabel(clientArea());
    m_lblTituloFornecedor = new QLabel(clientArea());
    m_lblTituloEmissao = new QLabel(clientArea());
    m_lblTituloPrevisaoEntrega = new QLabel(clientArea());
    cabecalho->addRow(m_lblTituloDestino, lblDestino);
    cabecalho->addRow(m_lblTituloFornecedor, lblFornecedor);
    cabecalho->addRow(m_lblTituloEmissao, lblEmissao);
    cabecalho->addRow(m_lblTituloPrevisaoEntrega, lblPrevisaoEntrega);
    topo->addLayout(cabecalho, 1);
    auto *grupo = m_grpOrdemCompra = new QGroupBox(clientArea());
    auto *ordem = new QFormLayout(grupo);
    lblDocumentoOC = rotuloDestaque(Qt::red);
    lblSituacao = rotuloDestaque(Qt::red);
    m_lblTituloDocumentoOC = new QLabel(grupo);
    m_lblTituloSituacao = new QLabel(grupo);
    ordem->addRow(m_lblTituloDocumentoOC, lblDocumentoOC);
    ordem->addRow(m_lblTituloSituacao, lblSituacao);
    topo->addWidget(grupo);
    layout->addLayout(topo);

    auto *linha = new QHBoxLayout;
    pnlDocumento = new QWidget(clientArea());
    pnlDocumento->setObjectName(QStringLiteral("pnlDocumento"));
    auto *doc = new QHBoxLayout(pnlDocumento);
    Edt_Documento = new QLineEdit(pnlDocumento);
    Edt_Documento->setReadOnly(true);
    Edt_Serie = new QLineEdit(pnlDocumento);
    Edt_Serie->setReadOnly(true);
    m_lblDocumento = new QLabel(pnlDocumento);
    m_lblSerie = new QLabel(pnlDocumento);
    doc->addWidget(m_lblDocumento);
    doc->addWidget(Edt_Documento);
    doc->addWidget(m_lblSerie);
    doc->addWidget(Edt_Serie);
    linha->addWidget(pnlDocumento);
    pnlPorta = new QWidget(clientArea());
    pnlPorta->setObjectName(QStringLiteral("pnlPorta"));
    auto *porta = new QHBoxLayout(pnlPorta);
    cbPorta = new QComboBox(pnlPorta);
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    cbPorta->setEditable(true);
    cbPorta->addItems({"PRN", "TSPRN", "GENERIC", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2",
                       "COM3", "COM4"});
    // Adding entries to an empty combo box selects the first one. Clearing it makes the port a
    // deliberate choice, since B_ImprimirClick refuses an empty text.
    cbPorta->setCurrentIndex(-1);
    cbPorta->setEditText(QString());
    m_lblPorta = new QLabel(pnlPorta);
    porta->addWidget(m_lblPorta);
    porta->addWidget(cbPorta, 1);
    linha->addWidget(pnlPorta);
    linha->addStretch(1);
    layout->addLayout(linha);

    Q_CabecalhoDetalhes.setSql(Sql::Cabecalho());
    // Filling the parameters in the handler means that each opening, also a repeated one, uses the
    // main screen's values of that moment.
    Q_CabecalhoDetalhes.beforeOpen = [this](db::Dataset &) { Q_CabecalhoDetalhesBeforeOpen(); };

    Q_ItemConferenciaFisica.setSql(Sql::Itens());
    Q_ItemConferenciaFisica.beforeOpen = [this](db::Dataset &) { Q_ItemConferenciaFisicaBeforeOpen(); };

    Q_Layout.setSql(Sql::Layouts());

    grdRecepcaoFisicaMaterial = new ui::BandedGrid(clientArea());
    grdRecepcaoFisicaMaterial->setObjectName(QStringLiteral("grdRecepcaoFisicaMaterial"));
    view_RecepcaoFisicaMaterial = new db::DatasetModel(&Q_ItemConferenciaFisica, this);
    // Columns are addressed by position from here on: 4 is the pieces, 6 the number of labels, 7
    // the print tick.
    view_RecepcaoFisicaMaterial->setColumns(
        {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("MATERIAL"),
         QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("QUANTIDADE_CONFERIDA"),
         QStringLiteral("PECAS"), QStringLiteral("TIPO_CODIGO_BARRA_DESCRICAO"),
         QStringLiteral("QTDE_IMPRESSAO"), QStringLiteral("IMPRIMIR")});
    view_RecepcaoFisicaMaterial->setErrorHandler([this](std::exception_ptr erro) {
        ui::runGuarded(this, [&] { std::rethrow_exception(erro); });
    });
    auto *grid = grdRecepcaoFisicaMaterial;
    grid->setModel(view_RecepcaoFisicaMaterial);
    m_bandaRecepcao = grid->addBand(QString());
    m_bandaEtiqueta = grid->addBand(QString());
    // The bar-code type shows its caption in the current language, from its code.
    const int colunaTipo = view_RecepcaoFisicaMaterial->columnOf(QStringLiteral("TIPO_CODIGO_BARRA_DESCRICAO"));
    // The type's code is not a column itself, so it is read from the same row of the dataset. Code
    // 1 reads as the prefix type and any other value as the simple one.
    view_RecepcaoFisicaMaterial->setDisplay([this, colunaTipo](int row, int column) -> QVariant {
        if (column != colunaTipo)
            return {};
        return Q_ItemConferenciaFisica.valueAt(row, QStringLiteral("TIPO_CODIGO_BARRA")).toInt() == 1
                   ? tr("Prefixo 2")
                   : tr("Simples");
    });
    for (int c = 0; c < 8; ++c)
        grid->setColumnBand(c, c < 4 ? m_bandaRecepcao : m_bandaEtiqueta);
    // Leaves only the pieces, the number of labels and the tick open to the user.
    for (int c : {0, 1, 2, 3, 5}) {
        grid->setColumnReadOnly(c, true);
        grid->setColumnFocusable(c, false);
    }
    grid->setNumberColumn(3, 3);
    // Pieces and labels are counted in an int: a larger number is refused in the cell.
    grid->setNumberColumn(4, 0, 9);
    // Nine digits allow 999,999,999 at most, below the int limit of 2,147,483,647, which a tenth
    // digit could pass.
    grid->setNumberColumn(6, 0, 9);
    // Ticked is stored as 1 and unticked as 0; B_ImprimirClick tests the field for that 1.
    grid->setCheckColumn(7, 1, 0);
    grid->setHeaderColor(4, ui::windowsColor(CorCabecalhoEtiqueta));
    grid->setHeaderColor(6, ui::windowsColor(CorCabecalhoEtiqueta));
    grid->setRowColors(Qt::white, ui::windowsColor(CorLinhaImpar));
    grid->setColumnWidth(1, 300);
    // view_RecepcaoFisicaMaterialCustomDrawCell
    grid->setCellStyler([grid](const QModelIndex &index, ui::BandedGrid::CellStyle &estilo) {
        estilo.text = grid->palette().color(QPalette::WindowText);
        // Tints the two editable number columns. The row's parity is recognised by the background
        // the grid has already set, so it must be compared before it is overwritten. Odd rows get
        // 85 percent, which gives 255, 255, 204, and the others 90 percent, which gives 255, 255,
        // 232.
        if ((index.column() == 4 || index.column() == 6) && grid->oddRowColor().isValid()) {
            estilo.background = ClarearCor(ui::windowsColor(CorCabecalhoEtiqueta), estilo.background == grid->oddRowColor() ? 85 : 90);
        }
    });
    // Only the pieces start a recalculation. A number of labels typed in column 6 stays until the
    // pieces of that row are changed. The value is taken from the dataset's current record, not
    // from the index.
    connect(grid, &ui::BandedGrid::cellValueChanged, this, [this](const QModelIndex &index) {
        if (index.column() == 4)
            ui::runGuarded(this, [&] {
                view_RecepcaoFisicaMaterialPECASPropertiesEditValueChanged(
                    Q_ItemConferenciaFisica.fieldByName(QStringLiteral("PECAS")).asVariant());
            });
    });
    layout->addWidget(grid, 1);
    traduzir();
}

// Also runs from the constructor, before any query is open; mostraCabecalho() copes with that by
// leaving the labels blank.
void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::traduzir()
{
    setWindowTitle(tr("Detalhes Conferência Física de Suprimentos"));
    B_Imprimir->setText(tr("&Imprimir"));
    B_Visualizar->setText(tr("&Visualizar"));
    B_Visualizar->setToolTip(tr("Visualizar a próxima etiqueta do material"));
    m_lblTituloDestino->setText(tr("Destino"));
    m_lblTituloFornecedor->setText(tr("Fornecedor"));
    m_lblTituloEmissao->setText(tr("Emissão"));
    m_lblTituloPrevisaoEntrega->setText(tr("Previsão de Entrega"));
    // Blanks on both sides keep the caption clear of the frame's corner.
    m_grpOrdemCompra->setTitle(QStringLiteral("   %1   ").arg(tr("Ordem Compra")));
    m_lblTituloDocumentoOC->setText(tr("Documento"));
    m_lblTituloSituacao->setText(tr("Situação"));
    m_lblDocumento->setText(tr("Documento"));
    m_lblSerie->setText(tr("Série"));
    m_lblPorta->setText(tr("Porta"));
    auto *grid = grdRecepcaoFisicaMaterial;
    grid->setBandCaption(m_bandaRecepcao, tr("Recepção Física de Material"));
    grid->setBandCaption(m_bandaEtiqueta, tr("Etiqueta"));
    // Same order as the list given to setColumns; a column moved there has to move here too.
    const QString colunas[] = {tr("Material"), tr("Nome"),  tr("Unidade"),    tr("Conferido"),
                               tr("Peças"),    tr("Tipo"),  tr("Quantidade"), tr("Imprimir")};
    for (int c = 0; c < 8; ++c)
        grid->setColumnCaption(c, colunas[c]);
    grid->viewport()->update(); // the bar-code types
    mostraCabecalho();
}

TF_ConferenciaFisicaRedespachoImprimeEtiqueta::~TF_ConferenciaFisicaRedespachoImprimeEtiqueta()
{
    // The queries are members and go before the base class deletes the child widgets, so the grid
    // must let go of its model first.
    grdRecepcaoFisicaMaterial->setModel(nullptr);
}

// Copies the company and the current purchase from the main screen. Without a main screen the
// values stay as they were; without a current purchase its three keys are cleared, so that those
// of an earlier one are not used again.
void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::lePrincipal()
{
    TF_ConferenciaFisicaRedespacho *principal = F_ConferenciaFisicaRedespacho;
    if (!principal)
        return;
    codigoEmpresa = principal->cmbEmpresa->currentData();
    db::Dataset &compras = *principal->Qr_Compras;
    if (compras.isActive() && !compras.isEmpty()) {
        idConferenciaOC = compras.fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asVariant();
        numeroOrdemCompraPrincipal = compras.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asVariant();
        anoOrdemCompraPrincipal = compras.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asVariant();
    } else {
        idConferenciaOC = numeroOrdemCompraPrincipal = anoOrdemCompraPrincipal = QVariant();
    }
}

void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::Q_CabecalhoDetalhesBeforeOpen()
{
    lePrincipal();
    // An absent value is bound as a typed null. Converting it directly would give 0, which is a
    // different key.
    auto numero = [](db::Param &p, const QVariant &v) {
        if (!v.isValid() || v.isNull())
            p.setNull(db::FieldType::Float);
        else
            p.setFloat(v.toDouble());
    };
    numero(Q_CabecalhoDetalhes.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")), numeroOrdemCompraPrincipal);
    numero(Q_CabecalhoDetalhes.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")), anoOrdemCompraPrincipal);
    numero(Q_CabecalhoDetalhes.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")), idConferenciaOC);
    Q_CabecalhoDetalhes.paramByName(QStringLiteral("REDESPACHO")).setInteger(Redespacho);
}

// Mixes two sources: the order and conference come from the opened header row, the company from
// the main screen. If the header is closed or has no row, the three keys are bound as 0.
void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::Q_ItemConferenciaFisicaBeforeOpen()
{
    lePrincipal();
    db::Dataset &cab = Q_CabecalhoDetalhes;
    const bool linha = cab.isActive() && !cab.isEmpty();
    auto campo = [&](const char *nome) {
        return linha ? cab.fieldByName(QString::fromLatin1(nome)).asFloat() : 0.0;
    };
    // A null conference id counts as 0: every conference of the order.
    Q_ItemConferenciaFisica.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(campo("NUMERO_ORDEM_COMPRA"));
    Q_ItemConferenciaFisica.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(campo("ANO_ORDEM_COMPRA"));
    Q_ItemConferenciaFisica.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(campo("ID_CONFERENCIA_FISICA_OC"));
    db::Param &empresa = Q_ItemConferenciaFisica.paramByName(QStringLiteral("CODIGO_EMPRESA"));
    if (!codigoEmpresa.isValid() || codigoEmpresa.isNull())
        empresa.setNull(db::FieldType::Float);
    else
        empresa.setFloat(codigoEmpresa.toDouble());
}

// Closing before opening makes the before-open handlers run again with fresh parameters. The
// header comes first because the items read their key from it.
void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::FormShow()
{
    TF_Single_Form5::FormShow();
    ui::OrganizaBarraFerramentas(ToolBar1);
    // The stored port is proposed only when a path for it is known; otherwise the box keeps its
    // text.
    if (!labels::portIniPath().isEmpty())
        cbPorta->setEditText(labels::readPortIni());
    Q_CabecalhoDetalhes.close();
    Q_CabecalhoDetalhes.open();
    Q_ItemConferenciaFisica.close();
    Q_ItemConferenciaFisica.open();
    mostraCabecalho();
}

void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::mostraCabecalho()
{
    db::Dataset &c = Q_CabecalhoDetalhes;
    const bool linha = c.isActive() && !c.isEmpty();
    auto texto = [&](const char *nome) {
        return linha ? c.fieldByName(QString::fromLatin1(nome)).asString() : QString();
    };
    auto data = [&](const char *nome) {
        // A null date is shown as blank.
        return linha && !c.fieldByName(QString::fromLatin1(nome)).isNull()
                   ? c.fieldByName(QString::fromLatin1(nome)).asDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                   : QString();
    };
    lblDestino->setText(texto("EMPRESA_DESTINO"));
    lblFornecedor->setText(texto("FORNECEDOR"));
    lblEmissao->setText(data("DATA_EMISSAO"));
    lblPrevisaoEntrega->setText(data("PREVISAO_ENTREGA"));
    lblDocumentoOC->setText(texto("DOCUMENTO_OC"));
    // The conference's own situation of a redispatch reads only as checked, completed or waiting.
    QString situacao = texto("SITUACAO");
    // Any other code, an empty one included, is treated as waiting when Redespacho is 1. With no
    // row at all the label is still blank, as the next statement tests for that.
    if (Redespacho == 1 && situacao != u"F" && situacao != u"C")
        situacao = QStringLiteral("P");
    lblSituacao->setText(linha ? SituacaoConferencia::LegendaRedespacho(situacao) : QString());
    Edt_Documento->setText(texto("NUMERO_NOTA_ENTRADA"));
    Edt_Serie->setText(texto("SERIE"));
}

int TF_ConferenciaFisicaRedespachoImprimeEtiqueta::ArredondarQuantidade(double valor)
{
    const double inteira = std::trunc(valor);
    // A small margin keeps 0.1 written in binary (0.0999...) at 0.1.
    return int(inteira) + (valor - inteira >= 0.1 - 1e-9 ? 1 : 0);
}

// Keeps the hue and saturation and replaces the luminance. The percentage is therefore the
// resulting lightness, not an amount added to the old one: 0 gives black and 100 gives white. In
// whole numbers 85 becomes 216 and 90 becomes 229.
QColor TF_ConferenciaFisicaRedespachoImprimeEtiqueta::ClarearCor(const QColor &cor, int percentual)
{
    percentual = std::clamp(percentual, 0, 100);
    int h = 0, l = 0, s = 0;
    rgbParaHls(cor, h, l, s);
    l = percentual * 255 / 100;
    return hlsParaRgb(h, l, s);
}

void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::view_RecepcaoFisicaMaterialPECASPropertiesEditValueChanged(
    const QVariant &valor)
{
    bool numerico = false;
    const double pecas = valor.toDouble(&numerico);
    // Text that is not a number changes nothing in the row.
    if (!numerico)
        return;
    db::Dataset &itens = Q_ItemConferenciaFisica;
    // Puts the pieces back to 1 and leaves the number of labels alone. The record may already be
    // in edit after the typing, so edit() is called only from browse.
    auto volta = [&] {
        if (itens.state() == db::DatasetState::Browse)
            itens.edit();
        itens.fieldByName(QStringLiteral("PECAS")).setValue(1);
        itens.post();
    };
    // A simple label, type 0, stands for a single piece. The row is corrected before the warning,
    // so the grid already shows 1 while the message is open.
    if (pecas > 1 && itens.fieldByName(QStringLiteral("TIPO_CODIGO_BARRA")).asInteger() == 0) {
        volta();
        ui::dialogs().warning(tr("Atenção! Não é permitido informar mais do que uma Peça para Etiquetas Simples."));
        return;
    }
    if (pecas <= 0) {
        // No division by zero: the quantity stays and the pieces return to 1.
        volta();
        ui::dialogs().warning(tr("Atenção! A quantidade de Peças deve ser maior que zero."));
        return;
    }
    if (itens.state() == db::DatasetState::Browse)
        itens.edit();
    itens.fieldByName(QStringLiteral("PECAS")).setValue(pecas);
    // A conferred quantity of 100 with 8 pieces per label is 12.5, which gives 13 labels, the last
    // one covering the remainder. This replaces a number typed earlier.
    itens.fieldByName(QStringLiteral("QTDE_IMPRESSAO"))
        .setValue(ArredondarQuantidade(itens.fieldByName(QStringLiteral("QUANTIDADE_CONFERIDA")).asFloat() / pecas));
    itens.post();
}

// Counts the ticks through the grid's model, row by row, so the dataset's current record does not
// move. A closed dataset counts as 0.
int TF_ConferenciaFisicaRedespachoImprimeEtiqueta::QuantidadeSelecionada()
{
    db::Dataset &itens = Q_ItemConferenciaFisica;
    if (!itens.isActive())
        return 0;
    int n = 0;
    const int coluna = view_RecepcaoFisicaMaterial->columnOf(QStringLiteral("IMPRIMIR"));
    for (int r = 0; r < itens.recordCount(); ++r)
        if (grdRecepcaoFisicaMaterial->isChecked(view_RecepcaoFisicaMaterial->index(r, coluna)))
            ++n;
    return n;
}

void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::B_ImprimirClick()
{
    if (cbPorta->currentText().isEmpty()) {
        ui::dialogs().warning(tr("A porta de impressão não foi selecionada!"));
        return;
    }
    if (QuantidadeSelecionada() == 0) {
        ui::dialogs().warning(tr("Nenhum Material foi selecionado para impressão!"));
        return;
    }
    if (!ui::dialogs().question(tr("Deseja enviar os dados para impressora?")))
        return;

    db::Dataset &itens = Q_ItemConferenciaFisica;
    // The loop moves the current record through the whole dataset; with the controls disabled the
    // grid does not follow each step.
    itens.disableControls();
    try {
        itens.first();
        while (!itens.eof()) {
            // A problem with the layout leaves ImprimirEtiquetaItem by exception and ends the
            // loop, so the ticked rows after it are not printed.
            if (itens.fieldByName(QStringLiteral("IMPRIMIR")).asInteger() == 1)
                ImprimirEtiquetaItem();
            itens.next();
        }
    } catch (...) {
        // Both the normal and the failing path return to the first row and enable the controls
        // again; skipping it here would leave the grid disconnected after an error.
        itens.first();
        itens.enableControls();
        throw;
    }
    itens.first();
    itens.enableControls();
    // Reached only when no item has thrown.
    ui::dialogs().information(tr("Impressão enviada!"));
}

void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::ImprimirEtiquetaItem()
{
    // The quantity as stored goes to EtiquetaDoItem, because more than one label calls for an
    // extra check of the bar code.
    const double qtdeImpressao =
        Q_ItemConferenciaFisica.fieldByName(QStringLiteral("QTDE_IMPRESSAO")).asFloat();
    const TEtiqueta e = EtiquetaDoItem(qtdeImpressao);
    // As many labels as the grid shows: a conferred weight may make the quantity fractional.
    const int etiquetas = QString::number(std::max(qtdeImpressao, 0.0), 'f', 0).toInt();
    // The number of copies is the quantity without decimals, so 12.6 gives 13 and a negative one
    // gives 0. It is passed separately, while e.qtdEtiquetas stays at 1.
    TGeraEtiquetaTesteira::CriarEtqs(e, false, etiquetas);
}

// Works on the current row, ticked or not, and needs neither a port nor a confirmation.
void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::B_VisualizarClick()
{
    db::Dataset &item = Q_ItemConferenciaFisica;
    if (!item.isActive() || item.isEmpty()) {
        ui::dialogs().warning(tr("Nenhum Material para visualizar a etiqueta!"));
        return;
    }
    // With a quantity of 1 the check for the "(2)" and "(Q)" marks is skipped, so a layout without
    // them can still be previewed.
    const TEtiqueta e = EtiquetaDoItem(1);
    LabelJob job(e, false);
    job.abrirConexao(m_connection);
    std::vector<LabelJob::TextoImpressao> textos;
    try {
        textos = job.VisualizarEtiqueta();
    } catch (...) {
        // The job's connection was opened by hand, so it must be closed on this path too before
        // the error goes on.
        job.fecharConexao();
        throw;
    }
    job.fecharConexao();
    if (textos.empty()) {
        if (!job.mensagemSincronizada.isEmpty())
            return; // the layout's problem was shown as printing shows it
        ui::dialogs().warning(tr("O Layout não gerou nenhuma etiqueta para este Material!"));
        return;
    }
    // Texts that the job could not draw are passed along and come back as remarks, shown under the
    // images.
    const labels::VisualizacaoEtiqueta v =
        labels::MontarVisualizacao(textos, job.textosNaoVisualizados());
    QList<ui::TF_Preview::Imagem> imagens;
    for (const labels::PaginaEtiqueta &p : v.paginas)
        imagens.append({p.imagem, p.dpi});
    ui::TF_Preview preview(this);
    preview.setWindowTitle(tr("Visualização da Etiqueta"));
    preview.ExecuteImagens(imagens, v.observacoes.join(u'\n'));
}

// Checks the company's layout step by step and returns the label's data for the current item. A
// failed check warns and throws Abort, so a returned TEtiqueta has passed them all. The layout is
// read anew for each item.
TEtiqueta TF_ConferenciaFisicaRedespachoImprimeEtiqueta::EtiquetaDoItem(double qtdeImpressao)
{
    db::Dataset &item = Q_ItemConferenciaFisica;
    Q_Layout.close();
    if (!codigoEmpresa.isValid() || codigoEmpresa.isNull())
        Q_Layout.paramByName(QStringLiteral("codigo_empresa")).setNull(db::FieldType::Float);
    else
        Q_Layout.paramByName(QStringLiteral("codigo_empresa")).setFloat(codigoEmpresa.toDouble());
    Q_Layout.open();
    const QString layout = textoLayout(Q_Layout);
    if (Q_Layout.isEmpty())
        avisaEPara(tr("Atenção! Verifique o Layout %1 informado nos \"Parâmetros de Materiais -> aba Geral -> "
                      "Layout Etiqueta Material\", ele não foi encontrado.")
                       .arg(layout));
    if (Q_Layout.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0)
        avisaEPara(tr("Layout (%1) encontra-se inativo!!").arg(layout));
    const QString sql = Q_Layout.fieldByName(QStringLiteral("SQL")).asString();
    // The blank after the name is part of the search. It keeps a longer name such as :QUANTIDADE_X
    // from matching, but also means that a statement with a comma or line break right after the
    // parameter is refused.
    if (!sql.contains(QStringLiteral(":QUANTIDADE ")))
        avisaEPara(tr("Atenção! Verifique o Layout %1 informado nos \"Parâmetros de Materiais -> aba Geral -> "
                      "Layout Etiqueta Material\", ele não possui o parâmetro \"QUANTIDADE\".")
                       .arg(layout));

    const QString codigoMaterial = item.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
    {
        // The layout's statement is data of the layout: it runs on a label connection of its
        // own, read only, never on this session.
        labels::ConnectionLease conexao(m_connection.conninfo(), LabelJob::empresaDe(m_connection),
                                        LabelJob::papelDe(m_connection));
        // Declared after the lease and so destroyed before it: the query never outlives the
        // connection it runs on.
        db::Query teste(conexao.connection());
        try {
            teste.setSql(sql);
            // A trial run with quantity 1 is enough to show whether the statement works and which
            // fields it returns.
            teste.paramByName(QStringLiteral("QUANTIDADE")).setFloat(1);
            // Unlike the quantity, the product parameter is optional; a layout without it is
            // accepted.
            if (db::Param *produto = teste.findParam(QStringLiteral("codigo_produto")))
                produto->setFloat(item.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
            labels::LayoutSandbox sandbox(conexao.connection());
            sandbox.open(teste);
        } catch (const db::Abort &) {
            // Passed on unchanged, so that an interruption is not reported as an invalid layout by
            // the handler below.
            throw;
        } catch (const std::exception &e) {
            //: %2 is a line break; %3 the server's error
            avisaEPara(tr("O Layout (%1) encontra-se inválido!%2Erro retornado: %3")
                           .arg(layout, QStringLiteral("\r"), QString::fromUtf8(e.what())));
        }
        db::Field *barras = teste.findField(QStringLiteral("codigo_barras"));
        if (!barras)
            avisaEPara(tr("Atenção! Verifique o Layout %1 informado nos \"Parâmetros de Materiais -> aba Geral -> "
                          "Layout Etiqueta Material\", ele não possui o campo \"codigo_barras\".")
                           .arg(layout));
        // For several labels the first row's bar code must contain both marks. A statement that
        // returns no row gives an empty text and fails the same check.
        if (qtdeImpressao > 1) {
            teste.first();
            const QString codigo = teste.isEmpty() ? QString() : barras->asString();
            if (!codigo.contains(QStringLiteral("(2)")) || !codigo.contains(QStringLiteral("(Q)")))
                avisaEPara(tr("Atenção! Verifique o Layout %1 informado nos \"Parâmetros de Materiais -> aba "
                              "Geral -> Layout Etiqueta Material\", ele no campo codigo_barras não possui os "
                              "campos \"(2)\" e \"(Q)\".")
                               .arg(layout));
        }
    }

    // Filled only after the trial connection has been given back at the end of the block above.
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.portaImpressora = cbPorta->currentText().trimmed();
    e.idLayoutImpressao = Q_Layout.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).asFloat();
    e.idIdioma = Q_Layout.fieldByName(QStringLiteral("ID_IDIOMA")).asFloat();
    e.codigoEmpresa = codigoEmpresa;
    e.qtdEtiquetas = 1;
    // The pieces go into the label itself; they do not change how many labels are printed.
    e.qtdPC = int(item.fieldByName(QStringLiteral("PECAS")).asInteger());
    e.codigoProduto = codigoMaterial;
    return e;
}

// Has to run after the application object exists, as the message display is tied to qApp, and
// before the main screen asks for this window.
void TF_ConferenciaFisicaRedespachoImprimeEtiqueta::instalar()
{
    LabelJob::definirExibidorPadrao(qApp, [](const QString &texto, int tamanho, bool som) {
        ui::dialogs().standardMessage(texto, tamanho, som);
    });
    // The window lives on the stack of this call and is gone when showModal returns. Its fields
    // must be set before that, because FormShow opens the queries and reads Redespacho.
    telasConferencia().ImprimeEtiqueta = [](TF_ConferenciaFisicaRedespacho &principal,
                                            const EntradaImprimeEtiqueta &entrada) {
        TF_ConferenciaFisicaRedespachoImprimeEtiqueta tela(Data_Base(), &principal);
        tela.Redespacho = entrada.Redespacho;
        tela.Numero_Nota_Entrada = entrada.Numero_Nota_Entrada;
        tela.Serie = entrada.Serie;
        tela.numero_ordem_compra = entrada.numero_ordem_compra;
        tela.ano_ordem_compra = entrada.ano_ordem_compra;
        tela.situacao_fechamento_redespacho = entrada.situacao_fechamento_redespacho;
        tela.pnlDocumento->setVisible(entrada.pnlDocumentoVisivel);
        ui::showModal(tela);
    };
}
