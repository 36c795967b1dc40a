#pragma once

#include <QByteArray>
#include <QString>

#include "QtPrinters.h"

// Real printer ends for the label tests: a pseudo-terminal standing in for a serial port and a
// raw queue of the private CUPS daemon (scripts/lib/cups.sh) that captures each job's bytes.
namespace labeltest {

// A pseudo-terminal pair; the label code writes to the slave path, the test reads the master.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;
    QString slavePath() const { return m_slave; }
    // Everything written so far (waits up to `ms` for the first byte, then drains).
    QByteArray read(int ms = 2000);

private:
    int m_master = -1;
    int m_slaveKeep = -1; // kept open so that the master reads no hang-up between writes
    QString m_slave;
};

// A raw queue of its own on the private CUPS daemon; removed again at the end of the test.
class CaptureQueue {
public:
    // `name` is made unique for this process; it must not contain "Generic" unless meant to.
    explicit CaptureQueue(const QString &name);
    ~CaptureQueue();
    CaptureQueue(const CaptureQueue &) = delete;
    CaptureQueue &operator=(const CaptureQueue &) = delete;
    const QString &name() const { return m_name; }
    // The bytes of every job printed so far, once the queue has no pending job.
    QByteArray captured(int ms = 10000) const;
    // The queue refuses new jobs from now on (cupsreject), as a printer taken out of service.
    void reject() const;

    // The daemon is there (CUPS_SERVER set by scripts/test).
    static bool available();

private:
    QString m_name;
    QString m_file;
};

// The queues whose name contains "Generic" belong to one test at a time, of any test process
// on the private CUPS daemon: a "GENERIC" port prints on the first of them.
class GenericQueues {
public:
    GenericQueues();
    ~GenericQueues();
    GenericQueues(const GenericQueues &) = delete;
    GenericQueues &operator=(const GenericQueues &) = delete;

private:
    int m_fd = -1;
};

} // namespace labeltest
