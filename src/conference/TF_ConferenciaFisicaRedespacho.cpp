#include "conference/TF_ConferenciaFisicaRedespacho.h"

#include "conference/TF_ConferenciaFisicaRedespachoSql.h"

#include "conference/model/SituacaoConferencia.h"
#include "conference/TelasConferencia.h"
#include "data/RotinasBanco.h"
#include "db/Abort.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/StoredProc.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaToolBar.h"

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

#include <array>

TF_ConferenciaFisicaRedespacho *F_ConferenciaFisicaRedespacho = nullptr;

namespace Sit = SituacaoConferencia;
namespace Sql = TF_ConferenciaFisicaRedespachoSql;

namespace {

// The grids' columns: field, caption (none for the tick and the hidden origin) and band.
struct Coluna {
    const char *campo;
    const char *titulo;
    int banda;
};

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

constexpr const char *bandasCompras[] = {
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Ordem de Compra"),
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Liberação"),
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Conferência Física"),
    QT_TRANSLATE_NOOP("TF_ConferenciaFisicaRedespacho", "Fechamento"),
};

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
    QList<int> bandas;
    for (size_t b = 0; b < B; ++b)
        bandas << grid->addBand(QString());
    for (int i = 0; i < int(N); ++i)
        grid->setColumn(i, QString(), bandas[colunas[i].banda]);
    return bandas;
}

// A text of the tables above in the current language (none stays none).
QString traduzTexto(const char *texto)
{
    return texto ? QCoreApplication::translate("TF_ConferenciaFisicaRedespacho", texto) : QString();
}

template <size_t N, size_t B>
void traduzColunas(ui::BandedGrid *grid, const QList<int> &bandas, const Coluna (&colunas)[N],
                   const char *const (&titulosBandas)[B])
{
    for (size_t b = 0; b < B; ++b)
        grid->setBandCaption(bandas[int(b)], traduzTexto(titulosBandas[b]));
    for (int i = 0; i < int(N); ++i)
        grid->setColumnCaption(i, traduzTexto(colunas[i].titulo));
}

QCheckBox *caixaSituacao(QWidget *parent, const char *name, bool checked, const QColor &cor = QColor())
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    if (cor.isValid()) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, cor);
        p.setColor(QPalette::ButtonText, cor);
        p.setColor(QPalette::Text, cor);
        box->setPalette(p);
    }
    return box;
}

// Keeps a dataset's item models quiet for a walk over its rows; enabling them again resets them.
struct ControlesDesligados {
    explicit ControlesDesligados(db::Dataset &d) : m_d(d) { m_d.disableControls(); }
    ~ControlesDesligados() { m_d.enableControls(); }
    db::Dataset &m_d;
};

bool marcado(const QVariant &v) { return !v.isNull() && v.toString() == QLatin1String("1"); }

// The screens an action opens read their main screen through the module-wide reference: while
// one is shown, the reference is the main screen that opened it, not the newest one.
class TelaPrincipalEmUso {
public:
    explicit TelaPrincipalEmUso(TF_ConferenciaFisicaRedespacho &principal)
        : m_anterior(F_ConferenciaFisicaRedespacho)
    {
        F_ConferenciaFisicaRedespacho = &principal;
    }
    ~TelaPrincipalEmUso() { F_ConferenciaFisicaRedespacho = m_anterior.data(); }
    TelaPrincipalEmUso(const TelaPrincipalEmUso &) = delete;
    TelaPrincipalEmUso &operator=(const TelaPrincipalEmUso &) = delete;

private:
    QPointer<TF_ConferenciaFisicaRedespacho> m_anterior; // null once that screen is gone
};

template <class Abre, class Entrada>
void abreTela(TF_ConferenciaFisicaRedespacho &principal, const Abre &abre, Entrada &entrada)
{
    const TelaPrincipalEmUso emUso(principal);
    abre(principal, entrada);
}

} // namespace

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
    delete View_Compras;
    delete View_Redespacho;
    if (F_ConferenciaFisicaRedespacho == this)
        F_ConferenciaFisicaRedespacho = nullptr;
}

