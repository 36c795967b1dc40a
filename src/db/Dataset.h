#pragma once

#include "db/Error.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <functional>
#include <vector>

namespace db
{

class DatasetObserver;

// A cached change whose row is no longer as it was read: its modify or delete statement touched
// no row, as another user changed or deleted the row meanwhile.
class RowChanged : public Error
{
public:
    using Error::Error;
};

// What a cached change of a row is.
enum class UpdateStatus { Unmodified = 0, Modified = 1, Inserted = 2, Deleted = 3 };

// A query whose rows are edited in memory: states Browse/Edit/Insert, events, and a change log
// (cached updates) that reaches the database only through applyUpdates() and the UpdateSql
// statements. Moving the cursor while editing posts the row (or cancels it when untouched).
class Dataset : public Query
{
public:
    using Event = std::function<void(Dataset &)>;

    Dataset() = default;
    explicit Dataset(Connection &connection) : Query(connection) {}
    ~Dataset() override;

    // Editing.
    void edit();         // Browse -> Edit on the current row (an empty dataset inserts instead)
    void insert();       // a new row before the current one, state Insert
    void append();       // a new row at the end, state Insert
    void post();         // the edited row joins the change log; state Browse
    void cancel();       // drops the pending edit or the inserted row
    void deleteRecord(); // removes the current row, logging its deletion
    bool modified() const { return m_modified; } // a field was written since edit/insert

    // Cached updates.
    UpdateSql &updateSql() { return m_updateSql; }
    const UpdateSql &updateSql() const { return m_updateSql; }
    void setUpdateSql(const UpdateSql &statements) { m_updateSql = statements; }
    // Runs the statements for every logged change: deletions first, then modifications and
    // insertions in row order. Outside a transaction all of them run in one of their own;
    // inside the caller's, a failure leaves the rollback to the caller. The log is kept
    // either way (commitUpdates clears it), so a failed apply can be retried.
    void applyUpdates();
    void commitUpdates(); // forgets the log: the rows as they are now are the originals
    void cancelUpdates(); // undoes every logged change in memory
    void cancelDeletions(); // brings back the logged deletions' rows, other changes kept
    bool updatesPending() const;
    UpdateStatus updateStatus() const; // of the current row

    // Events (empty = none). A before-event may throw db::Abort to stop the operation.
    Event beforeOpen, afterOpen, beforeClose, afterClose, afterScroll;
    Event beforeEdit, afterEdit, beforeInsert, afterInsert, onNewRecord;
    Event beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete;

    // While disabled (nested), observers such as item models hear nothing; enabling them again
    // resets them.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    void addObserver(DatasetObserver *observer);
    void removeObserver(DatasetObserver *observer);

protected:
    void doBeforeOpen() override;
    void doAfterOpen() override;
    void doOpenFailed() override;
    void doBeforeClose() override;
    void doAfterClose() override;
    void doAfterScroll() override;
    void checkBrowseMode() override;
    void fieldWritten(int column) override;

private:
    struct DeletedRow {
        RowData row;
        int position;
    };
    void startInsert(int position);
    void restoreDeleted(std::vector<RowData> &rows);
    void runUpdate(const SqlText &statement, const std::vector<QVariant> &values,
                   const std::vector<QVariant> *old, bool checkRows);
    template <typename F> void notify(F &&f);

    UpdateSql m_updateSql;
    std::vector<DeletedRow> m_deleted;
    std::vector<DatasetObserver *> m_observers;
    int m_disabled = 0;
    bool m_modified = false;
    int m_insertedAt = -1;
};

} // namespace db
