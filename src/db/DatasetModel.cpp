/*
 * Feeds a dataset's rows to Qt views and carries cell edits back to it. Reads and writes first map
 * the model column to a field index through fieldIndex(), because a chosen column list may differ
 * from the query's own order. Captions, read-only marks and check-box settings are keyed by
 * upper-case field name, so they need no open dataset and survive a change of columns. In the
 * other direction, the observer callbacks turn the dataset's notices into Qt's begin/end calls and
 * signals. The dataset pointer may be null, and becomes null when the dataset dies first.
 */
#include "db/DatasetModel.h"

#include "db/Abort.h"
#include "db/Dataset.h"

namespace db
{

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    if (m_dataset)
        m_dataset->addObserver(this);
}

DatasetModel::~DatasetModel()
{
    // datasetDestroyed() has already cleared the pointer if the dataset went first, so a dead
    // dataset is not called here.
    if (m_dataset)
        m_dataset->removeObserver(this);
}

void DatasetModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    m_columns = fieldNames;
    endResetModel();
}

QStringList DatasetModel::columns() const
{
    // An explicit list wins even while the dataset is closed; with neither list nor dataset the
    // result is empty.
    if (!m_columns.isEmpty() || !m_dataset)
        return m_columns;
    return m_dataset->fieldNames();
}

