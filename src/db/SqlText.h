#pragma once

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
    SqlText(const SqlText &other) : m_lines(other.m_lines) {} // the copy has no owner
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

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }
    QStringList m_lines;
    std::function<void()> m_changed;
};

} // namespace db
