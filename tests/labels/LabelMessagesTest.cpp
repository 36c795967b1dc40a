// The job's messages: shown on the user-interface thread while the worker waits.
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "labels/LabelJob.h"
#include "ui/framework/Dialogs.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// Has the parameters that a job's display function takes, so tests can hand it over directly.
void paraDialogos(const QString &texto, int tamanho, bool som)
{
    ui::dialogs().standardMessage(texto, tamanho, som);
}

// Runs `fn` on a worker thread while this thread's event loop serves its blocking calls.
void emOutraThread(const std::function<void()> &fn)
{
    QThread *worker = QThread::create(fn);
    // Created before the worker starts, otherwise a very short worker could finish unseen and the
    // wait would run to its limit.
    QSignalSpy fim(worker, &QThread::finished);
    worker->start();
    // This wait runs the event loop, which delivers the worker's blocking calls to this thread. A
    // plain QThread::wait() would leave both threads waiting for each other.
    ASSERT_TRUE(fim.wait(10000));
    delete worker;
}

} // namespace

TEST(LabelJobMessages, WorkerWaitsWhileTheMessageIsShownOnTheUserInterfaceThread)
{
    uitest::ScriptedDialogs dialogos;
    // The display runs on the thread this object lives in, here the test's own.
    QObject interfaceUsuario;
    LabelJob job(TEtiqueta{}, false);
    Qt::HANDLE mostradaEm = nullptr;
    std::atomic<bool> workerSeguiu{false};
    // Starts as true, so the test also fails if the display is never called.
    bool seguiuAntesDeFechar = true;
    job.definirExibidor(&interfaceUsuario, [&](const QString &t, int n, bool s) {
        mostradaEm = QThread::currentThreadId();
        // Gives a worker that does not wait enough time to set workerSeguiu before it is read.
        QThread::msleep(50);
        seguiuAntesDeFechar = workerSeguiu.load();
        paraDialogos(t, n, s);
    });
    emOutraThread([&] {
        job.MostrarMensagem(QStringLiteral("Informe o Lote!"), 35);
        workerSeguiu = true;
    });
    EXPECT_EQ(mostradaEm, QThread::currentThreadId());
    EXPECT_FALSE(seguiuAntesDeFechar);
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].kind, ui::Dialogs::Kind::StandardMessage);
    EXPECT_EQ(dialogos.shown[0].text, QStringLiteral("Informe o Lote!"));
    EXPECT_EQ(dialogos.shown[0].fontSize, 35);
    // The caller gave only text and size; the error sound is on by default.
    EXPECT_TRUE(dialogos.shown[0].errorSound);
    EXPECT_EQ(job.mensagemSincronizada, QStringLiteral("Informe o Lote!"));
    EXPECT_EQ(job.tamanhoFonteMsg, 35);
    EXPECT_TRUE(job.disparaSomErro);
}

TEST(LabelJobMessages, ExibirMensagemShowsTheJobsMessageFieldsAsTheyAre)
{
    uitest::ScriptedDialogs dialogos;
    LabelJob job(TEtiqueta{}, false);
    // With no context object there is no thread to switch to, so no event loop is needed.
    job.definirExibidor(nullptr, paraDialogos); // a direct call on this thread
    job.mensagemSincronizada = QStringLiteral("sem som");
    job.tamanhoFonteMsg = 9;
    job.disparaSomErro = false;
    job.ExibirMensagem();
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0].fontSize, 9);
    EXPECT_FALSE(dialogos.shown[0].errorSound);
}

// An exception thrown by the display on the interface thread comes out of MostrarMensagem on the
// worker, with its text kept.
TEST(LabelJobMessages, AFailureOfTheDisplayReachesTheWorker)
{
    QObject interfaceUsuario;
    LabelJob job(TEtiqueta{}, false);
    job.definirExibidor(&interfaceUsuario, [](const QString &, int, bool) {
        throw std::runtime_error("sem janela");
    });
    QString erro;
    emOutraThread([&] {
        // Caught inside the worker, because an exception that leaves a thread's function ends the
        // program.
        try {
            job.MostrarMensagem(QStringLiteral("x"), 12);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    EXPECT_EQ(erro, QStringLiteral("sem janela"));
}

TEST(LabelJobMessages, JobsTakeTheModuleWideDisplayWhenCreated)
{
    uitest::ScriptedDialogs dialogos;
    LabelJob::definirExibidorPadrao(nullptr, paraDialogos);
    LabelJob job(TEtiqueta{}, false);
    // The job above took its display when it was created, so clearing the default does not affect
    // it. Jobs created from here on have none.
    LabelJob::definirExibidorPadrao(nullptr, {});
    job.MostrarMensagem(QStringLiteral("Item em Pausa!"), 35);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Item em Pausa!")});

    LabelJob semExibidor(TEtiqueta{}, false);
    semExibidor.MostrarMensagem(QStringLiteral("ninguém vê"), 12);
    // Without a display the message is dropped without an error, and the count stays at 1.
    EXPECT_EQ(dialogos.shown.size(), 1);
}
