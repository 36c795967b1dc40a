#pragma once

class QWidget;

namespace ui {

// The display order of a toolbar control (VCL's Tag; 0 when never set).
void setTag(QWidget *control, int tag);
int tagOf(const QWidget *control);

// Lays out the toolbar's child controls from the left in the order of their Tag: for each tag
// 0..N-1 (N = number of children) the first child carrying it, when not hidden, is placed at the
// running left edge. Children with a repeated tag, or a tag of N or more, are not moved.
void OrganizaBarraFerramentas(QWidget *toolBar);

} // namespace ui