// Statements ------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::criaConsultas()
{
    db::Connection &banco = Data_Base();

    Q_Empresa = std::make_unique<db::Query>(banco);
    Q_Empresa->sql().setLines(Sql::Empresas());

    Qr_Compras = std::make_unique<db::Dataset>(banco);
    // Compiling this statement costs more than running it, and its sort fits in memory.
    Qr_Compras->setStatementSettings({{QStringLiteral("jit"), QStringLiteral("off")},
                                      {QStringLiteral("work_mem"), QStringLiteral("64MB")}});
    Qr_Compras->sql().setLines(Sql::Compras());

    Q_Redespacho = std::make_unique<db::Dataset>(banco);
    Q_Redespacho->sql().setLines(Sql::Redespachos());

    Q_ParametroConfCega = std::make_unique<db::Query>(banco);
    Q_ParametroConfCega->sql().setLines(Sql::ParametroConfCega());

    SP_Gera_Conferencia_Fisica_Oc =
        std::make_unique<db::StoredProc>(banco, Sql::GeraConferenciaFisicaOc());
    SP_Gera_ordem_Compra_Redespacho =
        std::make_unique<db::StoredProc>(banco, Sql::GeraOrdemCompraRedespacho());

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
    for (QToolButton *b : {B_ImprimirEtiqueta, B_Liberar, B_Conferir, B_Recibo})
        b->setEnabled(false);
    ui::OrganizaToolBar(ToolBar1);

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
    View_Compras = new db::DatasetModel(Qr_Compras.get(), this);
    View_Compras->setObjectName(QStringLiteral("View_Compras"));
    const QStringList campos = camposDe(colunasCompras);
    View_Compras->setColumns(campos);
    View_Compras->setCheckBoxColumn(QStringLiteral("SELECIONADO"), 1, 0);
    for (const QString &campo : std::as_const(campos))
        View_Compras->setColumnReadOnly(campo, campo != QLatin1String("SELECIONADO"));
    // The situations are codes: the grid shows their captions in the current language.
    const int colSituacao = View_Compras->columnOf(QStringLiteral("SITUACAO_COMPRA"));
    const int colSituacaoNota = View_Compras->columnOf(QStringLiteral("SITUACAO_DESCRICAO_NOTA"));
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
    Grid_Compras->setColumnReadOnly(colTick, false);
    Grid_Compras->setColumnHidden(Grid_Compras->columnOf(QStringLiteral("ORIGEM_RECEB_PARCIAL")), true);
    for (const char *campo : {"DATA_LIBERACAO", "DATA_CRIACAO", "DATA_FECHAMENTO"})
        Grid_Compras->setDateTimeColumn(Grid_Compras->columnOf(QString::fromLatin1(campo)),
                                        QStringLiteral("dd/MM/yyyy hh:mm"));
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
    View_Redespacho = new db::DatasetModel(Q_Redespacho.get(), this);
    View_Redespacho->setObjectName(QStringLiteral("View_Redespacho"));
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
    Grid_Redespacho->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    redespachos->addWidget(Grid_Redespacho, 1);
    PgC_Suprimentos->addTab(TabS_Redespachos, QString());

    connect(Grid_Compras, &ui::BandedGrid::cellValueChanged, this, [this](const QModelIndex &index) {
        if (View_Compras->fieldNameAt(index.column()) == QLatin1String("SELECIONADO"))
            ui::runGuarded(this, [this] { View_ComprasSELECIONADOPropertiesEditValueChanged(); });
    });
    View_Compras->setErrorHandler([this](std::exception_ptr erro) {
        ui::runGuarded(this, [&] { std::rethrow_exception(erro); });
    });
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
    connect(PgC_Suprimentos, &QTabWidget::currentChanged, this, ui::guarded(this, [this] { PgC_SuprimentosChange(); }));
}

// The purchase situation boxes, each with the code it filters on.
static std::array<std::pair<QCheckBox *, QString>, 5> caixasCompra(const TF_ConferenciaFisicaRedespacho &t)
{
    return {{{t.CkB_AguardandoCompra, Sit::Compra::AguardandoChegada},
             {t.CkB_LiberadoCompra, Sit::Compra::Liberado},
             {t.CkB_ConferenciaFisicaCompra, Sit::Compra::EmConferencia},
             {t.CkB_ConferidoCompra, Sit::Compra::Conferido},
             {t.CkB_ConcluidoCompra, Sit::Compra::Concluido}}};
}

QColor TF_ConferenciaFisicaRedespacho::CorSituacao(const QString &codigoCompra) const
{
    for (const auto &[caixa, codigo] : caixasCompra(*this))
        if (codigoCompra == codigo)
            return caixa->palette().color(QPalette::WindowText);
    return {};
}