int DatasetModel::columnOf(const QString &fieldName) const
{
    const QStringList cols = columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString DatasetModel::fieldNameAt(int column) const
{
    // value() gives an empty name for a column out of range, so callers can look the result up
    // without a check.
    if (!m_columns.isEmpty() || !m_dataset)
        return m_columns.value(column);
    if (column < 0 || column >= m_dataset->fieldCount())
        return {};
    return m_dataset->field(column).fieldName();
}

// Maps a model column to the field's index in the open query. With columns CODE, NAME over a query
// selecting NAME, CODE, column 0 gives 1. The result is -1 when the dataset is closed or the query
// lacks the field.
int DatasetModel::fieldIndex(int column) const
{
    if (!m_dataset || !m_dataset->isActive())
        return -1;
    if (m_columns.isEmpty())
        return column < m_dataset->fieldCount() ? column : -1;
    if (column < 0 || column >= m_columns.size())
        return -1;
    Field *f = m_dataset->findField(m_columns[column]);
    return f ? f->index() : -1;
}

void DatasetModel::setHeader(const QString &fieldName, const QString &caption)
{
    // Kept even when the field is not shown now; headerData() finds it once the column appears.
    m_headers.insert(fieldName.toUpper(), caption);
    const int c = columnOf(fieldName);
    if (c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

void DatasetModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void DatasetModel::setColumnReadOnly(const QString &fieldName, bool readOnly)
{
    if (readOnly)
        m_readOnlyColumns.insert(fieldName.toUpper());
    else
        m_readOnlyColumns.remove(fieldName.toUpper());
}

bool DatasetModel::isColumnReadOnly(int column) const
{
    return m_readOnly || m_readOnlyColumns.contains(fieldNameAt(column).toUpper());
}

void DatasetModel::setCheckBoxColumn(const QString &fieldName, const QVariant &checked,
                                     const QVariant &unchecked)
{
    m_checks.insert(fieldName.toUpper(), Check{checked, unchecked});
}

void DatasetModel::setForeground(ColorFunction function)
{
    m_foreground = std::move(function);
}
void DatasetModel::setBackground(ColorFunction function)
{
    m_background = std::move(function);
}
void DatasetModel::setDisplay(DisplayFunction function)
{
    m_display = std::move(function);
}

void DatasetModel::setErrorHandler(ErrorHandler handler)
{
    m_errorHandler = std::move(handler);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for children of a cell, and a table has none.
    if (parent.isValid() || !m_dataset || !m_dataset->isActive())
        return 0;
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(columns().size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int field = fieldIndex(index.column());
    const auto check = m_checks.constFind(fieldNameAt(index.column()).toUpper());
    const bool isCheck = check != m_checks.constEnd();
    switch (role) {
    case Qt::DisplayRole: {
        // No text beside the box: the value is shown through CheckStateRole alone.
        if (isCheck)
            return {};
        // Asked before the field test, so a column whose field is not in the query can still show
        // computed text.
        if (m_display) {
            const QVariant v = m_display(index.row(), index.column());
            if (v.isValid())
                return v;
        }
        if (field < 0)
            return {};
        return m_dataset->stringAt(index.row(), field);
    }
    case Qt::EditRole:
        return field < 0 ? QVariant() : m_dataset->valueAt(index.row(), field);
    case Qt::CheckStateRole: {
        if (!isCheck || field < 0)
            return {};
        const QVariant v = m_dataset->valueAt(index.row(), field);
        // Compared as text, so a checked value of int 1 matches a field holding qlonglong 1 or the
        // string "1". A null field counts as unchecked.
        const bool on = v.isValid() && !v.isNull() && v.toString() == check->checked.toString();
        return on ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const ColorFunction &f = role == Qt::ForegroundRole ? m_foreground : m_background;
        if (!f)
            return {};
        const QColor c = f(index.row(), index.column());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || isColumnReadOnly(index.column()))
        return false;
    const int field = fieldIndex(index.column());
    if (field < 0)
        return false;
    const auto check = m_checks.constFind(fieldNameAt(index.column()).toUpper());
    QVariant stored;
    if (check != m_checks.constEnd()) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        // A view sends the check state as a number: 2 is Qt::Checked and stores the checked value,
        // while 0 and the partial state 1 store the unchecked one. Through EditRole the value
        // itself is compared instead.
        const bool on = role == Qt::CheckStateRole ? Qt::CheckState(value.toInt()) == Qt::Checked
                                                   : value.toString() == check->checked.toString();
        stored = on ? check->checked : check->unchecked;
    } else {
        if (role != Qt::EditRole)
            return false;
        stored = value;
    }
    try {
        Dataset &d = *m_dataset;
        // Records count from 1 and model rows from 0, so row 4 is record 5. The move is skipped
        // when the cursor is already there, because moving would post the pending edit; with
        // auto-post off, several cells of one row thus join a single edit.
        if (d.recNo() != index.row() + 1)
            d.setRecNo(index.row() + 1);
        // A row already in Edit or Insert state takes the value as part of that pending change.
        if (d.state() == DatasetState::Browse)
            d.edit();
        d.field(field).setValue(stored);
        if (m_autoPost)
            d.post();
    } catch (const Abort &) {
        // Caught ahead of the general handler, so an operation stopped by an event is reported to
        // the view only as a refused edit.
        return false;
    } catch (...) {
        if (!m_errorHandler)
            throw;
        m_errorHandler(std::current_exception());
        return false;
    }
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString name = fieldNameAt(section);
    // Without a caption the field name itself is the header.
    return m_headers.value(name.toUpper(), name);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isColumnReadOnly(index.column()))
        return f;
    // Not ItemIsEditable, so the view toggles the box and opens no text editor.
    if (m_checks.contains(fieldNameAt(index.column()).toUpper()))
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

void DatasetModel::aboutToReset(Dataset &)
{
    // The flag keeps Qt's reset calls paired: a repeated start is ignored until resetDone(), and
    // an end without a start does nothing.
    if (!m_resetting) {
        m_resetting = true;
        beginResetModel();
    }
}

void DatasetModel::resetDone(Dataset &)
{
    if (m_resetting) {
        m_resetting = false;
        endResetModel();
    }
}

void DatasetModel::aboutToInsertRow(Dataset &, int row)
{
    // The empty parent is the table's root, and equal first and last numbers mean one row.
    // rowInserted() must follow to close the pair.
    beginInsertRows({}, row, row);
}
void DatasetModel::rowInserted(Dataset &, int)
{
    endInsertRows();
}
void DatasetModel::aboutToRemoveRow(Dataset &, int row)
{
    beginRemoveRows({}, row, row);
}
void DatasetModel::rowRemoved(Dataset &, int)
{
    endRemoveRows();
}

void DatasetModel::rowChanged(Dataset &, int row)
{
    // With no columns there is no valid index to build the changed range from.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetModel::currentRowChanged(Dataset &, int row)
{
    // The overload with one argument is the signal; this one is the observer callback.
    emit currentRowChanged(row);
}

void DatasetModel::datasetDestroyed(Dataset &)
{
    beginResetModel();
    // Cleared inside the reset, so views that read the model again find no rows.
    m_dataset = nullptr;
    endResetModel();
}

} // namespace db
