#pragma once

#include <QLineEdit>

namespace ui {

// A single-line edit for a number: typed with the decimal separator of the screens' language
// (the comma, which "," and "." both give; in English the point, and "," is refused since it
// reads as thousands there), shown with thousands separators while it has no focus, with an
// optional range checked when the focus leaves.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    // Alignment: QLineEdit's own alignment(), right by default.
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);
    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    void setMinValue(double value) { m_minValue = value; }
    void setMaxValue(double value) { m_maxValue = value; }

    // The number the text holds: its digits and first decimal separator, negative with a
    // leading "-", 0 when empty.
    double Value() const;
    // No number typed (Value() then reads 0): a grid cell edited without a number stays empty.
    bool isBlank() const;
    void setValue(double value);

    // The text painted while the control has no focus.
    QString paintedText() const;

signals:
    // The focus left with a value outside MinValue..MaxValue (the focus stays).
    void OnOutOfRange(TNumEdit *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void useLanguageSeparator();
    QString fixedText(double value) const;
    bool typeCharacter(QChar character);
    bool rangeSet() const { return m_minValue != 0 || m_maxValue != 0; }

    int m_decimals = 2;
    bool m_showSeparator = true;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_selectOnRelease = false;
    QChar m_decimalSeparator; // the one the text is written with
};

} // namespace ui
