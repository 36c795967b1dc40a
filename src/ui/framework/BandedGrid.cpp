/*
 * Shows a model as a table with banded headers, typed columns and keyboard movement that skips
 * columns barred from the focus. Over a db::DatasetModel it also ties the current row to the
 * dataset's cursor in both directions: setModel() follows the cursor and currentChanged() moves
 * it, with m_syncing stopping each from answering the other. Column settings are kept by logical
 * column number and read back when a cell is drawn or edited. A refused edit sets m_editFailed
 * through the model's error handler, and commitData() and closeEditor() use it to hold back the
 * change signal and the move to the next cell.
 */
#include "ui/framework/BandedGrid.h"

#include "ui/framework/BandedGridDelegate.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/ModuleLocale.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"

#include <QDateTime>
#include <QKeyEvent>

namespace ui {

BandedGrid::BandedGrid(QWidget *parent)
    : QTableView(parent)
    , m_header(new BandedHeader(this))
{
    setHorizontalHeader(m_header);
    setItemDelegate(new BandedGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    setTabKeyNavigation(true);
}

void BandedGrid::setModel(QAbstractItemModel *newModel)
{
    // Dropped first, so the cursor of the former model can no longer move this grid.
    QObject::disconnect(m_cursorConnection);
    QTableView::setModel(newModel);
    if (auto *datasetModel = qobject_cast<db::DatasetModel *>(newModel)) {
        // A failure while the user edits a cell (a post the database refuses) goes to the
        // screens' exception hook instead of into Qt's event loop.
        datasetModel->setErrorHandler([this](std::exception_ptr error) {
            // Set before the error is reported, as commitData() and closeEditor() look at it once
            // the model call returns.
            m_editFailed = true;
            runGuarded(this, [&] { std::rethrow_exception(error); });
        });
        m_cursorConnection = connect(datasetModel, qOverload<int>(&db::DatasetModel::currentRowChanged), this, [this](int row) {
            // Rows outside the model are ignored, since the cursor may be on a row the view does
            // not have.
            if (m_syncing || !model() || row < 0 || row >= model()->rowCount())
                return;
            const QModelIndex current = currentIndex();
            if (current.isValid() && current.row() == row)
                return;
            m_syncing = true;
            // Keeps the user's column. Under m_syncing, the currentChanged() this triggers does
            // not set the record number again.
            setCurrentIndex(model()->index(row, current.isValid() ? current.column() : 0));
            m_syncing = false;
        });
    }
}

// The view's half of the synchronisation: selecting another row moves the dataset's cursor. Record
// numbers start at 1 and rows at 0, so row 4 is record 5.
void BandedGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    auto *datasetModel = qobject_cast<db::DatasetModel *>(model());
    if (m_syncing || !datasetModel || !datasetModel->dataset() || !current.isValid())
        return;
    db::Dataset *dataset = datasetModel->dataset();
    if (dataset->isActive() && dataset->recNo() != current.row() + 1) {
        m_syncing = true;
        runGuarded(this, [&] { dataset->setRecNo(current.row() + 1); });
        // A pending row the database refused keeps the cursor: the grid stays with it.
        if (dataset->recNo() >= 1 && dataset->recNo() != current.row() + 1)
            setCurrentIndex(model()->index(dataset->recNo() - 1, current.column()));
        m_syncing = false;
    }
}

void BandedGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        viewport()->update(); // numbers are drawn with the new language's separators
}

