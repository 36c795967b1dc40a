/*
 * Turns a click on the selected row of a check column into NoEditTriggers before the base grid
 * handles it.
 */
#include "conference/GradeComMarcacao.h"

bool GradeComMarcacao::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (trigger == QAbstractItemView::SelectedClicked && index.isValid() &&
        columnKind(index.column()) == ColumnKind::Check)
        trigger = QAbstractItemView::NoEditTriggers;
    return ui::BandedGrid::edit(index, trigger, event);
}
