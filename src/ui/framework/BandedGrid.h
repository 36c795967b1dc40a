#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTableView>
#include <QVariant>
#include <functional>

namespace ui {

class BandedHeader;

// The grid of the screens: a table view with the banded two-row header, check-box, numeric and
// date-time columns, read-only and not focusable columns, alternating row colours and a cell
// style callback (text and background per cell, as a custom-draw handler would set them).
// Enter moves to the next focusable cell and, on the last one, to the next row.
class BandedGrid : public QTableView {
    Q_OBJECT
public:
    enum class ColumnKind { Text, Check, Number, DateTime };

    struct CellStyle {
        QColor text;
        QColor background;
    };
    using CellStyler = std::function<void(const QModelIndex &index, CellStyle &style)>;

    explicit BandedGrid(QWidget *parent = nullptr);
    using QTableView::edit;

    BandedHeader *bandedHeader() const { return m_header; }

    // Over a db::DatasetModel the grid's current row and the dataset's cursor follow each other.
    void setModel(QAbstractItemModel *model) override;

    // The model column whose header text is the field name (case-insensitive), or -1.
    int columnOf(const QString &field) const;

    // Column set-up; `column` is the model's column.
    int addBand(const QString &caption);
    // Sets a band's caption again (the screen's traduzir() on a language change); setColumn and
    // setColumnCaption likewise only replace a column's caption.
    void setBandCaption(int band, const QString &caption);
    void setColumn(int column, const QString &caption, int band = -1);
    void setColumnCaption(int column, const QString &caption);
    void setColumnBand(int column, int band);
    void setCheckColumn(int column, const QVariant &checked = 1, const QVariant &unchecked = 0);
    // Decimals shown and typed; thousands separators in the display. With `integerDigits`, a
    // number of more integer digits than the column holds (numeric(p,s): p-s) is refused where
    // it is committed, with a message, and never reaches the model.
    void setNumberColumn(int column, int decimals, int integerDigits = 0);
    void setDateTimeColumn(int column, const QString &format);
    void setColumnReadOnly(int column, bool readOnly);
    void setColumnFocusable(int column, bool focusable);
    void setHeaderColor(int column, const QColor &color);

    ColumnKind columnKind(int column) const { return m_kind.value(column, ColumnKind::Text); }
    bool isColumnReadOnly(int column) const;
    bool isColumnFocusable(int column) const { return !m_notFocusable.contains(column); }
    int columnDecimals(int column) const { return m_decimals.value(column, 0); }
    int columnIntegerDigits(int column) const { return m_integerDigits.value(column, 0); }
    QString columnFormat(int column) const { return m_format.value(column); }
    QVariant checkedValue(int column) const { return m_checked.value(column, 1); }
    QVariant uncheckedValue(int column) const { return m_unchecked.value(column, 0); }
    bool isChecked(const QModelIndex &index) const;

    // Whole grid read-only (check-box columns included unless made editable one by one).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Row colours: even rows (0, 2, ...) and odd rows; the odd colour invalid = no alternation.
    void setRowColors(const QColor &even, const QColor &odd);
    QColor evenRowColor() const { return m_evenColor; }
    QColor oddRowColor() const { return m_oddColor; }
    void setCellStyler(CellStyler styler) { m_styler = std::move(styler); }
    // The colours a cell is drawn with (model roles, row colours, then the styler).
    CellStyle cellStyle(const QModelIndex &index) const;

    // The text a cell shows (numbers with their decimals and separators, dates in their format).
    QString displayText(const QModelIndex &index) const;

    // Moves to the next focusable cell of the row, or the first one of the next row.
    void moveToNextCell();

    // Sets the check value of a check-box cell, as a click on it does.
    void setChecked(const QModelIndex &index, bool checked);

    // The value being committed was refused (by the delegate, the database or a handler of
    // cellValueChanged, after its message): the cell keeps, and a toolbar click that committed
    // it goes no further. Cleared when the next commit starts.
    void refuseEdit() { m_editFailed = true; }
    bool editRefused() const { return m_editFailed; }

signals:
    // A cell's value was changed by the user (check box clicked, editor committed).
    void cellValueChanged(const QModelIndex &index);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;

private:
    QList<int> focusableColumns() const;

    BandedHeader *m_header;
    QHash<int, ColumnKind> m_kind;
    QHash<int, int> m_decimals;
    QHash<int, int> m_integerDigits;
    QHash<int, QString> m_format;
    QHash<int, QVariant> m_checked;
    QHash<int, QVariant> m_unchecked;
    QHash<int, bool> m_columnReadOnly;
    QSet<int> m_notFocusable;
    bool m_readOnly = false;
    QColor m_evenColor = Qt::white;
    QColor m_oddColor;
    CellStyler m_styler;
    QMetaObject::Connection m_cursorConnection;
    bool m_syncing = false;
    bool m_editFailed = false;
};

} // namespace ui
