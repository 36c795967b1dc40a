// Field layouts rendered and printed: fixture folders (layout rows in, printer text out), and the
// failures of rendering and printing with their messages and cancellation reasons.
#include "LabelJobFixture.h"
#include "PrinterCapture.h"

#include "db/Abort.h"
#include "labels/PrintFolder.h"
#include "labels/Spooler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <set>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened reads as empty, so a fixture folder with no expected.port counts as
// one whose layout prints nothing.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString CR = QStringLiteral("\r");

// Print files go to a temporary folder of the test's own.
class LayoutFixture : public LabelJobFixture {
protected:
    // The environment belongs to the whole process, so both old values are kept before the
    // variables point at this test's folder. The base class goes first because it prepares the
    // rows and the connection.
    void SetUp() override
    {
        LabelJobFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        m_antigo = qgetenv("TMPDIR");
        m_runtimeAntigo = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_tmp.path().toLocal8Bit());
        m_porta = m_tmp.filePath(QStringLiteral("porta.prn"));
    }
    // Puts the variables back, since tests that run later in the same process read them too.
    void TearDown() override
    {
        qputenv("TMPDIR", m_antigo);
        qputenv("XDG_RUNTIME_DIR", m_runtimeAntigo);
        LabelJobFixture::TearDown();
    }
    // Id 900 ties the label to the layout rows that the tests insert and to the counter read by
    // usos(). The port is a path where no file exists yet, so the file's presence shows that
    // something was printed.
    TEtiqueta etiquetaLayout()
    {
        TEtiqueta e = pedido();
        e.numeroCaixa = QStringLiteral("CX1");
        e.idLayoutImpressao = 900;
        e.dataValidade = QDateTime(QDate(2027, 2, 1), QTime(0, 0));
        e.portaImpressora = m_porta;
        return e;
    }
    // Links to files are listed as well as plain files, which the count of planted names relies
    // on.
    QStringList arquivosImpressao() const
    {
        return QDir(LabelJob::printFolder()).entryList(QDir::Files);
    }
    // A null counter reads as "" and so becomes 0, the same as a layout never used.
    int usos() { return contagem("SELECT quantidade_utilizacao FROM norax_ven.layout_exp WHERE id_layout_exp = 900"); }

    QTemporaryDir m_tmp;
    QByteArray m_antigo;
    QByteArray m_runtimeAntigo;
    QString m_porta;
};

