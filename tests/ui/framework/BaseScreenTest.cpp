#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"

#include "db/Abort.h"
#include "db/Error.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaBarraFerramentas.h"
#include "ui/framework/TF_Single_Form5.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A screen as the conference screens build theirs.
class SampleScreen : public TF_Single_Form5 {
public:
    SampleScreen()
    {
        setWindowTitle("Amostra");
        auto *layout = new QVBoxLayout(clientArea());
        Edt_Primeiro = new QLineEdit(clientArea());
        Edt_Segundo = new QLineEdit(clientArea());
        Memo = new QPlainTextEdit(clientArea());
        Grid = new QTableView(clientArea());
        model.setRowCount(2);
        model.setColumnCount(3);
        Grid->setModel(&model);
        Banded = new BandedGrid(clientArea());
        Banded->setModel(&model);
        for (QWidget *w : {static_cast<QWidget *>(Edt_Primeiro), static_cast<QWidget *>(Edt_Segundo),
                           static_cast<QWidget *>(Memo), static_cast<QWidget *>(Grid),
                           static_cast<QWidget *>(Banded)})
            layout->addWidget(w);
    }
    QLineEdit *Edt_Primeiro;
    QLineEdit *Edt_Segundo;
    QPlainTextEdit *Memo;
    QTableView *Grid;
    BandedGrid *Banded;
    QStandardItemModel model;
    int shows = 0;

protected:
    void FormShow() override
    {
        TF_Single_Form5::FormShow();
        ++shows;
    }
};

void focus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w);
}

} // namespace

TEST(OrganizaBarraFerramentas, OrdersChildrenByTagSkippingHiddenOnes)
{
    QWidget toolBar;
    auto add = [&](const char *name, int tag, int width) {
        auto *b = new QToolButton(&toolBar);
        b->setObjectName(name);
        b->setGeometry(500, 2, width, 26);
        setTag(b, tag);
        return b;
    };
    auto *b3 = add("tag3", 3, 30);
    auto *b1 = add("tag1", 1, 10);
    auto *b2 = add("tag2", 2, 20);
    auto *separator = add("separator", 0, 1);

    OrganizaBarraFerramentas(&toolBar);
    EXPECT_EQ(separator->x(), 0);
    EXPECT_EQ(b1->x(), 1);
    EXPECT_EQ(b2->x(), 11);
    EXPECT_EQ(b3->x(), 31);
    EXPECT_EQ(b3->y(), 2);

    b2->hide();
    OrganizaBarraFerramentas(&toolBar);
    EXPECT_EQ(b1->x(), 1);
    EXPECT_EQ(b3->x(), 11) << "tag 3 moves up next to tag 1";
}

TEST(OrganizaBarraFerramentas, RepeatedAndTooHighTagsStayWhereTheyAre)
{
    QWidget toolBar;
    auto add = [&](int tag, int x) {
        auto *b = new QToolButton(&toolBar);
        b->setGeometry(x, 0, 10, 26);
        setTag(b, tag);
        return b;
    };
    auto *first = add(1, 300);
    auto *repeated = add(1, 200);
    auto *tooHigh = add(7, 100); // 3 children: only tags 0..2 are placed
    OrganizaBarraFerramentas(&toolBar);
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(repeated->x(), 200);
    EXPECT_EQ(tooHigh->x(), 100);

    QWidget empty;
    OrganizaBarraFerramentas(&empty); // nothing to do, no fault
}

