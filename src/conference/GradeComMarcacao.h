#pragma once

#include "ui/framework/BandedGrid.h"

// A banded grid whose check boxes also change on the row that is already selected: the base grid
// takes a click on a selected row for an edit request and never hands it to the check box.
class GradeComMarcacao : public ui::BandedGrid {
    Q_OBJECT
public:
    using ui::BandedGrid::BandedGrid;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
};
