// The purchase list against the same statement with DISTINCT over whole rows: on generated data
// and on orders whose rows differ only in their release, both give the same rows, in the same
// order, with the same situations.
#include "ConferenciaFixture.h"

#include "db/Dataset.h"
#include "db/Query.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <string_view>

namespace {

struct CasoLista {
    const char *nome;
    int de, ate;          // days from today
    const char *situacoes; // codes of the boxes ticked: A L E F C
};

void PrintTo(const CasoLista &c, std::ostream *os) { *os << c.nome; }

class ListaEquivalente : public ConferenciaFixture, public ::testing::WithParamInterface<CasoLista> {
protected:
    // The list's statement as it was, sorting and comparing whole rows.
    static QString comDistinct(QString texto)
    {
        const qsizetype antes = texto.size();
        texto.replace(QRegularExpression(QStringLiteral("^SELECT T\\.\\*")),
                      QStringLiteral("SELECT distinct T.*"));
        texto.replace(QRegularExpression(QStringLiteral(",\\s*T\\.ID_LIBERACAO_CONFERE_FISICA\\s*$")),
                      QString());
        // ... and sorting by company first: the list holds one company, so both orders must agree.
        const qsizetype semEmpresa = texto.size();
        texto.replace(QStringLiteral("ORDER BY T.PREVISAO_ENTREGA"),
                      QStringLiteral("ORDER BY T.CODIGO_EMPRESA, T.PREVISAO_ENTREGA"));
        EXPECT_GT(texto.size(), semEmpresa);
        EXPECT_NE(texto.size(), antes);
        EXPECT_TRUE(texto.startsWith(QLatin1String("SELECT distinct T.*")));
        EXPECT_TRUE(texto.trimmed().endsWith(QLatin1String("T.ID_CONFERENCIA_FISICA_OC DESC")));
        return texto;
    }

    void marcaComo(QCheckBox *caixa, bool marcada)
    {
        if (caixa->isChecked() != marcada)
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
        ASSERT_EQ(caixa->isChecked(), marcada) << caixa->objectName().toStdString();
    }
};

TEST_P(ListaEquivalente, SameRowsOrderAndSituationsAsWholeRowDistinct)
{
    const CasoLista &caso = GetParam();
    QProcess gerador;
    gerador.start(QStringLiteral(ERP_BENCH_GENERATE_PROGRAM),
                  {QStringLiteral("--orders"), QStringLiteral("3000"), QStringLiteral("--days-back"),
                   QStringLiteral("40"), QStringLiteral("--days-ahead"), QStringLiteral("15"),
                   testsupport::conninfo()});
    ASSERT_TRUE(gerador.waitForFinished(120000));
    ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();

    // Orders whose rows differ only in their release: two releases of one conference, two
    // releases of an order without one, and an order listed once per conference. Their keys lie
    // above the generated ones.
    ordem(2026, 1, caso.de);
    conferencia(9000010, 2026, 1, "E");
    liberacao(9000101, 2026, 1, 9000010);
    liberacao(9000100, 2026, 1, 9000010);
    ordem(2026, 2, caso.de);
    liberacao(9000201, 2026, 2, std::nullopt);
    liberacao(9000200, 2026, 2, std::nullopt);
    ordem(2026, 3, caso.ate);
    conferencia(9000030, 2026, 3, "F");
    conferencia(9000031, 2026, 3, "E");
    liberacao(9000310, 2026, 3, 9000031);
    liberacao(9000300, 2026, 3, 9000030);

    abre();
    const QDate hoje = QDate::currentDate();
    tela->edtDataInicial->setDate(hoje.addDays(caso.de));
    tela->edtDataFinal->setDate(hoje.addDays(caso.ate));
    const std::pair<QCheckBox *, char> caixas[] = {
        {tela->CkB_AguardandoCompra, 'A'}, {tela->CkB_LiberadoCompra, 'L'},
        {tela->CkB_ConferenciaFisicaCompra, 'E'}, {tela->CkB_ConferidoCompra, 'F'},
        {tela->CkB_ConcluidoCompra, 'C'}};
    for (const auto &[caixa, codigo] : caixas)
        marcaComo(caixa, std::strchr(caso.situacoes, codigo) != nullptr);
    QTest::mouseClick(tela->B_Localiza, Qt::LeftButton);
    QApplication::processEvents();

    db::Dataset &lista = *tela->Qr_Compras;
    ASSERT_TRUE(lista.isActive());
    db::Query referencia(dm.Database1);
    referencia.setSql(comDistinct(lista.sql().text()));
    referencia.assignParamValues(lista);
    referencia.open();

    ASSERT_EQ(lista.fieldNames(), referencia.fieldNames());
    ASSERT_EQ(lista.recordCount(), referencia.recordCount());
    EXPECT_GT(lista.recordCount(), 10) << "the case lists generated orders too";
    for (int r = 0; r < lista.recordCount(); ++r) {
        for (int c = 0; c < lista.fieldCount(); ++c)
            ASSERT_EQ(lista.stringAt(r, c), referencia.stringAt(r, c))
                << "row " << r << ", " << lista.fieldNames().at(c).toStdString();
    }
    // The tied rows come in their releases' order.
    QStringList liberacoes;
    for (int r = 0; r < lista.recordCount(); ++r) {
        if (lista.valueAt(r, "NUMERO_ORDEM_COMPRA").toInt() <= 3 &&
            lista.valueAt(r, "ANO_ORDEM_COMPRA").toInt() == 2026)
            liberacoes << lista.valueAt(r, "ID_LIBERACAO_CONFERE_FISICA").toString();
    }
    if (std::string_view(caso.situacoes) == "ALEFC") {
        EXPECT_EQ(liberacoes, (QStringList{"9000100", "9000101", "9000200", "9000201", "9000310",
                                           "9000300"}));
    }
}

const CasoLista casos[] = {
    {"month_every_situation", -30, 0, "ALEFC"},
    {"week_released_and_counting", -7, 0, "LE"},
    {"month_waiting_and_concluded", -30, 0, "AC"},
    {"days_conferred", -6, -2, "F"},
    {"days_ahead", 1, 15, "ALEFC"},
};

INSTANTIATE_TEST_SUITE_P(Casos, ListaEquivalente, ::testing::ValuesIn(casos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