void TF_ConferenciaFisicaRedespacho::traduzir()
{
    setWindowTitle(tr("Conferência Física de Suprimentos"));
    B_Localiza->setText(tr("&Localiza"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_ImprimirEtiqueta->setText(tr("&Imprimir Etiqueta"));
    MostraModoLiberar(m_desfazerLiberacao);
    B_Conferir->setText(tr("&Conferir"));
    B_Recibo->setText(tr("&Recibo"));

    m_lblEmpresa->setText(tr("Local de Entrega"));
    m_lblData->setText(tr("Previsão Entrega"));
    PgC_Suprimentos->setTabText(PgC_Suprimentos->indexOf(TabS_Compra), tr("Compras"));
    PgC_Suprimentos->setTabText(PgC_Suprimentos->indexOf(TabS_Redespachos), tr("Redespachos"));

    m_lblSituacaoCompra->setText(tr("Situação"));
    for (const auto &[caixa, codigo] : caixasCompra(*this))
        caixa->setText(Sit::LegendaCompra(codigo));
    m_lblSituacaoRedespacho->setText(tr("Situação"));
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
    cmbEmpresa->setCurrentIndex(-1);
    const QVariant empresa = EmpresaAtual();
    if (empresa.isValid())
        for (int i = 0; i < cmbEmpresa->count(); ++i)
            if (cmbEmpresa->itemData(i).toDouble() == empresa.toDouble())
                cmbEmpresa->setCurrentIndex(i);

    const QDate hoje = DataServidor().date();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);

    B_LocalizaClick();
    Grid_Compras->resizeColumnsToContents();
    Grid_Compras->setColumnWidth(Grid_Compras->columnOf(QStringLiteral("SELECIONADO")), 24);
}

void TF_ConferenciaFisicaRedespacho::FormShow()
{
    TF_Single_Form5::FormShow();
    ui::OrganizaToolBar(ToolBar1);
    vCountSelecaoCompras = 0;
    {
        const QSignalBlocker semEvento(PgC_Suprimentos);
        PgC_Suprimentos->setCurrentWidget(TabS_Compra);
    }
    const Direitos direitos = LeDireitos(m_empresaPesquisa);
    CkB_AguardandoCompra->setChecked(direitos.liberar == 1);
    CkB_LiberadoCompra->setChecked(direitos.conferir == 1);
    CkB_ConferenciaFisicaCompra->setChecked(direitos.conferir == 1);
}

void TF_ConferenciaFisicaRedespacho::PgC_SuprimentosChange()
{
    // The actions follow the list of the tab now shown, once it is searched: a search refused
    // for its dates leaves them off (the redispatch list carries no conference and no ticks:
    // release and receipt belong to the purchase tab).
    for (QToolButton *b : {B_ImprimirEtiqueta, B_Liberar, B_Conferir, B_Recibo})
        b->setEnabled(false);
    B_LocalizaClick();
}

void TF_ConferenciaFisicaRedespacho::B_LocalizaClick()
{
    if (edtDataFinal->date() < edtDataInicial->date()) {
        ui::dialogs().warning(tr("Data Final deve ser maior que a Data Inicial!"));
        edtDataFinal->setFocus();
        throw db::Abort();
    }
    if (abaCompras()) {
        Qr_Compras->close();
        Qr_Compras->open();
    } else {
        Q_Redespacho->close();
        Q_Redespacho->open();
        B_Conferir->setEnabled(!Q_Redespacho->isEmpty());
    }
}

void TF_ConferenciaFisicaRedespacho::Qr_ComprasBeforeOpen()
{
    // Bound by position: the dates, the company, then the five situation switches.
    Qr_Compras->param(0).setDateTime(QDateTime(edtDataInicial->date(), QTime(0, 0)));
    Qr_Compras->param(1).setDateTime(QDateTime(edtDataFinal->date(), QTime(0, 0)));
    m_empresaPesquisa = cmbEmpresa->currentIndex() >= 0 ? cmbEmpresa->currentData() : QVariant();
    if (m_empresaPesquisa.isValid())
        Qr_Compras->param(2).setFloat(m_empresaPesquisa.toDouble());
    else
        Qr_Compras->param(2).setNull(db::FieldType::Float);
    const QCheckBox *chaves[] = {CkB_AguardandoCompra, CkB_LiberadoCompra, CkB_ConferenciaFisicaCompra,
                                 CkB_ConferidoCompra, CkB_ConcluidoCompra};
    for (int i = 0; i < 5; ++i)
        Qr_Compras->param(3 + i).setInteger(chaves[i]->isChecked() ? 1 : 0);
}

void TF_ConferenciaFisicaRedespacho::Qr_ComprasAfterOpen()
{
    m_direitos = Qr_Compras->isEmpty() ? Direitos{} : LeDireitos(m_empresaPesquisa);
    vCountSelecaoCompras = 0;
    AtualizaBotoesCompras();
}

void TF_ConferenciaFisicaRedespacho::Qr_ComprasAfterScroll()
{
    vCountSelecaoCompras = 0;
    AtualizaBotoesCompras();
}

void TF_ConferenciaFisicaRedespacho::Q_RedespachoBeforeOpen()
{
    const QVariant empresa = cmbEmpresa->currentIndex() >= 0 ? cmbEmpresa->currentData() : QVariant();
    db::Param &codigo = Q_Redespacho->paramByName(QStringLiteral("CODIGO_EMPRESA"));
    if (empresa.isValid())
        codigo.setFloat(empresa.toDouble());
    else
        codigo.setNull(db::FieldType::Float);
    Q_Redespacho->paramByName(QStringLiteral("DATA_INICIO"))
        .setDateTime(QDateTime(edtDataInicial->date(), QTime(0, 0)));
    Q_Redespacho->paramByName(QStringLiteral("DATA_FIM"))
        .setDateTime(QDateTime(edtDataFinal->date(), QTime(0, 0)));
    const std::pair<const char *, QCheckBox *> chaves[] = {
        {"AGUARDANDO", CkB_Aguardando}, {"CONFERENCIA_FISICA", CkB_ConferenciaFisica},
        {"ACEITO", CkB_Aceito},         {"RECUSADO", CkB_Recusado},
        {"CONCLUIDO", CkB_Concluido},
    };
    for (const auto &[nome, caixa] : chaves)
        Q_Redespacho->paramByName(QString::fromLatin1(nome))
            .setString(caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
}

void TF_ConferenciaFisicaRedespacho::Q_RedespachoAfterOpen()
{
    B_ImprimirEtiqueta->setEnabled(!Q_Redespacho->isEmpty());
}

void TF_ConferenciaFisicaRedespacho::listasFechadas()
{
    // A closed list (a new search, or the connection taken over by DBSync) has no current row
    // for the actions to work on.
    const bool compras = abaCompras();
    if ((compras && !Qr_Compras->isActive()) || (!compras && !Q_Redespacho->isActive())) {
        B_ImprimirEtiqueta->setEnabled(false);
        B_Liberar->setEnabled(false);
        B_Conferir->setEnabled(false);
        B_Recibo->setEnabled(false);
    }
}

TF_ConferenciaFisicaRedespacho::Direitos TF_ConferenciaFisicaRedespacho::LeDireitos(const QVariant &empresa)
{
    Direitos d;
    if (!empresa.isValid())
        return d;
    Q_ParametroConfCega->close();
    Q_ParametroConfCega->paramByName(QStringLiteral("codigo_empresa")).setFloat(empresa.toDouble());
    Q_ParametroConfCega->open();
    if (!Q_ParametroConfCega->isEmpty()) {
        d.temLinha = true;
        d.liberar = int(Q_ParametroConfCega->fieldByName(QStringLiteral("liberar")).asInteger());
        d.conferir = int(Q_ParametroConfCega->fieldByName(QStringLiteral("conferir")).asInteger());
    }
    Q_ParametroConfCega->close();
    return d;
}

void TF_ConferenciaFisicaRedespacho::AtualizaBotoesCompras()
{
    if (!abaCompras())
        return;
    const bool temLinhas = Qr_Compras->isActive() && !Qr_Compras->isEmpty();
    const QString situacao =
        temLinhas ? Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString() : QString();
    if (vCountSelecaoCompras == 0)
        MostraModoLiberar(situacao != Sit::Compra::AguardandoChegada);
    B_ImprimirEtiqueta->setEnabled(temLinhas);
    B_Liberar->setEnabled(false);
    B_Recibo->setEnabled(false);
    B_Conferir->setEnabled(false);
    if (!temLinhas)
        return;
    // The rights are read at each open of the list, for the company it was searched with.
    B_Liberar->setEnabled(m_direitos.temLinha && vCountSelecaoCompras == 1);
    B_Recibo->setEnabled(m_direitos.conferir == 1 &&
                         (situacao == Sit::Compra::Conferido || situacao == Sit::Compra::Concluido));
    B_Conferir->setEnabled(m_direitos.conferir == 1 && situacao != Sit::Compra::AguardandoChegada);
}

// Ticks -----------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::View_ComprasSELECIONADOPropertiesEditValueChanged()
{
    ValidaSelecao(Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString());
    vCountSelecaoCompras = 1;
}

void TF_ConferenciaFisicaRedespacho::ValidaSelecao(const QString &situacao)
{
    vCountSelecaoCompras = 0;
    const int selecionado = Qr_Compras->fieldByName(QStringLiteral("SELECIONADO")).index();
    const int situacaoCompra = Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).index();
    for (int row = 0; row < Qr_Compras->recordCount(); ++row) {
        if (!marcado(Qr_Compras->valueAt(row, selecionado)))
            continue;
        vCountSelecaoCompras = 1;
        if (Qr_Compras->valueAt(row, situacaoCompra).toString() != situacao) {
            ui::dialogs().warning(tr("Não é permitido selecionar Ordens de Compra com situações diferentes!"));
            if (Qr_Compras->state() == db::DatasetState::Browse)
                Qr_Compras->edit();
            Qr_Compras->fieldByName(QStringLiteral("SELECIONADO")).setInteger(0);
            Qr_Compras->post();
            throw db::Abort();
        }
    }
    MostraModoLiberar(situacao != Sit::Compra::AguardandoChegada);
    AtualizaBotoesCompras();
}

void TF_ConferenciaFisicaRedespacho::MarcaTodos(int valor)
{
    AplicaMarcacao([valor](bool mesma, bool) { return mesma ? valor : 0; });
}

void TF_ConferenciaFisicaRedespacho::InverteSelecao()
{
    AplicaMarcacao([](bool mesma, bool marcada) { return mesma && !marcada ? 1 : 0; });
}

void TF_ConferenciaFisicaRedespacho::AplicaMarcacao(
    const std::function<int(bool mesmaSituacao, bool marcada)> &novoValor)
{
    if (!Qr_Compras->isActive())
        return;
    const int n = View_Compras->rowCount();
    std::vector<std::pair<QVariant, QVariant>> ordens;
    for (int row = 0; row < n; ++row)
        ordens.emplace_back(Qr_Compras->valueAt(row, QStringLiteral("ANO_ORDEM_COMPRA")),
                            Qr_Compras->valueAt(row, QStringLiteral("NUMERO_ORDEM_COMPRA")));
    const QString referencia = Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
    ControlesDesligados desligados(*Qr_Compras);
    // Each order is found by its key, as a user's row would be: an order listed twice is
    // changed on its first row.
    for (const auto &[ano, numero] : ordens) {
        if (!Qr_Compras->locate(QStringLiteral("ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA"), {ano, numero}))
            continue;
        db::Field &tick = Qr_Compras->fieldByName(QStringLiteral("SELECIONADO"));
        const bool mesma = Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString() == referencia;
        const int novo = novoValor(mesma, marcado(tick.asVariant()));
        Qr_Compras->edit();
        tick.setInteger(novo);
        Qr_Compras->post();
    }
}

int TF_ConferenciaFisicaRedespacho::QuantidadeSelecionados() const
{
    if (!Qr_Compras->isActive())
        return 0;
    int n = 0;
    for (int row = 0; row < View_Compras->rowCount(); ++row)
        if (marcado(Qr_Compras->valueAt(row, QStringLiteral("SELECIONADO"))))
            ++n;
    return n;
}

// Actions ---------------------------------------------------------------------------------------

void TF_ConferenciaFisicaRedespacho::B_ConferirClick()
{
    if (!B_Conferir->isEnabled())
        return;
    TelasConferencia &telas = telasConferencia();
    if (!abaCompras()) {
        if (!telas.RedespachoDetalhe)
            telaIndisponivel("TF_ConferenciaFisicaRedespachoDetalhe");
        EntradaRedespachoDetalhe entrada;
        entrada.ano_ordem_compra = Q_Redespacho->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
        entrada.numero_ordem_compra = Q_Redespacho->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
        entrada.situacao_fechamento_redespacho = Q_Redespacho->fieldByName(QStringLiteral("SITUACAO")).asString();
        SP_Gera_ordem_Compra_Redespacho->prepare();
        SP_Gera_ordem_Compra_Redespacho->paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA"))
            .setFloat(entrada.ano_ordem_compra);
        SP_Gera_ordem_Compra_Redespacho->paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA"))
            .setFloat(entrada.numero_ordem_compra);
        SP_Gera_ordem_Compra_Redespacho->execProc();
        abreTela(*this, telas.RedespachoDetalhe, entrada);
        return;
    }

    // The purchase list is reloaded when the detail closes, and also when a step failed.
    try {
        if (!telas.ComprasDetalhe)
            telaIndisponivel("TF_ConferenciaFisicaRedespachoComprasDetalhe");
        LimpaClausulaIn(Sit::ChaveConferenciasAnteriores);
        if (Qr_Compras->fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat() == 0) {
            const double ano = Qr_Compras->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
            const double numero = Qr_Compras->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
            const double idLiberacao = Qr_Compras->fieldByName(QStringLiteral("ID_LIBERACAO_CONFERE_FISICA")).asFloat();
            db::Connection &banco = Data_Base();
            const bool propria = !banco.inTransaction();
            if (propria)
                banco.startTransaction();
            try {
                // The release row is held first: of two workstations conferring the order at once,
                // the later finds the conference the earlier generated on it, and counts that one.
                db::Query liberacao(banco);
                liberacao.sql().setLines(Sql::LiberacaoTravada());
                liberacao.paramByName(QStringLiteral("ID_LIBERACAO_CONFERE_FISICA")).setFloat(idLiberacao);
                liberacao.open();
                db::Query anteriores(banco);
                anteriores.sql().setLines(Sql::ConferenciasAnteriores());
                if (liberacao.isEmpty() || liberacao.field(0).isNull())
                    anteriores.paramByName(QStringLiteral("DA_LIBERACAO")).setNull(db::FieldType::Float);
                else
                    anteriores.paramByName(QStringLiteral("DA_LIBERACAO")).setFloat(liberacao.field(0).asFloat());
                anteriores.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano);
                anteriores.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
                anteriores.open();
                bool gerada = false;
                for (; !anteriores.eof(); anteriores.next()) {
                    if (anteriores.field(1).asInteger() == 1)
                        gerada = true;
                    else
                        InsereClausulaIn(Sit::ChaveConferenciasAnteriores, anteriores.field(0).asFloat(), banco);
                }
                if (!gerada) {
                    db::StoredProc &sp = *SP_Gera_Conferencia_Fisica_Oc;
                    sp.prepare();
                    sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA")).setFloat(ano);
                    sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA")).setFloat(numero);
                    sp.paramByName(QStringLiteral("P_ID_LIBERACAO_CONFERE_FISICA")).setFloat(idLiberacao);
                    sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).setFloat(0);
                    sp.execProc();
                }
                if (propria)
                    banco.commit();
            } catch (...) {
                if (propria)
                    banco.rollback();
                throw;
            }
        }
        EntradaComprasDetalhe entrada;
        entrada.Numero_Nota_Entrada = Qr_Compras->fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA")).asFloat();
        entrada.Serie = Qr_Compras->fieldByName(QStringLiteral("SERIE")).asString();
        entrada.Codigo_Fornecedor_Nota = Qr_Compras->fieldByName(QStringLiteral("CODIGO_FORNECEDOR_NOTA")).asFloat();
        abreTela(*this, telas.ComprasDetalhe, entrada);
    } catch (...) {
        try {
            Qr_Compras->close();
            Qr_Compras->open();
        } catch (const std::exception &) {
            // The first failure is the one the user needs to see.
        }
        throw;
    }
    Qr_Compras->close();
    Qr_Compras->open();
}