// Each subfolder name becomes one test parameter, so a new folder adds a case without a change
// here.
QStringList pastasDeLayout()
{
    return QDir(QStringLiteral(LABEL_LAYOUT_FIXTURES)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// The parameter is a folder name. The folder's layout.sql must define layout 900, the id that
// etiquetaLayout() asks for.
class FieldLayout : public LayoutFixture, public ::testing::WithParamInterface<QString> {};

TEST_P(FieldLayout, PrintsTheExpectedText)
{
    const QDir pasta(QStringLiteral(LABEL_LAYOUT_FIXTURES) + u'/' + GetParam());
    sql(QString::fromUtf8(lerArquivo(pasta.filePath(QStringLiteral("layout.sql")))));

    // Through a file port: the lines joined, one CR LF.
    TEtiqueta e = etiquetaLayout();
    {
        // The block ends the use of this reference before job() is called again for the spooler.
        LabelJob &j = job(e);
        EXPECT_TRUE(j.ImprimirEtiquetaLayout(false));
        EXPECT_TRUE(j.etiquetaImpressa);
        EXPECT_FALSE(j.Impressaodll);
    }
    // value(0) gives an empty entry when the list is empty, so building the failure text cannot go
    // out of range.
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
    const QByteArray esperado = lerArquivo(pasta.filePath(QStringLiteral("expected.port")));
    if (esperado.isEmpty())
        EXPECT_FALSE(QFile::exists(m_porta)) << "nothing is sent for an empty text";
    else
        EXPECT_EQ(lerArquivo(m_porta), esperado);
    // This holds for an empty text too: the layout counts as used although nothing reached the
    // port.
    EXPECT_EQ(usos(), 1);
    EXPECT_TRUE(arquivosImpressao().isEmpty()) << "the print file is deleted after printing";

    // Through the spooler: the print file as it is.
    if (!pasta.exists(QStringLiteral("expected.spool")))
        return;
    // Only folders with an expected.spool get this far. The queue must exist before it is selected
    // as the current printer.
    labeltest::CaptureQueue fila(QStringLiteral("Layout"));
    labels::Spooler::selecionarImpressora(fila.name());
    e.usaSpoolImpressora = true;
    // A port name is still set, to show that the spool flag decides: the queue must capture the
    // text all the same.
    e.portaImpressora = QStringLiteral("ignorada");
    EXPECT_TRUE(job(e).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(fila.captured(), lerArquivo(pasta.filePath(QStringLiteral("expected.spool"))));
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

// Runs the same fixtures as the printing test, so preview and print are held to the same
// expected.port bytes. The checks after it look for traces that a preview must not leave: port
// file, print file, usage count, message and open transaction.
TEST_P(FieldLayout, PreviewGivesTheBytesThePrinterWouldGetAndWritesNothing)
{
    const QDir pasta(QStringLiteral(LABEL_LAYOUT_FIXTURES) + u'/' + GetParam());
    sql(QString::fromUtf8(lerArquivo(pasta.filePath(QStringLiteral("layout.sql")))));

    TEtiqueta e = etiquetaLayout();
    const std::vector<LabelJob::TextoImpressao> textos = job(e).VisualizarEtiqueta();
    const QByteArray esperado = lerArquivo(pasta.filePath(QStringLiteral("expected.port")));
    if (esperado.isEmpty()) {
        EXPECT_TRUE(textos.empty());
    } else {
        // An assertion that ends the test here keeps the textos[0] lines below from reading an
        // empty vector.
        ASSERT_EQ(textos.size(), 1u);
        EXPECT_EQ(textos[0].bytes, esperado);
        EXPECT_FALSE(textos[0].modelo);
        EXPECT_FALSE(textos[0].secundario);
        EXPECT_EQ(textos[0].idLayout, 900);
        EXPECT_EQ(textos[0].codigoResolucao, QStringLiteral("1")) << "a station without a row";
    }
    EXPECT_FALSE(QFile::exists(m_porta)) << "nothing reaches the port";
    EXPECT_TRUE(arquivosImpressao().isEmpty()) << "no print file is written";
    // Printing the same layout raises this counter to 1.
    EXPECT_EQ(usos(), 0) << "the layout is not marked as used";
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
    EXPECT_FALSE(m_job->bd().inTransaction());

    if (!pasta.exists(QStringLiteral("expected.spool")))
        return;
    // With the spool flag set, the preview must follow the spooler's form of the text, which has
    // its own expected file.
    e.usaSpoolImpressora = true;
    const std::vector<LabelJob::TextoImpressao> spool = job(e).VisualizarEtiqueta();
    ASSERT_EQ(spool.size(), 1u);
    EXPECT_EQ(spool[0].bytes, lerArquivo(pasta.filePath(QStringLiteral("expected.spool"))));
}

// The folder name also becomes the end of the test's name, so it must be unique and hold only
// ASCII letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Fixtures, FieldLayout, ::testing::ValuesIn(pastasDeLayout()),
                         [](const ::testing::TestParamInfo<QString> &caso) {
                             return caso.param.toStdString();
                         });

using Layouts = LayoutFixture;

TEST_F(Layouts, NoSecondaryLayoutIsPrintedWithoutTheDatabase)
{
    TEtiqueta e = etiquetaLayout();
    // A value below 1 counts as no secondary layout: 0.9 gives the same quiet success as 0 would.
    e.idLayoutImpressaoSecundaria = 0.9;
    LabelJob semConexao(e, false); // no connection: any statement would fail
    EXPECT_TRUE(semConexao.ImprimirEtiquetaLayout(true));
}

// Here the failure leaves as db::Abort after the message, unlike an inactive layout, for which the
// method returns false.
TEST_F(Layouts, UnknownLayoutShowsItsMessageAndAbortsTheLabel)
{
    TEtiqueta e = etiquetaLayout();
    // No layout has this id. The fraction is there to show that the message prints the whole value
    // with a decimal comma, 901,5.
    e.idLayoutImpressao = 901.5;
    LabelJob &j = job(e);
    EXPECT_THROW(j.ImprimirEtiquetaLayout(false), db::Abort);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text, QStringLiteral("Verifique a existência do Layout Informado(901,5)!"));
    EXPECT_EQ(dialogos.shown[0].fontSize, 20);
}

TEST_F(Layouts, InactiveLayoutShowsBothMessagesAndCancelsTheBox)
{
    // The row exists but has ativo = 0, which leads to a different message from that of a missing
    // row.
    sql("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo) "
        "VALUES (900, 'Inativo', 'SELECT 1 x', 0)");
    // The cancellation needs an existing box. Row 31 is that box, and the job is pointed at it
    // below through idLoteEntradaGerado.
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (31, 'CX1')");
    TEtiqueta e = etiquetaLayout();
    e.geraLoteEntrada = true;
    LabelJob &j = job(e);
    j.etiqueta.idLoteEntradaGerado = 31;
    EXPECT_FALSE(j.ImprimirEtiquetaLayout(false));
    EXPECT_FALSE(j.etiquetaImpressa);
    ASSERT_EQ(dialogos.shown.size(), 2);
    EXPECT_EQ(dialogos.shown[0].text,
              QStringLiteral("O Layout Informado(900) encontra-se inativo! Por favor, verifique!"));
    EXPECT_EQ(dialogos.shown[0].fontSize, 20);
    // The second message names the layout by id and description, then gives the abort text. The
    // same text, with its carriage returns, is stored as the reason behind the prefix "03-".
    const QString geral = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !") +
                          CR + "900 - Inativo!" + CR + CR + "Operation aborted";
    EXPECT_EQ(dialogos.shown[1].text, geral);
    EXPECT_EQ(dialogos.shown[1].fontSize, 9);
    EXPECT_EQ(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"),
              "03-" + geral);
    EXPECT_EQ(usos(), 1); // marked whatever the outcome
}

TEST_F(Layouts, NoDataListsEveryParameterAndCancelsTheBox)
{
    // The box is CX1, so the comparison with 'nada' is false and the query gives no row.
    // NUMERO_CAIXA appears twice in different letter case but is one parameter, so the message
    // lists it once and counts 2 in total.
    sql("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo) VALUES "
        "(900, 'Sem dados', 'SELECT 1 x WHERE :NUMERO_CAIXA = ''nada'' AND :QUANTIDADE > 0 "
        "AND :numero_caixa IS NOT NULL', 1)");
    // The layout gets a record and a field, so the missing data is the only reason for not
    // printing.
    sql("INSERT INTO norax_ven.layout_exp_registro VALUES (1, 900, 1, 0, NULL)");
    sql("INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo) "
        "VALUES (1, 1, 'V', 'X')");
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (31, 'CX1')");
    TEtiqueta e = etiquetaLayout();
    e.geraLoteEntrada = true;
    LabelJob &j = job(e);
    j.etiqueta.idLoteEntradaGerado = 31;
    EXPECT_FALSE(j.ImprimirEtiquetaLayout(false));
    // The value 12 is the piece count from pedido(). Parameters are listed in the order of their
    // first use in the query.
    const QString mensagem =
        QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (900) ! Parametros: "
                       "NUMERO_CAIXA = CX1\rQUANTIDADE = 12\rTotal parametros: 2");
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text, mensagem);
    EXPECT_EQ(dialogos.shown[0].fontSize, 20);
    // The stored reason is the shown message behind "02-", so a change to the wording changes
    // both.
    EXPECT_EQ(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"),
              "02-" + mensagem);
    // The failure comes before the port is opened, so not even an empty file is left there.
    EXPECT_FALSE(QFile::exists(m_porta));
}

