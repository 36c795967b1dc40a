/*
 * Reorders toolbar controls by a number kept in the dynamic property "Tag".
 */
#include "ui/framework/OrganizaBarraFerramentas.h"

#include <QVariant>
#include <QWidget>

namespace ui {

void setTag(QWidget *control, int tag) { control->setProperty("Tag", tag); }

int tagOf(const QWidget *control) { return control->property("Tag").toInt(); }

void OrganizaBarraFerramentas(QWidget *toolBar)
{
    QList<QWidget *> children;
    for (QObject *child : toolBar->children())
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            children << static_cast<QWidget *>(child);
    const int count = int(children.size());
    int x = 0;
    for (int tag = 0; tag < count; ++tag) {
        for (QWidget *child : children) {
            if (tagOf(child) != tag)
                continue;
            // isHidden() reports explicit hiding, so this works before the toolbar is shown.
            // Widths 30, 40 (hidden) and 50 give left edges 0 and 30 for the two shown.
            if (!child->isHidden()) {
                child->move(x, child->y());
                x += child->width();
            }
            break;
        }
    }
}

} // namespace ui