// A dataset model looks the field up itself; for other models the name is compared with the header
// texts, ignoring case. -1 means not found.
int BandedGrid::columnOf(const QString &field) const
{
    if (!model())
        return -1;
    if (auto *datasetModel = qobject_cast<db::DatasetModel *>(model()))
        return datasetModel->columnOf(field);
    for (int c = 0; c < model()->columnCount(); ++c)
        if (model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().compare(
                field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int BandedGrid::addBand(const QString &caption) { return m_header->addBand(caption); }

void BandedGrid::setBandCaption(int band, const QString &caption) { m_header->setBandCaption(band, caption); }

void BandedGrid::setColumn(int column, const QString &caption, int band)
{
    m_header->setColumnCaption(column, caption);
    // A negative band changes the caption and leaves the column in the band it has.
    if (band >= 0)
        m_header->setColumnBand(column, band);
}

void BandedGrid::setColumnCaption(int column, const QString &caption)
{
    m_header->setColumnCaption(column, caption);
}

void BandedGrid::setColumnBand(int column, int band) { m_header->setColumnBand(column, band); }

void BandedGrid::setCheckColumn(int column, const QVariant &checked, const QVariant &unchecked)
{
    // The kind decides how the cell is treated, and the last set...Column call for a column wins.
    // Values stored for a former kind stay in their maps unused.
    m_kind[column] = ColumnKind::Check;
    m_checked[column] = checked;
    m_unchecked[column] = unchecked;
    viewport()->update();
}

void BandedGrid::setNumberColumn(int column, int decimals, int integerDigits)
{
    m_kind[column] = ColumnKind::Number;
    m_decimals[column] = decimals;
    m_integerDigits[column] = integerDigits;
    viewport()->update();
}

void BandedGrid::setDateTimeColumn(int column, const QString &format)
{
    m_kind[column] = ColumnKind::DateTime;
    m_format[column] = format;
    viewport()->update();
}

void BandedGrid::setColumnReadOnly(int column, bool readOnly) { m_columnReadOnly[column] = readOnly; }

void BandedGrid::setColumnFocusable(int column, bool focusable)
{
    // Only the exceptions are stored, so a column nobody mentioned takes the focus.
    if (focusable)
        m_notFocusable.remove(column);
    else
        m_notFocusable.insert(column);
}

void BandedGrid::setHeaderColor(int column, const QColor &color) { m_header->setHeaderColor(column, color); }

bool BandedGrid::isColumnReadOnly(int column) const
{
    // A setting made for the column wins over the grid's, so single columns can stay editable in a
    // read-only grid and the reverse.
    if (m_columnReadOnly.contains(column))
        return m_columnReadOnly.value(column);
    return m_readOnly;
}

void BandedGrid::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

void BandedGrid::setRowColors(const QColor &even, const QColor &odd)
{
    m_evenColor = even;
    m_oddColor = odd;
    viewport()->update();
}

bool BandedGrid::isChecked(const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    // Compared as text, so a number 1 in the model matches a checked value of "1". A null is never
    // checked.
    return !value.isNull() && value.toString() == checkedValue(index.column()).toString();
}

// Colours come in layers: the model's roles first, then the palette or the row stripes where the
// model gives none, and last the styler, which can change either. Without a valid odd colour the
// odd rows use the even one.
BandedGrid::CellStyle BandedGrid::cellStyle(const QModelIndex &index) const
{
    CellStyle style;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    style.text = foreground.isValid() ? foreground.value<QBrush>().color()
                                      : palette().color(QPalette::Text);
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid())
        style.background = background.value<QBrush>().color();
    else
        style.background = (index.row() % 2 == 1 && m_oddColor.isValid()) ? m_oddColor : m_evenColor;
    if (m_styler)
        m_styler(index, style);
    return style;
}

// Formats from the raw edit value, not from the model's display text, so the column's decimals and
// date format apply. Nulls and plain text columns fall back to the display role.
QString BandedGrid::displayText(const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (value.isNull() || !value.isValid())
        return index.data(Qt::DisplayRole).toString();
    switch (columnKind(index.column())) {
    case ColumnKind::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that does not parse as a number is shown as it stands rather than as 0.
        return ok ? moduleLocale().toString(number, 'f', columnDecimals(index.column()))
                  : value.toString();
    }
    case ColumnKind::DateTime:
        return value.toDateTime().toString(columnFormat(index.column()));
    case ColumnKind::Check:
        return QString();
    case ColumnKind::Text:
        break;
    }
    return index.data(Qt::DisplayRole).toString();
}

// Does not look at the read-only setting: callers check it first, as keyPressEvent() does. The
// signal goes out only if the model accepts the value.
void BandedGrid::setChecked(const QModelIndex &index, bool checked)
{
    if (!model() || !index.isValid())
        return;
    const int column = index.column();
    if (model()->setData(index, checked ? checkedValue(column) : uncheckedValue(column), Qt::EditRole))
        emit cellValueChanged(index);
}

bool BandedGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && (isColumnReadOnly(index.column()) || columnKind(index.column()) == ColumnKind::Check)) {
        // Check boxes change through the delegate, read-only cells never open an editor. A click
        // on the row already selected reaches a check box too.
        const bool cliqueNaMarcacao = trigger == QAbstractItemView::SelectedClicked &&
                                      columnKind(index.column()) == ColumnKind::Check;
        if (trigger != QAbstractItemView::NoEditTriggers && trigger != QAbstractItemView::CurrentChanged &&
            !cliqueNaMarcacao)
            return false;
        // With NoEditTriggers the base class still offers the event to the delegate but opens no
        // editor, which is how a click reaches a check box.
        return QTableView::edit(index, QAbstractItemView::NoEditTriggers, event);
    }
    return QTableView::edit(index, trigger, event);
}

