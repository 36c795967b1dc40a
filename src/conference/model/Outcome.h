#pragma once

#include <QString>
#include <QStringList>

namespace model
{

// What a rule of a count answers, for the screen to show: nothing to say, a refusal with the
// system's text and the field it concerns (the screen puts the focus there), a question the
// user answers Yes or No, or a warning or information after which the action goes on.
struct Outcome {
    enum class Kind {
        Ok,          // the rule lets the action go on
        Refused,     // the action stops; `message` says why
        Question,    // the action goes on only when the user answers Yes to `message`
        Warning,     // `message` is shown as a warning and the action goes on
        Information, // `message` is shown as information and the action goes on
        Error,       // the action stops with an error message (not a warning)
    };

    Kind kind = Kind::Ok;
    QString message; // the system's text, in the user's language
    QString field;   // the field the message concerns (a dataset field name), or empty

    static Outcome ok() { return {}; }
    static Outcome refused(const QString &message, const QString &field = {})
    {
        return {Kind::Refused, message, field};
    }
    static Outcome question(const QString &message, const QString &field = {})
    {
        return {Kind::Question, message, field};
    }
    static Outcome warning(const QString &message, const QString &field = {})
    {
        return {Kind::Warning, message, field};
    }
    static Outcome information(const QString &message, const QString &field = {})
    {
        return {Kind::Information, message, field};
    }
    static Outcome error(const QString &message, const QString &field = {})
    {
        return {Kind::Error, message, field};
    }

    bool isOk() const { return kind == Kind::Ok; }
    bool stops() const { return kind == Kind::Refused || kind == Kind::Error; }
};

} // namespace model
