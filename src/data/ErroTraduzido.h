#pragma once

#include "db/Error.h"

#include <QByteArray>
#include <QString>

// A failure with a message of the module's own, in two forms: what() in the user's language
// (what the error dialog shows) and message() in Portuguese, the form that is written to the
// database when the message becomes a record (a label's cancellation reason).
class ErroTraduzido : public db::Error {
public:
    ErroTraduzido(const QString &portugues, const QString &exibido)
        : db::Error(portugues), m_exibido(exibido), m_exibidoUtf8(exibido.toUtf8())
    {
    }
    const QString &exibido() const { return m_exibido; }
    const char *what() const noexcept override { return m_exibidoUtf8.constData(); }

private:
    QString m_exibido;
    QByteArray m_exibidoUtf8;
};
