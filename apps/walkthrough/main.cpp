// conferencia-walkthrough PASTA [CONEXAO] [--language N]: the demo's walk through the module
// without a display. It loads libconferencia.so from beside itself as the host does, in the
// session's language N (1 Portuguese, the default; 2 Spanish; 3 English), and works the main
// screen as a warehouse user would, leaving screenshots and roteiro.txt in PASTA. It works on orders of its
// own (DadosRoteiro.sql), made afresh at each run, so it can be run again on the same database.
// Anything it does not find ends it with a message on stderr and a non-zero exit status.
#include "MainSql.h"

#include "Roteiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

using DBSyncFn = void (*)(void *, PGconn *, void *);
using ExFn = void (*)(void *, bool);
using LibExitFn = void (*)();

struct ConnCloser {
    void operator()(PGconn *c) const { PQfinish(c); }
};

bool executa(PGconn *c, const char *sql)
{
    PGresult *r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "conferencia-walkthrough: %s", PQerrorMessage(c));
    PQclear(r);
    return ok;
}

// The walk's own orders, replacing those of an earlier run, in one transaction.
bool preparaDados(PGconn *c)
{
    QFile arquivo(QStringLiteral(":/roteiro/DadosRoteiro.sql"));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        std::fputs("conferencia-walkthrough: os dados do roteiro não estão no programa\n", stderr);
        return false;
    }
    const QByteArray sql = "BEGIN;\n" + arquivo.readAll() + "\nCOMMIT;";
    if (executa(c, sql.constData()))
        return true;
    executa(c, "ROLLBACK");
    return false;
}

QToolButton *botao(QWidget *tela, const char *nome)
{
    auto *b = Roteiro::exige<QToolButton>(tela, QString::fromLatin1(nome));
    if (!b->isEnabled())
        Roteiro::interrompe(QStringLiteral("o botão %1 (\"%2\") da janela %3 está desabilitado")
                                .arg(b->objectName(), b->text(), tela->objectName()));
    return b;
}

void clicaBotao(QWidget *tela, const char *nome)
{
    botao(tela, nome)->click();
    QApplication::processEvents();
}

int exigeColuna(const QAbstractItemModel *model, const QString &campo)
{
    const int c = Roteiro::coluna(model, campo);
    if (c < 0)
        Roteiro::interrompe(QStringLiteral("a coluna %1 não está na grade").arg(campo));
    return c;
}

// An NF-e access key with a valid check digit (modulo 11, weights 2 to 9 from the right) for
// an invoice of the demo's supplier CNPJ, numbered `numero`.
QString chaveNFe(int numero)
{
    const QString base = QStringLiteral("3526121234567800019555001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QChar(u'0')) +
                         QStringLiteral("144867901");
    int soma = 0, peso = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        soma += peso * (base.at(i).unicode() - u'0');
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return base + QString::number(r < 2 ? 0 : 11 - r);
}

// The key's characters without the edit's separators and blanks.
QString caracteresDaChave(const QString &texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isLetterOrNumber())
            r += c;
    return r;
}

// The row of an order (by its number) in a list; the walk ends without it.
int linhaDaOrdem(QTableView *grid, int numero)
{
    return Roteiro::exigeLinha(grid, QStringLiteral("NUMERO_ORDEM_COMPRA"), QString::number(numero));
}

