// The label worker: real threads, the test database, a pseudo-terminal or a file as the printer
// port and the private CUPS daemon as the spooler. Every job is waited for with the event loop
// running, as the module's shut-down does.
#include "LabelWorkerFixture.h"
#include "PrinterCapture.h"

#include "TestDatabase.h"
#include "data/LangDispatcher.h"
#include "data/TDataModule_Library.h"
#include "db/Dataset.h"
#include "labels/ConnectionPool.h"
#include "labels/Spooler.h"
#include "labels/TFixCriticalSection.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "ui/framework/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

const int limite = 60000; // ms: a job that has not ended by then is a fault

// A caller's status text that records every text it is given, with a hook that runs on the
// user-interface thread while the worker waits.
class Registro : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit Registro(QString nome, QStringList *eventos) : m_nome(std::move(nome)), m_eventos(eventos) {}
    QString text() const { return m_texto; }
    void setText(const QString &t)
    {
        m_texto = t;
        m_eventos->append(m_nome + u':' + t);
        if (aoReceber)
            aoReceber(t);
    }
    std::function<void(const QString &)> aoReceber;

private:
    QString m_nome;
    QStringList *m_eventos;
    QString m_texto;
};

// A caller's panel: records when it is shown and hidden.
class Painel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visivel WRITE setVisivel)
public:
    explicit Painel(QStringList *eventos) : m_eventos(eventos) {}
    bool visivel() const { return m_visivel; }
    void setVisivel(bool v)
    {
        m_visivel = v;
        m_eventos->append(v ? QStringLiteral("p:true") : QStringLiteral("p:false"));
    }

private:
    QStringList *m_eventos;
    bool m_visivel = false;
};

// Runs the event loop until `pronto` holds or `ms` have passed; the answer is `pronto()`.
bool esperarAte(const std::function<bool()> &pronto, int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!pronto() && relogio.elapsed() < ms) {
        QEventLoop laco;
        QTimer::singleShot(10, &laco, &QEventLoop::quit);
        laco.exec();
    }
    return pronto();
}

class Worker : public LabelWorkerFixture {
protected:
    void SetUp() override
    {
        LabelWorkerFixture::SetUp();
        // A layout printing the box number and the internal-label count, one line per label.
        sql(QStringLiteral(R"SQL(
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Caixa', 'SELECT :NUMERO_CAIXA caixa', 1),
         (901, 'Verso', 'SELECT :NUMERO_CAIXA caixa', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 1), (2, 901, 1, 1);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'C', NULL, 4, 'ETQ'), (1, 2, 'V', NULL, 16, 'CAIXA'),
         (2, 1, 'C', NULL, 4, 'SEC'), (2, 2, 'V', NULL, 16, 'CAIXA');
SELECT setval('norax_pcp.sq_numero_caixa', 1233);
)SQL"));
    }

    // A label printed with layout 900 on `porta`.
    static TEtiqueta impressa(const QString &porta)
    {
        TEtiqueta e = pedido();
        e.imprimeTesteira = true;
        e.idLayoutImpressao = 900;
        e.portaImpressora = porta;
        return e;
    }

    // Starts a job while the port lock is held, so that the job's end is certainly observed,
    // then lets it run and waits for every job to end. Returns processoTerminado as the job
    // ended, and checks that the lock was released.
    bool executar(const TEtiqueta &e, bool interna = false,
                  const std::function<void(TGeraEtiquetaTesteira *)> &enquanto = {})
    {
        auto terminado = std::make_shared<std::atomic<int>>(-1);
        TFixCriticalSection &trava = TFixCriticalSection::instance();
        const bool segura = !e.usaSpoolImpressora;
        if (segura)
            trava.lock();
        TGeraEtiquetaTesteira *t = TGeraEtiquetaTesteira::CriarEtq(e, interna);
        QObject::connect(
            t, &TGeraEtiquetaTesteira::trabalhoEncerrado, t,
            [t, terminado] { terminado->store(t->processoTerminado() ? 1 : 0); },
            Qt::DirectConnection);
        if (enquanto)
            enquanto(t);
        if (segura)
            trava.unlock();
        EXPECT_TRUE(aguardaTrabalhosEtiqueta(limite));
        EXPECT_TRUE(trava.tryLock()) << "the job released the port lock";
        trava.unlock();
        EXPECT_NE(terminado->load(), -1) << "the job ended";
        return terminado->load() == 1;
    }

    // The label lines written to the pseudo-terminal.
    static QStringList linhas(labeltest::Pty &pty)
    {
        const QString texto = QString::fromUtf8(pty.read(2000));
        QStringList r = texto.split(QStringLiteral("\r\n"));
        if (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
        return r;
    }

    QStringList eventos;
};

} // namespace

