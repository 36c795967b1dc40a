#include "conference/DelegateChaveNFe.h"

#include <QLineEdit>

DelegateChaveNFe::DelegateChaveNFe(ui::BandedGrid *grid) : ui::BandedGridDelegate(grid) {}

const QString &DelegateChaveNFe::Mascara()
{
    static const QString mascara =
        QStringLiteral("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_");
    return mascara;
}

QString DelegateChaveNFe::Digitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

QString DelegateChaveNFe::Formata(const QString &chave)
{
    const QString digitos = chave.trimmed();
    if (digitos.size() != 44 || Digitos(digitos) != digitos)
        return chave;
    // The picture part of the mask: every "9" takes the next digit, anything else is a literal.
    const QString picture = Mascara().section(u';', 0, 0);
    QString texto;
    int proximo = 0;
    for (const QChar c : picture)
        texto += c == u'9' ? digitos.at(proximo++) : c;
    return texto;
}

QWidget *DelegateChaveNFe::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    // The key mask's "9" (an optional digit) is "0" in Qt's mask language; blanks show as "_".
    QString picture = Mascara().section(u';', 0, 0);
    picture.replace(u'9', u'0');
    editor->setInputMask(picture + QStringLiteral(";_"));
    editor->setFrame(false);
    return editor;
}

void DelegateChaveNFe::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (!linha)
        return;
    const QString digitos = Digitos(index.data(Qt::EditRole).toString());
    linha->setText(digitos);
    linha->setCursorPosition(0);
}

void DelegateChaveNFe::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (!linha)
        return;
    model->setData(index, Digitos(linha->text()), Qt::EditRole);
}

void DelegateChaveNFe::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    ui::BandedGridDelegate::initStyleOption(option, index);
    option->text = Formata(index.data(Qt::EditRole).toString());
}
