#pragma once

#include "db/Statement.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db
{

// A statement's text held as lines, edited line by line. Every change tells the owner (a query
// closes and parses its parameters again).
class SqlText
{
public:
    SqlText() = default;
    explicit SqlText(std::function<void()> changed) : m_changed(std::move(changed)) {}
    SqlText(const SqlText &other) : m_lines(other.m_lines), m_statement(other.m_statement) {} // the copy has no owner
    SqlText &operator=(const SqlText &other);

    void clear();
    void add(const QString &line);
    SqlText &operator<<(const QString &line)
    {
        add(line);
        return *this;
    }
    void insert(int index, const QString &line);
    void removeAt(int index);
    void replace(int index, const QString &line);
    // Replaces everything; the text is split into lines at line breaks.
    void setText(const QString &text);
    void setLines(const QStringList &lines);
    // A statement of a companion file: its text, and its name until the text is edited.
    void setText(const Statement &statement);
    void setLines(const Statement &statement) { setText(statement); }

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QString &at(int index) const { return m_lines.at(index); }
    const QStringList &lines() const { return m_lines; }
    int indexOf(const QString &line, int from = 0) const
    {
        return int(m_lines.indexOf(line, from));
    }
    int lastIndexOf(const QString &line) const { return int(m_lines.lastIndexOf(line)); }
    // The lines joined with line breaks.
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    // The catalogue name of the statement this text is; empty once edited line by line or given
    // a text of no statement.
    const QString &statement() const { return m_statement; }

private:
    void changed()
    {
        m_statement.clear();
        if (m_changed)
            m_changed();
    }
    QStringList m_lines;
    QString m_statement;
    std::function<void()> m_changed;
};

} // namespace db
