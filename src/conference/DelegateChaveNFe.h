#pragma once

#include "ui/framework/BandedGridDelegate.h"

#include <QString>

// Edits a grid column that holds an NF-e access key through the key's edit mask: the separators
// are shown while typing and only the key's characters reach the model.
class DelegateChaveNFe : public ui::BandedGridDelegate {
    Q_OBJECT
public:
    explicit DelegateChaveNFe(ui::BandedGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
