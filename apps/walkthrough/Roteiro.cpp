#include "Roteiro.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

#include <cstdio>
#include <cstdlib>

Roteiro *Roteiro::s_atual = nullptr;

Roteiro::Roteiro(const QString &pasta) : m_pasta(pasta)
{
    s_atual = this;
    m_pasta.mkpath(QStringLiteral("."));
    m_log.setFileName(m_pasta.filePath(QStringLiteral("roteiro.txt")));
    m_log.open(QIODevice::WriteOnly | QIODevice::Text);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { atende(); });
    m_timer.start(30);
}

Roteiro::~Roteiro()
{
    if (s_atual == this)
        s_atual = nullptr;
}

void Roteiro::interrompe(const QString &motivo)
{
    if (s_atual) {
        s_atual->registra(QStringLiteral("  [interrompido] ") + motivo);
        s_atual->m_log.close();
    }
    std::fprintf(stderr, "conferencia-walkthrough: roteiro interrompido: %s\n", qPrintable(motivo));
    std::fflush(stdout);
    std::fflush(stderr);
    // Not exit(): a modal window's event loop and the module's threads are still running, and
    // nothing of them is worth tearing down in order.
    std::_Exit(8);
}

void Roteiro::conferePasso()
{
    if (!m_handlers.isEmpty())
        interrompe(QStringLiteral("a janela %1 não abriu").arg(m_handlers.first().janela));
}

void Roteiro::registra(const QString &texto)
{
    m_log.write((texto + u'\n').toUtf8());
    m_log.flush();
}

void Roteiro::foto(QWidget *w, const QString &nome)
{
    if (!w)
        return;
    QApplication::processEvents();
    const QString arquivo = QStringLiteral("%1-%2.png").arg(++m_fotos, 2, 10, QChar(u'0')).arg(nome);
    w->grab().save(m_pasta.filePath(arquivo));
    registra(QStringLiteral("  [imagem] ") + arquivo);
}

QStringList Roteiro::mensagens()
{
    QStringList m;
    m.swap(m_mensagens);
    return m;
}

void Roteiro::atende()
{
    if (m_atendendo)
        return;
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        return;
    if (m_atendidas.contains(w)) {
        // A window its handler did not manage to close (a refusal the walk did not expect) ends
        // the walk after a while, so that the walk always ends.
        if (w != m_parada) {
            m_parada = w;
            m_desde.restart();
        } else if (m_desde.elapsed() > 10000) {
            foto(w, QStringLiteral("parada"));
            interrompe(QStringLiteral("a janela %1 (\"%2\") ficou aberta%3")
                           .arg(w->objectName(), w->windowTitle(),
                                m_ultimaMensagem.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" depois da mensagem: ") + m_ultimaMensagem));
        }
        return;
    }
    m_atendidas.append(w);
    m_atendendo = true;
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        registra(QStringLiteral("  [mensagem] ") + box->text());
        m_mensagens << box->text();
        m_ultimaMensagem = box->text();
        foto(box, QStringLiteral("mensagem"));
        // A question is answered Yes; the walk's steps only ask what they mean to do.
        if (box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else
            box->accept();
    } else if (!m_handlers.isEmpty()) {
        const Handler handler = m_handlers.takeFirst();
        m_ultimaMensagem.clear();
        registra(QStringLiteral("  [janela] ") + w->objectName() + " \"" + w->windowTitle() + "\"");
        if (w->objectName() != handler.janela) {
            foto(w, QStringLiteral("inesperada"));
            interrompe(QStringLiteral("abriu a janela %1 (\"%2\") quando se esperava a janela %3")
                           .arg(w->objectName(), w->windowTitle(), handler.janela));
        }
        handler.acao(w);
    } else {
        registra(QStringLiteral("  [janela inesperada, fechada] ") + w->objectName());
        foto(w, QStringLiteral("inesperada"));
        w->close();
    }
    m_atendendo = false;
}

QWidget *Roteiro::janela(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

int Roteiro::coluna(const QAbstractItemModel *model, const QString &campo)
{
    for (int c = 0; model && c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString().compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QList<int> Roteiro::linhasCom(QTableView *grid, const QString &campo, const QString &texto)
{
    QList<int> linhas;
    const QAbstractItemModel *m = grid ? grid->model() : nullptr;
    const int c = coluna(m, campo);
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, c).data().toString() == texto)
            linhas << r;
    return linhas;
}

int Roteiro::exigeLinha(QTableView *grid, const QString &campo, const QString &texto)
{
    const QList<int> linhas = linhasCom(grid, campo, texto);
    if (linhas.isEmpty())
        interrompe(QStringLiteral("nenhuma linha da grade %1 tem %2 = %3")
                       .arg(grid ? grid->objectName() : QStringLiteral("(nenhuma)"), campo, texto));
    return linhas.first();
}

void Roteiro::clica(QTableView *grid, int linha, const QString &campo, bool duplo)
{
    const int c = grid && grid->model() ? coluna(grid->model(), campo) : -1;
    if (c < 0 || linha < 0 || linha >= grid->model()->rowCount())
        interrompe(QStringLiteral("a célula %1 da linha %2 não existe na grade %3")
                       .arg(campo).arg(linha + 1)
                       .arg(grid ? grid->objectName() : QStringLiteral("(nenhuma)")));
    const QModelIndex i = grid->model()->index(linha, c);
    grid->scrollTo(i);
    const QPoint centro = grid->visualRect(i).center();
    if (duplo) {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centro);
    } else {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centro);
    }
    QApplication::processEvents();
}

void Roteiro::espera(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}