void selecionaOrdem(QTableView *grid, int numero)
{
    Roteiro::clica(grid, linhaDaOrdem(grid, numero), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
}

// The situation the list shows for an order must be the one the step leads to: `esperada` is its
// Portuguese caption, which the module shows in the session's language.
void exigeSituacao(QTableView *grid, const QString &campo, int numero, const char *legenda,
                   bool igual = true)
{
    const QString esperada = QCoreApplication::translate("SituacaoConferencia", legenda);
    const int linha = linhaDaOrdem(grid, numero);
    const QString situacao =
        grid->model()->index(linha, exigeColuna(grid->model(), campo)).data().toString();
    if ((situacao == esperada) != igual)
        Roteiro::interrompe(QStringLiteral("a ordem %1 está \"%2\"%3\"%4\"")
                                .arg(numero)
                                .arg(situacao, igual ? QStringLiteral(", e não ")
                                                     : QStringLiteral(", ainda "),
                                     esperada));
}

// A click that a window handler leaves to the event loop, so that the windows it opens in turn
// are answered too.
void clicaDepois(QWidget *janela, const char *nome)
{
    QTimer::singleShot(0, janela, [janela, nome] { clicaBotao(janela, nome); });
}

// Closes a window the walk is done with once `pronto` holds and the window is in front again
// (a window it opened in turn has closed).
void fechaQuando(QWidget *janela, std::function<bool()> pronto)
{
    auto *fecha = new QTimer(janela);
    QObject::connect(fecha, &QTimer::timeout, janela, [janela, pronto] {
        if (QApplication::activeModalWidget() == janela && pronto())
            janela->close();
    });
    fecha->start(100);
}

bool salvo(const QString &arquivo) { return QFileInfo(arquivo).size() > 0; }

// The label screen's message for labels sent, in the session's language.
QString impressaoEnviada()
{
    return QCoreApplication::translate("TF_ConferenciaFisicaRedespachoImprimeEtiqueta",
                                       "Impressão enviada!");
}

// The session's language of "--language N" (or "--language=N"), taken out of the arguments; 1
// when not given, 0 when not one of 1, 2 and 3.
int idiomaDosArgumentos(QStringList &args)
{
    int idioma = 1;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString valor;
        if (args.at(i) == u"--language" && i + 1 < args.size()) {
            valor = args.at(i + 1);
            args.remove(i, 2);
        } else if (args.at(i).startsWith(u"--language=")) {
            valor = args.at(i).mid(int(sizeof("--language=")) - 1);
            args.remove(i);
        } else if (args.at(i) == u"--language") {
            return 0;
        } else {
            continue;
        }
        bool ok = false;
        idioma = valor.toInt(&ok);
        if (!ok || idioma < 1 || idioma > 3)
            return 0;
        --i;
    }
    return idioma;
}