TEST_F(Worker, ZeroLabelsGiveOneLabelAndTheStatusShowsTheRequestedCount)
{
    Registro status(QStringLiteral("s"), &eventos);
    QProgressBar gauge;
    gauge.setMaximum(50);
    gauge.setValue(7);
    TEtiqueta e = pedido();
    e.qtdEtiquetas = 0;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.BarraStatus = &status;
    e.BarraProgressao = &gauge;
    EXPECT_TRUE(executar(e));
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("s:Etiquetas : 1 de 0"),
                                    QStringLiteral("s:Etiquetas Impressas: 1 de 1")}));
    EXPECT_EQ(gauge.maximum(), 1);
    EXPECT_EQ(gauge.value(), 1);
}

TEST_F(Worker, StatusBarTakesTheTextAsItsMessage)
{
    QStatusBar barra;
    TEtiqueta e = pedido();
    e.qtdEtiquetas = 2;
    e.numeroCaixa = QStringLiteral("isento");
    e.BarraStatus = &barra;
    executar(e);
    EXPECT_EQ(barra.currentMessage(), QStringLiteral("Etiquetas Impressas: 2 de 2"));
}

TEST_F(Worker, BoxNumbersFollowTheRequest)
{
    labeltest::Pty pty;
    struct Caso {
        QString numero;
        QRegularExpression esperado[3];
    } casos[] = {
        // "ISENTO" in any case numbers nothing: every label carries the text.
        {QStringLiteral("isento"),
         {QRegularExpression("^ETQ isento"), QRegularExpression("^ETQ isento"),
          QRegularExpression("^ETQ isento")}},
        // A number given by the caller serves the first label only.
        {QStringLiteral("CX1"),
         {QRegularExpression("^ETQ CX1$"), QRegularExpression("^ETQ 00001234"),
          QRegularExpression("^ETQ 00001235")}},
        // No number: each label gets its own.
        {QString(),
         {QRegularExpression("^ETQ 00001236"), QRegularExpression("^ETQ 00001237"),
          QRegularExpression("^ETQ 00001238")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero.toStdString());
        TEtiqueta e = impressa(pty.slavePath());
        e.qtdEtiquetas = 3;
        e.numeroCaixa = c.numero;
        EXPECT_TRUE(executar(e));
        const QStringList l = linhas(pty);
        ASSERT_EQ(l.size(), 3) << l.join(u'|').toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(c.esperado[i].match(l[i]).hasMatch()) << l[i].toStdString();
    }
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(Worker, ChecksRunOnlyWhenAsked)
{
    labeltest::Pty pty;
    TEtiqueta e = impressa(pty.slavePath());
    e.numeroCaixa = QStringLiteral("CX1");
    e.validaPeso = true;
    e.pesoLiquido = 0; // fails the weight check when checks run
    executar(e);
    EXPECT_EQ(linhas(pty).size(), 1);
    EXPECT_TRUE(dialogos.shown.isEmpty());

    e.validaTesteira = true;
    executar(e);
    EXPECT_TRUE(linhas(pty).isEmpty()) << "a rejected label is not printed";
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Peso inválido!\rPeso 0(zerado)!")});
}

TEST_F(Worker, RawMaterialReturnStopsAtTheFirstRejectedLabel)
{
    Registro status(QStringLiteral("s"), &eventos);
    TEtiqueta e = pedido();
    e.qtdEtiquetas = 3;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.validaTesteira = true;
    e.validaPeso = true;
    e.pesoLiquido = 0;
    e.etiquetaRetornoMateriaPrima = true;
    e.BarraStatus = &status;
    EXPECT_TRUE(executar(e));
    EXPECT_EQ(eventos, QStringList{QStringLiteral("s:Etiquetas : 1 de 3")});
    EXPECT_EQ(dialogos.shown.size(), 1);
}

TEST_F(Worker, InternalLabelRequestPrintsOneLabel)
{
    // The count travels to template layouts (QUANTIDADE_ETIQUETAS); the job prints once.
    labeltest::Pty pty;
    Registro status(QStringLiteral("s"), &eventos);
    TEtiqueta e = impressa(pty.slavePath());
    e.qtdEtiquetas = 5;
    e.numeroCaixa = QStringLiteral("CX1");
    e.BarraStatus = &status;
    executar(e, true);
    EXPECT_EQ(linhas(pty), QStringList{QStringLiteral("ETQ CX1")});
    EXPECT_EQ(eventos, (QStringList{"s:Etiquetas : 1 de 1", "s:Etiquetas Impressas: 1 de 1"}));
}

TEST_F(Worker, SecondaryLayoutFollowsASuccessfulPrimaryOnly)
{
    labeltest::Pty pty;
    TEtiqueta e = impressa(pty.slavePath());
    e.numeroCaixa = QStringLiteral("CX1");
    executar(e);
    EXPECT_EQ(linhas(pty).size(), 1) << "secondary layout 0: primary only";

    e.idLayoutImpressaoSecundaria = 901;
    executar(e);
    const QStringList l = linhas(pty);
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("ETQ CX1")));
    EXPECT_EQ(l[1], QStringLiteral("SEC CX1"));

    e.portaImpressora = m_tmp.path(); // a folder: the primary cannot be printed
    executar(e);
    EXPECT_TRUE(linhas(pty).isEmpty());
    ASSERT_EQ(dialogos.shown.size(), 1) << "one failure, one message";
}