void TF_ConferenciaFisicaRedespacho::B_LiberarClick()
{
    // After a failed step the list is searched again, so that it shows what is stored; the first
    // failure is the one the user needs to see.
    auto buscaAposFalha = [this] {
        try {
            B_LocalizaClick();
        } catch (const std::exception &) {
        }
    };
    if (m_desfazerLiberacao) {
        if (QuantidadeSelecionados() == 0) {
            ui::dialogs().warning(tr("É necessário selecionar as Ordens de Compra que deseja desfazer a liberação!"));
            throw db::Abort();
        }
        try {
            if (ui::dialogs().question(tr("Deseja desfazer a liberação das Ordens de Compra selecionadas?")))
                DesfazerLiberacao();
        } catch (...) {
            buscaAposFalha();
            throw;
        }
        B_LocalizaClick();
        return;
    }
    if (QuantidadeSelecionados() == 0) {
        ui::dialogs().warning(tr("É necessário selecionar as Ordens de Compra que deseja liberar!"));
        throw db::Abort();
    }
    TelasConferencia &telas = telasConferencia();
    if (!telas.Liberar)
        telaIndisponivel("TF_ConferenciaFisicaRedespachoLiberar");

    EntradaLiberar entrada;
    double gerada = 0; // the conference generated here for the release, if any
    try {
        if (abaCompras()) {
            const double idConferencia = Qr_Compras->fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat();
            if (idConferencia == 0) {
                db::StoredProc &sp = *SP_Gera_Conferencia_Fisica_Oc;
                sp.prepare();
                sp.paramByName(QStringLiteral("P_ANO_ORDEM_COMPRA"))
                    .setFloat(Qr_Compras->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat());
                sp.paramByName(QStringLiteral("P_NUMERO_ORDEM_COMPRA"))
                    .setFloat(Qr_Compras->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat());
                sp.paramByName(QStringLiteral("P_ID_LIBERACAO_CONFERE_FISICA")).setFloat(0);
                sp.paramByName(QStringLiteral("P_SITUACAO")).setString(QStringLiteral("E"));
                sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).setNull(db::FieldType::Float);
                sp.execProc();
                entrada.id_Conferencia_OC = sp.paramByName(QStringLiteral("P_ID_CONFERENCIA_FISICA_OC")).asFloat();
                gerada = entrada.id_Conferencia_OC;
            } else {
                entrada.id_Conferencia_OC = idConferencia;
            }
            entrada.Redespacho = 0;
            entrada.situacao_OC = Qr_Compras->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
            entrada.OrigemRecebParcial =
                int(Qr_Compras->fieldByName(QStringLiteral("ORIGEM_RECEB_PARCIAL")).asInteger());
            GravaOrdensSelecionadas();
        } else {
            entrada.Redespacho = 1;
            entrada.situacao_fechamento_redespacho = Q_Redespacho->fieldByName(QStringLiteral("SITUACAO")).asString();
        }
        abreTela(*this, telas.Liberar, entrada);
        DescartaConferenciaSemLiberacao(gerada);
    } catch (...) {
        // Whatever step failed, nothing was released with the conference generated for it.
        try {
            DescartaConferenciaSemLiberacao(gerada);
        } catch (const std::exception &) {
        }
        buscaAposFalha();
        throw;
    }
    B_LocalizaClick();
}

