// The main screen's purchase list on a large database (erp/bench/generate): time to open the list
// and fill the grid's model, against the server's own execution time of the same statement with
// the same parameters (EXPLAIN ANALYZE) and one round trip. Run on demand:
//   build/bench/main_list_bench CONNINFO COMPANY FIRST_DAY LAST_DAY   (days as yyyy-mm-dd)
// Goals: the server's time of the list statement <= 400 ms for a month of the largest company of
// a million orders, and open and fill <= 1.1 x that server time.
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "data/TDataModule_Library.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "ui/framework/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace {

// Any message the screen asks goes to standard error; the run goes on.
class DialogsDeConsole : public ui::Dialogs {
public:
    void warning(const QString &t) override { std::fprintf(stderr, "aviso: %s\n", qPrintable(t)); }
    void information(const QString &t) override { warning(t); }
    void error(const QString &t) override { warning(t); }
    bool question(const QString &t) override
    {
        warning(t);
        return false;
    }
    void standardMessage(const QString &t, int, bool) override { warning(t); }
};

double melhor(QList<double> v) { return *std::min_element(v.begin(), v.end()); }

// Plan nodes that read a table, with their kind: "Seq Scan on x", "Index Scan on y", ...
void leituras(const QJsonObject &node, QStringList &saida)
{
    if (node.contains(QStringLiteral("Relation Name")))
        saida << node.value(QStringLiteral("Node Type")).toString() + QStringLiteral(" on ") +
                     node.value(QStringLiteral("Relation Name")).toString();
    for (const QJsonValue &filho : node.value(QStringLiteral("Plans")).toArray())
        leituras(filho.toObject(), saida);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fputs("uso: main_list_bench CONEXAO EMPRESA DIA_INICIAL DIA_FINAL\n", stderr);
        return 2;
    }
    DialogsDeConsole dialogos;
    ui::Dialogs::install(&dialogos);
    TDataModule_Library dm;
    DataModule_Library = &dm;
    dm.Database1.open(QString::fromLocal8Bit(argv[1]));
    const double empresa = QString::fromLocal8Bit(argv[2]).toDouble();
    dm.SetEmpresa(empresa);
    const QDate inicio = QDate::fromString(QString::fromLocal8Bit(argv[3]), Qt::ISODate);
    const QDate fim = QDate::fromString(QString::fromLocal8Bit(argv[4]), Qt::ISODate);

    TF_ConferenciaFisicaRedespacho tela;
    const int indice = tela.cmbEmpresa->findData(empresa);
    if (indice < 0) {
        std::fprintf(stderr, "a empresa %s não está na lista deste usuário "
                             "(norax.permissao_empresa_usuario)\n", argv[2]);
        return 3;
    }
    tela.cmbEmpresa->setCurrentIndex(indice);
    // Every purchase situation, so that the whole month is listed.
    for (QCheckBox *box : {tela.CkB_AguardandoCompra, tela.CkB_LiberadoCompra,
                           tela.CkB_ConferenciaFisicaCompra, tela.CkB_ConferidoCompra,
                           tela.CkB_ConcluidoCompra})
        box->setChecked(true);
    tela.edtDataInicial->setDate(inicio);
    tela.edtDataFinal->setDate(fim);

    QList<double> abertura, servidor, idaEVolta;
    QStringList plano;
    int linhas = 0;
    for (int rodada = 0; rodada < 7; ++rodada) {
        QElapsedTimer t;
        t.start();
        tela.B_LocalizaClick(); // opens both lists and resets the grids' models
        abertura << t.nsecsElapsed() / 1e6;
        linhas = tela.Qr_Compras->recordCount();

        db::Query explain(dm.Database1);
        explain.setSql(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + tela.Qr_Compras->sql().text());
        explain.assignParamValues(*tela.Qr_Compras);
        explain.setStatementSettings(tela.Qr_Compras->statementSettings()); // as the list runs
        explain.open();
        const QJsonObject raiz =
            QJsonDocument::fromJson(explain.field(0).asString().toUtf8()).array().at(0).toObject();
        servidor << raiz.value(QStringLiteral("Execution Time")).toDouble() +
                        raiz.value(QStringLiteral("Planning Time")).toDouble();
        if (plano.isEmpty())
            leituras(raiz.value(QStringLiteral("Plan")).toObject(), plano);

        db::Query ping(dm.Database1);
        ping.setSql(QStringLiteral("SELECT 1"));
        t.restart();
        ping.open();
        idaEVolta << t.nsecsElapsed() / 1e6;
    }
    // Both lists open on "Localiza": the redispatch list's share is in the open time too.
    const double a = melhor(abertura), s = melhor(servidor), r = melhor(idaEVolta);
    std::printf("purchase rows: %d\n", linhas);
    std::printf("open and fill (best of 7): %.1f ms\n", a);
    std::printf("server planning + execution (best of 7): %.1f ms\n", s);
    std::printf("round trip: %.2f ms\n", r);
    std::printf("table reads in the plan:\n");
    for (const QString &l : plano)
        std::printf("  %s\n", qPrintable(l));
    const auto meta = [](const char *oque, const QString &numeros, double razao, double limite) {
        std::printf("goal: %s: %s -> ratio %.2f (goal <= %.2f): %s\n", oque, qPrintable(numeros),
                    razao, limite, razao <= limite ? "met" : "NOT met");
    };
    meta("list statement, server time", QStringLiteral("%1 ms of 400 ms, %2 rows")
                                            .arg(s, 0, 'f', 1).arg(linhas),
         s / 400.0, 1.0);
    meta("list open and model fill", QStringLiteral("%1 ms for %2 ms of server time")
                                         .arg(a, 0, 'f', 1).arg(s, 0, 'f', 1),
         a / s, 1.1);
    DataModule_Library = nullptr;
    return 0;
}
