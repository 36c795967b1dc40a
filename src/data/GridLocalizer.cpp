/*
 * Parses the caption file into one ID-to-text table per section and answers lookups from the
 * selected table. A successful load drops the selection, so setLanguageIndex() must follow it, and
 * the localiser must be active, before text() gives anything but the fallback.
 */
#include "data/GridLocalizer.h"

#include "data/TDataModule_Library.h"

#include <QFile>

bool GridLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QVector<Language> languages;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            languages.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        // Only the first "=" splits: "A=b=c" gives ID "A" and text "b=c". Lines ahead of the first
        // section, or with no ID, are dropped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !languages.isEmpty())
            languages.last().texts.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    m_languages = languages;
    m_index = -1;
    return true;
}

QStringList GridLocalizer::languages() const
{
    QStringList names;
    for (const auto &l : m_languages)
        names << l.name;
    return names;
}

void GridLocalizer::setLanguageIndex(int index)
{
    // With three languages, 5 selects 2 and -4 selects 0; an empty list would give qBound a
    // maximum below its minimum.
    m_index = m_languages.isEmpty() ? -1 : qBound(0, index, int(m_languages.size()) - 1);
}

QString GridLocalizer::text(const QString &id, const QString &fallback) const
{
    if (!m_active || m_index < 0)
        return fallback;
    return m_languages.at(m_index).texts.value(id, fallback);
}

GridLocalizer *gridLocalizer()
{
    // Points into the data module, so it must not be kept beyond that object's life.
    return DataModule_Library ? &DataModule_Library->cxLocalizer : nullptr;
}
