// conferencia-workstation MODULO CONEXAO EMPRESA: one workstation of the tests where two of them work
// on the same orders at once. It loads the module as the host does (QLibrary, DBSync on a
// connection of its own, the main screen opened non-modally) and plays a user on the module's real
// windows, one step per line read from standard input, so that a test decides how the steps of
// two workstations interleave. Each step is answered with one line of JSON on standard output,
// once the step has settled:
//   {"ok": true|false, "erro": "...", "janela": front window, "mensagens": [...], "dados": ...}
// "mensagens" holds what the module told the user since the last answer: the text of every
// message box (questions are answered Yes), of the exception dialog and of the standard message.
//
// Steps (the window acted on is the modal window in front, else the main screen):
//   abre                                  DBSync and the main screen
//   busca                                 every purchase situation ticked, then "&Localiza"
//   seleciona NUMERO | marca NUMERO       a click on the order's row | on its tick
//   clica BOTAO                           a click on a button of the window
//   digita CAMPO TEXTO...                 typed into an edit (or an editable combo box)
//   celula GRADE CAMPO=VALOR COLUNA TEXTO...  typed into the cell's editor (F2), left open
//   clica-celula GRADE CAMPO=VALOR COLUNA a click on the cell
//   tecla GRADE TECLA                     Return, Up, Down or Tab in the grid or its editor
//   le GRADE COLUNA                       dados: what the column shows, an open editor's text
//   sai                                   LibExit, then the program ends (a host ends the
//                                         module once its screens are closed)
#include "KeyboardUser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QQueue>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

using DBSyncFn = void (*)(void *, PGconn *, void *);
using ExFn = void (*)(void *, bool);
using LibExitFn = void (*)();
using U = uitest::KeyboardUser;

struct ConnCloser {
    void operator()(PGconn *c) const { PQfinish(c); }
};

const QString kPrincipal = QStringLiteral("F_ConferenciaFisicaRedespacho");

bool ehMensagem(const QWidget *w)
{
    return qobject_cast<const QMessageBox *>(w) || w->objectName() == u"F_Erro" ||
           w->objectName() == u"F_MensagemPadrao";
}

