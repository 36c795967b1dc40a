#pragma once

#include "labels/LabelJob.h"
#include "labels/TEtiqueta.h"

#include <QObject>
#include <QVariant>

#include <atomic>
#include <cstdio>
#include <exception>

// Lives on the user-interface thread and tells when a label job has been freed.
class MonitorTrabalhosEtiqueta : public QObject {
    Q_OBJECT
signals:
    void trabalhoLiberado();
};

// The job of one label request: numbers, checks, registers and prints every label of its own
// copy of the request, reports progress to the caller's objects on the user-interface thread and
// frees itself when it ends. Jobs wait in a queue and run on a bounded set of threads: port jobs
// on one thread, in turn, through the process-wide lock; spooler jobs on up to
// maxSpoolJobs threads alongside. Threads start as jobs arrive and end when the queue is
// empty, so threads and memory stay flat however many labels are asked for.
//
// Create jobs on the user-interface thread, with the module's database open: each job's
// connection is a twin of Data_Base() with the same company. Nothing a job does reaches its
// caller as an exception.
class TGeraEtiquetaTesteira : public QObject {
    Q_OBJECT
public:
    // Copies and prepares the request and queues its job. The returned pointer is valid only
    // while the job waits or runs (until processoTerminado()).
    static TGeraEtiquetaTesteira *CriarEtq(const TEtiqueta &etq, bool etqInterna);
    // Queues `quantidade` jobs of one request, one label each as CriarEtq would make them; the
    // request is kept once and each job is made when its turn comes.
    static void CriarEtqs(const TEtiqueta &etq, bool etqInterna, int quantidade);

    bool processoTerminado() const { return m_job.processoTerminado(); }
    // Asks the job to stop before its next label.
    void Terminate() { m_interromper.store(true); }

    // How long the confirmation panel stays up after each label (default 800 ms; the
    // environment variable CONFERENCIA_PAUSA_ETIQUETA_MS sets the starting value).
    static int pausaConfirmacao();
    static void definirPausaConfirmacao(int ms);

    // Spooler jobs that may run at once (each holds a database connection).
    static constexpr int maxSpoolJobs = 4;

    // Jobs queued or running and not yet freed.
    static int trabalhosEmAndamento();
    // Threads serving label jobs now (at most 1 + maxSpoolJobs).
    static int threadsInUse();
    // Drops the jobs that have not started (nothing of them was registered) and asks the
    // running ones to stop before their next label; returns how many were dropped.
    static int descartarFila();
    // An object on the user-interface thread that tells when a job was freed.
    static MonitorTrabalhosEtiqueta *monitor();

    ~TGeraEtiquetaTesteira() override;

signals:
    // Emitted on the job's thread as the job ends, after the lock is released.
    void trabalhoEncerrado();

private:
    TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna);
    TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna, const QString &conninfo,
                          const QVariant &empresa, const QString &papel, bool empresaLida);
    friend struct FilaEtiquetas;

    void run(); // Execute, on a queue thread
    bool isInterruptionRequested() const { return m_interromper.load(); }
    void IniciarProcesso();
    void executarEtiquetas();
    // After an error that ends the job inside a label: says so (an abort has said it already),
    // cancels the box the label registered and undoes its second-copy mark.
    void encerrarCaixa(std::exception_ptr erro, bool segundaViaMarcada);

    void IniciarStatus();
    void IniciarBarraProgresso();
    void AvancarBarraProgresso();
    void AtualizarStatusImpressas();
    void AtualizarRastreabilidade();
    void AtualizarResumo();
    void AtualizarPallet();
    void AtualizarSaldoProducao();
    void MostrarConfirmaPesagem();
    void OcultarConfirmaPesagem();

    LabelJob m_job;
    TEtiqueta &etiqueta; // the job's copy
    QString m_conninfo;
    QVariant m_empresa;
    QString m_papel;
    bool m_empresaLida = false;
    std::atomic<bool> m_interromper{false};
};

// Waits, with the event loop running, until every label job of the process has ended and been
// freed (LibExit). With a limit (ms), gives up after it and returns false.
bool aguardaTrabalhosEtiqueta(int limiteMs = -1);

// Shut-down (LibExit): waits up to limiteMs for every label job, then cuts every job off its
// callers (LabelJob::detachCallers): a job still running goes on without touching a screen, a
// dialog or the data module. When some are left, drops the jobs that have not started, asks the
// running ones to stop, waits a little more and writes to `relatorio` what it left behind. True
// when every job had ended.
bool encerraTrabalhosEtiqueta(int limiteMs, std::FILE *relatorio);