TEST(BaseScreen, FrameAndSairButton)
{
    SampleScreen screen;
    EXPECT_EQ(screen.B_Sair->text(), "&Sair");
    EXPECT_EQ(screen.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(screen.B_Sair->size(), QSize(65, 26));
    EXPECT_EQ(screen.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(screen.Panel_ToolBar->height(), 37);
    EXPECT_EQ(screen.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));

    TF_Global_Form5 bare;
    EXPECT_EQ(bare.windowTitle(), "<Inserir um Título>");
}

TEST(BaseScreen, EnterInAnEditMovesToTheNextControlWithoutTypingIt)
{
    SampleScreen screen;
    screen.show();
    focus(screen.Edt_Primeiro);
    screen.Edt_Primeiro->setText("abc");
    QTest::keyClick(screen.Edt_Primeiro, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen.Edt_Segundo);
    EXPECT_EQ(screen.Edt_Primeiro->text(), "abc");
}

TEST(BaseScreen, EnterInADataGridMovesTheColumnAndWrapsOnTheLast)
{
    SampleScreen screen;
    screen.show();
    focus(screen.Grid);
    screen.Grid->setCurrentIndex(screen.model.index(1, 1));
    QTest::keyClick(screen.Grid, Qt::Key_Return);
    EXPECT_EQ(screen.Grid->currentIndex(), screen.model.index(1, 2));
    QTest::keyClick(screen.Grid, Qt::Key_Return);
    EXPECT_EQ(screen.Grid->currentIndex(), screen.model.index(1, 0)) << "wraps to the first column";
    EXPECT_EQ(QApplication::focusWidget(), screen.Grid);

    screen.Grid->setColumnHidden(0, true);
    screen.Grid->setCurrentIndex(screen.model.index(0, 2));
    QTest::keyClick(screen.Grid, Qt::Key_Return);
    EXPECT_EQ(screen.Grid->currentIndex(), screen.model.index(0, 1)) << "a hidden column is skipped";
}

TEST(BaseScreen, EnterInAMemoMakesANewLineAndKeepsTheFocus)
{
    SampleScreen screen;
    screen.show();
    focus(screen.Memo);
    QTest::keyClicks(screen.Memo, "um");
    QTest::keyClick(screen.Memo, Qt::Key_Return);
    QTest::keyClicks(screen.Memo, "dois");
    EXPECT_EQ(screen.Memo->toPlainText(), "um\ndois");
    EXPECT_EQ(QApplication::focusWidget(), screen.Memo);
}

TEST(BaseScreen, EnterInABandedGridKeepsItsGridMeaning)
{
    SampleScreen screen;
    screen.show();
    focus(screen.Banded);
    screen.Banded->setCurrentIndex(screen.model.index(0, 2));
    QTest::keyClick(screen.Banded, Qt::Key_Return);
    EXPECT_EQ(screen.Banded->currentIndex(), screen.model.index(1, 0)) << "last cell goes to the next row";
    EXPECT_EQ(QApplication::focusWidget(), screen.Banded);
}

TEST(BaseScreen, EscRunsWhateverSairDoes)
{
    uitest::ScriptedModalShow modal;
    int sairClicks = 0;

    // A screen whose B_Sair does something of its own before closing.
    class Saving : public SampleScreen {
    public:
        int *clicks;
        void B_SairClick() override
        {
            ++*clicks;
            SampleScreen::B_SairClick();
        }
    } screen;
    screen.clicks = &sairClicks;

    modal.then([&](QDialog &dialog) {
        EXPECT_EQ(screen.shows, 1);
        focus(screen.Edt_Segundo);
        QTest::keyClick(screen.Edt_Segundo, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << "Esc closed the screen";
        return QDialog::Accepted;
    });
    EXPECT_EQ(showModal(screen), QDialog::Rejected);
    EXPECT_EQ(sairClicks, 1);
}

TEST(HandlerGuard, ExceptionsGoToTheHookAndAbortIsSilent)
{
    uitest::ScriptedDialogs dialogs;
    QObject sender;
    sender.setObjectName("B_Conferir");
    {
        uitest::ExceptionRecorder recorder;
        runGuarded(&sender, [] { throw std::runtime_error("ORA-20001: falhou"); });
        runGuarded(&sender, [] { throw db::Abort(); });
        runGuarded(&sender, [] { throw 42; });
        EXPECT_EQ(recorder.messages, QStringList({"ORA-20001: falhou", "Erro desconhecido."}));
        EXPECT_EQ(recorder.senders.value(0), "B_Conferir");

        QToolButton button;
        int ran = 0;
        QObject::connect(&button, &QToolButton::clicked, &button, guarded(&button, [&] {
                             ++ran;
                             throw std::runtime_error("no clique");
                         }));
        button.click();
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(recorder.messages.last(), "no clique");
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Without a hook (before start-up or after shut-down) the raw message is shown.
    runGuarded(&sender, [] { throw std::runtime_error("sem gancho"); });
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "sem gancho");

    // A hook that fails falls back to the raw message instead of escaping.
    ExceptionHook::install([](QObject *, const std::exception &) { throw std::runtime_error("x"); });
    runGuarded(&sender, [] { throw std::runtime_error("original"); });
    ExceptionHook::uninstall();
    EXPECT_EQ(dialogs.shown.last().text, "original");
}

namespace {

// Message boxes that cannot be shown (a display gone): the hook's last resort is the log.
class FailingDialogs : public Dialogs {
public:
    void warning(const QString &) override { throw std::runtime_error("no display"); }
    void information(const QString &) override { throw std::runtime_error("no display"); }
    void error(const QString &) override { throw std::runtime_error("no display"); }
    bool question(const QString &) override { throw std::runtime_error("no display"); }
    void standardMessage(const QString &, int, bool) override { throw std::runtime_error("no display"); }
};

QStringList logged;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; }

} // namespace

TEST(ExceptionHookLog, NamesTheFailedStatementWhenNoMessageCanBeShown)
{
    FailingDialogs failing;
    Dialogs *previous = Dialogs::install(&failing);
    logged.clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(captureLog);
    QObject sender;
    db::Error named(QStringLiteral("relação inexistente"), QStringLiteral("42P01"));
    named.setStatement(QStringLiteral("TF_ConferenciaFisicaRedespacho.Compras"));
    runGuarded(&sender, [&] { throw named; });
    runGuarded(&sender, [] { throw std::runtime_error("sem instrução"); });
    qInstallMessageHandler(previousHandler);
    Dialogs::install(previous);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].contains("relação inexistente")) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains("[SQL: TF_ConferenciaFisicaRedespacho.Compras]"))
        << logged[0].toStdString();
    EXPECT_EQ(logged[1], "sem instrução");
}
