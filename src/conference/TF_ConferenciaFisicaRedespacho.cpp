/*
 * Runs the main screen that lists purchase orders on one tab and redispatches on the other,
 * filtered by company, delivery forecast period and situation boxes, and starts the actions on the
 * listed rows. The list object m_lista supplies the datasets, and the form hooks its own handlers
 * to their events: before an open the filters are read from the controls, and after an open,
 * scroll or close the action buttons are worked out again. A search is therefore just a close and
 * an open of the dataset behind the visible tab. The actions get their input from m_lista and show
 * the matching screen through the table returned by telasConferencia(). The purchase tick flag and
 * the release mode are shared state that decides what the release button does.
 */
#include "conference/TF_ConferenciaFisicaRedespacho.h"

#include "conference/OutcomeDialogs.h"
#include "conference/TelasConferencia.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/TDataModule_Library.h"
#include "db/Abort.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaBarraFerramentas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor's last step, swapped by TelaPrincipalEmUso while another screen is shown,
// and cleared by the destructor only if it still points at the screen being destroyed.
TF_ConferenciaFisicaRedespacho *F_ConferenciaFisicaRedespacho = nullptr;

namespace Sit = SituacaoConferencia;
using Lista = model::ListaConferencias;

namespace {

// The grids' columns: field, caption (none for the tick and the hidden origin) and band.
struct Coluna {
    // Dataset field name; it is also the key by which criaControles() finds a column again through
    // columnOf().
    const char *campo;
    // Untranslated source text, looked up at run time by traduzTexto(); null leaves the heading
    // empty.
    const char *titulo;
    // Position in the band table that goes with the column table. It is used as an index without a
    // check, so it must stay below that table's size.
    int banda;
};

// The position of a row here is the column number in both the model and the grid, because
// camposDe(), colocaColunas() and traduzColunas() walk the table in the same order. "Usuário" and
// "Data" appear twice and are told apart only by their band, 1 for the release and 3 for the
// closing.
constexpr Coluna colunasCompras[] = {
    {"SELECIONADO", nullptr, 0},
    {"ANO_ORDEM_COMPRA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Ano"), 0},
    {"NUMERO_ORDEM_COMPRA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Número"), 0},
    {"DATA_EMISSAO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Emissão"), 0},
    {"CODIGO_FORNECEDOR", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Código"), 0},
    {"RAZAO_SOCIAL_FORNECEDOR", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Fornecedor"), 0},
    {"PREVISAO_ENTREGA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Previsão Entrega"), 0},
    {"ORIGEM_RECEB_PARCIAL", nullptr, 0},
    {"PLACA_VEICULO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Placa Veículo"), 1},
    {"NOME_MOTORISTA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Motorista"), 1},
    {"USUARIO_LIBERACAO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Usuário"), 1},
    {"DATA_LIBERACAO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Data"), 1},
    {"SITUACAO_COMPRA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Situação"), 2},
    {"USUARIO_CRIACAO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Usuário Criação"), 2},
    {"DATA_CRIACAO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Data Criação"), 2},
    {"NUMERO_NOTA_ENTRADA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Documento"), 2},
    {"SERIE", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Série"), 2},
    {"SITUACAO_DESCRICAO_NOTA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Situação Nota"), 2},
    {"USUARIO_FECHAMENTO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Usuário"), 3},
    {"DATA_FECHAMENTO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Data"), 3},
};

// The order is the numbering used by Coluna::banda, so a new band in the middle means renumbering
// the columns that follow it.
constexpr const char *bandasCompras[] = {
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Ordem de Compra"),
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Liberação"),
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Conferência Física"),
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Fechamento"),
};

// The situation column is only a place in the grid: its text is worked out from the field SITUACAO
// by the display function set in criaControles().
constexpr Coluna colunasRedespacho[] = {
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Destino"), 0},
    {"RAZAO_SOCIAL_EMPRESA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Razão Social"), 0},
    {"ANO_ORDEM_COMPRA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Ano"), 0},
    {"NUMERO_ORDEM_COMPRA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Número"), 0},
    {"DATA_EMISSAO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Emissão"), 0},
    {"CODIGO_FORNECEDOR", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Código"), 0},
    {"RAZAO_SOCIAL_FORNECEDOR", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Fornecedor"), 0},
    {"PREVISAO_ENTREGA", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Previsão Entrega"), 0},
    {"SITUACAO_REDESPACHO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Situação"), 1},
    {"DATA_CHEGADA_REDESPACHO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Chegada"), 1},
    {"DOCUMENTO_REDESPACHO", QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Documento"), 1},
};

constexpr const char *bandasRedespacho[] = {
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Ordem de Compra"),
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Redespacho"),
};

// Takes the table by reference so that its length N is deduced; a pointer parameter would lose it.
template <size_t N>
QStringList camposDe(const Coluna (&colunas)[N])
{
    QStringList campos;
    for (const Coluna &c : colunas)
        campos << QString::fromLatin1(c.campo);
    return campos;
}

// Columns set up without captions: traduzir() gives them and the bands theirs.
template <size_t N, size_t B>
QList<int> colocaColunas(ui::BandedGrid *grid, const Coluna (&colunas)[N], const char *const (&)[B])
{
    // The band table's parameter has no name because only its length B is used. The returned ids
    // keep the table's order, which traduzColunas() relies on to caption them later.
    QList<int> bandas;
    for (size_t b = 0; b < B; ++b)
        bandas << grid->addBand(QString());
    // Turns the table's band number into the grid's band id: column 8, PLACA_VEICULO, has banda 1
    // and so goes under the second id, the "Liberação" band.
    for (int i = 0; i < int(N); ++i)
        grid->setColumn(i, QString(), bandas[colunas[i].banda]);
    return bandas;
}

// A text of the tables above in the current language (none stays none).
QString traduzTexto(const char *texto)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the lookup happens here, and its
    // context must be the same as the one in the tables or the text stays untranslated.
    return texto ? QCoreApplication::translate("TF_ConferenciaFisicaRedespacho", texto) : QString();
}

