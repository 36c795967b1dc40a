#pragma once

#include <QString>
#include <QStringList>

// The active user-interface language, numbered from 1: 1 Portuguese, 2 Spanish, 3 English.
// The screens carry their Portuguese texts only; the number is what the host selects.
class LangDispatcher {
public:
    int activeLanguage() const { return m_active; }
    // A number outside 1..3 is ignored.
    void setActiveLanguage(int language)
    {
        if (language >= 1 && language <= m_names.size())
            m_active = language;
    }
    const QStringList &languageNames() const { return m_names; }

private:
    QStringList m_names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                        QStringLiteral("English")};
    int m_active = 1;
};