TEST_F(Worker, SecondCopyIsMarkedAndUndoneWhenPrintingFails)
{
    labeltest::Pty pty;
    sql(QStringLiteral("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa, segunda_via) "
                       "VALUES (77, 'CX1', 0)"));
    TEtiqueta e = impressa(pty.slavePath());
    e.numeroCaixa = QStringLiteral("CX1");
    e.seta2ViaImpressa = true;
    e.idLoteEntrada = 77;
    e.idMotivoSegundaVia = 3;
    executar(e);
    EXPECT_EQ(linhas(pty).size(), 1);
    EXPECT_EQ(valor("SELECT segunda_via FROM norax_pcp.lote_entrada WHERE id_lote_entrada = 77"), "1");
    EXPECT_EQ(valor("SELECT id_lote_entrada || '/' || id_motivo_segunda_via || '/' || estacao "
                    "FROM norax_pcp.segunda_via"),
              "77/3/BALANCA01");

    e.portaImpressora = m_tmp.path();
    executar(e);
    EXPECT_EQ(valor("SELECT segunda_via FROM norax_pcp.lote_entrada WHERE id_lote_entrada = 77"), "0");
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.segunda_via"), 2) << "the record stays";
}

// The second-copy mark and its record are one step: when the record cannot be written, the
// mark is not left behind, the user is told, and the job ends before printing.
TEST_F(Worker, AFailingSecondCopyRecordLeavesNoMarkAndEndsTheJob)
{
    Registro status(QStringLiteral("s"), &eventos);
    labeltest::Pty pty;
    sql(QStringLiteral("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa, segunda_via) "
                       "VALUES (77, 'CX1', 0)"));
    TEtiqueta e = impressa(pty.slavePath());
    e.qtdEtiquetas = 2;
    e.numeroCaixa = QStringLiteral("CX1");
    e.seta2ViaImpressa = true; // without a lot entry id: the record cannot be written
    e.BarraStatus = &status;
    EXPECT_TRUE(executar(e));
    EXPECT_TRUE(linhas(pty).isEmpty());
    EXPECT_EQ(valor("SELECT segunda_via FROM norax_pcp.lote_entrada WHERE id_lote_entrada = 77"), "0");
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.segunda_via"), 0);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_TRUE(dialogos.shown[0].text.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r")))
        << dialogos.shown[0].text.toStdString();
    EXPECT_EQ(dialogos.shown[0].fontSize, 12);
    EXPECT_EQ(eventos, QStringList{QStringLiteral("s:Etiquetas : 1 de 2")});
}

