#pragma once

#include "db/DatasetObserver.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <exception>
#include <functional>

namespace db
{

class Dataset;

// A Qt table model over a dataset: one row per record, one column per chosen field.
// Display and edit roles read the fields; check-box columns show Qt::CheckStateRole from a
// checked value; colours come from callbacks. Editing moves the dataset's cursor to the row,
// puts it in Edit and writes the field; with auto-post (the default) the row is posted at once.
// The model follows the dataset's changes; it does not own the dataset.
class DatasetModel : public QAbstractTableModel, private DatasetObserver
{
    Q_OBJECT
public:
    // Colour of a cell (row and column of the model); an invalid colour leaves the view's own.
    using ColorFunction = std::function<QColor(int row, int column)>;
    // Display text of a cell; a null QVariant falls back to the field's text.
    using DisplayFunction = std::function<QVariant(int row, int column)>;

    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    Dataset *dataset() const { return m_dataset; }

    // Columns by field name; empty = every field of the dataset, in order.
    void setColumns(const QStringList &fieldNames);
    QStringList columns() const;
    int columnOf(const QString &fieldName) const; // -1 when not shown
    QString fieldNameAt(int column) const;

    void setHeader(const QString &fieldName, const QString &caption);
    void setReadOnly(bool readOnly);
    void setColumnReadOnly(const QString &fieldName, bool readOnly);
    bool isColumnReadOnly(int column) const;
    // The field shows and takes a check box: checked when its value equals `checked`.
    void setCheckBoxColumn(const QString &fieldName, const QVariant &checked = 1,
                           const QVariant &unchecked = 0);
    void setForeground(ColorFunction function);
    void setBackground(ColorFunction function);
    void setDisplay(DisplayFunction function);
    void setAutoPost(bool autoPost) { m_autoPost = autoPost; }
    // Where an exception from editing goes (Qt's event loop carries none): the screen's guard.
    // Without a handler it propagates to setData's caller; db::Abort is always swallowed.
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    void setErrorHandler(ErrorHandler handler);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The dataset's cursor moved to this (0-based) row.
    void currentRowChanged(int row);

private:
    void aboutToReset(Dataset &) override;
    void resetDone(Dataset &) override;
    void aboutToInsertRow(Dataset &, int row) override;
    void rowInserted(Dataset &, int row) override;
    void aboutToRemoveRow(Dataset &, int row) override;
    void rowRemoved(Dataset &, int row) override;
    void rowChanged(Dataset &, int row) override;
    void currentRowChanged(Dataset &, int row) override;
    void datasetDestroyed(Dataset &) override;
    int fieldIndex(int column) const;

    Dataset *m_dataset;
    QStringList m_columns;
    QHash<QString, QString> m_headers; // upper-case field name -> caption
    QSet<QString> m_readOnlyColumns;
    struct Check {
        QVariant checked;
        QVariant unchecked;
    };
    QHash<QString, Check> m_checks;
    ColorFunction m_foreground;
    ColorFunction m_background;
    DisplayFunction m_display;
    bool m_readOnly = false;
    bool m_autoPost = true;
    bool m_resetting = false;
    ErrorHandler m_errorHandler;
};

} // namespace db