// A name already taken, or a link planted under the box's name, is left alone: the label gets a
// file of its own and prints.
TEST_F(Layouts, TakenPrintFileNamesAndPlantedLinksAreLeftAlone)
{
    // Field X takes its value from the query's column x, so a printed label is exactly "linha"
    // with CR LF.
    sql("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo) "
        "VALUES (900, 'Ocupado', 'SELECT ''linha'' x', 1)");
    sql("INSERT INTO norax_ven.layout_exp_registro VALUES (1, 900, 1, 0, NULL)");
    sql("INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo) "
        "VALUES (1, 1, 'V', 'X')");
    // The folder has to exist before the job runs, so that the names can be taken in advance.
    const QString pasta = labels::preparePrintFolder();
    const QString alvo = m_tmp.filePath(QStringLiteral("alheio.txt"));
    // A failed assertion inside the lambda leaves only the lambda, not the test; the content
    // checks at the end would then show it.
    auto escreve = [](const QString &nome, const QByteArray &texto) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    escreve(alvo, "de outro");
    // The box number's separators stay inside the print folder.
    const QString taken = pasta + QStringLiteral("/etiqueta_____CX_1");
    escreve(taken, "ocupado");
    // The link carries the plain name for box CX2 and points outside the print folder. Writing
    // through it would change alheio.txt.
    ASSERT_TRUE(QFile::link(alvo, pasta + QStringLiteral("/etiqueta_CX2")));

    for (const char *caixa : {"../../CX/1", "CX2"}) {
        SCOPED_TRACE(caixa);
        // Removes the previous label's output, so the bytes read below can come only from this
        // round.
        QFile::remove(m_porta);
        TEtiqueta e = etiquetaLayout();
        e.numeroCaixa = QString::fromLatin1(caixa);
        LabelJob &j = job(e);
        EXPECT_TRUE(j.ImprimirEtiquetaLayout(false));
        EXPECT_TRUE(dialogos.shown.empty());
        EXPECT_EQ(lerArquivo(m_porta), "linha\r\n");
    }
    EXPECT_EQ(lerArquivo(taken), "ocupado");
    // The link's target keeps its text, which shows that the job did not follow the link when it
    // wrote.
    EXPECT_EQ(lerArquivo(alvo), "de outro");
    EXPECT_EQ(arquivosImpressao().size(), 2); // only the two planted above
}