// A box whose label does not print is cancelled, once, whatever step failed; the job's print
// file does not stay behind.
TEST_F(Worker, ABoxWhoseLabelDoesNotPrintIsCancelledOnce)
{
    struct Caso {
        const char *nome;
        std::function<void(TEtiqueta &)> prepara;
        QString motivo; // the start of the recorded reason
    };
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    const Caso casos[] = {
        {"layout not found", [](TEtiqueta &e) { e.idLayoutImpressao = 999; },
         QStringLiteral("03-Verifique a existência do Layout Informado(999)!")},
        {"layout usage mark fails",
         [](TEtiqueta &) {
             sql("CREATE OR REPLACE FUNCTION public.layout_bloqueado() RETURNS trigger "
                 "LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'layout bloqueado'; END$$");
             sql("CREATE TRIGGER bloqueia BEFORE UPDATE ON norax_ven.layout_exp "
                 "FOR EACH STATEMENT EXECUTE FUNCTION public.layout_bloqueado()");
         },
         QStringLiteral("03-Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !")},
        {"direct mode send fails",
         [this](TEtiqueta &e) {
             sql("UPDATE norax_ven.layout_exp_campo SET tipo = 'U' WHERE ordem = 2");
             e.portaImpressora = m_tmp.path(); // a folder cannot be written
         },
         QStringLiteral("04-Falha na impressão")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TEtiqueta e = impressa(porta);
        e.geraLoteEntrada = true;
        e.numeroCaixa = QStringLiteral("CX1");
        c.prepara(e);
        executar(e);
        EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
        EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada_cancelamento"), 1);
        EXPECT_TRUE(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento")
                        .startsWith(c.motivo))
            << valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento").toStdString();
        EXPECT_FALSE(QFile::exists(porta));
        EXPECT_TRUE(QDir(LabelJob::printFolder()).entryList(QDir::Files).isEmpty());
        sql("DROP TRIGGER IF EXISTS bloqueia ON norax_ven.layout_exp");
        sql("UPDATE norax_ven.layout_exp_campo SET tipo = 'V' WHERE ordem = 2");
        sql("DELETE FROM norax_pcp.lote_entrada_cancelamento");
        dialogos.shown.clear();
    }
}

// In a user's session in Spanish or English the job's messages and status texts read in that
// language, while the cancellation reason kept with the lot entry stays in Portuguese.
TEST_F(Worker, MessagesFollowTheSessionsLanguageWhileTheReasonStaysPortuguese)
{
    struct Caso {
        int idioma;
        std::function<void(TEtiqueta &)> prepara;
        const char *mensagem, *status, *motivo;
    };
    const auto semLayout = [](TEtiqueta &e) { e.idLayoutImpressao = 999; };
    const auto marcaFalha = [](TEtiqueta &) {
        sql("CREATE OR REPLACE FUNCTION public.layout_bloqueado() RETURNS trigger "
            "LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'layout bloqueado'; END$$");
        sql("CREATE TRIGGER bloqueia BEFORE UPDATE ON norax_ven.layout_exp "
            "FOR EACH STATEMENT EXECUTE FUNCTION public.layout_bloqueado()");
    };
    const Caso casos[] = {
        {3, semLayout, "Check that the layout entered (999) exists!", "s:Labels: 1 of 1",
         "03-Verifique a existência do Layout Informado(999)!"},
        {2, semLayout, "¡Verifique que exista el diseño indicado (999)!", "s:Etiquetas: 1 de 1",
         "03-Verifique a existência do Layout Informado(999)!"},
        // The server's own text is never translated.
        {3, marcaFalha, "Error printing the label. Check the print layout!\r900 - Caixa\r\rlayout bloqueado",
         "s:Labels: 1 of 1",
         "03-Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r900 - Caixa!\r\rlayout bloqueado"},
    };
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        Registro status(QStringLiteral("s"), &eventos);
        TEtiqueta e = impressa(porta);
        e.geraLoteEntrada = true;
        e.numeroCaixa = QStringLiteral("CX1");
        e.BarraStatus = &status;
        c.prepara(e);
        LangDispatcher idioma;
        idioma.setActiveLanguage(c.idioma);
        ASSERT_EQ(LangDispatcher::installedLanguage(), c.idioma);
        executar(e);
        idioma.setActiveLanguage(1);
        ASSERT_EQ(dialogos.shown.size(), 1);
        EXPECT_EQ(dialogos.shown[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(eventos.value(0), QString::fromUtf8(c.status));
        EXPECT_EQ(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"),
                  QString::fromUtf8(c.motivo));
        EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 0);
        sql("DROP TRIGGER IF EXISTS bloqueia ON norax_ven.layout_exp");
        sql("DELETE FROM norax_pcp.lote_entrada_cancelamento");
        dialogos.shown.clear();
        eventos.clear();
    }
}

// A box whose shelf step failed is cancelled then; when its label then fails to print, the
// reprocessing is not undone a second time, which would delete a genuine movement of the lot.
TEST_F(Worker, AShelfFailureAndAPrintFailureCancelTheBoxOnce)
{
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "peso, tipo_movimento, especie_movimento, data_producao) "
        "VALUES (900, 'VELHA', 100, 10, 1, 'PRD', '2026-01-01'), (901, 'CX1', 100, 1, 1, 'PRD', "
        "'2026-01-01')");
    // The earlier lot's own movement of today, before this job.
    sql("INSERT INTO norax_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, "
        "data_criacao, usuario_criacao) VALUES (5, 900, norax.sysdate(), 'ESTOQUE')");
    sql("SELECT setval('norax_pcp.sq_conta_corrente_lote', 10)");
    sql("INSERT INTO norax_pcp.prateleira VALUES (1, 1, 100, 1)");
    sql("INSERT INTO norax_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) "
        "VALUES (11, 1, 1)");
    TEtiqueta e = impressa(m_tmp.path()); // a folder: the label cannot be printed
    e.geraLoteEntrada = true;
    e.numeroCaixa = QStringLiteral("CX1"); // taken by lot 901: the shelf step fails
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 900;
    executar(e);
    ASSERT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada_cancelamento"), 1);
    EXPECT_TRUE(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento")
                    .startsWith(QStringLiteral("01-")));
    EXPECT_EQ(valor("SELECT string_agg(id_conta_corrente_lote::text, ',') "
                    "FROM norax_pcp.conta_corrente_lote"),
              QStringLiteral("5"));
    EXPECT_EQ(valor("SELECT concat_ws('|', reprocessamento, cancelado) FROM norax_pcp.lote_entrada "
                    "WHERE id_lote_entrada = 900"),
              QStringLiteral("0|0"));
}

