#pragma once

#include <QString>
#include <QStringList>

// The active user-interface language, numbered from 1: 1 Portuguese, 2 Spanish, 3 English.
// Portuguese is the screens' own text; choosing Spanish or English installs the module's
// translation in the application, which tells every open window to translate itself
// (QEvent::LanguageChange). Numbers a user reads and types follow it (moduleLocale()); dates,
// stored texts and data from the database keep their forms.
class LangDispatcher {
public:
    int activeLanguage() const { return m_active; }
    // A number outside 1..3 is ignored.
    void setActiveLanguage(int language);
    const QStringList &languageNames() const { return m_names; }

    // The language the application's texts are in now (1 when no translation is installed).
    static int installedLanguage();

private:
    QStringList m_names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                        QStringLiteral("English")};
    int m_active = 1;
};
