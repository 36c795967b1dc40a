#pragma once

#include <QString>

// Output routines for finished printer texts (template labels and direct-mode field labels).

// Sends `texto` in UTF-8 followed by CR LF: "GENERIC" (any letter case) as a raw job to the
// first printer whose name contains "Generic"; "TSPRN" (exact letters) as a text job to the
// current printer; any other name to the port, device, shared printer or file it names
// (PrinterPort::destino), one label at a time per port. A blank text sends nothing. Every
// failure, a "GENERIC" port without such a printer included, throws std::runtime_error with
// "Problemas ao abrir conexão com a porta <porta> da impressora !".
void EnviarImpressora(const QString &texto, const QString &porta);

// Sends the UTF-8 bytes of `texto` (no line end added) as a raw document named "Spooler Document
// Name" to the first printer whose upper-cased name contains `parteNome` upper-cased, which
// becomes the process's current printer. Returns whether the job was scheduled: false, and
// nothing printed, when no printer matches or a step of the job fails.
[[nodiscard]] bool ImprimirSpoolRaw(const QString &parteNome, const QString &texto);