TEST_F(Worker, TerminationBetweenLabelsStopsBeforeTheNextOne)
{
    Registro status(QStringLiteral("s"), &eventos);
    labeltest::Pty pty;
    TEtiqueta e = impressa(pty.slavePath());
    e.qtdEtiquetas = 3;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.BarraStatus = &status;
    const bool terminado = executar(e, false, [&](TGeraEtiquetaTesteira *t) {
        // Asked on the user-interface thread while the first label reports its progress.
        status.aoReceber = [t](const QString &texto) {
            if (texto.startsWith(QStringLiteral("Etiquetas Impressas: 1")))
                t->Terminate();
        };
    });
    EXPECT_TRUE(terminado);
    EXPECT_EQ(linhas(pty).size(), 1);
    EXPECT_EQ(eventos.last(), QStringLiteral("s:Etiquetas Impressas: 1 de 3"));
}

TEST_F(Worker, ConfirmationPanelIsShownForEachHandledLabel)
{
    Painel painel(&eventos);
    Registro status(QStringLiteral("s"), &eventos);
    TEtiqueta e = pedido();
    e.qtdEtiquetas = 2;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.pnlConfirmaPesagem = &painel;
    e.BarraStatus = &status;
    TGeraEtiquetaTesteira::definirPausaConfirmacao(20);
    executar(e);
    EXPECT_EQ(eventos, (QStringList{"s:Etiquetas : 1 de 2", "s:Etiquetas Impressas: 1 de 2",
                                    "p:true", "p:false", "s:Etiquetas Impressas: 2 de 2",
                                    "p:true", "p:false"}));
}

TEST_F(Worker, CallerDatasetsAreReopenedAndAFailingPalletShowsItsMessage)
{
    db::Dataset resumo(dm.Database1);
    resumo.setSql(QStringLiteral("SELECT count(*) AS n FROM norax_pcp.segunda_via"));
    resumo.open();
    sql(QStringLiteral("INSERT INTO norax_pcp.segunda_via (id_lote_entrada) VALUES (1)"));
    db::Dataset pallet(dm.Database1);
    pallet.setSql(QStringLiteral("SELECT 1/0 AS x"));
    TEtiqueta e = pedido();
    e.numeroCaixa = QStringLiteral("ISENTO");
    const labels::CallerLifetime tela;
    e.Q_Resumo = tela.ref(&resumo);
    e.Q_BuscaPallet = tela.ref(&pallet);
    executar(e);
    EXPECT_EQ(resumo.fieldByName(QStringLiteral("N")).asString(), QStringLiteral("1"));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text, QStringLiteral("Problemas com a impressão da Etiqueta Pallet!"));
    EXPECT_EQ(dialogos.shown[0].fontSize, 20);
}

