#pragma once

#include "ui/framework/Dialogs.h"

#include <QList>
#include <QString>
#include <deque>

namespace uitest {

// Dialogs for tests: records every message (kind and text) and answers questions from a queue.
// Installed while it lives; the previous service comes back when it is destroyed.
class ScriptedDialogs : public ui::Dialogs {
public:
    struct Shown {
        Kind kind;
        QString text;
        int fontSize = 0;        // standard message only
        bool errorSound = false; // standard message only
        bool operator==(const Shown &other) const { return kind == other.kind && text == other.text; }
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers of the next questions, in order (true = Yes). A question without a queued answer
    // fails the test and is answered No.
    void answer(bool yes) { m_answers.push_back(yes); }

    QList<Shown> shown;
    // Texts of the messages of one kind, in order.
    QStringList texts(Kind kind) const;
    QStringList texts() const;
    void clear() { shown.clear(); }

    void warning(const QString &text) override;
    void information(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    void standardMessage(const QString &text, int fontSize, bool errorSound) override;

private:
    std::deque<bool> m_answers;
    ui::Dialogs *m_previous;
};

const char *kindName(ui::Dialogs::Kind kind);

} // namespace uitest
