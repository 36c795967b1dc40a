// PrinterPort::destino on any port name: a shared printer has a server and a queue with no
// separator in them, a device is /dev/lp(n-1) or /dev/ttyS(n-1) of the name's number, and any
// other name is the file it names, exactly as given (opening it then asks for a full path).
#include "Fuzz.h"

#include "labels/PrinterPort.h"

#include <QProcess>
#include <QRegularExpression>

namespace
{

using fuzz::exige;
using labels::PrinterPort;

QString descreve(const QString &porta, const PrinterPort::Destino &d)
{
    return QStringLiteral("porta «%1» tipo %2 caminho «%3» servidor «%4» fila «%5»")
        .arg(porta)
        .arg(int(d.tipo))
        .arg(d.caminho, d.servidor, d.fila);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    // Only the built-in names: a CONFERENCIA_PORTA_<NAME> setting would map a device elsewhere.
    static const bool semAjustes = [] {
        for (const QString &v : QProcess::systemEnvironment())
            if (v.startsWith(QStringLiteral("CONFERENCIA_PORTA_")))
                qunsetenv(v.section(u'=', 0, 0).toLocal8Bit().constData());
        return true;
    }();
    (void)semAjustes;

    fuzz::Entrada e(dados, tamanho);
    const QString porta = e.texto();
    const PrinterPort::Destino d = PrinterPort::destino(porta);
    const auto detalhe = [&] { return descreve(porta, d); };
    switch (d.tipo) {
    case PrinterPort::Tipo::Compartilhada:
        exige(d.caminho.isEmpty() && !d.servidor.isEmpty() && !d.fila.isEmpty(),
              "compartilhada: servidor e fila", detalhe);
        for (const QString &parte : {d.servidor, d.fila})
            exige(!parte.contains(u'/') && !parte.contains(u'\\') && parte == parte.trimmed(),
                  "compartilhada: partes sem separador nem brancos nas pontas", detalhe);
        break;
    case PrinterPort::Tipo::Dispositivo: {
        static const QRegularExpression nome(QStringLiteral("^(LPT|COM)([1-9][0-9]*):?$|^(PRN|AUX):?$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = nome.match(porta.trimmed());
        exige(m.hasMatch(), "dispositivo: só LPTn, COMn, PRN e AUX", detalhe);
        const bool lpt = m.captured(1).compare(QStringLiteral("LPT"), Qt::CaseInsensitive) == 0 ||
                         m.captured(3).compare(QStringLiteral("PRN"), Qt::CaseInsensitive) == 0;
        const qint64 n = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong() - 1;
        const QString esperado = (lpt ? QStringLiteral("/dev/lp%1") : QStringLiteral("/dev/ttyS%1")).arg(n);
        exige(d.caminho == esperado && d.servidor.isEmpty() && d.fila.isEmpty(),
              "dispositivo: o número do nome", detalhe);
        break;
    }
    case PrinterPort::Tipo::Arquivo:
        exige(d.caminho == porta && d.servidor.isEmpty() && d.fila.isEmpty(),
              "arquivo: o nome como veio", detalhe);
        break;
    }
    return 0;
}
