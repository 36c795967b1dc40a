#include "Roteiro.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

Roteiro::Roteiro(const QString &pasta) : m_pasta(pasta)
{
    m_pasta.mkpath(QStringLiteral("."));
    m_log.setFileName(m_pasta.filePath(QStringLiteral("roteiro.txt")));
    m_log.open(QIODevice::WriteOnly | QIODevice::Text);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { atende(); });
    m_timer.start(30);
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
        // A window its handler did not manage to close (a refusal the walk did not expect) is
        // closed after a while, so that the walk always ends.
        if (w != m_parada) {
            m_parada = w;
            m_desde.restart();
        } else if (m_desde.elapsed() > 10000) {
            registra(QStringLiteral("  [janela parada, fechada] ") + w->objectName());
            m_parada = nullptr;
            w->close();
        }
        return;
    }
    m_atendidas.append(w);
    m_atendendo = true;
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        registra(QStringLiteral("  [mensagem] ") + box->text());
        m_mensagens << box->text();
        foto(box, QStringLiteral("mensagem"));
        // A question is answered Yes; the walk's steps only ask what they mean to do.
        if (box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else
            box->accept();
    } else if (!m_handlers.isEmpty()) {
        const auto handler = m_handlers.takeFirst();
        registra(QStringLiteral("  [janela] ") + w->objectName() + " \"" + w->windowTitle() + "\"");
        handler(w);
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

void Roteiro::clica(QTableView *grid, int linha, const QString &campo, bool duplo)
{
    const QModelIndex i = grid->model()->index(linha, coluna(grid->model(), campo));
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