void TF_ConferenciaFisicaRedespacho::DescartaConferenciaSemLiberacao(double idConferencia)
{
    if (idConferencia <= 0)
        return;
    // Nothing was released (the screen left, answered No or its write failed): the conference
    // made for the release goes too, unless something was counted on it meanwhile.
    db::Query descarta(Data_Base());
    descarta.sql().setLines(Sql::DescartaConferencia());
    descarta.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(idConferencia);
    descarta.execSql();
}

void TF_ConferenciaFisicaRedespacho::GravaOrdensSelecionadas()
{
    LimpaClausulaIn(Sit::ChaveOrdensLiberacao);
    // The release screen reads the current row: it stays where it was after the walk.
    const int atual = Qr_Compras->recNo();
    const int n = View_Compras->rowCount();
    struct Linha {
        QVariant ano, numero, origem;
        bool marcada;
    };
    std::vector<Linha> linhas;
    for (int row = 0; row < n; ++row)
        linhas.push_back({Qr_Compras->valueAt(row, QStringLiteral("ANO_ORDEM_COMPRA")),
                          Qr_Compras->valueAt(row, QStringLiteral("NUMERO_ORDEM_COMPRA")),
                          Qr_Compras->valueAt(row, QStringLiteral("ORIGEM_RECEB_PARCIAL")),
                          marcado(Qr_Compras->valueAt(row, QStringLiteral("SELECIONADO")))});
    {
        ControlesDesligados desligados(*Qr_Compras);
        try {
            for (const Linha &l : linhas) {
                if (Qr_Compras->locate(QStringLiteral("ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA;ORIGEM_RECEB_PARCIAL"),
                                       {l.ano, l.numero, l.origem}) &&
                    l.marcada)
                    InsereClausulaIn(Sit::ChaveOrdensLiberacao,
                                     Qr_Compras->fieldByName(QStringLiteral("DOCUMENTO_OC")).asString());
            }
        } catch (...) {
            Qr_Compras->setRecNo(atual);
            throw;
        }
        Qr_Compras->setRecNo(atual);
    }
}

