/*
 * Holds a number as plain text in a line edit and reads it back from that text whenever the value
 * is needed. Printable keys go through typeCharacter(), which edits text and caret itself; a
 * validator built for the current separator covers pastes and drops. While the focus is elsewhere,
 * paintEvent() draws the text from paintedText() and leaves text() as it is. Text, validator and
 * Value() must agree on m_decimalSeparator, so a language change replaces all of them in one go.
 */
#include "ui/framework/TNumEdit.h"

#include "ui/framework/ModuleLocale.h"
#include "ui/framework/SystemSound.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace ui {

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    useLanguageSeparator();
    setText(fixedText(0));
}

void TNumEdit::useLanguageSeparator()
{
    m_decimalSeparator = moduleLocale().decimalPoint().at(0);
    // Typed keys pass through typeCharacter; a paste or a drop that is no number changes nothing.
    const QString pattern = QStringLiteral("-?[0-9]*(%1[0-9]*)?")
                                .arg(QRegularExpression::escape(QString(m_decimalSeparator)));
    // The edit does not delete a replaced validator, so the old one goes here; on the first call
    // there is none and the delete does nothing.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void TNumEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || moduleLocale().decimalPoint().at(0) == m_decimalSeparator)
        return;
    // The number typed so far is rewritten with the new language's separator.
    const bool blank = isBlank();
    // Read while m_decimalSeparator is still the old one: Value() skips characters it does not
    // know, so "1,50" read after the change to the point would give 150.
    const double value = Value();
    useLanguageSeparator();
    if (!blank)
        setValue(value);
}

QString TNumEdit::fixedText(double value) const
{
    QLocale locale = moduleLocale();
    // Without grouping marks, since the validator accepts only digits, one separator and a leading
    // minus.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', m_decimals);
}

double TNumEdit::Value() const
{
    const QString t = text();
    QString digits;
    bool separatorSeen = false;
    for (QChar c : t) {
        if (c.isDigit()) {
            digits += c;
        } else if (c == m_decimalSeparator && !separatorSeen) {
            digits += u'.';
            separatorSeen = true;
        }
    }
    if (digits.isEmpty() || digits == u".")
        return 0;
    const double value = digits.toDouble();
    return t.trimmed().startsWith(u'-') ? -value : value;
}

bool TNumEdit::isBlank() const
{
    const QString t = text();
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The value comes from the text, so a lower count rounds for good: 2,75 with 0 decimals
    // becomes 3, and going back to 2 gives 3,00. A blank edit stays blank.
    const double value = Value();
    m_decimals = std::max(0, decimals);
    if (!isBlank())
        setValue(value);
}

void TNumEdit::setShowSeparator(bool show)
{
    m_showSeparator = show;
    update();
}

QString TNumEdit::paintedText() const
{
    if (!m_showSeparator)
        return fixedText(Value());
    return moduleLocale().toString(Value(), 'f', m_decimals);
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!isBlank())
        setText(fixedText(Value()));
    selectAll();
    // The click that gave the focus would otherwise place the caret and drop the selection.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnRelease)
        selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectOnRelease) {
        selectAll();
        m_selectOnRelease = false;
    }
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a popup, such as the context menu, does not count as leaving
    // the field, so the range is not checked then.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const double value = Value();
    // Both limits at 0 mean no range. A blank edit counts as 0, so a range of 1 to 10 refuses it
    // too.
    if (!rangeSet() || (value >= m_minValue && value <= m_maxValue))
        return;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange(this);
    else
        SystemSound::beep();
    // The focus comes back once the control that took it has settled.
    QMetaObject::invokeMethod(this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }, Qt::QueuedConnection);
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The base class would draw text() as it stands, so the frame and the formatted number are
    // drawn here instead.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, paintedText());
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (typed.isEmpty() || shortcut || typed.at(0).category() == QChar::Other_Control) {
        QLineEdit::keyPressEvent(event); // editing keys, Backspace, clipboard, Enter
        return;
    }
    typeCharacter(typed.at(0));
    // Accepted even when typeCharacter() refused it, so the key does not travel on to the parent
    // widget.
    event->accept();
}

bool TNumEdit::typeCharacter(QChar c)
{
    QString t = text();
    int pos = cursorPosition();
    const int separator = int(t.indexOf(m_decimalSeparator));

    if (c == u',' && m_decimalSeparator != c) {
        SystemSound::beep(); // a thousands mark: the edit takes the digits alone
        return false;
    }
    if (c == u',' || c == u'.') {
        if (m_decimals == 0)
            return false;
        if (separator >= 0) {
            setCursorPosition(separator + 1);
            return true;
        }
        if (hasSelectedText()) {
            pos = selectionStart();
            t.remove(pos, int(selectedText().size()));
        }
        // Only as many digits as fit stay behind the new separator: with 2 decimals, "12345" and
        // the caret after the 2 gives "12,34".
        t = t.left(pos) + m_decimalSeparator + t.mid(pos).left(m_decimals);
        setText(t);
        setCursorPosition(pos + 1);
        return true;
    }

    if (c == u'-') {
        // The minus key toggles the sign wherever the caret stands.
        if (t.startsWith(u'-')) {
            t.remove(0, 1);
            pos = std::max(0, pos - 1);
        } else {
            t.prepend(u'-');
            ++pos;
        }
        setText(t);
        setCursorPosition(pos); // beside the same digit as before
        return true;
    }

    if (c.isDigit()) {
        if (hasSelectedText()) {
            insert(QString(c));
            return true;
        }
        // A digit in front of the minus would no longer be a number.
        if (t.startsWith(u'-') && pos == 0)
            return false;
        // With 2 decimals, typing 7 right after the separator of "1,25" gives "1,72"; at the end
        // of the text there is no digit to overwrite, so it beeps.
        if (separator >= 0 && pos > separator && t.size() - separator - 1 >= m_decimals) {
            if (pos >= t.size()) {
                SystemSound::beep();
                return false;
            }
            t.chop(1); // a full decimal part makes room by dropping its last digit
            t.insert(pos, c);
            setText(t);
            setCursorPosition(pos + 1);
            return true;
        }
        insert(QString(c));
        return true;
    }

    SystemSound::beep();
    return false;
}

} // namespace ui
