#pragma once

#include <QObject>
#include <QStringList>

namespace uitest {

// An exception hook for tests: records the message of every exception that reached it (and the
// sender's object name). Installed while it lives; uninstalls at the end.
class ExceptionRecorder {
public:
    ExceptionRecorder();
    ~ExceptionRecorder();

    QStringList messages;
    QStringList senders;
};

} // namespace uitest
