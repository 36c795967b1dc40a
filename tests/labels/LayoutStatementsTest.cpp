// A layout's statements are data of the layout, run as whoever prints: they read and only read,
// within a time limit, and leave nothing on the session, on both paths and in the preview.
#include "LabelJobFixture.h"

#include "data/Settings.h"
#include "db/Query.h"
#include "labels/TParametrosEtiquetaList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Layout 900 printing column X of its data statement to a file port; box CX1 registered as lot
// entry 31 for each label, so that a failed label is seen to cancel it.
class LayoutStatements : public LabelJobFixture {
protected:
    void SetUp() override
    {
        // LabelJobFixture::SetUp() runs before the rest, and TearDown() mirrors it by calling the
        // base last, so the function below is created on a fixture that is already set up.
        LabelJobFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        m_antigo = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_tmp.path().toLocal8Bit());
        // A SQL function returns the result of its last statement, so this one updates
        // linha_producao and still hands back 'x'. A layout that selects from it looks like a
        // plain read; the write is hidden inside the call.
        sql(QStringLiteral("CREATE OR REPLACE FUNCTION public.muda_linha() RETURNS text "
                           "LANGUAGE sql AS $$ UPDATE norax_pcp.linha_producao SET descricao = "
                           "'mudou'; SELECT 'x'::text $$"));
    }
    void TearDown() override
    {
        // Unset here and not at the end of the test that sets it: a failed ASSERT leaves a test
        // early, but TearDown() still runs, so the 200 ms cannot reach the next test.
        qunsetenv(settings::LayoutLimitMs);
        qputenv("XDG_RUNTIME_DIR", m_antigo);
        LabelJobFixture::TearDown();
    }

    // `modelo`: a template layout printing <<X>>; else a field layout of one field, X.
    void layout(const QString &consulta, bool modelo)
    {
        // Both kinds of layout get the same rows, with the template text and the field X;
        // novo_layout (1 or 0) is what differs. The ids 900 and 1 are fixed, so a test that calls
        // this in a loop deletes from layout_exp first.
        db::Query q(principal);
        q.setSql(QStringLiteral(
            "INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, "
            "layout_etiqueta) VALUES (900, 'Dados', :sql, 1, :novo, '^XA^FD<<X>>^FS^XZ')"));
        q.paramByName(QStringLiteral("sql")).setString(consulta);
        q.paramByName(QStringLiteral("novo")).setInteger(modelo ? 1 : 0);
        q.execSql();
        sql(QStringLiteral("INSERT INTO norax_ven.layout_exp_registro VALUES (1, 900, 1, 0, NULL)"));
        sql(QStringLiteral("INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, "
                           "tipo, conteudo) VALUES (1, 1, 'V', 'X')"));
    }

    LabelJob &jobDaCaixa()
    {
        // A cancellation deletes the lot entry: each label has its own.
        sql(QStringLiteral("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) "
                           "VALUES (31, 'CX1') ON CONFLICT DO NOTHING"));
        // The lot entry's number is set after job() has returned, on the label the job itself
        // holds, not on the request `e`.
        TEtiqueta e = pedido();
        e.numeroCaixa = QStringLiteral("CX1");
        e.idLayoutImpressao = 900;
        e.portaImpressora = porta();
        e.geraLoteEntrada = true;
        LabelJob &j = job(e);
        j.etiqueta.idLoteEntradaGerado = 31;
        return j;
    }

    QString porta() const { return m_tmp.filePath(QStringLiteral("porta.prn")); }
    QByteArray impresso() const
    {
        // A file that cannot be opened reads as empty, so a port that was never created and one
        // that got no bytes both count as nothing printed.
        QFile f(porta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString naSessao(db::Connection &c, const QString &consulta)
    {
        // Settings and roles belong to one connection, so a check for leftovers has to ask on the
        // job's own, j.bd(); another session would show nothing. The value returned is the first
        // column of the row the query opens on.
        db::Query q(c);
        q.setSql(consulta);
        q.open();
        return q.field(0).asString();
    }
    // No row is singled out here, so the tests empty lote_entrada_cancelamento before each print;
    // otherwise the reason of an earlier case could be read.
    QString motivo() { return valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"); }

    QTemporaryDir m_tmp;
    QByteArray m_antigo;
};

} // namespace

TEST_F(LayoutStatements, WriteNothingAndLeaveNothingOnTheSession)
{
    // With false as its last argument, set_config() makes a setting last beyond its transaction,
    // for the rest of the session. The first two statements would therefore leave a trace unless
    // something undid them, while the last two try to change a row.
    const struct {
        const char *caso;
        const char *consulta;
        bool imprime; // a statement that only reads and sets prints; a writing one fails
    } casos[] = {
        {"a session setting", "SELECT set_config('norax.x', '1', false) || 'A' AS x", true},
        {"a role", "SELECT set_config('role', 'norax_user', false) AS x", true},
        {"a data-modifying WITH",
         "WITH u AS (UPDATE norax_pcp.linha_producao SET descricao = 'mudou' RETURNING 'x'::text x) "
         "SELECT x FROM u",
         false},
        {"a function that updates", "SELECT public.muda_linha() AS x", false},
    };
    for (const auto &c : casos) {
        for (const bool modelo : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (modelo ? ", template" : ", field layout"));
            // Whatever the checks below look at is cleared first: the layout with its fixed ids,
            // the cancellations, the printed file and the messages shown. Without that, a field
            // layout's result could pass for the template's.
            sql(QStringLiteral("DELETE FROM norax_ven.layout_exp"));
            sql(QStringLiteral("DELETE FROM norax_pcp.lote_entrada_cancelamento"));
            QFile::remove(porta());
            dialogos.shown.clear();
            layout(QString::fromUtf8(c.consulta), modelo);
            LabelJob &j = jobDaCaixa();
            // Taken before printing, so that the role case can be seen to end in the role it
            // started with.
            const QString papel = naSessao(j.bd(), QStringLiteral("SELECT current_user"));

            EXPECT_EQ(j.ImprimirEtiquetaLayout(false), c.imprime);
            // The two writing statements would turn this into 'mudou'.
            EXPECT_EQ(valor("SELECT descricao FROM norax_pcp.linha_producao"), QStringLiteral("Desossa 1"));
            // The second argument, true, makes current_setting() give NULL and not an error for a
            // setting that was never defined. A null and an empty QString compare equal, so either
            // passes.
            EXPECT_EQ(naSessao(j.bd(), QStringLiteral("SELECT current_setting('norax.x', true)")), QString());
            EXPECT_EQ(naSessao(j.bd(), QStringLiteral("SELECT current_user")), papel);
            EXPECT_EQ(naSessao(j.bd(), QStringLiteral("SELECT current_setting('transaction_read_only')")),
                      QStringLiteral("off"))
                << "the job's own writes are not read only";
            EXPECT_FALSE(j.bd().inTransaction());
            if (c.imprime) {
                EXPECT_FALSE(impresso().isEmpty());
                EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
                continue;
            }
            EXPECT_TRUE(impresso().isEmpty());
            ASSERT_FALSE(dialogos.shown.isEmpty());
            // PostgreSQL refuses such a write with "cannot execute UPDATE in a read-only
            // transaction". Finding those words shows that the server stopped it, and not some
            // other error in the statement.
            EXPECT_TRUE(dialogos.shown.last().text.contains(QStringLiteral("read-only")))
                << dialogos.shown.last().text.toStdString();
            EXPECT_TRUE(motivo().startsWith(QStringLiteral("03-"))) << motivo().toStdString();
        }
    }
}