// Goes through the focusable columns in display order and then to the first one of the next row.
// With columns 0, 2 and 3 focusable, column 3 of row 1 leads to column 0 of row 2.
void BandedGrid::moveToNextCell()
{
    if (!model() || model()->rowCount() == 0)
        return;
    const QList<int> columns = focusableColumns();
    if (columns.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    // -1 when there is no current cell or its column takes no focus; at + 1 is then 0, so the move
    // goes to the first focusable column of the same row.
    const int at = current.isValid() ? int(columns.indexOf(current.column())) : -1;
    int column;
    if (at + 1 < columns.size()) {
        column = columns[at + 1];
    } else {
        if (row + 1 >= model()->rowCount())
            return; // the last cell of the last row keeps the focus
        ++row;
        column = columns.first();
    }
    setCurrentIndex(model()->index(row, column));
}

void BandedGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && state() != QAbstractItemView::EditingState) {
        moveToNextCell();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && currentIndex().isValid()
        && columnKind(currentIndex().column()) == ColumnKind::Check
        && !isColumnReadOnly(currentIndex().column())) {
        setChecked(currentIndex(), !isChecked(currentIndex()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void BandedGrid::commitData(QWidget *editor)
{
    m_editFailed = false;
    // Taken before the commit, because storing the value may move the current cell. The flag is
    // cleared first so that an earlier refusal does not silence this edit.
    const QModelIndex index = currentIndex();
    QTableView::commitData(editor);
    if (index.isValid() && !m_editFailed)
        emit cellValueChanged(index);
}

void BandedGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in an editor commits it and moves on like Enter on a cell.
    // A value the database refused keeps the cell.
    const bool moveOn = hint == QAbstractItemDelegate::SubmitModelCache && !m_editFailed;
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache ? QAbstractItemDelegate::NoHint : hint);
    if (moveOn)
        moveToNextCell();
}

QList<int> BandedGrid::focusableColumns() const
{
    QList<int> columns; // in display order
    // Visual positions are mapped to logical columns, so the order follows columns the user has
    // dragged.
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (!isColumnHidden(logical) && isColumnFocusable(logical))
            columns << logical;
    }
    return columns;
}

QModelIndex BandedGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const bool forward = action == MoveNext || action == MoveRight;
    const bool backward = action == MovePrevious || action == MoveLeft;
    const QModelIndex current = currentIndex();
    // Up, down, page and home movements keep the standard behaviour, as does a grid with no
    // current cell.
    if ((!forward && !backward) || !current.isValid() || !model())
        return QTableView::moveCursor(action, modifiers);
    // Left, right and Tab step over columns that do not take the focus; Tab goes on to the
    // next or previous row.
    const QList<int> columns = focusableColumns();
    if (columns.isEmpty())
        return current;
    // -1 when the current column takes no focus: moving forward then lands on the first focusable
    // column and moving backward on the last, in the same row.
    const int at = int(columns.indexOf(current.column()));
    int row = current.row();
    int column;
    if (forward) {
        if (at >= 0 && at + 1 < columns.size())
            column = columns[at + 1];
        else if (at < 0)
            column = columns.first();
        else if (action == MoveNext && row + 1 < model()->rowCount())
            ++row, column = columns.first();
        else
            return current;
    } else {
        if (at > 0)
            column = columns[at - 1];
        else if (at < 0)
            column = columns.last();
        else if (action == MovePrevious && row > 0)
            --row, column = columns.last();
        else
            return current;
    }
    return model()->index(row, column);
}

} // namespace ui
