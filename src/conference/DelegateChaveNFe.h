#pragma once

#include "ui/framework/BandedGridDelegate.h"

#include <QString>

// Edits a grid column that holds a 44-digit NF-e access key through the key's edit mask: the
// separators are shown while typing and only the digits reach the model.
class DelegateChaveNFe : public ui::BandedGridDelegate {
    Q_OBJECT
public:
    explicit DelegateChaveNFe(ui::BandedGrid *grid);

    // The display mask of a key ("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_").
    static const QString &Mascara();
    // The key's digits laid out as the mask shows them; a text that is not 44 digits stays as is.
    static QString Formata(const QString &chave);
    // Only the digits of a text.
    static QString Digitos(const QString &texto);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
