#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Translated texts of the grid's own captions ("traducaodevexpress.ini" beside the host's
// executable). The file is an INI text in UTF-8: one section per language, in file order, whose
// name is the language's name, and lines "ID=text" (the grids look texts up by ID):
//
//     [Portuguese (Brazil)]
//     NoDataToDisplay=<Nenhum dado para exibir>
//     [Spanish]
//     NoDataToDisplay=<No hay datos para mostrar>
//
// Blank lines and lines starting with ";" or "#" are ignored.
class GridLocalizer {
public:
    // Reads the file; a missing or unreadable file leaves the localiser as it was and returns
    // false.
    bool loadFromFile(const QString &path);
    QStringList languages() const;
    // Selects the language by 0-based index, clamped to the last one; none when there is none.
    void setLanguageIndex(int index);
    int languageIndex() const { return m_index; }
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    // The translated text of `id`, or `fallback` when inactive or not translated.
    QString text(const QString &id, const QString &fallback) const;

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;
    };
    QVector<Language> m_languages;
    int m_index = -1;
    bool m_active = false;
};

// The module's localiser (the data module's), or null outside start-up..LibExit.
GridLocalizer *gridLocalizer();
