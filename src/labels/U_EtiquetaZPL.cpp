#include "labels/U_EtiquetaZPL.h"

#include "labels/PrinterPort.h"
#include "labels/Spooler.h"
#include "labels/TextoEtiqueta.h"

#include <stdexcept>

using labels::PrinterPort;
using labels::Spooler;

void EnviarImpressora(const QString &texto, const QString &porta)
{
    if (texto.trimmed().isEmpty())
        return;
    // Also a cancellation reason: Portuguese there, the user's language on the screen.
    const auto erro = [&] {
        return labels::ErroEtiqueta(
            labels::TextoEtiqueta("U_EtiquetaZPL", QT_TRANSLATE_NOOP("U_EtiquetaZPL", "Problemas ao abrir conexão "
                                                                                      "com a porta %1 da impressora !"))
                .arg(porta));
    };
    if (porta.toUpper() == u"GENERIC") {
        if (!ImprimirSpoolRaw(QStringLiteral("Generic"), texto))
            throw erro();
        return;
    }
    const QByteArray dados = texto.toUtf8() + "\r\n";
    if (porta == u"TSPRN") {
        if (!Spooler::imprimir({}, dados, Spooler::formatoTexto, QStringLiteral("Etiqueta")).ok())
            throw erro();
        return;
    }
    try {
        PrinterPort saida;
        saida.abrir(porta);
        saida.escrever(dados);
        saida.fechar();
    } catch (const std::exception &) {
        throw erro();
    }
}

bool ImprimirSpoolRaw(const QString &parteNome, const QString &texto)
{
    const QString procurada = parteNome.toUpper();
    for (const QString &nome : Spooler::impressoras()) {
        if (nome.toUpper().contains(procurada)) {
            Spooler::selecionarImpressora(nome);
            // By its name: another label may select another printer meanwhile.
            return Spooler::imprimir(nome, texto.toUtf8(), Spooler::formatoRaw,
                                     QStringLiteral("Spooler Document Name"))
                .ok();
        }
    }
    // Whatever printer happens to be current is not the one a "GENERIC" port asks for.
    return false;
}
