#pragma once

#include "labels/Spooler.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace labels {

// A printer port opened for writing: the device, file or shared printer that a port name stands
// for (PrinterPort::destino).
//
// A device or file is held under an exclusive lock (flock) from opening to closing, so that one
// label at a time reaches it, from this process or any other. Waiting for that lock and waiting
// for the port to take more data are each bounded by the setting CONFERENCIA_PORTA_LIMITE_MS
// (milliseconds, 30000 when unset); a port that stays busy past it fails with the system's
// reason. A terminal device is switched to raw output, as a serial port sends the bytes
// unchanged.
class PrinterPort {
public:
    enum class Tipo { Arquivo, Dispositivo, Compartilhada };

    // What a port name means.
    //   Dispositivo    "COMn" / "LPTn" for any n >= 1, in any letter case, with or without a
    //                  trailing colon ("PRN" is LPT1, "AUX" is COM1): /dev/ttyS(n-1) /
    //                  /dev/lp(n-1), unless the environment variable CONFERENCIA_PORTA_<NAME>
    //                  (upper case, no colon; for example CONFERENCIA_PORTA_COM5=/dev/ttyUSB0)
    //                  maps it elsewhere. It must exist: it is never created.
    //   Compartilhada  "\\host\queue" (or "//host/queue"): a raw job to the queue of the CUPS
    //                  server on that host, at the IPP port (ippPort()).
    //   Arquivo        any other name: the file it names, created when missing (mode 0600) and
    //                  rewritten. Only an absolute path opens: a relative one, or a name whose
    //                  last part is a symbolic link, is refused.
    struct Destino {
        Tipo tipo = Tipo::Arquivo;
        QString caminho;  // Arquivo, Dispositivo
        QString servidor; // Compartilhada
        QString fila;     // Compartilhada
    };
    static Destino destino(const QString &porta);

    // CONFERENCIA_PORTA_LIMITE_MS, or its default.
    static int limiteMs();

    PrinterPort();
    PrinterPort(const PrinterPort &) = delete;
    PrinterPort &operator=(const PrinterPort &) = delete;
    ~PrinterPort(); // closes silently when still open (an unfinished shared job is cancelled)

    // Each step throws std::runtime_error with the system's reason on failure.
    void abrir(const QString &porta);
    void escrever(const QByteArray &dados);
    void fechar();

private:
    int m_fd = -1;
    QString m_alvo; // for messages
    int m_limite = 0;
    bool m_falhou = false; // a write failed: closing does not finish a shared printer's job
    std::unique_ptr<Spooler::Remessa> m_remessa; // a shared printer's job
};

} // namespace labels