// Jobs with one box number ("ISENTO") at the same moment each get a file of their own.
TEST(PrintFolder, ConcurrentJobsNeverShareAFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    constexpr int jobs = 16;
    // Sized before the threads start. Each thread writes only its own element and the vector never
    // grows, so no lock is needed.
    std::vector<QString> nomes(jobs);
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i)
        threads.emplace_back([&, i] {
            // Returns an open descriptor, which the caller must close, and puts the chosen name in
            // the last argument.
            const int fd = labels::createPrintFile(tmp.path(), QStringLiteral("etiqueta_ISENTO"),
                                                         nomes[i]);
            // The content differs for each job, so two jobs writing to one file would show as
            // wrong bytes. Job 7 writes 4096 bytes and job 10 writes "10" 4096 times, 8192 bytes.
            const QByteArray linha = QByteArray::number(i).repeated(4096);
            EXPECT_EQ(::write(fd, linha.constData(), size_t(linha.size())), linha.size());
            ::close(fd);
        });
    // The names and files may be read only after every thread has ended.
    for (std::thread &t : threads)
        t.join();
    std::set<QString> distintos(nomes.begin(), nomes.end());
    EXPECT_EQ(distintos.size(), size_t(jobs));
    for (int i = 0; i < jobs; ++i) {
        EXPECT_TRUE(QFileInfo(nomes[i]).fileName().startsWith(QStringLiteral("etiqueta_ISENTO")));
        EXPECT_EQ(lerArquivo(nomes[i]), QByteArray::number(i).repeated(4096));
    }
}

// Run by the test below as the second user: makes its print folder and one file, and says where.
TEST(PrintFolder, SecondUserRole)
{
    // This variable is the switch: an ordinary run does not set it and skips the test. It holds
    // the path where the file name is to be written.
    const QString saida = qEnvironmentVariable("CONFERENCIA_TESTE_PASTA_SAIDA");
    if (saida.isEmpty())
        GTEST_SKIP() << "run by EachUserOfTheMachineHasAPrivateFolder";
    QString nome;
    const int fd = labels::createPrintFile(labels::preparePrintFolder(),
                                                 QStringLiteral("etiqueta_CX1"), nome);
    ::close(fd);
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The full path is written, since the parent test derives this user's folder from it.
    f.write(nome.toUtf8());
}