TEST_F(Worker, ProductionBalanceKeepsItsRowOrClosesWhenEmpty)
{
    auto produto = [](int seq, const char *codigo) {
        sql(QStringLiteral("INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, "
                           "codigo_material, codigo_almoxarifado, codigo_unidade_medida) "
                           "VALUES (%1, '%2', 'Outro', 1, 1, 'KG')").arg(seq).arg(QLatin1String(codigo)));
    };
    produto(200, "P200");
    produto(300, "P300");
    db::Dataset saldo(dm.Database1);
    saldo.setSql(QStringLiteral("SELECT codigo_produto FROM norax_ven.produto "
                                " WHERE sequencial_produto > 100 ORDER BY codigo_produto"));
    saldo.open();
    ASSERT_TRUE(saldo.locate(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("P300")));
    produto(250, "P250"); // the reopened balance has a row more before it
    TEtiqueta e = pedido();
    e.numeroCaixa = QStringLiteral("ISENTO");
    const labels::CallerLifetime tela;
    e.Q_SaldoProducao = tela.ref(&saldo);
    executar(e);
    ASSERT_TRUE(saldo.isActive());
    EXPECT_EQ(saldo.recordCount(), 3);
    EXPECT_EQ(saldo.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("P300"));

    sql(QStringLiteral("DELETE FROM norax_ven.produto WHERE sequencial_produto > 100"));
    executar(e);
    EXPECT_FALSE(saldo.isActive()) << "an empty balance is closed";
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

// A screen that hands its datasets to a label request, as a weighing screen does; each counts
// the second copies, so a reopened one shows a row inserted after it was opened.
struct TelaComDatasets {
    explicit TelaComDatasets(db::Connection &c) : rastreabilidade(c), resumo(c), pallet(c), saldo(c), internas(c)
    {
        for (db::Dataset *ds : {&rastreabilidade, &resumo, &pallet, &saldo}) {
            ds->setSql(QStringLiteral("SELECT count(*) AS n, 'P100' AS codigo_produto FROM norax_pcp.segunda_via"));
            ds->open();
        }
        internas.setSql(QStringLiteral("SELECT id_etiqueta_interna id FROM norax_pcp.etiqueta_interna"));
        internas.open();
    }
    QString contagens() const
    {
        QStringList r;
        for (const db::Dataset *ds : {&rastreabilidade, &resumo, &pallet, &saldo})
            r << (ds->isActive() ? ds->valueAt(0, QStringLiteral("N")).toString() : QStringLiteral("-"));
        return r.join(u',');
    }
    TEtiqueta pedido(TEtiqueta e)
    {
        e.Q_Rastreabilidade = vida.ref(&rastreabilidade);
        e.Q_Resumo = vida.ref(&resumo);
        e.Q_BuscaPallet = vida.ref(&pallet);
        e.Q_SaldoProducao = vida.ref(&saldo);
        e.Q_EtiquetaInterna = vida.ref(&internas);
        return e;
    }
    db::Dataset rastreabilidade, resumo, pallet, saldo, internas;
    labels::CallerLifetime vida; // last: it ends before the datasets go
};

// The user closes the screen while its job waits for the port; the job goes on and prints,
// registers its box, and leaves the freed datasets alone (AddressSanitizer would catch a touch).
TEST_F(Worker, AJobWhoseScreenClosedWhileItWaitedNeverTouchesIt)
{
    sql(QStringLiteral("INSERT INTO norax_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barras) VALUES (1, 'A')"));
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    auto tela = std::make_unique<TelaComDatasets>(dm.Database1);
    TEtiqueta e = tela->pedido(impressa(porta));
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.geraLoteEntrada = true;
    const bool terminado = executar(e, false, [&](TGeraEtiquetaTesteira *) { tela.reset(); });
    EXPECT_TRUE(terminado);
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
    EXPECT_EQ(contagem("SELECT quantidade_utilizacao FROM norax_ven.layout_exp WHERE id_layout_exp = 900"), 1);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_pcp.lote_entrada"), 1);
    EXPECT_EQ(valor("SELECT id_lote_entrada FROM norax_pcp.etiqueta_interna"), QString())
        << "the closed screen's internal labels are not known any more";

    // The same request from a screen still open reaches every dataset.
    TelaComDatasets aberta(dm.Database1);
    sql(QStringLiteral("INSERT INTO norax_pcp.segunda_via (id_lote_entrada) VALUES (1)"));
    executar(aberta.pedido(e));
    EXPECT_EQ(aberta.contagens(), QStringLiteral("1,1,1,1"));
    EXPECT_NE(valor("SELECT id_lote_entrada FROM norax_pcp.etiqueta_interna"), QString());
}

// LibExit gives up on a job held at the port past its limit: once it returns, the job, which
// still runs, reaches neither the screen's widgets nor its datasets nor the message dialog,
// which the host frees next. A job asked for afterwards reaches its screen again.
TEST_F(Worker, ShutDownPastItsLimitLeavesNoJobThatCanReachTheScreens)
{
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    Registro status(QStringLiteral("s"), &eventos);
    QProgressBar gauge;
    TelaComDatasets tela(dm.Database1);
    TEtiqueta e = tela.pedido(impressa(porta));
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.BarraStatus = &status;
    e.BarraProgressao = &gauge;
    TFixCriticalSection &trava = TFixCriticalSection::instance();
    trava.lock();
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    EXPECT_FALSE(encerraTrabalhosEtiqueta(200, nullptr));
    EXPECT_EQ(TGeraEtiquetaTesteira::trabalhosEmAndamento(), 1) << "the job outlived the wait";
    sql(QStringLiteral("INSERT INTO norax_pcp.segunda_via (id_lote_entrada) VALUES (1)"));
    trava.unlock();
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(limite));
    EXPECT_EQ(eventos, QStringList());
    EXPECT_EQ(gauge.maximum(), 100);
    EXPECT_EQ(tela.contagens(), QStringLiteral("0,0,0,0"));
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();

    executar(e);
    EXPECT_EQ(eventos, (QStringList{"s:Etiquetas : 1 de 1", "s:Etiquetas Impressas: 1 de 1"}));
    EXPECT_EQ(tela.contagens(), QStringLiteral("1,1,1,1"));
}

