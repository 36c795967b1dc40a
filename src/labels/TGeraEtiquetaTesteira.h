#pragma once

#include "labels/LabelJob.h"
#include "labels/TEtiqueta.h"

#include <QThread>
#include <QVariant>

#include <atomic>
#include <exception>

// Lives on the user-interface thread and tells when a label job has been freed.
class MonitorTrabalhosEtiqueta : public QObject {
    Q_OBJECT
signals:
    void trabalhoLiberado();
};

// The worker of one label request: numbers, checks, registers and prints every label of its own
// copy of the request, reports progress to the caller's objects on the user-interface thread and
// frees itself when the job ends. Jobs that print through a port take turns through the
// process-wide lock; spooler jobs run alongside, a few at a time.
//
// Create it on the user-interface thread, with the module's database open: the job's connection
// is a twin of Data_Base() with the same company. Nothing the job does reaches its caller as an
// exception.
class TGeraEtiquetaTesteira : public QThread {
    Q_OBJECT
public:
    // Copies and prepares the request and starts the job. The returned pointer is valid only
    // while the job runs (until processoTerminado()).
    static TGeraEtiquetaTesteira *CriarEtq(const TEtiqueta &etq, bool etqInterna);

    bool processoTerminado() const { return m_job.processoTerminado(); }
    // Asks the job to stop before its next label.
    void Terminate() { requestInterruption(); }

    // How long the confirmation panel stays up after each label (default 800 ms; the
    // environment variable CONFERENCIA_PAUSA_ETIQUETA_MS sets the starting value).
    static int pausaConfirmacao();
    static void definirPausaConfirmacao(int ms);

    // Spooler jobs that may run at once (each holds a database connection).
    static constexpr int maxTrabalhosSpool = 4;

    // Jobs created and not yet freed (user-interface thread).
    static int trabalhosEmAndamento();
    // An object on the user-interface thread that tells when a job was freed.
    static MonitorTrabalhosEtiqueta *monitor();

    ~TGeraEtiquetaTesteira() override;

signals:
    // Emitted on the worker as the job ends, after the lock is released.
    void trabalhoEncerrado();

protected:
    void run() override; // Execute

private:
    TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna);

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
    bool m_empresaLida = false;
};

// Waits, with the event loop running, until every label job of the process has ended and been
// freed (LibExit). With a limit (ms), gives up after it and returns false.
bool aguardaTrabalhosEtiqueta(int limiteMs = -1);
