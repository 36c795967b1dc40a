/*
 * Edits a statement's text as a list of lines; each edit ends in changed(), which drops the
 * statement's name and calls the owner's callback if there is one.
 */
#include "db/SqlText.h"

#include <QRegularExpression>

namespace db
{

SqlText &SqlText::operator=(const SqlText &other)
{
    if (this != &other) {
        m_lines = other.m_lines;
        changed();
        // changed() has just cleared the name, so it is copied last; the callback stays the
        // target's own.
        m_statement = other.m_statement;
    }
    return *this;
}

void SqlText::clear()
{
    m_lines.clear();
    changed();
}

void SqlText::add(const QString &line)
{
    m_lines.append(line);
    changed();
}

void SqlText::insert(int index, const QString &line)
{
    m_lines.insert(index, line);
    changed();
}

void SqlText::removeAt(int index)
{
    m_lines.removeAt(index);
    changed();
}

void SqlText::replace(int index, const QString &line)
{
    m_lines[index] = line;
    changed();
}

void SqlText::setText(const QString &text)
{
    // The pair comes first in the pattern, so "a\r\nb" gives two lines, not three.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    m_lines = text.isEmpty() ? QStringList() : text.split(breaks);
    changed();
}

void SqlText::setText(const Statement &statement)
{
    setText(statement.text());
    m_statement = statement.name();
}

void SqlText::setLines(const QStringList &lines)
{
    m_lines = lines;
    changed();
}

} // namespace db
