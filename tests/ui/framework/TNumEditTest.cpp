/*
 * Drives the numeric edit with key, click and focus events and compares its text, caret,
 * selection, value and beeps. A table of key sequences feeds one parameterised test, while the
 * others cover parsing, formatting, focus, the allowed range and a change of language. Focus tests
 * need a shown window with a second control, and tests that count beeps hook the system sound
 * while they run. After a focus change the pending events are processed before the result is read.
 */
#include "data/LangDispatcher.h"
#include "ui/framework/SystemSound.h"
#include "ui/framework/TNumEdit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The installed function captures this, so the destructor takes it out again; otherwise a later
// beep would write to a dead counter. The tests declare the counter before the Window, so it also
// outlives the controls that may beep.
struct BeepCounter {
    int beeps = 0;
    BeepCounter() { SystemSound::setBeep([this] { ++beeps; }); }
    ~BeepCounter() { SystemSound::setBeep(nullptr); }
};

// A window with the edit and a second control to take the focus.
struct Window {
    // Declared first because the two controls take it as parent in their own initialisers. As
    // their parent it also deletes them, hence the plain pointers.
    QWidget window;
    TNumEdit *edit = new TNumEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        // Keyboard focus belongs to the active window, so the window is activated before the edit
        // asks for focus.
        QApplication::setActiveWindow(&window);
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

struct Typing {
    const char *name;
    int decimals;
    const char *start; // text before typing, caret at `caret`, nothing selected
    int caret;
    const char *keys;  // "\b" is Backspace
    const char *text;  // text afterwards
    int caretAfter;    // -1: not checked
    int beeps;
};

// googletest finds this overload through the namespace of Typing and prints the row's name instead
// of the raw bytes of the struct.
void PrintTo(const Typing &typing, std::ostream *os) { *os << typing.name; }

// In "full decimals inside drop the last digit", 9 typed at caret 2 of 1,23 would make 1,923; the
// last digit goes, leaving 1,92 with the caret at 3. Not every refused key beeps: a separator
// without decimals and a digit in front of the minus are dropped silently, while letters, spaces
// and a digit too many at the end beep once each.
const Typing typingCases[] = {
    {"digits", 2, "", 0, "1234", "1234", 4, 0},
    {"comma separator", 2, "", 0, "12,5", "12,5", 4, 0},
    {"point becomes comma", 2, "", 0, "3.25", "3,25", 4, 0},
    {"full decimals at the end beep", 2, "1,23", 4, "4", "1,23", 4, 1},
    {"full decimals inside drop the last digit", 2, "1,23", 2, "9", "1,92", 3, 0},
    {"second separator moves behind the first", 2, "12,34", 0, ",", "12,34", 3, 0},
    {"separator cuts to the decimals", 2, "12345", 2, ",", "12,34", 3, 0},
    {"separator refused without decimals", 0, "12", 2, ",", "12", 2, 0},
    {"minus toggles keeping the caret by its digit", 2, "12,5", 2, "-", "-12,5", 3, 0},
    {"minus twice is positive again", 2, "12,5", 4, "--", "12,5", 4, 0},
    {"no digit in front of the minus", 2, "-5", 0, "7", "-5", 0, 0},
    {"digit after the minus", 2, "-5", 1, "7", "-75", 2, 0},
    {"letters refused with a beep", 2, "10", 2, "a ", "10", 2, 2},
    {"backspace passes", 2, "1,23", 4, "\b\b", "1,", 2, 0},
    {"three decimals", 3, "0", 1, ",1234", "0,123", 5, 1},
};

} // namespace

class TNumEditTyping : public ::testing::TestWithParam<Typing> {};