// Only replaces captions and creates nothing, so it can run again on each change of language. It
// needs the ids that colocaColunas() returned for the same tables.
template <size_t N, size_t B>
void traduzColunas(ui::BandedGrid *grid, const QList<int> &bandas, const Coluna (&colunas)[N],
                   const char *const (&titulosBandas)[B])
{
    for (size_t b = 0; b < B; ++b)
        grid->setBandCaption(bandas[int(b)], traduzTexto(titulosBandas[b]));
    for (int i = 0; i < int(N); ++i)
        grid->setColumnCaption(i, traduzTexto(colunas[i].titulo));
}

// The colour given here serves twice: it paints the box's caption, and CorSituacao() reads it back
// to paint the grid rows in that situation. Without a colour the box keeps its inherited palette.
QCheckBox *caixaSituacao(QWidget *parent, const char *name, bool checked, const QColor &cor = QColor())
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    if (cor.isValid()) {
        QPalette p = box->palette();
        // This is the role CorSituacao() reads, so it must be set even if a style paints the
        // caption with one of the others.
        p.setColor(QPalette::WindowText, cor);
        p.setColor(QPalette::ButtonText, cor);
        p.setColor(QPalette::Text, cor);
        box->setPalette(p);
    }
    return box;
}

// The screens an action opens read their main screen through the module-wide reference: while
// one is shown, the reference is the main screen that opened it, not the newest one.
class TelaPrincipalEmUso {
public:
    // The old reference is saved in the initializer list, before the body overwrites it.
    explicit TelaPrincipalEmUso(TF_ConferenciaFisicaRedespacho &principal)
        : m_anterior(F_ConferenciaFisicaRedespacho)
    {
        F_ConferenciaFisicaRedespacho = &principal;
    }
    // Runs on an exception too, so a failed screen cannot leave the reference swapped. If the
    // earlier screen was destroyed meanwhile, the QPointer gives null instead of a dangling
    // address.
    ~TelaPrincipalEmUso() { F_ConferenciaFisicaRedespacho = m_anterior.data(); }
    // A copy would restore the reference a second time, at the wrong moment.
    TelaPrincipalEmUso(const TelaPrincipalEmUso &) = delete;
    TelaPrincipalEmUso &operator=(const TelaPrincipalEmUso &) = delete;

private:
    QPointer<TF_ConferenciaFisicaRedespacho> m_anterior; // null once that screen is gone
};

// The caller's argument, such as a prepared entry, is evaluated before this function starts, so
// the reference is swapped only around the screen itself. Being a named parameter, entrada reaches
// the screen as an lvalue, and a temporary passed in lives until the call returns.
template <class Abre, class Entrada>
void abreTela(TF_ConferenciaFisicaRedespacho &principal, const Abre &abre, Entrada &&entrada)
{
    const TelaPrincipalEmUso emUso(principal);
    abre(principal, entrada);
}

} // namespace

// The order of the steps is fixed: the grid models need the datasets, and the first search in
// FormCreate() needs both the hooks and the filter controls. If a step throws, the destructor does
// not run, which is why the global reference is set last.
TF_ConferenciaFisicaRedespacho::TF_ConferenciaFisicaRedespacho(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ConferenciaFisicaRedespacho"));
    criaConsultas();
    criaControles();
    FormCreate();
    traduzir();
    // Only a screen that came into being is the module's main screen.
    F_ConferenciaFisicaRedespacho = this;
}

TF_ConferenciaFisicaRedespacho::~TF_ConferenciaFisicaRedespacho()
{
    // The grids' models go before the datasets they read.
    Grid_Compras->setModel(nullptr);
    Grid_Redespacho->setModel(nullptr);
    // The models are children of the form, but Qt would delete them only in the base class
    // destructor, after m_lista and its datasets are gone. Deleting them here keeps the models
    // from outliving what they read.
    delete View_Compras;
    delete View_Redespacho;
    // A newer main screen may have taken the reference over, and it must keep it.
    if (F_ConferenciaFisicaRedespacho == this)
        F_ConferenciaFisicaRedespacho = nullptr;
}

