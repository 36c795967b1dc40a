// conferencia-walkthrough PASTA [CONEXAO]: the demo's walk through the module without a display.
// It loads libconferencia.so from beside itself as the host does and works the main screen as a
// warehouse user would, leaving screenshots and roteiro.txt in PASTA.
#include "Roteiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QLibrary>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <libpq-fe.h>

#include <cstdio>
#include <memory>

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

void clicaBotao(QWidget *tela, const char *nome)
{
    if (auto *b = Roteiro::componente<QToolButton>(tela, QString::fromLatin1(nome)))
        b->click();
    QApplication::processEvents();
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

void selecionaLinha(QTableView *grid, int linha, const QString &campo)
{
    if (linha >= 0)
        Roteiro::clica(grid, linha, campo);
}

// A click that a window handler leaves to the event loop, so that the windows it opens in turn
// are answered too.
void clicaDepois(QWidget *janela, const char *nome)
{
    QTimer::singleShot(0, janela, [janela, nome] { clicaBotao(janela, nome); });
}

void marcaSituacoes(QWidget *tela, const QStringList &marcadas)
{
    for (const char *nome : {"CkB_AguardandoCompra", "CkB_LiberadoCompra",
                             "CkB_ConferenciaFisicaCompra", "CkB_ConferidoCompra",
                             "CkB_ConcluidoCompra"})
        if (auto *ck = Roteiro::componente<QCheckBox>(tela, QString::fromLatin1(nome)))
            ck->setChecked(marcadas.contains(QString::fromLatin1(nome)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("uso: conferencia-walkthrough PASTA [CONEXAO]\n", stderr);
        return 2;
    }
    Roteiro roteiro(args.at(1));

    std::unique_ptr<PGconn, ConnCloser> conn(PQconnectdb(args.value(2).toUtf8().constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        std::fprintf(stderr, "conferencia-walkthrough: %s", PQerrorMessage(conn.get()));
        return 3;
    }
    if (!executa(conn.get(), "SELECT norax.pkg_norax_set_empresa(1)") ||
        !executa(conn.get(), "INSERT INTO norax.norax_session (name, c_value, n_value) "
                             "VALUES ('*BDE*LANGUAGE', '1', 1)"))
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

    roteiro.registra(QStringLiteral("Conferência Física de Suprimentos: roteiro de demonstração"));
    dbSync(nullptr, conn.get(), nullptr);
    abrir(nullptr, false);
    QWidget *tela = Roteiro::janela(QStringLiteral("F_ConferenciaFisicaRedespacho"));
    if (!tela) {
        std::fputs("conferencia-walkthrough: a tela principal não abriu\n", stderr);
        return 6;
    }
    tela->showNormal();
    tela->resize(1500, 850);
    auto *abas = Roteiro::componente<QTabWidget>(tela, QStringLiteral("PgC_Suprimentos"));
    auto *compras = Roteiro::componente<QTableView>(tela, QStringLiteral("Grid_Compras"));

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

    roteiro.registra(QStringLiteral("4. Duas ordens \"Aguardando Chegada\" marcadas."));
    const QList<int> aguardando =
        Roteiro::linhasCom(compras, QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("Aguardando Chegada"));
    for (int linha : aguardando.mid(0, 2))
        Roteiro::clica(compras, linha, QStringLiteral("SELECIONADO"));
    roteiro.foto(tela, QStringLiteral("compras-marcadas"));

    roteiro.registra(QStringLiteral("5. Marcar uma ordem de outra situação é recusado."));
    const QList<int> outras =
        Roteiro::linhasCom(compras, QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("Conferido"));
    if (!outras.isEmpty())
        Roteiro::clica(compras, outras.first(), QStringLiteral("SELECIONADO"));
    Roteiro::espera(200);
    roteiro.foto(tela, QStringLiteral("compras-marcacao-recusada"));

    roteiro.registra(QStringLiteral("6. As duas ordens marcadas são liberadas: placa, motorista e "
                                     "a chave de acesso de cada nota."));
    roteiro.quandoAbrir([&roteiro](QWidget *liberar) {
        Roteiro::componente<QLineEdit>(liberar, QStringLiteral("edtPlaca"))->setText(QStringLiteral("BRA2E19"));
        Roteiro::componente<QLineEdit>(liberar, QStringLiteral("edtMotorista"))
            ->setText(QStringLiteral("JOSE DA SILVA"));
        auto *grade = Roteiro::componente<QTableView>(liberar, QStringLiteral("grd_LiberacaoConferenciaFisica"));
        const int c = Roteiro::coluna(grade->model(), QStringLiteral("CHAVE_ACESSO_NFE"));
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            grade->model()->setData(grade->model()->index(r, c), chaveNFe(7001 + r), Qt::EditRole);
        roteiro.foto(liberar, QStringLiteral("liberacao"));
        clicaDepois(liberar, "B_Liberar");
    });
    // The button acts right after a tick of the current row: the second order is ticked again.
    if (aguardando.size() > 1) {
        Roteiro::clica(compras, aguardando.at(1), QStringLiteral("SELECIONADO"));
        Roteiro::clica(compras, aguardando.at(1), QStringLiteral("SELECIONADO"));
    }
    clicaBotao(tela, "B_Liberar");
    Roteiro::espera(200);
    roteiro.foto(tela, QStringLiteral("compras-liberadas"));

    roteiro.registra(QStringLiteral("7. A liberação de outra ordem é desfeita."));
    const QList<int> liberadas =
        Roteiro::linhasCom(compras, QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("Liberado"));
    if (!liberadas.isEmpty()) {
        const int linha = liberadas.last();
        Roteiro::clica(compras, linha, QStringLiteral("SELECIONADO"));
        clicaBotao(tela, "B_Liberar"); // "Desfazer Li&beração" on a released order
        Roteiro::espera(200);
    }
    roteiro.foto(tela, QStringLiteral("liberacao-desfeita"));

    roteiro.registra(QStringLiteral("8. Na aba Redespachos, uma ordem é contada e fechada."));
    abas->setCurrentIndex(1);
    auto *redespachos = Roteiro::componente<QTableView>(tela, QStringLiteral("Grid_Redespacho"));
    const QList<int> aguardandoRedespacho =
        Roteiro::linhasCom(redespachos, QStringLiteral("SITUACAO_REDESPACHO"),
                           QStringLiteral("Aguardando"));
    roteiro.quandoAbrir([&roteiro](QWidget *detalhe) {
        auto *itens = Roteiro::componente<QTableView>(detalhe, QStringLiteral("Grid_ItensOrdemCompra"));
        const int c = Roteiro::coluna(itens->model(), QStringLiteral("QUANTIDADE_CONFERIDA"));
        for (int r = 0; c >= 0 && r < itens->model()->rowCount(); ++r)
            itens->model()->setData(itens->model()->index(r, c), 10 + r, Qt::EditRole);
        roteiro.foto(detalhe, QStringLiteral("redespacho-contagem"));
        clicaDepois(detalhe, "B_Conferir"); // "&Fechar"
    });
    if (!aguardandoRedespacho.isEmpty()) {
        selecionaLinha(redespachos, aguardandoRedespacho.first(), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
        clicaBotao(tela, "B_Conferir");
        Roteiro::espera(200);
    }
    roteiro.foto(tela, QStringLiteral("redespacho-fechado"));

    roteiro.registra(QStringLiteral("9. Conferência da ordem 1018 (fornecedor de CNPJ alfanumérico): "
                                     "a chave é digitada, os itens contados, um item não previsto "
                                     "incluído, tudo gravado e a conferência fechada como "
                                     "\"Conferido\"."));
    abas->setCurrentIndex(0);
    marcaSituacoes(tela, {"CkB_LiberadoCompra", "CkB_ConferenciaFisicaCompra", "CkB_ConferidoCompra"});
    clicaBotao(tela, "B_Localiza");
    roteiro.quandoAbrir([&roteiro](QWidget *detalhe) {
        auto *chave = Roteiro::componente<QLineEdit>(detalhe, QStringLiteral("Edit_ChaveNFE"));
        const QString digitada = chave->text();
        chave->clear();
        chave->setFocus();
        chave->setCursorPosition(0);
        // Typed in lower case, as a user may: the edit takes the CNPJ's letters in upper case.
        QTest::keyClicks(chave, caracteresDaChave(digitada).toLower());
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason); // the user leaves the edit
        QApplication::sendEvent(chave, &saida);
        auto *itens = Roteiro::componente<QTableView>(detalhe, QStringLiteral("Grid_ItensOrdemCompra"));
        QAbstractItemModel *m = itens->model();
        const int qtd = Roteiro::coluna(m, QStringLiteral("QUANTIDADE_CONFERIDA"));
        for (int r = 0; r < m->rowCount(); ++r)
            m->setData(m->index(r, qtd), 100 + 25 * r, Qt::EditRole);
        clicaBotao(detalhe, "B_IncluirItemOC");
        const int nova = m->rowCount() - 1;
        m->setData(m->index(nova, Roteiro::coluna(m, QStringLiteral("CODIGO_MATERIAL"))), 112,
                   Qt::EditRole);
        m->setData(m->index(nova, qtd), 12, Qt::EditRole);
        roteiro.foto(detalhe, QStringLiteral("conferencia-contagem"));
        clicaDepois(detalhe, "B_Gravar");
    });
    roteiro.quandoAbrir([&roteiro](QWidget *detalhe) {
        roteiro.foto(detalhe, QStringLiteral("conferencia-gravada"));
        clicaDepois(detalhe, "B_Conferir"); // "&Conferido"
    });
    for (int vez = 0; vez < 2; ++vez) {
        const QList<int> linha = Roteiro::linhasCom(compras, QStringLiteral("NUMERO_ORDEM_COMPRA"),
                                                    QStringLiteral("1018"));
        if (linha.isEmpty())
            break;
        selecionaLinha(compras, linha.first(), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
        clicaBotao(tela, "B_Conferir");
        Roteiro::espera(200);
    }
    roteiro.foto(tela, QStringLiteral("compras-1018-conferido"));

    roteiro.registra(QStringLiteral("10. O recibo da conferência é salvo em PDF."));
    abas->setCurrentIndex(0);
    marcaSituacoes(tela, {"CkB_ConferidoCompra"});
    clicaBotao(tela, "B_Localiza");
    const QString pdf = roteiro.pasta().filePath(QStringLiteral("recibo.pdf"));
    roteiro.quandoAbrir([&roteiro](QWidget *preview) {
        roteiro.foto(preview, QStringLiteral("recibo"));
        clicaDepois(preview, "B_SalvarPDF");
    });
    roteiro.quandoAbrir([pdf](QWidget *janela) {
        if (auto *salvar = qobject_cast<QFileDialog *>(janela)) {
            salvar->selectFile(pdf);
            static_cast<QDialog *>(salvar)->accept(); // QFileDialog::accept reads the name
        }
        // Back in the preview, which is then closed.
        QTimer::singleShot(100, [] {
            if (QWidget *preview = QApplication::activeModalWidget())
                preview->close();
        });
    });
    QList<int> conferidos =
        Roteiro::linhasCom(compras, QStringLiteral("NUMERO_ORDEM_COMPRA"), QStringLiteral("1018"));
    if (conferidos.isEmpty())
        conferidos = Roteiro::linhasCom(compras, QStringLiteral("SITUACAO_COMPRA"),
                                        QStringLiteral("Conferido"));
    if (!conferidos.isEmpty()) {
        selecionaLinha(compras, conferidos.first(), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
        clicaBotao(tela, "B_Recibo");
    }
    roteiro.registra(QFileInfo::exists(pdf) ? QStringLiteral("  [arquivo] recibo.pdf")
                                            : QStringLiteral("  [falta] recibo.pdf"));

    roteiro.registra(QStringLiteral("11. A próxima etiqueta de um item conferido é visualizada "
                                     "(\"&Visualizar\") e salva em PNG, sem imprimir."));
    const QString visualizada = roteiro.pasta().filePath(QStringLiteral("etiqueta-visualizada.png"));
    auto visualizou = std::make_shared<bool>(false);
    roteiro.quandoAbrir([visualizou](QWidget *etiquetas) {
        clicaDepois(etiquetas, "B_Visualizar");
        // Closed once the preview was saved and the screen is in front again.
        auto *fecha = new QTimer(etiquetas);
        QObject::connect(fecha, &QTimer::timeout, etiquetas, [visualizou, etiquetas] {
            if (*visualizou && QApplication::activeModalWidget() == etiquetas)
                etiquetas->close();
        });
        fecha->start(100);
    });
    roteiro.quandoAbrir([&roteiro](QWidget *preview) {
        roteiro.foto(preview, QStringLiteral("etiqueta-visualizada"));
        clicaDepois(preview, "B_SalvarPNG");
    });
    roteiro.quandoAbrir([visualizada, visualizou](QWidget *janela) {
        if (auto *salvar = qobject_cast<QFileDialog *>(janela)) {
            salvar->selectFile(visualizada);
            static_cast<QDialog *>(salvar)->accept();
        }
        QTimer::singleShot(100, [visualizou] {
            if (QWidget *preview = QApplication::activeModalWidget())
                preview->close();
            *visualizou = true;
        });
    });
    if (!conferidos.isEmpty()) {
        selecionaLinha(compras, conferidos.first(), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
        clicaBotao(tela, "B_ImprimirEtiqueta");
    }
    roteiro.mensagens();
    roteiro.registra(QFileInfo::exists(visualizada)
                         ? QStringLiteral("  [arquivo] etiqueta-visualizada.png")
                         : QStringLiteral("  [falta] etiqueta-visualizada.png"));

    roteiro.registra(QStringLiteral("12. Etiquetas de um item conferido: uma para um arquivo como "
                                     "porta, outra para a fila de impressão padrão (\"PRN\")."));
    const QString portaArquivo = roteiro.pasta().filePath(QStringLiteral("etiqueta-porta.txt"));
    for (const QString &porta : {portaArquivo, QStringLiteral("PRN")}) {
        roteiro.quandoAbrir([&roteiro, porta](QWidget *etiquetas) {
            Roteiro::componente<QComboBox>(etiquetas, QStringLiteral("cbPorta"))->setEditText(porta);
            auto *itens = Roteiro::componente<QTableView>(etiquetas, QStringLiteral("grdRecepcaoFisicaMaterial"));
            QAbstractItemModel *m = itens->model();
            if (m->rowCount() > 0) {
                m->setData(m->index(0, Roteiro::coluna(m, QStringLiteral("QTDE_IMPRESSAO"))), 1, Qt::EditRole);
                m->setData(m->index(0, Roteiro::coluna(m, QStringLiteral("IMPRIMIR"))), 1, Qt::EditRole);
            }
            roteiro.foto(etiquetas, QStringLiteral("etiquetas"));
            clicaDepois(etiquetas, "B_Imprimir");
            // Closed once the print was sent and the screen is in front again.
            auto *fecha = new QTimer(etiquetas);
            QObject::connect(fecha, &QTimer::timeout, etiquetas, [&roteiro, etiquetas] {
                if (QApplication::activeModalWidget() == etiquetas &&
                    roteiro.mensagensVistas().contains(QStringLiteral("Impressão enviada!")))
                    etiquetas->close();
            });
            fecha->start(100);
        });
        if (!conferidos.isEmpty()) {
            selecionaLinha(compras, conferidos.first(), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
            clicaBotao(tela, "B_ImprimirEtiqueta");
        }
        roteiro.mensagens();
    }

    libExit(); // waits for the label jobs still running
    roteiro.registra(QFileInfo(portaArquivo).size() > 0
                         ? QStringLiteral("  [arquivo] etiqueta-porta.txt")
                         : QStringLiteral("  [falta] etiqueta-porta.txt"));
    roteiro.registra(QStringLiteral("Fim."));
    std::printf("%s\n", qPrintable(roteiro.pasta().absolutePath()));
    return 0;
}
