/*
 * Paints and edits grid cells, asking the grid on each call for the column's kind and the cell's
 * text and colours. Painting goes through initStyleOption to the style; check boxes are then drawn
 * on top and toggled in editorEvent, without an editor. Number cells pass through createEditor,
 * setEditorData and setModelData, which writes the model, leaves it alone or refuses the value
 * through the grid's refuseEdit. Other columns are edited by QStyledItemDelegate.
 */
#include "ui/framework/BandedGridDelegate.h"

#include "ui/framework/BandedGrid.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/TNumEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace ui {

BandedGridDelegate::BandedGridDelegate(BandedGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

void BandedGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call fills the option from the model's roles, so it has to come first: the lines
    // below overwrite its brush, text and alignment.
    QStyledItemDelegate::initStyleOption(option, index);
    const BandedGrid::CellStyle style = m_grid->cellStyle(index);
    option->features &= ~QStyleOptionViewItem::Alternate;
    option->backgroundBrush = style.background;
    option->palette.setColor(QPalette::Text, style.text);
    option->text = m_grid->displayText(index);
    if (m_grid->columnKind(index.column()) == BandedGrid::ColumnKind::Number) {
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    if (m_grid->columnKind(index.column()) == BandedGrid::ColumnKind::Check) {
        // With indicator and text removed, the style draws only the cell's background, selection
        // and focus; paint() adds the centred box afterwards.
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
        option->text.clear();
    }
}

void BandedGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    if (m_grid->columnKind(index.column()) == BandedGrid::ColumnKind::Check) {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (m_grid->isChecked(index) ? QStyle::State_On : QStyle::State_Off);
        // The box takes the style's own indicator size, so it follows the theme in use.
        const QSize size = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget).size();
        box.rect = QRect(QPoint(), size);
        box.rect.moveCenter(opt.rect.center());
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }
}

bool BandedGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (m_grid->columnKind(index.column()) == BandedGrid::ColumnKind::Check) {
        if (m_grid->isColumnReadOnly(index.column()))
            return false;
        // The toggle happens on release, and only inside the cell: a left press dragged out of it
        // changes nothing. True tells the view that the event was consumed.
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
                m_grid->setChecked(index, !m_grid->isChecked(index));
                return true;
            }
        }
        return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget *BandedGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (m_grid->columnKind(index.column()) == BandedGrid::ColumnKind::Number) {
        auto *editor = new TNumEdit(parent);
        // setModelData rounds to these same decimals when it tests the range.
        editor->setDecimals(m_grid->columnDecimals(index.column()));
        editor->setFrame(false);
        return editor;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void BandedGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *number = qobject_cast<TNumEdit *>(editor)) {
        const QVariant valor = index.data(Qt::EditRole);
        if (valor.isNull() || !valor.isValid())
            number->clear(); // an empty cell is not a zero
        else
            number->setValue(valor.toDouble());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void BandedGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    if (auto *number = qobject_cast<TNumEdit *>(editor)) {
        // Only a typed change reaches the data: an editor opened and left writes nothing, and an
        // emptied number is empty, not 0.
        const QVariant atual = index.data(Qt::EditRole);
        const bool atualVazio = atual.isNull() || !atual.isValid();
        // Clearing a cell that was already empty writes nothing, so the model sees no change.
        if (number->isBlank()) {
            if (!atualVazio)
                model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        const int digitos = m_grid->columnIntegerDigits(index.column());
        // Rounded before the range test, because rounding can add a digit: with 2 decimals and 3
        // integer digits, 999.996 becomes 1000.00 and is refused, while 999.994 becomes 999.99 and
        // passes.
        const double valor = std::round(number->Value() * std::pow(10.0, m_grid->columnDecimals(index.column()))) /
                             std::pow(10.0, m_grid->columnDecimals(index.column()));
        // Zero digits means no limit. The negated comparison also refuses a NaN, which is not less
        // than anything.
        if (digitos > 0 && !(std::abs(valor) < std::pow(10.0, digitos))) {
            // The column cannot hold it: the server would only say "numeric field overflow".
            m_grid->refuseEdit();
            // The refusal is already flagged above, so a repeated commit is still refused and only
            // the message is skipped. The QPointer turns null when its editor is destroyed, so a
            // new editor at the same address is not mistaken for it.
            if (m_editorRecusado == editor && m_textoRecusado == number->text())
                return;
            // Remembered before the warning opens, since the message takes the focus and can
            // commit this editor again while it is showing.
            m_editorRecusado = editor;
            m_textoRecusado = number->text();
            QString mostrado = number->text().trimmed();
            if (mostrado.size() > 25)
                mostrado = mostrado.left(20) + QChar(0x2026);
            dialogs().warning(tr("Atenção! A quantidade %1 é maior que a permitida. Por favor, verifique!").arg(mostrado));
            return;
        }
        // The empty case is tested apart because an empty value converts to 0: without it, a 0
        // typed into an empty cell would look unchanged and be lost.
        if (atualVazio || atual.toDouble() != number->Value())
            model->setData(index, number->Value(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace ui