// The model column whose header is the field name, or -1.
int coluna(const QAbstractItemModel *m, const QString &campo)
{
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

class Workstation : public QObject {
public:
    Workstation(QLibrary &modulo, PGconn *conexao) : m_conexao(conexao)
    {
        m_dbSync = reinterpret_cast<DBSyncFn>(modulo.resolve("DBSync"));
        m_abrir = reinterpret_cast<ExFn>(modulo.resolve("Ex_F_ConferenciaFisicaRedespacho"));
        m_libExit = reinterpret_cast<LibExitFn>(modulo.resolve("LibExit"));
        if (!m_dbSync || !m_abrir || !m_libExit)
            throw std::runtime_error("o módulo não exporta DBSync, Ex_F_ConferenciaFisicaRedespacho e LibExit");
        m_entrada = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_entrada, &QSocketNotifier::activated, this, [this] { le(); });
        // Every event loop, also a modal window's, runs the steps and answers the messages.
        connect(&m_relogio, &QTimer::timeout, this, [this] { vez(); });
        m_relogio.start(20);
    }

private:
    // Standard input, split into lines.
    void le()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_entrada->setEnabled(false);
            m_linhas.enqueue(QStringLiteral("sai"));
            return;
        }
        m_resto.append(buffer, n);
        for (qsizetype fim; (fim = m_resto.indexOf('\n')) >= 0;) {
            m_linhas.enqueue(QString::fromUtf8(m_resto.left(fim)).trimmed());
            m_resto.remove(0, fim + 1);
        }
    }

    void vez()
    {
        atendeMensagens();
        if (m_ocupado) {
            const bool pronto = !mensagemAberta() && m_acoes == janelasModais();
            m_estavel = pronto ? m_estavel + 1 : 0;
            // Settled for a few turns: whatever the step queued has run too.
            if (m_estavel >= 3) {
                responde();
            } else if (m_desde.hasExpired()) {
                m_erro = QStringLiteral("o passo não terminou (janela %1)").arg(nomeFrente());
                responde();
            }
            return;
        }
        if (!m_linhas.isEmpty())
            executa(m_linhas.dequeue());
    }

    // The message windows, answered as a user who agrees to every question.
    void atendeMensagens()
    {
        // The exception dialog is one window shown again for every error.
        m_atendidas.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !ehMensagem(w) || m_atendidas.contains(w))
                continue;
            m_atendidas.append(w);
            if (auto *caixa = qobject_cast<QMessageBox *>(w)) {
                m_mensagens << caixa->text();
                QAbstractButton *sim = caixa->button(QMessageBox::Yes);
                QTimer::singleShot(0, caixa, [caixa, sim] {
                    if (sim)
                        sim->click();
                    else
                        caixa->accept();
                });
            } else {
                const auto *memo = w->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
                const auto *rotulo = w->findChild<QLabel *>(QStringLiteral("lblMsg"));
                m_mensagens << (memo ? memo->toPlainText() : rotulo ? rotulo->text() : w->windowTitle());
                QTimer::singleShot(0, w, [w] { w->close(); });
            }
        }
    }

    bool mensagemAberta() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && ehMensagem(w))
                return true;
        return false;
    }

    // Screens shown modally, each holding one of the steps' clicks in its event loop.
    static int janelasModais()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal() && !ehMensagem(w))
                ++n;
        return n;
    }

    static QWidget *frente()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !ehMensagem(modal))
            return modal;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal() && !ehMensagem(w))
                return w;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == kPrincipal)
                return w;
        throw std::runtime_error("nenhuma janela do módulo está aberta");
    }

    static QString nomeFrente()
    {
        try {
            return frente()->objectName();
        } catch (const std::exception &) {
            return QString();
        }
    }

    template <class T>
    static T *componente(const QString &nome)
    {
        QWidget *janela = frente();
        T *c = janela->findChild<T *>(nome);
        if (!c)
            throw std::runtime_error(
                QStringLiteral("a janela %1 não tem %2").arg(janela->objectName(), nome).toStdString());
        return c;
    }

    // The cell of a grid in the row whose `chave` column shows `valor` ("CAMPO=VALOR").
    static QModelIndex celula(QAbstractItemView &grade, const QString &chave, const QString &campo)
    {
        const QAbstractItemModel *m = grade.model();
        const int c = coluna(m, campo);
        const int k = coluna(m, chave.section(u'=', 0, 0));
        if (c < 0 || k < 0)
            throw std::runtime_error(QStringLiteral("a grade %1 não tem a coluna %2 ou %3")
                                         .arg(grade.objectName(), campo, chave)
                                         .toStdString());
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, k).data().toString() == chave.section(u'=', 1))
                return m->index(r, c);
        throw std::runtime_error(
            QStringLiteral("nenhuma linha da grade %1 tem %2").arg(grade.objectName(), chave).toStdString());
    }

    // A step runs from the event loop, so that a click that opens a window never holds up the
    // reading of the next steps; the step settles once every click returned or is held by the
    // window it opened.
    void acao(std::function<void()> passo)
    {
        ++m_acoes;
        QTimer::singleShot(0, this, [this, passo] {
            try {
                passo();
            } catch (const std::exception &e) {
                m_erro = QString::fromUtf8(e.what());
            }
            --m_acoes;
        });
    }

    void clique(QAbstractButton *botao)
    {
        if (!botao->isEnabled())
            throw std::runtime_error(
                QStringLiteral("o botão %1 está desabilitado").arg(botao->objectName()).toStdString());
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    void executa(const QString &linha)
    {
        m_ocupado = true;
        m_estavel = 0;
        m_erro.clear();
        m_dados = QJsonValue();
        m_desde.setRemainingTime(60000);
        const QStringList p = linha.split(u' ', Qt::SkipEmptyParts);
        const QString passo = p.value(0);
        const QString resto = p.mid(passo == u"digita" ? 2 : 4).join(u' ');
        if (passo == u"sai") {
            m_libExit();
            responde();
            QCoreApplication::exit(0);
            return;
        }
        acao([this, p, passo, resto] {
            if (passo == u"abre") {
                m_dbSync(nullptr, m_conexao, nullptr);
                m_abrir(nullptr, false);
            } else if (passo == u"busca") {
                for (const char *nome : {"CkB_AguardandoCompra", "CkB_LiberadoCompra", "CkB_ConferenciaFisicaCompra",
                                         "CkB_ConferidoCompra", "CkB_ConcluidoCompra"}) {
                    auto *caixa = componente<QCheckBox>(QString::fromLatin1(nome));
                    if (!caixa->isChecked())
                        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(5, caixa->height() / 2));
                }
                clique(componente<QAbstractButton>(QStringLiteral("B_Localiza")));
            } else if (passo == u"seleciona" || passo == u"marca") {
                auto *grade = componente<QAbstractItemView>(QStringLiteral("Grid_Compras"));
                U::clicaCelula(*grade, celula(*grade, QStringLiteral("NUMERO_ORDEM_COMPRA=") + p.value(1),
                                              passo == u"marca" ? QStringLiteral("SELECIONADO")
                                                                : QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")));
            } else if (passo == u"clica") {
                clique(componente<QAbstractButton>(p.value(1)));
            } else if (passo == u"digita") {
                QWidget *w = componente<QWidget>(p.value(1));
                auto *caixa = qobject_cast<QComboBox *>(w);
                QLineEdit *edit = caixa ? caixa->lineEdit() : qobject_cast<QLineEdit *>(w);
                if (!edit)
                    throw std::runtime_error("não é um campo de texto: " + p.value(1).toStdString());
                if (!edit->window()->isActiveWindow()) {
                    edit->window()->activateWindow();
                    (void)QTest::qWaitForWindowActive(edit->window());
                }
                QTest::mouseClick(edit, Qt::LeftButton);
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClick(edit, Qt::Key_Home);
                QTest::keyClicks(edit, resto);
            } else if (passo == u"celula" || passo == u"clica-celula") {
                auto *grade = componente<QAbstractItemView>(p.value(1));
                const QModelIndex i = celula(*grade, p.value(2), p.value(3));
                if (passo == u"clica-celula") {
                    if (!U::clicaCelula(*grade, i))
                        throw std::runtime_error("a célula não ficou atual");
                } else if (!U::digitaSemSair(*grade, i, resto)) {
                    throw std::runtime_error("nenhum editor abriu na célula");
                }
            } else if (passo == u"tecla") {
                auto *grade = componente<QAbstractItemView>(p.value(1));
                const QString nome = p.value(2);
                const int tecla = nome == u"Return" ? Qt::Key_Return
                                  : nome == u"Up"   ? Qt::Key_Up
                                  : nome == u"Down" ? Qt::Key_Down
                                                    : Qt::Key_Tab;
                U::tecla(*grade, tecla);
            } else if (passo == u"le") {
                auto *grade = componente<QAbstractItemView>(p.value(1));
                const int c = coluna(grade->model(), p.value(2));
                if (c < 0)
                    throw std::runtime_error("coluna desconhecida: " + p.value(2).toStdString());
                QJsonArray valores;
                for (int r = 0; r < grade->model()->rowCount(); ++r)
                    valores << grade->model()->index(r, c).data().toString();
                QJsonObject dados{{QStringLiteral("valores"), valores}};
                if (auto *editor = qobject_cast<QLineEdit *>(U::editorAberto(*grade)))
                    dados.insert(QStringLiteral("editor"), editor->text());
                m_dados = dados;
            } else {
                throw std::runtime_error("passo desconhecido: " + passo.toStdString());
            }
        });
    }

    void responde()
    {
        QJsonObject r{{QStringLiteral("ok"), m_erro.isEmpty()},
                      {QStringLiteral("janela"), nomeFrente()},
                      {QStringLiteral("mensagens"), QJsonArray::fromStringList(m_mensagens)},
                      {QStringLiteral("dados"), m_dados}};
        if (!m_erro.isEmpty())
            r.insert(QStringLiteral("erro"), m_erro);
        m_mensagens.clear();
        m_ocupado = false;
        const QByteArray linha = QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(linha.constData(), 1, size_t(linha.size()), stdout);
        std::fflush(stdout);
    }

    PGconn *m_conexao;
    DBSyncFn m_dbSync = nullptr;
    ExFn m_abrir = nullptr;
    LibExitFn m_libExit = nullptr;
    QSocketNotifier *m_entrada = nullptr;
    QByteArray m_resto;
    QQueue<QString> m_linhas;
    QTimer m_relogio;
    bool m_ocupado = false;
    int m_estavel = 0;
    int m_acoes = 0; // clicks still running, each held by the window it opened
    QDeadlineTimer m_desde;
    QJsonValue m_dados;
    QString m_erro;
    QStringList m_mensagens;
    QList<QPointer<QWidget>> m_atendidas;
};

int falha(const QString &texto)
{
    std::fprintf(stderr, "conferencia-workstation: %s\n", qPrintable(texto));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4)
        return falha(QStringLiteral("uso: conferencia-workstation MODULO CONEXAO EMPRESA"));

    std::unique_ptr<PGconn, ConnCloser> conexao(PQconnectdb(args.at(2).toUtf8().constData()));
    if (PQstatus(conexao.get()) != CONNECTION_OK)
        return falha(QString::fromLocal8Bit(PQerrorMessage(conexao.get())));
    const QByteArray empresa = args.at(3).toUtf8();
    const char *valores[] = {empresa.constData()};
    PGresult *r = PQexecParams(conexao.get(), "SELECT norax.pkg_norax_set_empresa($1::numeric)", 1, nullptr,
                               valores, nullptr, nullptr, 0);
    const bool empresaOk = PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    if (!empresaOk)
        return falha(QString::fromLocal8Bit(PQerrorMessage(conexao.get())));

    QLibrary modulo(args.at(1));
    modulo.setLoadHints(QLibrary::PreventUnloadHint);
    if (!modulo.load())
        return falha(modulo.errorString());
    try {
        Workstation estacao(modulo, conexao.get());
        return QApplication::exec();
    } catch (const std::exception &e) {
        return falha(QString::fromUtf8(e.what()));
    }
}
