/*
 * Records messages in tests instead of showing them, and answers questions from a queue.
 * Construction installs the object and keeps the service it replaced; destruction puts that one
 * back, so overlapping instances must be destroyed in reverse order of construction. Messages of
 * all kinds go into one list, which both texts() overloads read in order of arrival.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace uitest {

ScriptedDialogs::ScriptedDialogs()
    : m_previous(ui::Dialogs::install(this))
{
}

ScriptedDialogs::~ScriptedDialogs() { ui::Dialogs::install(m_previous); }

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList result;
    for (const Shown &s : shown)
        if (s.kind == kind)
            result << s.text;
    return result;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        result << s.text;
    return result;
}

void ScriptedDialogs::warning(const QString &text) { shown.append({Kind::Warning, text}); }

void ScriptedDialogs::information(const QString &text) { shown.append({Kind::Information, text}); }

void ScriptedDialogs::error(const QString &text) { shown.append({Kind::Error, text}); }

bool ScriptedDialogs::question(const QString &text)
{
    shown.append({Kind::Question, text});
    // The question is recorded before this check, so an unanswered one still appears in texts().
    // ADD_FAILURE marks the test failed without stopping it, so the caller carries on with No.
    if (m_answers.empty()) {
        ADD_FAILURE() << "unanswered question: " << text.toStdString();
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

void ScriptedDialogs::standardMessage(const QString &text, int fontSize, bool errorSound)
{
    shown.append({Kind::StandardMessage, text, fontSize, errorSound});
}

const char *kindName(ui::Dialogs::Kind kind)
{
    switch (kind) {
    case ui::Dialogs::Kind::Warning: return "warning";
    case ui::Dialogs::Kind::Information: return "information";
    case ui::Dialogs::Kind::Error: return "error";
    case ui::Dialogs::Kind::Question: return "question";
    case ui::Dialogs::Kind::StandardMessage: return "standard message";
    }
    return "?";
}

} // namespace uitest
