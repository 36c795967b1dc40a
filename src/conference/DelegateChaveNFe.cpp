/*
 * Edits and paints a key column through the SituacaoConferencia helpers. The model's EditRole
 * value is stripped to its bare characters on the way into the editor and again on the way back,
 * so the mask's separators stay out of the model. Painting formats the same value without changing
 * it.
 */
#include "conference/DelegateChaveNFe.h"

#include "conference/model/SituacaoConferencia.h"

#include <QLineEdit>

DelegateChaveNFe::DelegateChaveNFe(ui::BandedGrid *grid) : ui::BandedGridDelegate(grid) {}

QWidget *DelegateChaveNFe::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setInputMask(SituacaoConferencia::MascaraEdicaoChaveNFe());
    editor->setFrame(false);
    return editor;
}

void DelegateChaveNFe::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (!linha)
        return;
    const QString caracteres = SituacaoConferencia::CaracteresChaveNFe(index.data(Qt::EditRole).toString());
    linha->setText(caracteres);
    // Typing starts at the mask's first position.
    linha->setCursorPosition(0);
}

void DelegateChaveNFe::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (!linha)
        return;
    model->setData(index, SituacaoConferencia::CaracteresChaveNFe(linha->text()), Qt::EditRole);
}

void DelegateChaveNFe::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    ui::BandedGridDelegate::initStyleOption(option, index);
    // Set after the base call, so that the formatted key replaces any text the base put there.
    option->text = SituacaoConferencia::FormataChaveNFe(index.data(Qt::EditRole).toString());
}
