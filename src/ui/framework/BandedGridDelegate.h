#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace ui {

class BandedGrid;

// Draws and edits the cells of a BandedGrid after its column settings: check boxes centred,
// numbers right-aligned with separators (edited in a TNumEdit), colours from the grid.
class BandedGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit BandedGridDelegate(BandedGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    BandedGrid *m_grid;
    // The editor whose number was refused and the text refused: committing it again (the
    // message or the window taking the focus) refuses it without a second message.
    mutable QPointer<QWidget> m_editorRecusado;
    mutable QString m_textoRecusado;
};

} // namespace ui