// Two users of one workstation print through one temporary folder: each gets a folder that only
// they can enter, whoever printed first.
TEST(PrintFolder, EachUserOfTheMachineHasAPrivateFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second user needs root";
    QTemporaryDir tmp; // a shared temporary folder, as /tmp is
    ASSERT_TRUE(tmp.isValid());
    // QTemporaryDir makes a folder that only its owner can enter. Mode 1777 opens it to every
    // user, while the sticky bit keeps one user from removing another's entries.
    ASSERT_TRUE(::chmod(QFile::encodeName(tmp.path()).constData(), 01777) == 0);
    const QByteArray tmpAntigo = qgetenv("TMPDIR");
    const QByteArray runtimeAntigo = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    // Created after TMPDIR has changed, so it lies inside the shared folder, but with access for
    // its owner only.
    QTemporaryDir runtime; // this user's runtime folder, which the second user must not take
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    const QString minha = labels::preparePrintFolder();
    QString meuArquivo;
    ::close(labels::createPrintFile(minha, QStringLiteral("etiqueta_CX1"), meuArquivo));

    const QString saida = tmp.filePath(QStringLiteral("saida.txt"));
    QProcess outro;
    // Taken after both qputenv calls, so the child sees the same TMPDIR and the same
    // XDG_RUNTIME_DIR, the second of which belongs to the first user.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CONFERENCIA_TESTE_PASTA_SAIDA"), saida);
    outro.setProcessEnvironment(ambiente);
    // Starts this same test program as nobody, limited to the role test. The link is resolved here
    // because /proc/self/exe, opened by runuser, would name runuser instead.
    outro.start(QStringLiteral("runuser"),
                {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                 QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                 QStringLiteral("--gtest_filter=PrintFolder.SecondUserRole")});
    ASSERT_TRUE(outro.waitForFinished(60000));
    // Restored before the assertions below, any of which may end the test early.
    qputenv("TMPDIR", tmpAntigo);
    qputenv("XDG_RUNTIME_DIR", runtimeAntigo);
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString()
                                   << outro.readAllStandardError().toStdString();

    const QString deles = QString::fromUtf8(lerArquivo(saida));
    // A skipped test also exits with 0, so the exit code alone does not prove that the second user
    // made a folder.
    ASSERT_FALSE(deles.isEmpty());
    const QString pastaDeles = QFileInfo(deles).path();
    EXPECT_NE(pastaDeles, minha);
    EXPECT_TRUE(pastaDeles.startsWith(tmp.path())) << pastaDeles.toStdString();
    // User 0 is root, who runs this test, and 65534 is the usual number of nobody.
    for (const auto &[pasta, dono] : {std::pair{minha, 0u}, std::pair{pastaDeles, 65534u}}) {
        struct stat st {};
        // lstat does not follow links, so a link standing in for the folder would fail the
        // directory check.
        ASSERT_EQ(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, dono);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << pasta.toStdString();
    }
    // The second user's run must leave the first user's print file in place.
    EXPECT_TRUE(QFile::exists(meuArquivo));
}

TEST_F(Layouts, PortFailureCancelsTheBoxWithItsMessage)
{
    // A folder at the port's path makes the opening fail even for root, which a read-only file
    // would not.
    QDir(m_tmp.path()).mkdir(QStringLiteral("pasta"));
    sql("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo) "
        "VALUES (900, 'Porta', 'SELECT ''linha'' x', 1)");
    sql("INSERT INTO norax_ven.layout_exp_registro VALUES (1, 900, 1, 0, NULL)");
    sql("INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo) "
        "VALUES (1, 1, 'V', 'X')");
    sql("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (31, 'CX1')");
    TEtiqueta e = etiquetaLayout();
    e.geraLoteEntrada = true;
    e.portaImpressora = m_tmp.filePath(QStringLiteral("pasta")); // a folder cannot be written
    LabelJob &j = job(e);
    j.etiqueta.idLoteEntradaGerado = 31;
    EXPECT_FALSE(j.ImprimirEtiquetaLayout(false));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              "Problemas ao abrir a porta " + e.portaImpressora + " da impressora !");
    EXPECT_EQ(dialogos.shown[0].fontSize, 20);
    // For a port failure the stored reason is a fixed text behind "04-", not the message shown to
    // the user.
    EXPECT_EQ(valor("SELECT motivo_nao_impressao FROM norax_pcp.lote_entrada_cancelamento"),
              QStringLiteral("04-Falha na impressão"));
}

