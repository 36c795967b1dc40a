#pragma once

#include "db/SqlText.h"

namespace db
{

// The statements through which a dataset's cached changes reach the database. In each, ":X"
// takes the row's new value of field X and ":OLD_X" its value before the change.
class UpdateSql
{
public:
    SqlText &modifySql() { return m_modify; }
    SqlText &insertSql() { return m_insert; }
    SqlText &deleteSql() { return m_delete; }
    const SqlText &modifySql() const { return m_modify; }
    const SqlText &insertSql() const { return m_insert; }
    const SqlText &deleteSql() const { return m_delete; }

    // A modify or delete statement that touches no row means the row changed under us: applying
    // fails rather than losing the change silently. Off for statements that legitimately may
    // touch none.
    bool checkRowsAffected() const { return m_checkRows; }
    void setCheckRowsAffected(bool check) { m_checkRows = check; }

private:
    SqlText m_modify;
    SqlText m_insert;
    SqlText m_delete;
    bool m_checkRows = true;
};

} // namespace db