TEST_F(LayoutStatements, PastTheTimeLimitTheLabelFailsWithItsMessageAndItsBoxIsCancelled)
{
    qputenv(settings::LayoutLimitMs, "200");
    for (const bool modelo : {false, true}) {
        SCOPED_TRACE(modelo ? "template" : "field layout");
        sql(QStringLiteral("DELETE FROM norax_ven.layout_exp"));
        sql(QStringLiteral("DELETE FROM norax_pcp.lote_entrada_cancelamento"));
        dialogos.shown.clear();
        // The sleep lasts 5000 ms against a limit of 200 ms, so the statement cannot finish in
        // time even on a slow machine.
        layout(QStringLiteral("SELECT 'x'::text AS x FROM pg_sleep(5)"), modelo);
        LabelJob &j = jobDaCaixa();
        EXPECT_FALSE(j.ImprimirEtiquetaLayout(false));
        const QString mensagem = QStringLiteral(
            "O comando SQL do Layout de Etiqueta passou do tempo limite de 200 ms.");
        ASSERT_FALSE(dialogos.shown.isEmpty());
        EXPECT_TRUE(dialogos.shown.last().text.endsWith(mensagem)) << dialogos.shown.last().text.toStdString();
        EXPECT_TRUE(motivo().startsWith(QStringLiteral("03-")) && motivo().endsWith(mensagem))
            << motivo().toStdString();
        EXPECT_TRUE(impresso().isEmpty());
        // PostgreSQL shows "0" for no limit. It is read after the failure, when a limit set for
        // the session would still be in force.
        EXPECT_EQ(naSessao(j.bd(), QStringLiteral("SELECT current_setting('statement_timeout')")),
                  QStringLiteral("0"))
            << "the limit is the layout's, not the session's";
    }
}

TEST_F(LayoutStatements, PreviewOfATemplateWithThousandsOfRowsKeepsABoundedNumberOfLabels)
{
    layout(QStringLiteral("SELECT n::text AS x FROM generate_series(1, 3000) n"), true);
    LabelJob &j = jobDaCaixa();
    const std::vector<LabelJob::TextoImpressao> textos = j.VisualizarEtiqueta();
    // An ASSERT, because front() below is undefined on an empty vector.
    ASSERT_EQ(int(textos.size()), LabelJob::limiteTextosVisualizacao);
    // Row 1 comes first, so the labels kept begin at the start of the result; the rows past the
    // limit are counted by textosNaoVisualizados().
    EXPECT_EQ(textos.front().bytes, QByteArray("^XA^FD1^FS^XZ\r\n"));
    EXPECT_EQ(j.textosNaoVisualizados(), 3000 - LabelJob::limiteTextosVisualizacao);
    // A second preview of the same job counts afresh.
    j.VisualizarEtiqueta();
    // A count carried over from the first preview would be twice this number.
    EXPECT_EQ(j.textosNaoVisualizados(), 3000 - LabelJob::limiteTextosVisualizacao);
}