TEST_P(TNumEditTyping, KeySequence)
{
    const Typing &c = GetParam();
    BeepCounter beep;
    Window w;
    // The order matters: setDecimals() rewrites text already present, and setText() moves the
    // caret to the end, so the caret is placed last.
    w.edit->setDecimals(c.decimals);
    w.edit->setText(QString::fromUtf8(c.start));
    w.edit->setCursorPosition(c.caret);
    for (const char *k = c.keys; *k; ++k) {
        if (*k == '\b')
            QTest::keyClick(w.edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(w.edit, QString(QLatin1Char(*k)));
    }
    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.text));
    if (c.caretAfter >= 0) {
        EXPECT_EQ(w.edit->cursorPosition(), c.caretAfter);
    }
    EXPECT_EQ(beep.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Table, TNumEditTyping, ::testing::ValuesIn(typingCases),
                         [](const ::testing::TestParamInfo<Typing> &param) {
                             // Test names may hold only letters, digits and underscores, so "comma
                             // separator" becomes comma_separator. Two rows that differ only in
                             // punctuation would end up with the same name, which googletest
                             // rejects.
                             std::string name = param.param.name;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(TNumEdit, ValueReadsDigitsFirstSeparatorAndLeadingMinus)
{
    TNumEdit edit;
    // Points are skipped as thousands marks and only the first comma counts, so 1,2,3 reads as
    // 1.23. A minus counts only ahead of the digits: " -7" is negative, "5-" is not.
    const std::pair<const char *, double> cases[] = {
        {"1.234,56", 1234.56}, {"-0,5", -0.5}, {"", 0}, {"abc", 0},
        {"1,2,3", 1.23},       {" -7", -7},    {"5-", 5},
    };
    for (const auto &[text, value] : cases) {
        edit.setText(QString::fromUtf8(text));
        EXPECT_DOUBLE_EQ(edit.Value(), value) << text;
    }
}

TEST(TNumEdit, ValueWrittenInFixedNotationAndShownWithSeparators)
{
    TNumEdit edit;
    EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(edit.Decimals(), 2);
    edit.setValue(1234567.5);
    EXPECT_EQ(edit.text(), "1234567,50");
    EXPECT_EQ(edit.paintedText(), "1.234.567,50");
    edit.setShowSeparator(false);
    EXPECT_EQ(edit.paintedText(), "1234567,50");
    // Changing the decimals reformats the current value at once: 1234567.5 becomes 1234568.
    // Half-up and half-to-even rounding agree on this number.
    edit.setDecimals(0);
    EXPECT_EQ(edit.text(), "1234568");
    edit.setValue(-3);
    EXPECT_EQ(edit.text(), "-3");
}

TEST(TNumEdit, FocusRewritesTheTextAndSelectsIt)
{
    Window w;
    w.other->setFocus();
    QApplication::processEvents();
    // Set while the other control has the focus, so the text stays as written until the edit gains
    // focus and rewrites it from its value, 1234.5.
    w.edit->setText("1.234,5");
    w.edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w.edit->text(), "1234,50");
    EXPECT_EQ(w.edit->selectedText(), "1234,50");

    w.other->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, w.edit->rect().center());
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), "1234,50") << "the click that gave the focus selects too";

    w.edit->setValue(8);
    EXPECT_EQ(w.edit->selectedText(), "8,00");
}

TEST(TNumEdit, LeavingOutOfRangeRaisesTheEventAndKeepsTheFocus)
{
    BeepCounter beep;
    Window w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    w.edit->setValue(20);

    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(beep.beeps, 1) << "no handler: a beep";
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), "20,00");

    // The spy counts as a handler: from here on leaving out of range raises the signal instead of
    // the beep, so the beep count stays at 1.
    QSignalSpy outOfRange(w.edit, &TNumEdit::OnOutOfRange);
    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_EQ(beep.beeps, 1);
    EXPECT_TRUE(w.edit->hasFocus());

    // The upper bound itself is within the range, so the focus may leave.
    w.edit->setValue(10);
    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_TRUE(w.other->hasFocus());

    // No range (both 0): anything goes.
    w.edit->setMinValue(0);
    w.edit->setMaxValue(0);
    w.edit->setValue(-99);
    w.edit->setFocus();
    QApplication::processEvents();
    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(w.other->hasFocus());
    EXPECT_EQ(outOfRange.count(), 1);
}

// In English the edit takes and shows the decimal point; a comma, a thousands mark there, is
// refused. A number being typed when the language changes keeps its value.
TEST(TNumEdit, EnglishTypesAndShowsTheDecimalPoint)
{
    LangDispatcher idioma;
    idioma.setActiveLanguage(3);
    ASSERT_EQ(LangDispatcher::installedLanguage(), 3);
    {
        BeepCounter beep;
        Window w;
        w.edit->setText(QString());
        QTest::keyClicks(w.edit, QStringLiteral("118.5"));
        EXPECT_EQ(w.edit->text(), "118.5");
        EXPECT_DOUBLE_EQ(w.edit->Value(), 118.5);
        QTest::keyClicks(w.edit, QStringLiteral(","));
        EXPECT_EQ(w.edit->text(), "118.5");
        EXPECT_EQ(beep.beeps, 1);
        w.edit->setValue(1234567.5);
        EXPECT_EQ(w.edit->text(), "1234567.50");
        EXPECT_EQ(w.edit->paintedText(), "1,234,567.50");
        // A paste of the Portuguese form is no number here.
        w.edit->clear();
        // insert() adds the text without key events, so the filter that refused the typed comma
        // above does not run and the whole text has to be judged afterwards.
        w.edit->insert(QStringLiteral("12,5"));
        EXPECT_TRUE(w.edit->isBlank());

        w.edit->clear();
        QTest::keyClicks(w.edit, QStringLiteral("12.25"));
        idioma.setActiveLanguage(1);
        QApplication::processEvents();
        EXPECT_EQ(w.edit->text(), "12,25");
        EXPECT_DOUBLE_EQ(w.edit->Value(), 12.25);
    }
    idioma.setActiveLanguage(1);
}