// The save dialog of a preview, given the file name.
void salvaComo(QWidget *janela, const QString &arquivo)
{
    auto *salvar = qobject_cast<QFileDialog *>(janela);
    if (!salvar)
        Roteiro::interrompe(QStringLiteral("a janela %1 não é um diálogo de arquivo").arg(janela->objectName()));
    salvar->selectFile(arquivo);
    // The dialog's own name edit, as a user types into it: selectFile() leaves that edit as it
    // is while it has the focus, and accept() reads the name from it.
    if (auto *nome = salvar->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        nome->setText(arquivo);
    static_cast<QDialog *>(salvar)->accept(); // QFileDialog's own, protected there
    if (salvar->isVisible())
        Roteiro::interrompe(QStringLiteral("o diálogo \"%1\" não aceitou o arquivo %2")
                                .arg(salvar->windowTitle(), QFileInfo(arquivo).fileName()));
}

void marcaSituacoes(QWidget *tela, const QStringList &marcadas)
{
    for (const char *nome : {"CkB_AguardandoCompra", "CkB_LiberadoCompra",
                             "CkB_ConferenciaFisicaCompra", "CkB_ConferidoCompra",
                             "CkB_ConcluidoCompra"})
        Roteiro::exige<QCheckBox>(tela, QString::fromLatin1(nome))
            ->setChecked(marcadas.contains(QString::fromLatin1(nome)));
}

// A file the step leaves behind, logged; the walk ends without it.
void exigeArquivo(Roteiro &roteiro, const QString &caminho, bool comConteudo = false)
{
    const QFileInfo f(caminho);
    if (!f.exists() || (comConteudo && f.size() == 0)) {
        roteiro.registra(QStringLiteral("  [falta] ") + f.fileName());
        Roteiro::interrompe(QStringLiteral("o arquivo %1 não foi gerado").arg(f.fileName()));
    }
    roteiro.registra(QStringLiteral("  [arquivo] ") + f.fileName());
}

// The receipt's line of a material as pdftotext reads the saved PDF (empty without one), or
// nothing when the tool is not installed.
std::optional<QString> linhaDoRecibo(const QString &pdf, int material)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        Roteiro::interrompe(QStringLiteral("pdftotext não leu %1").arg(QFileInfo(pdf).fileName()));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression linha(QStringLiteral("^\\s*%1\\s.*$").arg(material),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = linha.match(texto);
    return m.hasMatch() ? m.captured(0).trimmed() : QString();
}

// A quantity as the receipt prints it ("1.985", "1.985,5") read back as a number.
double quantidadeDoRecibo(const QString &linha)
{
    QString ultima = linha.section(QRegularExpression(QStringLiteral("\\s+")), -1);
    ultima.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double valor = ultima.toDouble(&ok);
    return ok ? valor : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    const int idioma = idiomaDosArgumentos(args);
    if (args.size() < 2 || idioma == 0) {
        std::fputs("uso: conferencia-walkthrough PASTA [CONEXAO] [--language 1|2|3]\n", stderr);
        return 2;
    }
    Roteiro roteiro(args.at(1));

    std::unique_ptr<PGconn, ConnCloser> conn(PQconnectdb(args.value(2).toUtf8().constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        std::fprintf(stderr, "conferencia-walkthrough: %s", PQerrorMessage(conn.get()));
        return 3;
    }
    if (!preparaDados(conn.get()))
        return 4;
    const QByteArray sessao = RoteiroMainSql::Idioma(idioma);
    if (!executa(conn.get(), RoteiroMainSql::DefineEmpresa()) ||
        !executa(conn.get(), sessao.constData()))
        return 4;

    QLibrary modulo(QApplication::applicationDirPath() + QStringLiteral("/libconferencia.so"));
    modulo.setLoadHints(QLibrary::PreventUnloadHint);
    if (!modulo.load()) {
        std::fprintf(stderr, "conferencia-walkthrough: %s\n", qPrintable(modulo.errorString()));
        return 5;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(modulo.resolve("DBSync"));
    auto abrir = reinterpret_cast<ExFn>(modulo.resolve("Ex_F_ConferenciaFisicaRedespacho"));
    auto libExit = reinterpret_cast<LibExitFn>(modulo.resolve("LibExit"));
    if (!dbSync || !abrir || !libExit) {
        std::fputs("conferencia-walkthrough: o módulo não exporta DBSync, "
                   "Ex_F_ConferenciaFisicaRedespacho e LibExit\n", stderr);
        return 5;
    }

    roteiro.registra(QStringLiteral("Conferência Física de Suprimentos: roteiro de demonstração"));
    roteiro.registra(QStringLiteral("(ordens 9001 a 9040 do próprio roteiro, refeitas a cada execução)"));
    dbSync(nullptr, conn.get(), nullptr);
    abrir(nullptr, false);
    QWidget *tela = Roteiro::janela(QStringLiteral("F_ConferenciaFisicaRedespacho"));
    if (!tela) {
        std::fputs("conferencia-walkthrough: a tela principal não abriu\n", stderr);
        return 6;
    }
    tela->showNormal();
    tela->resize(1500, 850);
    auto *abas = Roteiro::exige<QTabWidget>(tela, QStringLiteral("PgC_Suprimentos"));
    auto *compras = Roteiro::exige<QTableView>(tela, QStringLiteral("Grid_Compras"));
    const QString situacaoCompra = QStringLiteral("SITUACAO_COMPRA");
    const QString selecionado = QStringLiteral("SELECIONADO");

    roteiro.registra(QStringLiteral("1. A tela abre na aba Compras com as ordens de hoje."));
    roteiro.foto(tela, QStringLiteral("compras"));

    roteiro.registra(QStringLiteral("2. Aba Redespachos."));
    abas->setCurrentIndex(1);
    roteiro.foto(tela, QStringLiteral("redespachos"));
    abas->setCurrentIndex(0);

    roteiro.registra(QStringLiteral("3. Todas as situações marcadas e \"Localiza\"."));
    marcaSituacoes(tela, {"CkB_AguardandoCompra", "CkB_LiberadoCompra",
                          "CkB_ConferenciaFisicaCompra", "CkB_ConferidoCompra",
                          "CkB_ConcluidoCompra"});
    clicaBotao(tela, "B_Localiza");
    roteiro.foto(tela, QStringLiteral("compras-todas-situacoes"));

    roteiro.registra(QStringLiteral("4. Duas ordens \"Aguardando Chegada\" marcadas (9001 e 9002)."));
    for (int numero : {9001, 9002}) {
        exigeSituacao(compras, situacaoCompra, numero, "Aguardando Chegada");
        Roteiro::clica(compras, linhaDaOrdem(compras, numero), selecionado);
    }
    roteiro.foto(tela, QStringLiteral("compras-marcadas"));

    roteiro.registra(QStringLiteral("5. Marcar uma ordem de outra situação (9005, \"Conferido\") é "
                                     "recusado."));
    exigeSituacao(compras, situacaoCompra, 9005, "Conferido");
    roteiro.mensagens();
    Roteiro::clica(compras, linhaDaOrdem(compras, 9005), selecionado);
    Roteiro::espera(200);
    if (roteiro.mensagens().isEmpty())
        Roteiro::interrompe(QStringLiteral("a marcação de uma ordem de outra situação não foi recusada"));
    roteiro.foto(tela, QStringLiteral("compras-marcacao-recusada"));

    roteiro.registra(QStringLiteral("6. As duas ordens marcadas são liberadas: placa, motorista e "
                                     "a chave de acesso de cada nota."));
    roteiro.quandoAbrir(QStringLiteral("F_ConferenciaFisicaRedespachoLiberar"), [&roteiro](QWidget *liberar) {
        Roteiro::exige<QLineEdit>(liberar, QStringLiteral("edtPlaca"))->setText(QStringLiteral("BRA2E19"));
        Roteiro::exige<QLineEdit>(liberar, QStringLiteral("edtMotorista"))
            ->setText(QStringLiteral("JOSE DA SILVA"));
        auto *grade = Roteiro::exige<QTableView>(liberar, QStringLiteral("grd_LiberacaoConferenciaFisica"));
        const int c = exigeColuna(grade->model(), QStringLiteral("CHAVE_ACESSO_NFE"));
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            grade->model()->setData(grade->model()->index(r, c), chaveNFe(7001 + r), Qt::EditRole);
        roteiro.foto(liberar, QStringLiteral("liberacao"));
        clicaDepois(liberar, "B_Liberar");
    });
    // The button acts right after a tick of the current row: the second order is ticked again.
    Roteiro::clica(compras, linhaDaOrdem(compras, 9002), selecionado);
    Roteiro::clica(compras, linhaDaOrdem(compras, 9002), selecionado);
    clicaBotao(tela, "B_Liberar");
    Roteiro::espera(200);
    roteiro.conferePasso();
    for (int numero : {9001, 9002})
        exigeSituacao(compras, situacaoCompra, numero, "Aguardando Chegada", false);
    roteiro.foto(tela, QStringLiteral("compras-liberadas"));

    roteiro.registra(QStringLiteral("7. A liberação de outra ordem (9004, \"Liberado\") é desfeita."));
    exigeSituacao(compras, situacaoCompra, 9004, "Liberado");
    Roteiro::clica(compras, linhaDaOrdem(compras, 9004), selecionado);
    clicaBotao(tela, "B_Liberar"); // "Desfazer Li&beração" on a released order
    Roteiro::espera(200);
    exigeSituacao(compras, situacaoCompra, 9004, "Aguardando Chegada");
    roteiro.foto(tela, QStringLiteral("liberacao-desfeita"));

    roteiro.registra(QStringLiteral("8. Na aba Redespachos, a ordem 9040 é contada e fechada."));
    abas->setCurrentIndex(1);
    auto *redespachos = Roteiro::exige<QTableView>(tela, QStringLiteral("Grid_Redespacho"));
    exigeSituacao(redespachos, QStringLiteral("SITUACAO_REDESPACHO"), 9040, "Aguardando");
    roteiro.quandoAbrir(QStringLiteral("F_ConferenciaFisicaRedespachoDetalhe"), [&roteiro](QWidget *detalhe) {
        auto *itens = Roteiro::exige<QTableView>(detalhe, QStringLiteral("Grid_ItensOrdemCompra"));
        const int c = exigeColuna(itens->model(), QStringLiteral("QUANTIDADE_CONFERIDA"));
        for (int r = 0; r < itens->model()->rowCount(); ++r)
            itens->model()->setData(itens->model()->index(r, c), 10 + r, Qt::EditRole);
        roteiro.foto(detalhe, QStringLiteral("redespacho-contagem"));
        clicaDepois(detalhe, "B_Conferir"); // "&Fechar"
    });
    selecionaOrdem(redespachos, 9040);
    clicaBotao(tela, "B_Conferir");
    Roteiro::espera(200);
    roteiro.conferePasso();
    exigeSituacao(redespachos, QStringLiteral("SITUACAO_REDESPACHO"), 9040, "Aguardando",
                  false);
    roteiro.foto(tela, QStringLiteral("redespacho-fechado"));

    roteiro.registra(QStringLiteral("9. Conferência da ordem 9018 (fornecedor de CNPJ alfanumérico): "
                                     "a chave é digitada, os itens contados, um item não previsto "
                                     "incluído, tudo gravado e a conferência fechada como "
                                     "\"Conferido\"."));
    abas->setCurrentIndex(0);
    marcaSituacoes(tela, {"CkB_LiberadoCompra", "CkB_ConferenciaFisicaCompra", "CkB_ConferidoCompra"});
    clicaBotao(tela, "B_Localiza");
    const QString detalheCompras = QStringLiteral("F_ConferenciaFisicaRedespachoComprasDetalhe");
    roteiro.quandoAbrir(detalheCompras, [&roteiro](QWidget *detalhe) {
        auto *chave = Roteiro::exige<QLineEdit>(detalhe, QStringLiteral("Edit_ChaveNFE"));
        const QString digitada = chave->text();
        chave->clear();
        chave->setFocus();
        chave->setCursorPosition(0);
        // Typed in lower case, as a user may: the edit takes the CNPJ's letters in upper case.
        QTest::keyClicks(chave, caracteresDaChave(digitada).toLower());
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason); // the user leaves the edit
        QApplication::sendEvent(chave, &saida);
        auto *itens = Roteiro::exige<QTableView>(detalhe, QStringLiteral("Grid_ItensOrdemCompra"));
        QAbstractItemModel *m = itens->model();
        const int qtd = exigeColuna(m, QStringLiteral("QUANTIDADE_CONFERIDA"));
        for (int r = 0; r < m->rowCount(); ++r)
            m->setData(m->index(r, qtd), 100 + 25 * r, Qt::EditRole);
        clicaBotao(detalhe, "B_IncluirItemOC");
        const int nova = m->rowCount() - 1;
        m->setData(m->index(nova, exigeColuna(m, QStringLiteral("CODIGO_MATERIAL"))), 112,
                   Qt::EditRole);
        m->setData(m->index(nova, qtd), 12, Qt::EditRole);
        roteiro.foto(detalhe, QStringLiteral("conferencia-contagem"));
        clicaDepois(detalhe, "B_Gravar");
    });
    roteiro.quandoAbrir(detalheCompras, [&roteiro](QWidget *detalhe) {
        roteiro.foto(detalhe, QStringLiteral("conferencia-gravada"));
        clicaDepois(detalhe, "B_Conferir"); // "&Conferido"
    });
    for (int vez = 0; vez < 2; ++vez) {
        selecionaOrdem(compras, 9018);
        clicaBotao(tela, "B_Conferir");
        Roteiro::espera(200);
    }
    roteiro.conferePasso();
    exigeSituacao(compras, situacaoCompra, 9018, "Conferido");
    roteiro.foto(tela, QStringLiteral("compras-9018-conferido"));

    roteiro.registra(QStringLiteral("10. Conferência da ordem 9019 pelo teclado: cada quantidade é "
                                     "digitada no editor da célula (F2), a última fica no editor e "
                                     "\"&Gravar\" é clicado sem sair dela; a conferência reaberta "
                                     "mostra o recibo (\"&Recibo\") com essa quantidade."));
    // Counts in the grid's order (by material): 107, then 112 left in its editor.
    const QStringList contagens = {QStringLiteral("118"), QStringLiteral("1985")};
    const int materialDigitado = 112;
    roteiro.quandoAbrir(detalheCompras, [&roteiro, contagens](QWidget *detalhe) {
        auto *itens = Roteiro::exige<QTableView>(detalhe, QStringLiteral("Grid_ItensOrdemCompra"));
        if (itens->model()->rowCount() != contagens.size())
            Roteiro::interrompe(QStringLiteral("a ordem 9019 tem %1 itens, e não %2")
                                    .arg(itens->model()->rowCount())
                                    .arg(contagens.size()));
        detalhe->activateWindow();
        QWidget *editor = nullptr;
        for (int r = 0; r < contagens.size(); ++r) {
            // A click on the next row's cell leaves the editor before, which writes it.
            Roteiro::clica(itens, r, QStringLiteral("QUANTIDADE_CONFERIDA"));
            QTest::keyClick(itens, Qt::Key_F2);
            editor = itens->indexWidget(itens->currentIndex());
            if (!editor)
                Roteiro::interrompe(QStringLiteral("F2 não abriu o editor da quantidade na linha %1")
                                        .arg(r + 1));
            QTest::keyClicks(editor, contagens.at(r));
        }
        roteiro.foto(detalhe, QStringLiteral("contagem-digitada"));
        roteiro.registra(QStringLiteral("  [editor aberto] ") + contagens.constLast());
        QTimer::singleShot(0, detalhe, [detalhe] {
            QToolButton *gravar = botao(detalhe, "B_Gravar");
            QTest::mouseClick(gravar, Qt::LeftButton);
        });
    });
    selecionaOrdem(compras, 9019);
    clicaBotao(tela, "B_Conferir");
    Roteiro::espera(200);
    roteiro.conferePasso();

    const QString reciboContagem = roteiro.pasta().filePath(QStringLiteral("recibo-contagem.pdf"));
    roteiro.quandoAbrir(detalheCompras, [&roteiro, reciboContagem](QWidget *detalhe) {
        roteiro.foto(detalhe, QStringLiteral("contagem-gravada"));
        clicaDepois(detalhe, "B_Recibo");
        fechaQuando(detalhe, [reciboContagem] { return salvo(reciboContagem); });
    });
    roteiro.quandoAbrir(QStringLiteral("F_Preview"), [&roteiro, reciboContagem](QWidget *preview) {
        roteiro.foto(preview, QStringLiteral("recibo-contagem"));
        clicaDepois(preview, "B_SalvarPDF");
        fechaQuando(preview, [reciboContagem] { return salvo(reciboContagem); });
    });
    roteiro.quandoAbrir(QStringLiteral("QFileDialog"), [reciboContagem](QWidget *janela) {
        salvaComo(janela, reciboContagem);
    });
    selecionaOrdem(compras, 9019);
    clicaBotao(tela, "B_Conferir");
    Roteiro::espera(200);
    roteiro.conferePasso();
    exigeArquivo(roteiro, reciboContagem);
    if (const auto linha = linhaDoRecibo(reciboContagem, materialDigitado)) {
        if (linha->isEmpty())
            Roteiro::interrompe(QStringLiteral("o recibo não traz o material %1").arg(materialDigitado));
        roteiro.registra(QStringLiteral("  [recibo] ") + *linha);
        if (quantidadeDoRecibo(*linha) != contagens.constLast().toDouble())
            Roteiro::interrompe(QStringLiteral("o recibo traz \"%1\" para o material %2, e não a "
                                               "quantidade digitada %3")
                                    .arg(*linha)
                                    .arg(materialDigitado)
                                    .arg(contagens.constLast()));
    } else {
        roteiro.registra(QStringLiteral("  [não conferido] sem pdftotext, o texto do recibo não foi lido"));
    }

    roteiro.registra(QStringLiteral("11. O recibo da conferência da ordem 9018 é salvo em PDF."));
    abas->setCurrentIndex(0);
    marcaSituacoes(tela, {"CkB_ConferidoCompra"});
    clicaBotao(tela, "B_Localiza");
    const QString pdf = roteiro.pasta().filePath(QStringLiteral("recibo.pdf"));
    roteiro.quandoAbrir(QStringLiteral("F_Preview"), [&roteiro, pdf](QWidget *preview) {
        roteiro.foto(preview, QStringLiteral("recibo"));
        clicaDepois(preview, "B_SalvarPDF");
        fechaQuando(preview, [pdf] { return salvo(pdf); });
    });
    roteiro.quandoAbrir(QStringLiteral("QFileDialog"), [pdf](QWidget *janela) { salvaComo(janela, pdf); });
    selecionaOrdem(compras, 9018);
    clicaBotao(tela, "B_Recibo");
    roteiro.conferePasso();
    exigeArquivo(roteiro, pdf);

    roteiro.registra(QStringLiteral("12. A próxima etiqueta de um item conferido é visualizada "
                                     "(\"&Visualizar\") e salva em PNG, sem imprimir."));
    const QString etiquetas = QStringLiteral("F_ConferenciaFisicaRedespachoImprimeEtiqueta");
    const QString visualizada = roteiro.pasta().filePath(QStringLiteral("etiqueta-visualizada.png"));
    roteiro.quandoAbrir(etiquetas, [visualizada](QWidget *janela) {
        clicaDepois(janela, "B_Visualizar");
        fechaQuando(janela, [visualizada] { return salvo(visualizada); });
    });
    roteiro.quandoAbrir(QStringLiteral("F_Preview"), [&roteiro, visualizada](QWidget *preview) {
        roteiro.foto(preview, QStringLiteral("etiqueta-visualizada"));
        clicaDepois(preview, "B_SalvarPNG");
        fechaQuando(preview, [visualizada] { return salvo(visualizada); });
    });
    roteiro.quandoAbrir(QStringLiteral("QFileDialog"), [visualizada](QWidget *janela) {
        salvaComo(janela, visualizada);
    });
    selecionaOrdem(compras, 9018);
    clicaBotao(tela, "B_ImprimirEtiqueta");
    roteiro.conferePasso();
    roteiro.mensagens();
    exigeArquivo(roteiro, visualizada);

    roteiro.registra(QStringLiteral("13. Etiquetas de um item conferido: uma para um arquivo como "
                                     "porta, outra para a fila de impressão padrão (\"PRN\")."));
    const QString portaArquivo = roteiro.pasta().filePath(QStringLiteral("etiqueta-porta.txt"));
    for (const QString &porta : {portaArquivo, QStringLiteral("PRN")}) {
        roteiro.quandoAbrir(etiquetas, [&roteiro, porta](QWidget *janela) {
            Roteiro::exige<QComboBox>(janela, QStringLiteral("cbPorta"))->setEditText(porta);
            auto *itens = Roteiro::exige<QTableView>(janela, QStringLiteral("grdRecepcaoFisicaMaterial"));
            QAbstractItemModel *m = itens->model();
            if (m->rowCount() == 0)
                Roteiro::interrompe(QStringLiteral("a tela de etiquetas não tem itens"));
            m->setData(m->index(0, exigeColuna(m, QStringLiteral("QTDE_IMPRESSAO"))), 1, Qt::EditRole);
            m->setData(m->index(0, exigeColuna(m, QStringLiteral("IMPRIMIR"))), 1, Qt::EditRole);
            roteiro.foto(janela, QStringLiteral("etiquetas"));
            clicaDepois(janela, "B_Imprimir");
            fechaQuando(janela, [&roteiro] {
                return roteiro.mensagensVistas().contains(impressaoEnviada());
            });
        });
        selecionaOrdem(compras, 9018);
        clicaBotao(tela, "B_ImprimirEtiqueta");
        roteiro.conferePasso();
        if (!roteiro.mensagens().contains(impressaoEnviada()))
            Roteiro::interrompe(QStringLiteral("a etiqueta para %1 não foi enviada").arg(porta));
    }

    libExit(); // waits for the label jobs still running
    exigeArquivo(roteiro, portaArquivo, true);
    roteiro.registra(QStringLiteral("Fim."));
    std::printf("%s\n", qPrintable(roteiro.pasta().absolutePath()));
    return 0;
}
