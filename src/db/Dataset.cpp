/*
 * Keeps rows in memory, edits the current one through a separate buffer, and logs changes until
 * they are written to the database. edit(), insert() and append() fill m_buffer and set the state;
 * post() moves the buffer into the row and sets its status, while deleteRecord() moves rows that
 * were not newly inserted to m_deleted. applyUpdates() turns statuses and deletions into SQL but
 * leaves them set, so commitUpdates() has to follow a success, or the next apply sends the same
 * statements again. cancelUpdates() goes back to the old values instead.
 */
#include "db/Dataset.h"

#include "db/Connection.h"
#include "db/DatasetObserver.h"
#include "db/Error.h"

#include <algorithm>

namespace db
{

namespace
{
// Treats a field that was never assigned, an invalid QVariant as startInsert() puts in the buffer,
// like a null that has a type.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
} // namespace

Dataset::~Dataset()
{
    // Walks a copy with the member already emptied, so an observer calling removeObserver() from
    // the callback does not disturb the loop.
    const auto observers = m_observers;
    m_observers.clear();
    for (DatasetObserver *o : observers)
        o->datasetDestroyed(*this);
}

template <typename F> void Dataset::notify(F &&f)
{
    // Nothing is queued while controls are disabled; the full reset in enableControls() makes up
    // for what was skipped.
    if (m_disabled > 0)
        return;
    // The copy lets observers add or remove themselves during the round; one added now is first
    // told at the next notification.
    const auto observers = m_observers;
    for (DatasetObserver *o : observers)
        f(o);
}

void Dataset::addObserver(DatasetObserver *observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

// Calls nest: after two of these, only the second enableControls() notifies again.
void Dataset::disableControls()
{
    ++m_disabled;
}

void Dataset::enableControls()
{
    if (m_disabled == 0)
        return;
    if (--m_disabled == 0) {
        notify([this](DatasetObserver *o) { o->aboutToReset(*this); });
        notify([this](DatasetObserver *o) { o->resetDone(*this); });
        notify([this](DatasetObserver *o) { o->currentRowChanged(*this, currentIndex()); });
    }
}

// Open and close -----------------------------------------------------------------------------

void Dataset::doBeforeOpen()
{
    // Runs before observers hear of the reset, so an exception from the handler leaves them with
    // no reset begun.
    if (beforeOpen)
        beforeOpen(*this);
    notify([this](DatasetObserver *o) { o->aboutToReset(*this); });
}

// Ends the reset that doBeforeOpen() announced, so observers are not left waiting; afterOpen is
// not run.
void Dataset::doOpenFailed()
{
    notify([this](DatasetObserver *o) { o->resetDone(*this); });
}

void Dataset::doAfterOpen()
{
    m_deleted.clear();
    m_modified = false;
    notify([this](DatasetObserver *o) { o->resetDone(*this); });
    if (afterOpen)
        afterOpen(*this);
}

void Dataset::doBeforeClose()
{
    if (beforeClose)
        beforeClose(*this);
    // The edit is dropped directly rather than through cancel(), so no cancel handlers run.
    // beforeClose has run by now and could still post it.
    if (state() == DatasetState::Edit || state() == DatasetState::Insert) {
        setState(DatasetState::Browse); // a pending edit goes with the rows
        m_buffer.clear();
    }
    notify([this](DatasetObserver *o) { o->aboutToReset(*this); });
}

void Dataset::doAfterClose()
{
    m_deleted.clear();
    m_modified = false;
    m_insertedAt = -1;
    notify([this](DatasetObserver *o) { o->resetDone(*this); });
    if (afterClose)
        afterClose(*this);
}

void Dataset::doAfterScroll()
{
    notify([this](DatasetObserver *o) { o->currentRowChanged(*this, currentIndex()); });
    if (afterScroll)
        afterScroll(*this);
}

// Settles a pending edit before another operation. A new row holding only the defaults from
// onNewRecord counts as unmodified, so it is removed, not posted.
void Dataset::checkBrowseMode()
{
    if (state() == DatasetState::Edit || state() == DatasetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void Dataset::fieldWritten(int)
{
    m_modified = true;
    const int row = currentIndex();
    notify([this, row](DatasetObserver *o) { o->rowChanged(*this, row); });
}

// Editing ----------------------------------------------------------------------------------------

static void requireActive(const Dataset &d)
{
    if (!d.isActive())
        throw Error(QStringLiteral("Operação inválida com o conjunto de dados fechado."));
}

void Dataset::edit()
{
    requireActive(*this);
    if (state() == DatasetState::Edit || state() == DatasetState::Insert)
        return;
    // With no row to edit, editing means starting a new one.
    if (isEmpty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // The buffer is a copy, so the row keeps its values until post() and cancel() only has to drop
    // the buffer.
    m_buffer = rowValues(m_rows[size_t(currentIndex())]);
    setState(DatasetState::Edit);
    m_modified = false;
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::insert()
{
    requireActive(*this);
    checkBrowseMode();
    // The index is read after checkBrowseMode(), which may remove a row. With row 2 current, the
    // new row becomes 2 and the old one 3; without a current row (-1) it goes to 0.
    startInsert(qMax(currentIndex(), 0));
}

void Dataset::append()
{
    requireActive(*this);
    checkBrowseMode();
    startInsert(recordCount());
}

void Dataset::startInsert(int position)
{
    if (beforeInsert)
        beforeInsert(*this);
    notify([this, position](DatasetObserver *o) { o->aboutToInsertRow(*this, position); });
    RowData row;
    row.source = -1;
    m_rows.insert(m_rows.begin() + position, std::move(row));
    m_buffer.assign(size_t(fieldCount()), QVariant());
    m_insertedAt = position;
    setState(DatasetState::Insert);
    // Set before rowInserted is sent, so observers that ask for the current row already get the
    // new one.
    setCurrentIndex(position);
    notify([this, position](DatasetObserver *o) { o->rowInserted(*this, position); });
    if (onNewRecord) {
        // A row whose defaults could not be given is not left half-made.
        try {
            onNewRecord(*this);
        } catch (...) {
            cancel();
            throw;
        }
    }
    // Cleared after onNewRecord, so that writing defaults does not count as a change by the user.
    m_modified = false;
    if (afterInsert)
        afterInsert(*this);
    doAfterScroll();
}

void Dataset::post()
{
    requireActive(*this);
    if (state() != DatasetState::Edit && state() != DatasetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    // Taken after beforePost, since a handler that adds or removes rows would invalidate an
    // earlier reference.
    RowData &row = m_rows[size_t(currentIndex())];
    if (state() == DatasetState::Insert) {
        // Stays Inserted through later edits, so the row is written by one insert with its latest
        // values.
        row.status = int(UpdateStatus::Inserted);
    } else if (row.status == int(UpdateStatus::Unmodified)) {
        // Saved only on the first change, before the values are replaced. Posting A to B and then
        // B to C keeps A as the old value, which is what the OLD_ parameters and cancelUpdates()
        // need.
        row.old = std::make_unique<std::vector<QVariant>>(rowValues(row));
        row.status = int(UpdateStatus::Modified);
    }
    row.values = std::make_unique<std::vector<QVariant>>(std::move(m_buffer));
    m_buffer.clear();
    setState(DatasetState::Browse);
    m_modified = false;
    m_insertedAt = -1;
    const int index = currentIndex();
    notify([this, index](DatasetObserver *o) { o->rowChanged(*this, index); });
    if (afterPost)
        afterPost(*this);
}

void Dataset::cancel()
{
    if (state() != DatasetState::Edit && state() != DatasetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const int index = currentIndex();
    const bool inserting = state() == DatasetState::Insert;
    m_buffer.clear();
    setState(DatasetState::Browse);
    m_modified = false;
    if (inserting) {
        notify([this, index](DatasetObserver *o) { o->aboutToRemoveRow(*this, index); });
        m_rows.erase(m_rows.begin() + index);
        m_insertedAt = -1;
        notify([this, index](DatasetObserver *o) { o->rowRemoved(*this, index); });
        // The removed index now belongs to the row that followed, or equals the row count if the
        // last row went.
        moveTo(index, true);
    } else {
        notify([this, index](DatasetObserver *o) { o->rowChanged(*this, index); });
    }
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::deleteRecord()
{
    requireActive(*this);
    if (state() == DatasetState::Insert) {
        cancel();
        return;
    }
    // Unposted changes are discarded first, so they never reach the logged old values.
    if (state() == DatasetState::Edit)
        cancel();
    if (isEmpty())
        throw Error(QStringLiteral("Operação inválida com o conjunto de dados vazio."));
    if (beforeDelete)
        beforeDelete(*this);
    const int index = currentIndex();
    notify([this, index](DatasetObserver *o) { o->aboutToRemoveRow(*this, index); });
    RowData row = std::move(m_rows[size_t(index)]);
    m_rows.erase(m_rows.begin() + index);
    // A row still marked Inserted leaves no log entry, so no delete statement is sent for it. A
    // Modified row keeps the old values it already has.
    if (row.status != int(UpdateStatus::Inserted)) {
        if (!row.old)
            row.old = std::make_unique<std::vector<QVariant>>(rowValues(row));
        row.status = int(UpdateStatus::Deleted);
        m_deleted.push_back(DeletedRow{std::move(row), index});
    }
    notify([this, index](DatasetObserver *o) { o->rowRemoved(*this, index); });
    moveTo(index, true);
    if (afterDelete)
        afterDelete(*this);
}

// Cached updates -------------------------------------------------------------------------------

bool Dataset::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const RowData &r) { return r.status != int(UpdateStatus::Unmodified); });
}

UpdateStatus Dataset::updateStatus() const
{
    const RowData *r = currentRow();
    return r ? UpdateStatus(r->status) : UpdateStatus::Unmodified;
}

// Binds parameters by name and runs one statement for one row. A field name takes the new value;
// otherwise OLD_ID takes the old value of field ID, or null when `old` is null. An exact field
// name wins over the prefix. Both vectors are indexed by field, so they must cover the fields
// named.
void Dataset::runUpdate(const SqlText &statement, const std::vector<QVariant> &values,
                        const std::vector<QVariant> *old, bool checkRows)
{
    Query q(*connection());
    q.sql() = statement; // with the statement's name, for a failure to carry
    for (int i = 0; i < q.paramCount(); ++i) {
        Param &p = q.param(i);
        const QString name = p.name();
        Field *f = findField(name);
        const QVariant *value = nullptr;
        if (f) {
            value = &values[size_t(f->index())];
        } else if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) &&
                   (f = findField(name.mid(4)))) {
            static const QVariant none;
            value = old ? &(*old)[size_t(f->index())] : &none;
        } else {
            Error e(QStringLiteral("Parâmetro '%1' da instrução de gravação não corresponde a "
                                   "nenhum campo do conjunto de dados.")
                        .arg(name));
            e.setStatement(statement.statement());
            throw e;
        }
        if (isNullValue(*value)) {
            // A null still carries the field's type, as the value alone gives none.
            p.setNull(f->dataType());
        } else {
            p.setDataType(f->dataType() == FieldType::Memo ? FieldType::String : f->dataType());
            p.setValue(*value);
        }
    }
    const int rows = q.execSql();
    // No affected row means the statement's condition matched nothing; throwing here makes
    // applyUpdates() roll back its own transaction.
    if (checkRows && rows == 0) {
        RowChanged e(QStringLiteral("Falha na gravação: o registro não foi encontrado no banco de "
                                    "dados (alterado ou excluído por outro usuário)."));
        e.setStatement(statement.statement());
        throw e;
    }
}

void Dataset::applyUpdates()
{
    requireActive(*this);
    checkBrowseMode();
    if (!updatesPending())
        return;
    if (!connection())
        throw Error(QStringLiteral("Consulta sem banco de dados."));
    auto require = [](const SqlText &s, const char *what) {
        if (s.isEmpty() || s.text().trimmed().isEmpty())
            throw Error(QStringLiteral("Não há instrução de %1 para gravar as alterações.")
                            .arg(QString::fromUtf8(what)));
    };
    Connection &c = *connection();
    // Inside a caller's transaction neither commit nor rollback happens here; the caller must end
    // it, also after an exception.
    const bool own = !c.inTransaction();
    if (own)
        c.startTransaction();
    try {
        const bool check = m_updateSql.checkRowsAffected();
        // Deletions go first, which frees their unique keys for the rows modified or inserted
        // afterwards.
        for (const DeletedRow &d : m_deleted) {
            require(m_updateSql.deleteSql(), "exclusão");
            // Old values serve as both sets, so ID and OLD_ID bind alike; deleteRecord() made sure
            // they exist.
            runUpdate(m_updateSql.deleteSql(), *d.row.old, d.row.old.get(), check);
        }
        for (const RowData &r : m_rows) {
            if (r.status == int(UpdateStatus::Modified)) {
                require(m_updateSql.modifySql(), "alteração");
                runUpdate(m_updateSql.modifySql(), *r.values, r.old.get(), check);
            } else if (r.status == int(UpdateStatus::Inserted)) {
                require(m_updateSql.insertSql(), "inclusão");
                runUpdate(m_updateSql.insertSql(), *r.values, nullptr, false);
            }
        }
        if (own)
            c.commit();
    } catch (...) {
        if (own)
            c.rollback();
        throw;
    }
}

// Runs no SQL: the rows as they stand become the new unmodified baseline, and the old values and
// deletions are forgotten.
void Dataset::commitUpdates()
{
    if (state() == DatasetState::Edit || state() == DatasetState::Insert)
        checkBrowseMode();
    for (RowData &r : m_rows) {
        r.status = int(UpdateStatus::Unmodified);
        r.old.reset();
    }
    m_deleted.clear();
}

void Dataset::cancelUpdates()
{
    if (!isActive())
        return;
    // Removes an unposted new row first, so it is not carried into the rebuilt list.
    cancel();
    notify([this](DatasetObserver *o) { o->aboutToReset(*this); });
    std::vector<RowData> rows;
    rows.reserve(m_rows.size() + m_deleted.size());
    for (RowData &r : m_rows) {
        if (r.status == int(UpdateStatus::Inserted))
            continue;
        if (r.status == int(UpdateStatus::Modified)) {
            r.values = std::move(r.old);
            r.status = int(UpdateStatus::Unmodified);
        }
        rows.push_back(std::move(r));
    }
    restoreDeleted(rows);
    m_rows = std::move(rows);
    notify([this](DatasetObserver *o) { o->resetDone(*this); });
    moveTo(currentIndex() < 0 ? 0 : currentIndex(), true);
}

// Undoes deletions only; other edits and insertions stay pending. A row modified before it was
// deleted returns with its original values, as Unmodified.
void Dataset::cancelDeletions()
{
    if (!isActive() || m_deleted.empty())
        return;
    cancel();
    notify([this](DatasetObserver *o) { o->aboutToReset(*this); });
    restoreDeleted(m_rows);
    notify([this](DatasetObserver *o) { o->resetDone(*this); });
    moveTo(currentIndex() < 0 ? 0 : currentIndex(), true);
}

void Dataset::restoreDeleted(std::vector<RowData> &rows)
{
    // Deleted rows come back where they were, the latest deletion last undone first.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        // Each position was recorded against the list as it stood at that deletion, hence the
        // reverse order. From A B C, deleting A and then B records 0 twice; putting B back at 0
        // and then A at 0 gives A B C.
        RowData r = std::move(it->row);
        r.values = std::move(r.old);
        r.status = int(UpdateStatus::Unmodified);
        // The list may be shorter now, for example without its inserted rows: position 3 among 2
        // rows becomes 2, the end.
        const size_t at = std::min(size_t(std::max(it->position, 0)), rows.size());
        rows.insert(rows.begin() + long(at), std::move(r));
    }
    m_deleted.clear();
}

} // namespace db