TEST_F(Worker, AJobWithoutTheModulesDatabaseSaysSoAndEnds)
{
    DataModule_Library = nullptr;
    TEtiqueta e = pedido();
    e.numeroCaixa = QStringLiteral("ISENTO");
    EXPECT_TRUE(executar(e));
    DataModule_Library = &dm;
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_TRUE(dialogos.shown[0].text.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r")))
        << dialogos.shown[0].text.toStdString();
}

TEST_F(Worker, WithoutCallerObjectsMessagesAreStillShown)
{
    TEtiqueta e = impressa(m_tmp.filePath(QStringLiteral("porta.prn")));
    e.numeroCaixa = QStringLiteral("CX1");
    e.idLayoutImpressao = 999; // no such layout
    EXPECT_TRUE(executar(e));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].kind, ui::Dialogs::Kind::StandardMessage);
}

TEST_F(Worker, SpoolerJobsRunTogetherWhilePortJobsTakeTurns)
{
    for (const bool spool : {true, false}) {
        SCOPED_TRACE(spool ? "spooler" : "port");
        eventos.clear();
        Registro a(QStringLiteral("a"), &eventos);
        Registro b(QStringLiteral("b"), &eventos);
        // The first job to start holds its start until the other has started too, or for a
        // second when the other cannot start.
        auto segura = [&](const QString &texto) {
            if (texto.startsWith(QStringLiteral("Etiquetas : ")) && eventos.size() == 1)
                esperarAte([&] { return eventos.size() > 1; }, 1000);
        };
        a.aoReceber = segura;
        b.aoReceber = segura;
        for (Registro *r : {&a, &b}) {
            TEtiqueta e = pedido();
            e.numeroCaixa = QStringLiteral("ISENTO");
            e.usaSpoolImpressora = spool;
            e.BarraStatus = r;
            TGeraEtiquetaTesteira::CriarEtq(e, false);
        }
        ASSERT_TRUE(aguardaTrabalhosEtiqueta(limite));
        ASSERT_EQ(eventos.size(), 4) << eventos.join(u'|').toStdString();
        const QString primeiro = eventos[0].left(1);
        const QString segundo = primeiro == u"a" ? QStringLiteral("b") : QStringLiteral("a");
        if (spool)
            EXPECT_EQ(eventos[1], segundo + QStringLiteral(":Etiquetas : 1 de 1"))
                << eventos.join(u'|').toStdString();
        else
            EXPECT_EQ(eventos, (QStringList{primeiro + ":Etiquetas : 1 de 1",
                                            primeiro + ":Etiquetas Impressas: 1 de 1",
                                            segundo + ":Etiquetas : 1 de 1",
                                            segundo + ":Etiquetas Impressas: 1 de 1"}));
    }
}

TEST_F(Worker, ConcurrentPortJobsNeverInterleaveTheirBytes)
{
    labeltest::Pty pty;
    for (int i = 0; i < 8; ++i) {
        TEtiqueta e = impressa(pty.slavePath());
        e.numeroCaixa = QStringLiteral("CAIXA-%1").arg(i);
        TGeraEtiquetaTesteira::CriarEtq(e, false);
    }
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(limite));
    QStringList l = linhas(pty);
    ASSERT_EQ(l.size(), 8);
    std::sort(l.begin(), l.end());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(l[i], QStringLiteral("ETQ CAIXA-%1").arg(i));
}