TEST_F(Layouts, SlaughterRecordsAreMarkedAfterRendering)
{
    // This layout has no record rows and so no fields to print. The call still succeeds, and the
    // slaughter record is still marked.
    sql("INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo) "
        "VALUES (900, 'Marca', 'SELECT 1 x', 1)");
    // The badge and the date match the label's cracha and dataAbate below.
    sql("INSERT INTO norax_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa) "
        "VALUES (1, 'AB12', '2026-02-03', 1)");
    TEtiqueta e = etiquetaLayout();
    e.setaImpressaoClassificacaoFinalRastreabilidade = true;
    e.cracha = QStringLiteral("AB12");
    e.dataAbate = QDate(2026, 2, 3);
    EXPECT_TRUE(job(e).ImprimirEtiquetaLayout(false));
    EXPECT_EQ(valor("SELECT imprimiu FROM norax_pec.registro_abate"), QStringLiteral("1"));
}

// ---- ports -------------------------------------------------------------------------------------

TEST_F(Layouts, PortNamesChooseTheirDestination)
{
    const QString arquivo = m_tmp.filePath(QStringLiteral("etiqueta.prn"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The byte E3 is "ã" in a single-byte code page, the form in which this print file holds
        // its text.
        f.write("^XA\r\n^FDS\xe3o Jo\xe3o^FS\r\n^XZ\r\n");
    }
    LabelJob &j = job(etiquetaLayout());

    // Any other name, in any letter case, is a device or file of that full name.
    EXPECT_EQ(j.ImprimirPorta(arquivo, m_tmp.filePath(QStringLiteral("tsprn"))), 0);
    // The line breaks inside the file are gone and one CR LF ends the text. The byte E3 goes
    // through unchanged.
    EXPECT_EQ(lerArquivo(m_tmp.filePath(QStringLiteral("tsprn"))),
              QByteArray("^XA^FDS\xe3o Jo\xe3o^FS^XZ\r\n"));

    // A serial port gets the same bytes.
    labeltest::Pty pty;
    // The variable leads COM4 to the pseudo-terminal. The port is then asked for as "com4", which
    // shows that letter case does not matter for serial names.
    qputenv("CONFERENCIA_PORTA_COM4", pty.slavePath().toLocal8Bit());
    EXPECT_EQ(j.ImprimirPorta(arquivo, QStringLiteral("com4")), 0);
    qunsetenv("CONFERENCIA_PORTA_COM4");
    EXPECT_EQ(pty.read(), QByteArray("^XA^FDS\xe3o Jo\xe3o^FS^XZ\r\n"));

    // "TSPRN" and "PRN" exactly: the current printer.
    labeltest::CaptureQueue atual(QStringLiteral("Atual"));
    labels::Spooler::selecionarImpressora(atual.name());
    EXPECT_EQ(j.ImprimirPorta(arquivo, QStringLiteral("TSPRN")), 0);
    EXPECT_EQ(j.ImprimirPorta(arquivo, QStringLiteral("PRN")), 0);
    // The spooler gets UTF-8, so E3 becomes C3 A3. The text appears twice because both port names
    // printed on this queue.
    EXPECT_EQ(atual.captured(), QByteArray("^XA^FDS\xc3\xa3o Jo\xc3\xa3o^FS^XZ\r\n"
                                           "^XA^FDS\xc3\xa3o Jo\xc3\xa3o^FS^XZ\r\n"));
    EXPECT_TRUE(dialogos.shown.isEmpty());

    // A missing print file fails without a message.
    EXPECT_NE(j.ImprimirPorta(m_tmp.filePath(QStringLiteral("nao_existe")), QStringLiteral("x")), 0);
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(Layouts, SpoolerWithoutThePrinterShowsItsMessage)
{
    const QString arquivo = m_tmp.filePath(QStringLiteral("etiqueta.prn"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    LabelJob &j = job(etiquetaLayout());
    // The print file exists, so the unknown printer is what fails. Unlike a missing print file,
    // this failure is told to the user.
    EXPECT_NE(j.ImprimirSpool(arquivo, QStringLiteral("Impressora_Que_Nao_Existe")), 0);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].text,
              QStringLiteral("Impressora Padrão não localizada !\rCaso não exista impressora Padrão "
                             "Instale uma ou use impressão diretamente para porta da Impressora "
                             "selecionando por exemplo a porta \"LPT1\"!"));
    EXPECT_EQ(dialogos.shown[0].fontSize, 9);
}
