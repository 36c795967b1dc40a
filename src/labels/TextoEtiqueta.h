#pragma once

#include "data/ErroTraduzido.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

namespace labels {

// A message of the label routines in two forms: as the user reads it (the current language) and
// in Portuguese, the form a cancellation reason keeps in the database whatever the language.
// Built from a QT_TRANSLATE_NOOP literal of `contexto`; arg() fills both forms alike.
struct TextoEtiqueta {
    QString exibido;
    QString portugues;

    TextoEtiqueta() = default;
    TextoEtiqueta(const char *contexto, const char *fonte)
        : exibido(QCoreApplication::translate(contexto, fonte)), portugues(QString::fromUtf8(fonte))
    {
    }
    // A text that is the same in every language (data, a server's message).
    static TextoEtiqueta igual(const QString &texto) { return {texto, texto}; }

    template <typename... Args>
    TextoEtiqueta arg(const Args &...args) const
    {
        return {exibido.arg(args...), portugues.arg(args...)};
    }
    // Sentences one after the other, each already whole in its language.
    TextoEtiqueta operator+(const TextoEtiqueta &depois) const
    {
        return {exibido + depois.exibido, portugues + depois.portugues};
    }

private:
    TextoEtiqueta(QString e, QString p) : exibido(std::move(e)), portugues(std::move(p)) {}
};

// A failure of the label routines with a message of their own: message() is the Portuguese form
// (it may end up as a cancellation reason), exibido() and what() the user's language.
class ErroEtiqueta : public ErroTraduzido {
public:
    explicit ErroEtiqueta(const TextoEtiqueta &texto) : ErroTraduzido(texto.portugues, texto.exibido) {}
};

// An error's text in both forms: a label routine's own message in the user's language and in
// Portuguese, any other (a server's, the system's) as it came.
inline TextoEtiqueta textoDoErro(const std::exception &e)
{
    if (auto *proprio = dynamic_cast<const ErroTraduzido *>(&e)) {
        TextoEtiqueta t = TextoEtiqueta::igual(proprio->message());
        t.exibido = proprio->exibido();
        return t;
    }
    if (auto *d = dynamic_cast<const db::Error *>(&e))
        return TextoEtiqueta::igual(d->message());
    return TextoEtiqueta::igual(QString::fromUtf8(e.what()));
}

} // namespace labels