// Statements ------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::criaConsultas()
{
    // The three pointers below are borrowed from this object and stay valid only as long as it
    // lives.
    m_lista = std::make_unique<Lista>(Data_Base());
    Q_Empresa = &m_lista->empresas();
    Qr_Compras = &m_lista->compras();
    Q_Redespacho = &m_lista->redespachos();

    // The hooks fire on every open and close, whoever asks for it, so filters and buttons need no
    // separate call after a search. Both lists share the close handler, which looks at the visible
    // tab itself.
    Qr_Compras->beforeOpen = [this](db::Dataset &) { Qr_ComprasBeforeOpen(); };
    Qr_Compras->afterOpen = [this](db::Dataset &) { Qr_ComprasAfterOpen(); };
    Qr_Compras->afterScroll = [this](db::Dataset &) { Qr_ComprasAfterScroll(); };
    Qr_Compras->afterClose = [this](db::Dataset &) { listasFechadas(); };
    Q_Redespacho->beforeOpen = [this](db::Dataset &) { Q_RedespachoBeforeOpen(); };
    Q_Redespacho->afterOpen = [this](db::Dataset &) { Q_RedespachoAfterOpen(); };
    Q_Redespacho->afterClose = [this](db::Dataset &) { listasFechadas(); };
}

// Controls --------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::criaControles()
{
    resize(1024, 700);
    B_Sair->resize(90, B_Sair->height());
    ui::setTag(B_Sair, 1);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QString(), 2, 90);
    B_ImprimirEtiqueta = addToolButton(QStringLiteral("B_ImprimirEtiqueta"), QString(), 3, 122);
    B_Liberar = addToolButton(QStringLiteral("B_Liberar"), QString(), 4, 140);
    B_Conferir = addToolButton(QStringLiteral("B_Conferir"), QString(), 5, 90);
    B_Recibo = addToolButton(QStringLiteral("B_Recibo"), QString(), 6, 90);
    // The actions start disabled because no list is open yet; mostraBotoes() enables them once a
    // search has run. The search button stays available.
    for (QToolButton *b : {B_ImprimirEtiqueta, B_Liberar, B_Conferir, B_Recibo})
        b->setEnabled(false);
    ui::OrganizaBarraFerramentas(ToolBar1);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);

    // Filter panel.
    auto *filtros = new QHBoxLayout;
    auto *lblEmpresa = m_lblEmpresa = new QLabel(clientArea());
    cmbEmpresa = new QComboBox(clientArea());
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setMinimumWidth(320);
    lblEmpresa->setBuddy(cmbEmpresa);
    auto *lblData = m_lblData = new QLabel(clientArea());
    edtDataInicial = new QDateEdit(clientArea());
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new QDateEdit(clientArea());
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    // Both edits get the same format and calendar; their dates come later, in FormCreate().
    for (QDateEdit *e : {edtDataInicial, edtDataFinal}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    lblData->setBuddy(edtDataInicial);
    filtros->addWidget(lblEmpresa);
    filtros->addWidget(cmbEmpresa);
    filtros->addSpacing(12);
    filtros->addWidget(lblData);
    filtros->addWidget(edtDataInicial);
    filtros->addWidget(edtDataFinal);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    PgC_Suprimentos = new QTabWidget(clientArea());
    PgC_Suprimentos->setObjectName(QStringLiteral("PgC_Suprimentos"));
    layout->addWidget(PgC_Suprimentos, 1);

    // Tab "Compras".
    TabS_Compra = new QWidget;
    TabS_Compra->setObjectName(QStringLiteral("TabS_Compra"));
    auto *compras = new QVBoxLayout(TabS_Compra);
    auto *pnlSituacaoCompra = new QHBoxLayout;
    m_lblSituacaoCompra = new QLabel(TabS_Compra);
    pnlSituacaoCompra->addWidget(m_lblSituacaoCompra);
    // The ticks given here filter the first search, which runs during construction. FormShow()
    // later replaces the first three according to the user's rights.
    CkB_AguardandoCompra = caixaSituacao(TabS_Compra, "CkB_AguardandoCompra", true);
    CkB_LiberadoCompra = caixaSituacao(TabS_Compra, "CkB_LiberadoCompra", false, QColor(0, 128, 0));
    CkB_ConferenciaFisicaCompra =
        caixaSituacao(TabS_Compra, "CkB_ConferenciaFisicaCompra", false, QColor(255, 0, 0));
    CkB_ConferidoCompra = caixaSituacao(TabS_Compra, "CkB_ConferidoCompra", false, QColor(255, 0, 255));
    CkB_ConcluidoCompra = caixaSituacao(TabS_Compra, "CkB_ConcluidoCompra", false, QColor(0, 0, 255));
    for (QCheckBox *c : {CkB_AguardandoCompra, CkB_LiberadoCompra, CkB_ConferenciaFisicaCompra,
                         CkB_ConferidoCompra, CkB_ConcluidoCompra})
        pnlSituacaoCompra->addWidget(c);
    pnlSituacaoCompra->addStretch(1);
    compras->addLayout(pnlSituacaoCompra);

    Grid_Compras = new ui::BandedGrid(TabS_Compra);
    Grid_Compras->setObjectName(QStringLiteral("Grid_Compras"));
    View_Compras = new db::DatasetModel(Qr_Compras, this);
    View_Compras->setObjectName(QStringLiteral("View_Compras"));
    const QStringList campos = camposDe(colunasCompras);
    View_Compras->setColumns(campos);
    // The tick is stored in the dataset as 1 or 0, and the grid's check column below is given the
    // same pair of values.
    View_Compras->setCheckBoxColumn(QStringLiteral("SELECIONADO"), 1, 0);
    // Every field except the tick is locked, so editing in the grid cannot change order data.
    for (const QString &campo : std::as_const(campos))
        View_Compras->setColumnReadOnly(campo, campo != QLatin1String("SELECIONADO"));
    // The situations are codes: the grid shows their captions in the current language.
    const int colSituacao = View_Compras->columnOf(QStringLiteral("SITUACAO_COMPRA"));
    const int colSituacaoNota = View_Compras->columnOf(QStringLiteral("SITUACAO_DESCRICAO_NOTA"));
    // Column numbers are looked up once and captured, since this function runs for each cell
    // drawn. The invoice situation is taken from the code in SITUACAO_NOTA, not from the column's
    // own field SITUACAO_DESCRICAO_NOTA.
    View_Compras->setDisplay([this, colSituacao, colSituacaoNota](int row, int column) -> QVariant {
        if (column == colSituacao)
            return Sit::LegendaCompra(Qr_Compras->valueAt(row, QStringLiteral("SITUACAO_COMPRA")).toString());
        if (column == colSituacaoNota)
            return Sit::LegendaNotaEntrada(Qr_Compras->valueAt(row, QStringLiteral("SITUACAO_NOTA")).toString());
        return {};
    });
    Grid_Compras->setModel(View_Compras);
    m_bandasCompras = colocaColunas(Grid_Compras, colunasCompras, bandasCompras);
    Grid_Compras->setReadOnly(true);
    const int colTick = Grid_Compras->columnOf(QStringLiteral("SELECIONADO"));
    Grid_Compras->setCheckColumn(colTick, 1, 0);
    // Reopens the tick column after the whole grid was made read-only on the lines above; in the
    // reverse order the tick would be locked as well.
    Grid_Compras->setColumnReadOnly(colTick, false);
    // Hidden rather than left out, so the column keeps its place in the table and the numbering of
    // the others holds.
    Grid_Compras->setColumnHidden(Grid_Compras->columnOf(QStringLiteral("ORIGEM_RECEB_PARCIAL")), true);
    for (const char *campo : {"DATA_LIBERACAO", "DATA_CRIACAO", "DATA_FECHAMENTO"})
        Grid_Compras->setDateTimeColumn(Grid_Compras->columnOf(QString::fromLatin1(campo)),
                                        QStringLiteral("dd/MM/yyyy hh:mm"));
    // Colours the whole row's text by its situation. A repaint can come while the dataset is
    // closed or has fewer rows than the view still shows, so both are checked before a value is
    // read. An unknown code yields an invalid colour and the cell keeps its normal text colour.
    Grid_Compras->setCellStyler([this](const QModelIndex &index, ui::BandedGrid::CellStyle &style) {
        if (!Qr_Compras->isActive() || index.row() >= Qr_Compras->recordCount())
            return;
        const QColor cor =
            CorSituacao(Qr_Compras->valueAt(index.row(), QStringLiteral("SITUACAO_COMPRA")).toString());
        if (cor.isValid())
            style.text = cor;
    });
    compras->addWidget(Grid_Compras, 1);

    pnlBottom = new QFrame(TabS_Compra);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    // The buttons carry icons only; their meaning comes from the tooltips set in traduzir().
    auto botaoSelecao = [this](const char *name, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setFixedSize(28, 28);
        b->setIcon(style()->standardIcon(icone));
        return b;
    };
    b_SelecionarTodos = botaoSelecao("b_SelecionarTodos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = botaoSelecao("b_DesmarcarTodos", QStyle::SP_DialogCancelButton);
    b_InverterSelecao = botaoSelecao("b_InverterSelecao", QStyle::SP_BrowserReload);
    bottom->addWidget(b_SelecionarTodos);
    bottom->addWidget(b_DesmarcarTodos);
    bottom->addWidget(b_InverterSelecao);
    bottom->addStretch(1);
    compras->addWidget(pnlBottom);
    PgC_Suprimentos->addTab(TabS_Compra, QString());

    // Tab "Redespachos".
    TabS_Redespachos = new QWidget;
    TabS_Redespachos->setObjectName(QStringLiteral("TabS_Redespachos"));
    auto *redespachos = new QVBoxLayout(TabS_Redespachos);
    auto *pnlSituacao = new QHBoxLayout;
    m_lblSituacaoRedespacho = new QLabel(TabS_Redespachos);
    pnlSituacao->addWidget(m_lblSituacaoRedespacho);
    // The redispatch list starts with its first two situations ticked, and FormShow() does not
    // touch these boxes.
    CkB_Aguardando = caixaSituacao(TabS_Redespachos, "CkB_Aguardando", true);
    CkB_ConferenciaFisica = caixaSituacao(TabS_Redespachos, "CkB_ConferenciaFisica", true);
    CkB_Aceito = caixaSituacao(TabS_Redespachos, "CkB_Aceito", false);
    CkB_Recusado = caixaSituacao(TabS_Redespachos, "CkB_Recusado", false);
    CkB_Concluido = caixaSituacao(TabS_Redespachos, "CkB_Concluido", false);
    for (QCheckBox *c : {CkB_Aguardando, CkB_ConferenciaFisica, CkB_Aceito, CkB_Recusado, CkB_Concluido})
        pnlSituacao->addWidget(c);
    pnlSituacao->addStretch(1);
    redespachos->addLayout(pnlSituacao);

    Grid_Redespacho = new ui::BandedGrid(TabS_Redespachos);
    Grid_Redespacho->setObjectName(QStringLiteral("Grid_Redespacho"));
    View_Redespacho = new db::DatasetModel(Q_Redespacho, this);
    View_Redespacho->setObjectName(QStringLiteral("View_Redespacho"));
    // This list has no tick column, so the model as a whole is read-only, unlike the purchase
    // model.
    View_Redespacho->setReadOnly(true);
    View_Redespacho->setColumns(camposDe(colunasRedespacho));
    const int colSituacaoRedespacho = View_Redespacho->columnOf(QStringLiteral("SITUACAO_REDESPACHO"));
    View_Redespacho->setDisplay([this, colSituacaoRedespacho](int row, int column) -> QVariant {
        if (column == colSituacaoRedespacho)
            return Sit::LegendaRedespacho(Q_Redespacho->valueAt(row, QStringLiteral("SITUACAO")).toString());
        return {};
    });
    Grid_Redespacho->setModel(View_Redespacho);
    m_bandasRedespacho = colocaColunas(Grid_Redespacho, colunasRedespacho, bandasRedespacho);
    Grid_Redespacho->setReadOnly(true);
    Grid_Redespacho->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column at least as wide as its caption in any language; the last fills the width left.
    Grid_Redespacho->horizontalHeader()->setStretchLastSection(true);
    redespachos->addWidget(Grid_Redespacho, 1);
    PgC_Suprimentos->addTab(TabS_Redespachos, QString());

    // Edits in other columns are ignored; only a changed tick needs the selection rules.
    connect(Grid_Compras, &ui::BandedGrid::cellValueChanged, this, [this](const QModelIndex &index) {
        if (View_Compras->fieldNameAt(index.column()) == QLatin1String("SELECIONADO"))
            ui::runGuarded(this, [this] { View_ComprasSELECIONADOPropertiesEditValueChanged(); });
    });
    // The model reports a failure as a stored exception. Throwing it again inside the guard sends
    // it down the same path as an exception from a button handler.
    View_Compras->setErrorHandler([this](std::exception_ptr erro) {
        ui::runGuarded(this, [&] { std::rethrow_exception(erro); });
    });
    // A double click does not go through the button, so B_ConferirClick() checks for itself
    // whether the action is enabled.
    connect(Grid_Compras, &QAbstractItemView::doubleClicked, this, ui::guarded(this, [this] { B_ConferirClick(); }));
    connect(Grid_Redespacho, &QAbstractItemView::doubleClicked, this,
            ui::guarded(this, [this] { B_ConferirClick(); }));

    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded(this, [this] { B_LocalizaClick(); }));
    connect(B_ImprimirEtiqueta, &QToolButton::clicked, this,
            ui::guarded(this, [this] { B_ImprimirEtiquetaClick(); }));
    connect(B_Liberar, &QToolButton::clicked, this, ui::guarded(this, [this] { B_LiberarClick(); }));
    connect(B_Conferir, &QToolButton::clicked, this, ui::guarded(this, [this] { B_ConferirClick(); }));
    connect(B_Recibo, &QToolButton::clicked, this, ui::guarded(this, [this] { B_ReciboClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, ui::guarded(this, [this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, ui::guarded(this, [this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, ui::guarded(this, [this] { b_InverterSelecaoClick(); }));
    // Connected after both tabs exist, because QTabWidget also emits currentChanged when the first
    // page is added, and that would start a search in the middle of construction.
    connect(PgC_Suprimentos, &QTabWidget::currentChanged, this, ui::guarded(this, [this] { PgC_SuprimentosChange(); }));
}

// The purchase situation boxes, each with the code it filters on.
static std::array<std::pair<QCheckBox *, QString>, 5> caixasCompra(const TF_ConferenciaFisicaRedespacho &t)
{
    // The pairs are read both ways: CorSituacao() goes from a code to its box, and traduzir() from
    // a box to its code's caption.
    return {{{t.CkB_AguardandoCompra, Sit::Compra::AguardandoChegada},
             {t.CkB_LiberadoCompra, Sit::Compra::Liberado},
             {t.CkB_ConferenciaFisicaCompra, Sit::Compra::EmConferencia},
             {t.CkB_ConferidoCompra, Sit::Compra::Conferido},
             {t.CkB_ConcluidoCompra, Sit::Compra::Concluido}}};
}

// Finds the box that filters on the code and returns the colour of its caption, so the boxes act
// as the legend of the grid. For the released code this gives the green 0,128,0 set in
// criaControles(). A code without a box, including an empty one, gives an invalid colour, which
// the cell styler takes as no colour.
QColor TF_ConferenciaFisicaRedespacho::CorSituacao(const QString &codigoCompra) const
{
    for (const auto &[caixa, codigo] : caixasCompra(*this))
        if (codigoCompra == codigo)
            return caixa->palette().color(QPalette::WindowText);
    return {};
}

// Holds the texts in one place so that it can run again after a change of language. It changes
// captions only: filters, ticks and the release mode stay as they are.
void TF_ConferenciaFisicaRedespacho::traduzir()
{
    setWindowTitle(tr("Conferência Física de Suprimentos"));
    B_Localiza->setText(tr("&Localiza"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_ImprimirEtiqueta->setText(tr("&Imprimir Etiqueta"));
    // Passes the current mode back in, so the button's caption is renewed without changing what
    // the button does.
    MostraModoLiberar(m_desfazerLiberacao);
    B_Conferir->setText(tr("&Conferir"));
    B_Recibo->setText(tr("&Recibo"));

    m_lblEmpresa->setText(tr("Local de Entrega"));
    m_lblData->setText(tr("Previsão Entrega"));
    // The tabs are found by their page, so the captions stay right if the tabs are reordered.
    PgC_Suprimentos->setTabText(PgC_Suprimentos->indexOf(TabS_Compra), tr("Compras"));
    PgC_Suprimentos->setTabText(PgC_Suprimentos->indexOf(TabS_Redespachos), tr("Redespachos"));

    m_lblSituacaoCompra->setText(tr("Situação"));
    for (const auto &[caixa, codigo] : caixasCompra(*this))
        caixa->setText(Sit::LegendaCompra(codigo));
    m_lblSituacaoRedespacho->setText(tr("Situação"));
    // The captions come from the same function that the grid cells use, so a box and the rows it
    // filters always read alike.
    const std::pair<QCheckBox *, const char *> redespachos[] = {
        {CkB_Aguardando, "P"}, {CkB_ConferenciaFisica, "F"}, {CkB_Aceito, "A"},
        {CkB_Recusado, "R"},   {CkB_Concluido, "C"},
    };
    for (const auto &[caixa, codigo] : redespachos)
        caixa->setText(Sit::LegendaRedespacho(QLatin1String(codigo)));

    traduzColunas(Grid_Compras, m_bandasCompras, colunasCompras, bandasCompras);
    traduzColunas(Grid_Redespacho, m_bandasRedespacho, colunasRedespacho, bandasRedespacho);
    b_SelecionarTodos->setToolTip(tr("Selecionar \"Todos\" com mesma situação do registro posicionado"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    // The situation cells show their codes' captions in the new language.
    Grid_Compras->viewport()->update();
    Grid_Redespacho->viewport()->update();
}

// Keeps the flag and the caption together. B_LiberarClick() decides by the flag, so setting either
// one alone would make the button do something other than what it says.
void TF_ConferenciaFisicaRedespacho::MostraModoLiberar(bool desfazer)
{
    m_desfazerLiberacao = desfazer;
    B_Liberar->setText(desfazer ? tr("Desfazer Li&beração") : tr("Li&berar"));
}

bool TF_ConferenciaFisicaRedespacho::abaCompras() const
{
    return PgC_Suprimentos->currentWidget() == TabS_Compra;
}

// Lists and filters -----------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::FormCreate()
{
    setWindowState(windowState() | Qt::WindowMaximized);

    Q_Empresa->close();
    Q_Empresa->open();
    cmbEmpresa->clear();
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        cmbEmpresa->addItem(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                            Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    // Adding the first item to an empty combo box selects it, so the selection is cleared here.
    // Unless the session's company is found below, the filter then runs with no company.
    cmbEmpresa->setCurrentIndex(-1);
    const QVariant empresa = m_lista->empresaDaSessao();
    if (empresa.isValid())
        for (int i = 0; i < cmbEmpresa->count(); ++i)
            if (cmbEmpresa->itemData(i).toDouble() == empresa.toDouble())
                cmbEmpresa->setCurrentIndex(i);

    // The period starts and ends on the server's date, so it does not depend on the clock of the
    // workstation.
    const QDate hoje = m_lista->dataDoServidor();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);

    B_LocalizaClick();
    Grid_Compras->resizeColumnsToContents();
    // Done after the columns were fitted to their contents, which would otherwise override this
    // narrow width.
    Grid_Compras->setColumnWidth(Grid_Compras->columnOf(QStringLiteral("SELECIONADO")), 24);
}

void TF_ConferenciaFisicaRedespacho::FormShow()
{
    TF_Single_Form5::FormShow();
    ui::OrganizaBarraFerramentas(ToolBar1);
    vCountSelecaoCompras = 0;
    {
        // Going back to the first tab would emit currentChanged and start a search; the blocker
        // holds the signal for this block only.
        const QSignalBlocker semEvento(PgC_Suprimentos);
        PgC_Suprimentos->setCurrentWidget(TabS_Compra);
    }
    // Only the three boxes below follow the rights; the "Conferido" and "Concluído" boxes keep
    // their state. The new ticks count from the next time the list is opened.
    const Lista::CaixasIniciais caixas = Lista::caixasIniciais(m_lista->LeDireitos(m_lista->empresaPesquisa()));
    CkB_AguardandoCompra->setChecked(caixas.aguardandoChegada);
    CkB_LiberadoCompra->setChecked(caixas.liberado);
    CkB_ConferenciaFisicaCompra->setChecked(caixas.emConferencia);
}

void TF_ConferenciaFisicaRedespacho::PgC_SuprimentosChange()
{
    // The actions follow the list of the tab now shown, once it is searched: a search refused
    // for its dates leaves them off.
    mostraBotoes({});
    B_LocalizaClick();
}

void TF_ConferenciaFisicaRedespacho::B_LocalizaClick()
{
    // The period is checked before anything is closed, so a refused search leaves the current list
    // on screen.
    const model::Outcome periodo = Lista::validaPeriodo(edtDataInicial->date(), edtDataFinal->date());
    if (!showOutcome(periodo)) {
        edtDataFinal->setFocus();
        // Throwing rather than returning also stops the caller, so FormCreate() or a tab change
        // does not go on as if the list had been searched.
        throw db::Abort();
    }
    db::Dataset &lista = abaCompras() ? *Qr_Compras : *Q_Redespacho;
    // The filters are not passed here: opening the dataset fires its beforeOpen hook, which reads
    // them from the controls.
    lista.close();
    lista.open();
}

Lista::Filtro TF_ConferenciaFisicaRedespacho::filtro(const std::array<QCheckBox *, 5> &caixas) const
{
    Lista::Filtro f;
    // With nothing selected, the company is an invalid variant rather than a code of zero.
    f.empresa = cmbEmpresa->currentIndex() >= 0 ? cmbEmpresa->currentData() : QVariant();
    f.dataInicial = edtDataInicial->date();
    f.dataFinal = edtDataFinal->date();
    for (size_t i = 0; i < caixas.size(); ++i)
        f.situacoes[i] = caixas[i]->isChecked();
    return f;
}

void TF_ConferenciaFisicaRedespacho::Qr_ComprasBeforeOpen()
{
    // Runs before every open, so a reload after an action uses the filters as they stand now, not
    // those of the last search.
    m_lista->filtraCompras(filtro({CkB_AguardandoCompra, CkB_LiberadoCompra, CkB_ConferenciaFisicaCompra,
                                   CkB_ConferidoCompra, CkB_ConcluidoCompra}));
}

void TF_ConferenciaFisicaRedespacho::Qr_ComprasAfterOpen()
{
    // The rights are read again before the buttons are worked out below, so the buttons follow the
    // search just made.
    m_lista->leDireitosDaBusca();
    vCountSelecaoCompras = 0;
    AtualizaBotoesCompras();
}

void TF_ConferenciaFisicaRedespacho::Qr_ComprasAfterScroll()
{
    // The field works as a flag of 0 or 1, not as a tally. At 0, AtualizaBotoesCompras() takes the
    // release mode from the row that is now current.
    vCountSelecaoCompras = 0;
    AtualizaBotoesCompras();
}

void TF_ConferenciaFisicaRedespacho::Q_RedespachoBeforeOpen()
{
    m_lista->filtraRedespachos(filtro({CkB_Aguardando, CkB_ConferenciaFisica, CkB_Aceito, CkB_Recusado, CkB_Concluido}));
}

void TF_ConferenciaFisicaRedespacho::Q_RedespachoAfterOpen()
{
    // Unlike on the purchase tab, only whether the list has rows matters here, so this list needs
    // no scroll hook.
    mostraBotoes(Lista::botoesRedespacho(!Q_Redespacho->isEmpty()));
}

void TF_ConferenciaFisicaRedespacho::listasFechadas()
{
    // A closed list (a new search, or the connection taken over by DBSync) has no current row
    // for the actions to work on.
    const bool compras = abaCompras();
    // Only the visible tab's list counts: closing the hidden one must not switch off actions that
    // belong to the list on screen.
    if ((compras && !Qr_Compras->isActive()) || (!compras && !Q_Redespacho->isActive()))
        mostraBotoes({});
}

void TF_ConferenciaFisicaRedespacho::AtualizaBotoesCompras()
{
    // Purchase events can arrive while the redispatch tab is shown, and they must not change the
    // buttons of that list.
    if (!abaCompras())
        return;
    // With a tick in place, the mode was already set by ValidaSelecao() from the ticked row, so it
    // is left alone. With none, the current row decides, and a closed or empty list passes an
    // empty situation.
    if (vCountSelecaoCompras == 0) {
        const bool temLinhas = Qr_Compras->isActive() && !Qr_Compras->isEmpty();
        MostraModoLiberar(Lista::desfazLiberacao(
            temLinhas ? Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString() : QString()));
    }
    mostraBotoes(m_lista->botoesCompras(vCountSelecaoCompras));
}

void TF_ConferenciaFisicaRedespacho::mostraBotoes(const Lista::Botoes &botoes)
{
    // The one place that enables the four actions; callers pass an empty set of flags to switch
    // them off.
    B_ImprimirEtiqueta->setEnabled(botoes.imprimirEtiqueta);
    B_Liberar->setEnabled(botoes.liberar);
    B_Conferir->setEnabled(botoes.conferir);
    B_Recibo->setEnabled(botoes.recibo);
}

// Ticks -----------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::View_ComprasSELECIONADOPropertiesEditValueChanged()
{
    ValidaSelecao(Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString());
    vCountSelecaoCompras = 1;
}

void TF_ConferenciaFisicaRedespacho::ValidaSelecao(const QString &situacao)
{
    // Reduces the number of ticked rows to the flag: 3 ticked rows give 1, none gives 0.
    vCountSelecaoCompras = m_lista->QuantidadeSelecionados() > 0 ? 1 : 0;
    if (!showOutcome(m_lista->ValidaSelecao(situacao))) {
        // A refused tick is taken back in the dataset before the abort, so the row does not stay
        // selected against the rules.
        m_lista->desmarcaAtual();
        throw db::Abort();
    }
    // Must come before the button update, which leaves the mode as it is whenever the flag is 1.
    MostraModoLiberar(Lista::desfazLiberacao(situacao));
    AtualizaBotoesCompras();
}

// Actions ---------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::reabreCompras()
{
    // Reloads the purchase list whichever tab is shown and without checking the period, unlike
    // B_LocalizaClick().
    Qr_Compras->close();
    Qr_Compras->open();
}

void TF_ConferenciaFisicaRedespacho::B_ConferirClick()
{
    // Needed because a double click on either grid lands here even when the button is disabled.
    if (!B_Conferir->isEnabled())
        return;
    TelasConferencia &telas = telasConferencia();
    // A redispatch has its own detail screen and its own preparation, and its list is not reloaded
    // afterwards.
    if (!abaCompras()) {
        if (!telas.RedespachoDetalhe)
            telaIndisponivel("TF_ConferenciaFisicaRedespachoDetalhe");
        abreTela(*this, telas.RedespachoDetalhe, m_lista->preparaConferenciaRedespacho());
        return;
    }
    // The purchase list is reloaded when the detail closes, and also when a step failed.
    try {
        if (!telas.ComprasDetalhe)
            telaIndisponivel("TF_ConferenciaFisicaRedespachoComprasDetalhe");
        abreTela(*this, telas.ComprasDetalhe, m_lista->preparaConferencia());
    } catch (...) {
        // The reload has its own try so that its failure ends here; the throw below then passes on
        // the exception that the outer handler caught.
        try {
            reabreCompras();
        } catch (const std::exception &) {
            // The first failure is the one the user needs to see.
        }
        throw;
    }
    // Kept outside the try, so a failure of this reload is reported directly and does not trigger
    // a second one.
    reabreCompras();
}

void TF_ConferenciaFisicaRedespacho::B_LiberarClick()
{
    // After a failed step the list is searched again, so that it shows what is stored; the first
    // failure is the one the user needs to see.
    auto buscaAposFalha = [this] {
        // Swallows its own failure, including a refused period, so the handlers that call it can
        // still rethrow the first exception.
        try {
            B_LocalizaClick();
        } catch (const std::exception &) {
        }
    };
    // Checked for the mode shown on the button, before anything is changed. An outcome that stops
    // ends the action here, without a new search.
    const model::Outcome pedido = m_lista->validaLiberacao(m_desfazerLiberacao);
    if (pedido.stops()) {
        showOutcome(pedido);
        throw db::Abort();
    }
    if (m_desfazerLiberacao) {
        // Whatever the answer, the list is searched again.
        try {
            // The undo runs only if showOutcome() returns true for the request; otherwise nothing
            // is undone and the code goes on to the search below.
            if (showOutcome(pedido))
                showOutcome(m_lista->DesfazerLiberacao());
        } catch (...) {
            buscaAposFalha();
            throw;
        }
        // Outside the try, so a search that fails here is not repeated by the failure path.
        B_LocalizaClick();
        return;
    }
    TelasConferencia &telas = telasConferencia();
    // Tested before the try because no conference has been generated yet, so there is nothing to
    // discard or reload.
    if (!telas.Liberar)
        telaIndisponivel("TF_ConferenciaFisicaRedespachoLiberar");
    try {
        abreTela(*this, telas.Liberar, m_lista->preparaLiberacao(abaCompras()));
        // Also needed when the screen closes normally, since it can be closed without a release.
        m_lista->DescartaConferenciaSemLiberacao();
    } catch (...) {
        // Whatever step failed, nothing was released with the conference generated for it.
        try {
            // A failure to discard is swallowed so that the search still runs and the first
            // failure is the one rethrown.
            m_lista->DescartaConferenciaSemLiberacao();
        } catch (const std::exception &) {
        }
        // Comes after the discard, so the reloaded list reflects it.
        buscaAposFalha();
        throw;
    }
    B_LocalizaClick();
}

void TF_ConferenciaFisicaRedespacho::B_ImprimirEtiquetaClick()
{
    if (!B_ImprimirEtiqueta->isEnabled())
        return;
    TelasConferencia &telas = telasConferencia();
    if (!telas.ImprimeEtiqueta)
        telaIndisponivel("TF_ConferenciaFisicaRedespachoImprimeEtiqueta");
    // The flag tells the list object which of the two lists the label's data comes from. Printing
    // is followed by no new search.
    abreTela(*this, telas.ImprimeEtiqueta, m_lista->entradaEtiqueta(abaCompras()));
}

void TF_ConferenciaFisicaRedespacho::B_ReciboClick()
{
    // The cast gives both branches the common type db::Query, which the conditional needs to yield
    // a reference to the dataset itself.
    VisualizaRecibo(abaCompras() ? static_cast<db::Query &>(*Qr_Compras) : *Q_Redespacho);
}

// Hands the list's own query to the receipt screen by reference, not a prepared entry as the other
// actions do, so the query has to stay open while that screen is shown.
void TF_ConferenciaFisicaRedespacho::VisualizaRecibo(db::Query &query)
{
    TelasConferencia &telas = telasConferencia();
    if (!telas.Recibo)
        telaIndisponivel("ppRecibo");
    abreTela(*this, telas.Recibo, query);
}
