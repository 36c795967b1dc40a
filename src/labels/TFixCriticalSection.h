#pragma once

#include <QMutex>

// The process-wide lock of the label jobs that print through a port: one job at a time from its
// first label to its last. Created on first use and never freed, as the module keeps it for the
// life of the process.
class TFixCriticalSection : public QMutex {
public:
    static TFixCriticalSection &instance();

private:
    TFixCriticalSection() = default;
};
