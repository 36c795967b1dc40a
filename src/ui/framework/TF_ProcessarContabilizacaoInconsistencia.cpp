/*
 * Lists the stored accounting inconsistencies in a read-only grid with their count below, and
 * prints the same rows as an A4 report. One dataset feeds the grid, the count and the report; the
 * constructor only gives it its SQL, so Q_InconsistenciaReabrir has to run before there are rows
 * to show or print. The report's bands call back into this form while printing, so the form must
 * outlive the report and the dataset must stay open until it is printed.
 */
#include "TF_ProcessarContabilizacaoInconsistencia.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/TF_ProcessarContabilizacaoInconsistenciaSql.h"

#include "ui/framework/BandReport.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModuleLocale.h"
#include "ui/framework/OrganizaBarraFerramentas.h"

#include "data/RotinasBanco.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"

#include <QLabel>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {
// The order is shared with titulos below and with the widths in relatorio, and position 1 is
// treated as the date in both the grid and the report. A new column has to be added in all three
// lists, and the report's loops count six.
const QStringList campos{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO"};
// The column titles, translated where shown.
const char *const titulos[] = {
    QT_TRANSLATE_NOOP("ui::TF_ProcessarContabilizacaoInconsistencia", "Empresa"),
    QT_TRANSLATE_NOOP("ui::TF_ProcessarContabilizacaoInconsistencia", "Data"),
    QT_TRANSLATE_NOOP("ui::TF_ProcessarContabilizacaoInconsistencia", "Chave"),
    QT_TRANSLATE_NOOP("ui::TF_ProcessarContabilizacaoInconsistencia", "Espécie"),
    QT_TRANSLATE_NOOP("ui::TF_ProcessarContabilizacaoInconsistencia", "Documento"),
    QT_TRANSLATE_NOOP("ui::TF_ProcessarContabilizacaoInconsistencia", "Descrição"),
};
} // namespace

// The connection is held by reference and must outlive the form.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(db::Connection &database,
                                                                                   QWidget *parent)
    : TF_Single_Form5(parent)
    , Q_Inconsistencia(std::make_unique<db::Dataset>(database))
    , m_database(database)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    resize(800, 450);
    setTag(B_Sair, 1);
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), QString(), 2, 70);
    connect(B_Imprime, &QToolButton::clicked, this,
            guarded(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick));
    OrganizaBarraFerramentas(ToolBar1);

    Q_Inconsistencia->setSql(TF_ProcessarContabilizacaoInconsistenciaSql::Inconsistencias());
    DS_Inconsistencia = new db::DatasetModel(Q_Inconsistencia.get(), this);
    DS_Inconsistencia->setColumns(campos);
    DS_Inconsistencia->setReadOnly(true);

    Grid_Inconsistencia = new BandedGrid(clientArea());
    Grid_Inconsistencia->setObjectName(QStringLiteral("Grid_Inconsistencia"));
    Grid_Inconsistencia->setReadOnly(true);
    Grid_Inconsistencia->setModel(DS_Inconsistencia);
    Grid_Inconsistencia->setDateTimeColumn(1, QStringLiteral("dd/MM/yyyy"));
    L_Total = new QLabel(clientArea());
    L_Total->setObjectName(QStringLiteral("L_Total"));
    L_Total->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(Grid_Inconsistencia, 1);
    layout->addWidget(L_Total);
    traduzir();
}

void TF_ProcessarContabilizacaoInconsistencia::traduzir()
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    for (int c = 0; c < campos.size(); ++c)
        Grid_Inconsistencia->setColumnCaption(c, tr(titulos[c]));
    // Before the first opening there is no count, so the label stays empty.
    if (Q_Inconsistencia->isActive())
        L_Total->setText(textoTotal());
}