TEST_F(Worker, JobsOneAfterAnotherShareOneDatabaseSession)
{
    labels::ConnectionPool::instance().closeIdle();
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    // Each label reads the backend it ran on into the print file.
    sql(QStringLiteral("UPDATE norax_ven.layout_exp SET sql = 'SELECT pg_backend_pid()::text caixa' "
                       " WHERE id_layout_exp = 900"));
    QSet<QString> sessoes;
    for (int i = 0; i < 4; ++i) {
        executar(impressa(porta));
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sessoes << QString::fromUtf8(f.readAll()).trimmed();
    }
    EXPECT_EQ(sessoes.size(), 1) << sessoes.values().join(u',').toStdString();
    EXPECT_EQ(labels::ConnectionPool::instance().idleCount(), 1);
    EXPECT_TRUE(encerraTrabalhosEtiqueta(limite, nullptr));
    EXPECT_EQ(labels::ConnectionPool::instance().idleCount(), 0); // the module's end closes it
    const QString pid = sessoes.begin()->section(u' ', -1);
    int restantes = -1;
    for (int i = 0; i < 100 && restantes != 0; ++i, QThread::msleep(20))
        restantes = contagem(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid::text = '%1'").arg(pid));
    EXPECT_EQ(restantes, 0);
}

TEST_F(Worker, SpoolerJobsPrintThroughTheQueue)
{
    if (!labeltest::CaptureQueue::available())
        GTEST_SKIP() << "no CUPS daemon";
    labeltest::CaptureQueue fila(QStringLiteral("Worker"));
    labels::Spooler::selecionarImpressora(fila.name());
    for (int i = 0; i < 3; ++i) {
        TEtiqueta e = impressa(QStringLiteral("ignorada"));
        e.usaSpoolImpressora = true;
        e.numeroCaixa = QStringLiteral("S%1").arg(i);
        TGeraEtiquetaTesteira::CriarEtq(e, false);
    }
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(limite));
    const QString capturado = QString::fromUtf8(fila.captured());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(capturado.contains(QStringLiteral("S%1").arg(i))) << capturado.toStdString();
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(Worker, HundredsOfRequestsAllPrintWithinTheServersConnections)
{
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        TEtiqueta e = impressa(porta);
        e.numeroCaixa = QStringLiteral("ISENTO");
        e.usaSpoolImpressora = false;
        TGeraEtiquetaTesteira::CriarEtq(e, false);
    }
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(5 * limite));
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
    EXPECT_EQ(contagem("SELECT quantidade_utilizacao FROM norax_ven.layout_exp WHERE id_layout_exp = 900"), n);
}

TEST_F(Worker, ShutDownWaitsForRunningJobs)
{
    TGeraEtiquetaTesteira::definirPausaConfirmacao(100);
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    for (int i = 0; i < 3; ++i) {
        TEtiqueta e = impressa(porta);
        e.qtdEtiquetas = 2;
        e.numeroCaixa = QStringLiteral("ISENTO");
        TGeraEtiquetaTesteira::CriarEtq(e, false);
    }
    EXPECT_EQ(TGeraEtiquetaTesteira::trabalhosEmAndamento(), 3);
    aguardaTrabalhosEtiqueta();
    EXPECT_EQ(TGeraEtiquetaTesteira::trabalhosEmAndamento(), 0);
    EXPECT_EQ(contagem("SELECT quantidade_utilizacao FROM norax_ven.layout_exp WHERE id_layout_exp = 900"), 6);
}

// Threads of this process, as the system counts them.
int threadsDoProcesso()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("Threads:"))
            return linha.mid(8).trimmed().toInt();
    return -1;
}

// A hundred thousand labels wait in the queue on one thread while a port is held (as by a
// stalled printer); shutting down does not wait for them without limit, drops those that never
// started and says so.
TEST_F(Worker, ManyLabelsWaitOnOneThreadAndShutDownIsBounded)
{
    const QString porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    TFixCriticalSection &trava = TFixCriticalSection::instance();
    trava.lock();
    // A thread first: a runtime that starts a helper thread of its own with the first thread
    // (ThreadSanitizer does) has it counted before the jobs.
    std::thread([] {}).join();
    const int antes = threadsDoProcesso();
    TEtiqueta e = impressa(porta);
    e.numeroCaixa = QStringLiteral("ISENTO");
    TGeraEtiquetaTesteira::CriarEtqs(e, false, 100000);
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    EXPECT_EQ(TGeraEtiquetaTesteira::trabalhosEmAndamento(), 100001);
    EXPECT_EQ(TGeraEtiquetaTesteira::threadsInUse(), 1);
    EXPECT_LE(threadsDoProcesso() - antes, 1);

    QTemporaryFile relatorio;
    ASSERT_TRUE(relatorio.open());
    std::FILE *saida = std::fopen(QFile::encodeName(relatorio.fileName()).constData(), "w");
    ASSERT_NE(saida, nullptr);
    EXPECT_FALSE(encerraTrabalhosEtiqueta(300, saida));
    std::fclose(saida);
    trava.unlock();
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(limite));
    EXPECT_EQ(TGeraEtiquetaTesteira::trabalhosEmAndamento(), 0);
    EXPECT_EQ(QString::fromUtf8(relatorio.readAll()),
              QStringLiteral("conferencia: encerrado com 1 trabalho(s) de etiqueta ainda em "
                             "andamento; 100000 etiqueta(s) da fila não impressa(s)\n"));
    // The job that had started was asked to stop before its label.
    EXPECT_EQ(contagem("SELECT quantidade_utilizacao FROM norax_ven.layout_exp WHERE id_layout_exp = 900"), 0);
    EXPECT_TRUE(esperarAte([] { return TGeraEtiquetaTesteira::threadsInUse() == 0; }, limite));
}

#include "LabelWorkerTest.moc"