void TF_ConferenciaFisicaRedespacho::DesfazerLiberacao()
{
    const int atual = Qr_Compras->recNo();
    QStringList recusadas;
    db::Connection &banco = Data_Base();
    const bool propria = !banco.inTransaction();
    {
        ControlesDesligados desligados(*Qr_Compras);
        try {
            db::Query conferencia(banco);
            conferencia.sql().setLines(Sql::ConferenciaPropria());
            db::Query exclusao(banco);
            exclusao.sql().setLines(Sql::ExcluiLiberacao());
            // The selected orders' releases are undone together or not at all.
            if (propria)
                banco.startTransaction();
            for (Qr_Compras->first(); !Qr_Compras->eof(); Qr_Compras->next()) {
                if (!marcado(Qr_Compras->fieldByName(QStringLiteral("SELECIONADO")).asVariant()))
                    continue;
                // An order released together with others has no conference of its own yet: its
                // release row is found through the conference that row carries.
                double id = Qr_Compras->fieldByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).asFloat();
                if (id == 0)
                    id = Qr_Compras->fieldByName(QStringLiteral("ID_CONFERENCIA_LIBERACAO")).asFloat();
                const double ano = Qr_Compras->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
                const double numero = Qr_Compras->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
                for (db::Query *q : {&conferencia, &exclusao}) {
                    q->close();
                    q->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano);
                    q->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
                    q->paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(id);
                }
                conferencia.open();
                if (!conferencia.isEmpty())
                    recusadas << Qr_Compras->fieldByName(QStringLiteral("DOCUMENTO_OC")).asString();
                else
                    exclusao.execSql();
            }
            if (propria)
                banco.commit();
            if (!recusadas.isEmpty()) {
                QString ordens; // one a line
                for (const QString &ordem : std::as_const(recusadas))
                    ordens += ordem + u'\r';
                // The line breaks are arguments: the translation files hold no control characters.
                const QString quebra = QStringLiteral("\r");
                ui::dialogs().warning(
                    recusadas.size() == 1
                        //: %1 is a line break; %2 the order, a line break after it
                        ? tr("Processamento concluído!%1Não foi possível desfazer a Liberação da Ordem de "
                             "compra: %1%2porque já passou pela Conferência Física!")
                              .arg(quebra, ordens)
                        //: %1 is a line break; %2 the orders, one a line
                        : tr("Processamento concluído!%1Não foi possível desfazer a Liberação das Ordens de "
                             "compra: %1%2porque já passaram pela Conferência Física!")
                              .arg(quebra, ordens));
            }
        } catch (...) {
            if (propria)
                banco.rollback();
            Qr_Compras->setRecNo(atual);
            throw;
        }
        Qr_Compras->setRecNo(atual);
    }
}