// "Total:,0": the count with thousands separators.
QString TF_ProcessarContabilizacaoInconsistencia::textoTotal() const
{
    // Used by both the label and the report's Summary band, so the two are worded alike.
    return tr("Total:%1").arg(moduleLocale().toString(quantidade()));
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Q_Inconsistencia, a member, is destroyed before the child objects, which last until the base
    // class cleans up. Without its model the grid cannot read the dataset in between.
    Grid_Inconsistencia->setModel(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::Q_InconsistenciaReabrir()
{
    // Closed first so that open runs the query again and fetches the current rows. The column
    // widths and the total depend on those rows and follow.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    Grid_Inconsistencia->resizeColumnsToContents();
    L_Total->setText(textoTotal());
}

bool TF_ProcessarContabilizacaoInconsistencia::vazio() const { return Q_Inconsistencia->isEmpty(); }

int TF_ProcessarContabilizacaoInconsistencia::quantidade() const { return Q_Inconsistencia->recordCount(); }

void TF_ProcessarContabilizacaoInconsistencia::lerCabecalho()
{
    const QVariant empresa = EmpresaAtual(m_database);
    // Without a current company, number 0 is looked up.
    sEmpresaContabil = NomeEmpresa(empresa.isValid() ? empresa.toDouble() : 0, m_database);
    const QString hoje = DataServidor(m_database).toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends of the period are the same day, the one DataServidor returns.
    sPeriodoContabil = tr("%1 a %2").arg(hoje, hoje);
}

// The caller owns the report, but its bands hold a pointer to this form.
std::unique_ptr<BandReport> TF_ProcessarContabilizacaoInconsistencia::relatorio()
{
    // Comes first because the Title band prints the two heading fields it fills.
    lerCabecalho();
    auto report = std::make_unique<BandReport>();
    using Kind = BandReport::BandKind;
    report->setPageSize(QPageSize(QPageSize::A4));
    report->setMargins(QMarginsF(10, 10, 10, 10));
    const QFont normal(QStringLiteral("DejaVu Sans"), 8);
    QFont bold = normal;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSize(12);
    // Column widths that add up to 190, the 210 mm of A4 less two margins of 10. The columns
    // therefore start at 0, 14, 34, 54, 68 and 92.
    const double widths[] = {14, 20, 20, 14, 24, 98};

    // Fonts and widths are captured by value in the bands, as these locals are gone by the time
    // the report is printed.
    report->setBand(Kind::Title, 18, [this, title, normal](const BandReport::Context &c) {
        c.text(0, 0, 190, 7, tr("Inconsistências Contábeis"), title, Qt::AlignCenter);
        c.text(0, 8, 120, 5, sEmpresaContabil, normal);
        c.text(120, 8, 70, 5, tr("Período: %1").arg(sPeriodoContabil), normal,
               Qt::AlignRight | Qt::AlignVCenter);
        c.rule(15);
    });
    report->setBand(Kind::PageHeader, 7, [bold, widths](const BandReport::Context &c) {
        double x = 0;
        for (int i = 0; i < 6; ++i) {
            c.text(x, 0, widths[i], 6, tr(titulos[i]), bold);
            x += widths[i];
        }
        c.rule(6.5, 0.2);
    });
    report->setBand(Kind::Detail, 5, [this, normal, widths](const BandReport::Context &c) {
        double x = 0;
        for (int i = 0; i < 6; ++i) {
            // Reads the row by the report's record number, so the printout follows the order of
            // the query.
            QString text = Q_Inconsistencia->stringAt(c.record, Q_Inconsistencia->fieldByName(campos[i]).index());
            // The date is formatted again from its value, to match the grid and leave out the
            // time.
            if (i == 1)
                text = Q_Inconsistencia->valueAt(c.record, campos[i]).toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
            // One unit less than the column leaves a gap before the next one. TextSingleLine turns
            // line breaks in a description into spaces, so a row keeps to its height of 5.
            c.text(x, 0, widths[i] - 1, 5, text, normal, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
            x += widths[i];
        }
    });
    report->setBand(Kind::PageFooter, 8, [normal](const BandReport::Context &c) {
        c.rule(1, 0.2);
        c.text(140, 2, 50, 5, tr("Pag.: %1").arg(c.page), normal, Qt::AlignRight | Qt::AlignVCenter);
    });
    report->setBand(Kind::Summary, 8, [this, bold](const BandReport::Context &c) {
        c.text(0, 1, 80, 6, textoTotal(), bold);
    });
    // The count is fixed here, so the dataset must not be reopened between making the report and
    // printing it.
    report->setRecordCount(quantidade());
    return report;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // A QPrinter made without a name stands for the default printer and is invalid when there is
    // none. No dialog is shown.
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid())
        throw std::runtime_error(tr("Nenhuma impressora padrão instalada.").toStdString());
    relatorio()->print(printer);
}

} // namespace ui
