// The label pipeline under injected database faults: a box label asked of the label worker (as
// the weighing screens ask it) while the k-th statement sent through any of the module's
// connections fails. Its messages reach the user as the standard message; asking for the label
// again is the user's retry. Printed to a file port, read back as the printer's record.
#include "FalhasGravacao.h"
#include "LabelWorkerFixture.h"

#include "TestDatabase.h"
#include "data/TDataModule_Library.h"
#include "labels/ConnectionPool.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "ui/framework/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

const int limite = 60000; // ms: a job that has not ended by then is a fault

class FalhasEtiqueta : public LabelWorkerFixture, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        LabelWorkerFixture::SetUp();
        // A layout printing the box number.
        sql(QStringLiteral(R"SQL(
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Caixa', 'SELECT :NUMERO_CAIXA caixa', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 1);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'C', NULL, 4, 'ETQ'), (1, 2, 'V', NULL, 16, 'CAIXA');
)SQL"));
    }

    QString porta() const { return m_tmp.filePath(QStringLiteral("porta.prn")); }

    // The box number the port last printed; empty when it printed nothing.
    QString impressa() const
    {
        QFile f(porta());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = QString::fromLatin1(f.readAll()).trimmed();
        if (texto.startsWith(QLatin1String("ETQ")))
            texto = texto.mid(3).trimmed();
        return texto;
    }

    // The lot entries (boxes) registered, each with whether its label is the one printed and its
    // second-copy mark; with `cancelamentos`, the cancellations recorded too (a label that failed
    // leaves one, which its retry does not take back).
    QString estado(bool cancelamentos = false) const
    {
        return valor(QStringLiteral(
                         "SELECT concat_ws(' | ',"
                         " 'caixas: ' || COALESCE((SELECT string_agg(concat_ws(':', sequencial_produto, quantidade, peso,"
                         "   segunda_via, CASE WHEN numero_caixa::text = '%1' THEN 'impressa' ELSE 'sem etiqueta' END),"
                         "   ',' ORDER BY id_lote_entrada) FROM norax_pcp.lote_entrada), '-'),"
                         " CASE WHEN %2 THEN 'cancelamentos: ' || (SELECT count(*) FROM norax_pcp.lote_entrada_cancelamento) END)")
                         .arg(impressa(), cancelamentos ? QStringLiteral("true") : QStringLiteral("false")));
    }

    // Empties what the labels write; the box numbers start again, and every label job opens
    // its connection anew, as a run's statements are counted from there.
    void limpa()
    {
        labels::ConnectionPool::instance().closeIdle();
        sql(QStringLiteral(
            "TRUNCATE norax_pcp.lote_entrada, norax_pcp.lote_entrada_cancelamento, norax_pcp.segunda_via CASCADE;"
            "SELECT setval('norax_pcp.sq_numero_caixa', 1233)"));
        QFile::remove(porta());
    }

    // Asks for the label and waits, with the event loop running, until its job has ended.
    static void pede(const TEtiqueta &e)
    {
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        EXPECT_TRUE(aguardaTrabalhosEtiqueta(limite));
    }

    falhas::Acao acao(const QString &nome)
    {
        std::map<QString, std::function<falhas::Acao()>> tabela;

        // A new box: numbered, registered as a lot entry and printed.
        tabela["registro"] = [this] {
            falhas::Acao a;
            a.nome = QStringLiteral("label registration");
            a.prepara = [this] { limpa(); };
            a.estado = [this] { return estado(); };
            a.faz = [this](falhas::Usuario &u) {
                TEtiqueta e = pedido();
                e.imprimeTesteira = true;
                e.idLayoutImpressao = 900;
                e.portaImpressora = porta();
                e.geraLoteEntrada = true;
                u.faz(QStringLiteral("Etiqueta"), [e] { pede(e); });
            };
            a.encerra = [] {};
            return a;
        };

        // The second copy of box CX1, printed before: marked, recorded and printed.
        tabela["segundaVia"] = [this] {
            falhas::Acao a;
            a.nome = QStringLiteral("label second copy");
            a.prepara = [this] {
                limpa();
                sql(QStringLiteral(
                    "INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso,"
                    " quantidade, segunda_via) VALUES (77, 'CX1', 100, 12.5, 12, 0)"));
            };
            // The record of each copy asked for stays, printed or not; a marked box has its record.
            a.estado = [this] {
                return estado() + QStringLiteral(" | ") +
                       valor(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM norax_pcp.lote_entrada"
                                            " WHERE segunda_via = 1) AND NOT EXISTS (SELECT 1 FROM"
                                            " norax_pcp.segunda_via) THEN 'marca sem registro' ELSE 'registro' END"));
            };
            a.faz = [this](falhas::Usuario &u) {
                TEtiqueta e = pedido();
                e.imprimeTesteira = true;
                e.idLayoutImpressao = 900;
                e.portaImpressora = porta();
                e.numeroCaixa = QStringLiteral("CX1");
                e.seta2ViaImpressa = true;
                e.idLoteEntrada = 77;
                e.idMotivoSegundaVia = 3;
                u.faz(QStringLiteral("Segunda via"), [e] { pede(e); });
            };
            a.encerra = [] {};
            return a;
        };

        // A new box whose label cannot print (the port is a folder): registered, then cancelled
        // with the reason recorded.
        tabela["cancelamento"] = [this] {
            falhas::Acao a;
            a.nome = QStringLiteral("label cancellation");
            a.prepara = [this] { limpa(); };
            a.estado = [this] { return estado(true); };
            a.mostraMensagens = true;
            a.faz = [this](falhas::Usuario &u) {
                TEtiqueta e = pedido();
                e.imprimeTesteira = true;
                e.idLayoutImpressao = 900;
                e.portaImpressora = m_tmp.path();
                e.geraLoteEntrada = true;
                u.faz(QStringLiteral("Etiqueta que não imprime"), [e] { pede(e); });
            };
            a.encerra = [] {};
            return a;
        };

        return tabela.at(nome)();
    }

    falhas::Dialogos dialogos;
};

TEST_P(FalhasEtiqueta, EveryStatementFailingLeavesNoBoxWithoutItsLabelAndTheRetryPrintsIt)
{
    const falhas::Acao a = acao(QString::fromLatin1(GetParam()));
    const falhas::Figuras f = falhas::percorre(a, nullptr, dialogos);
    std::printf("[ figures  ] %s: %d statements, %d runs with a fault, %d failures met\n",
                a.nome.toUtf8().constData(), f.comandos, f.tentativas, f.falhas);
}

INSTANTIATE_TEST_SUITE_P(Etiquetas, FalhasEtiqueta, ::testing::Values("registro", "segundaVia", "cancelamento"));

} // namespace