void TF_ConferenciaFisicaRedespacho::B_ImprimirEtiquetaClick()
{
    if (!B_ImprimirEtiqueta->isEnabled())
        return;
    TelasConferencia &telas = telasConferencia();
    if (!telas.ImprimeEtiqueta)
        telaIndisponivel("TF_ConferenciaFisicaRedespachoImprimeEtiqueta");
    EntradaImprimeEtiqueta entrada;
    if (abaCompras()) {
        entrada.pnlDocumentoVisivel = false;
        entrada.Redespacho = 0;
        entrada.Numero_Nota_Entrada = Qr_Compras->fieldByName(QStringLiteral("NUMERO_NOTA_ENTRADA")).asFloat();
        entrada.Serie = Qr_Compras->fieldByName(QStringLiteral("SERIE")).asString();
    } else {
        entrada.pnlDocumentoVisivel = true;
        entrada.Redespacho = 1;
        entrada.ano_ordem_compra = Q_Redespacho->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
        entrada.numero_ordem_compra = Q_Redespacho->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
        entrada.situacao_fechamento_redespacho = Q_Redespacho->fieldByName(QStringLiteral("SITUACAO")).asString();
    }
    abreTela(*this, telas.ImprimeEtiqueta, entrada);
}

void TF_ConferenciaFisicaRedespacho::B_ReciboClick()
{
    VisualizaRecibo(abaCompras() ? static_cast<db::Query &>(*Qr_Compras) : *Q_Redespacho);
}

void TF_ConferenciaFisicaRedespacho::VisualizaRecibo(db::Query &query)
{
    TelasConferencia &telas = telasConferencia();
    if (!telas.Recibo)
        telaIndisponivel("ppRecibo");
    abreTela(*this, telas.Recibo, query);
}
