#pragma once

#include <QByteArray>
#include <QString>

namespace labels {

// A printer port opened for writing: the device or file that a port name stands for.
//
// "LPT1".."LPT4" (any letter case; "PRN" is LPT1) are /dev/lp0../dev/lp3 and "COM1".."COM4" are
// /dev/ttyS0../dev/ttyS3, unless the environment variable CONFERENCIA_PORTA_<NAME> (for example
// CONFERENCIA_PORTA_COM1=/dev/ttyUSB0) maps the name elsewhere; any other name is the file or
// device it names, created when missing and rewritten. A terminal device is switched to raw
// output, as a serial port sends the bytes unchanged.
class PrinterPort {
public:
    PrinterPort() = default;
    PrinterPort(const PrinterPort &) = delete;
    PrinterPort &operator=(const PrinterPort &) = delete;
    ~PrinterPort(); // closes silently when still open

    // The path a port name is opened as.
    static QString caminho(const QString &porta);

    // Each step throws std::runtime_error with the system's reason on failure.
    void abrir(const QString &porta);
    void escrever(const QByteArray &dados);
    void fechar();

private:
    int fd_ = -1;
};

} // namespace labels
