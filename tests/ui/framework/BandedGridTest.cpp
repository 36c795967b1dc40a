#include "ExceptionRecorder.h"
#include "TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Error.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/WindowsColor.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

struct GridFixture {
    QStandardItemModel model{3, 5};
    BandedGrid grid;
    int ordem, liberacao;
    GridFixture()
    {
        model.setHorizontalHeaderLabels({"SELECIONADO", "ANO", "NUMERO", "PLACA", "QUANTIDADE"});
        for (int r = 0; r < 3; ++r) {
            model.setData(model.index(r, 0), r == 1 ? 1 : 0);
            model.setData(model.index(r, 1), 2026);
            model.setData(model.index(r, 2), 100 + r);
            model.setData(model.index(r, 3), QString("ABC%1").arg(r));
            model.setData(model.index(r, 4), 1234.5 * (r + 1));
        }
        grid.setModel(&model);
        ordem = grid.addBand("Ordem de Compra");
        liberacao = grid.addBand("Liberação");
        grid.setColumn(0, "", ordem);
        grid.setColumn(1, "Ano", ordem);
        grid.setColumn(2, "Número", ordem);
        grid.setColumn(3, "Placa Veículo", liberacao);
        grid.setColumn(4, "Quantidade", liberacao);
        grid.setCheckColumn(0, 1, 0);
        grid.setNumberColumn(4, 4);
        grid.resize(600, 200);
        grid.show();
        QApplication::processEvents();
    }
};

} // namespace

TEST(BandedGrid, BandsStayOverTheirColumnsWhenResizedOrHidden)
{
    GridFixture f;
    BandedHeader *h = f.grid.bandedHeader();
    auto span = [&](int first, int last) {
        return QRect(h->sectionViewportPosition(first), 0,
                     h->sectionViewportPosition(last) + h->sectionSize(last) - h->sectionViewportPosition(first),
                     h->bandRects(0).value(0).height());
    };
    ASSERT_EQ(h->bandRects(f.ordem).size(), 1);
    EXPECT_EQ(h->bandRects(f.ordem)[0], span(0, 2));
    EXPECT_EQ(h->bandRects(f.liberacao)[0], span(3, 4));
    EXPECT_GT(h->sizeHint().height(), 2 * h->fontMetrics().height()) << "two rows";

    h->resizeSection(1, 150);
    EXPECT_EQ(h->bandRects(f.ordem)[0], span(0, 2));
    EXPECT_EQ(h->bandRects(f.liberacao)[0].left(), h->sectionViewportPosition(3));

    f.grid.setColumnHidden(2, true);
    EXPECT_EQ(h->bandRects(f.ordem)[0], span(0, 1));
    f.grid.setColumnHidden(3, true);
    f.grid.setColumnHidden(4, true);
    EXPECT_TRUE(h->bandRects(f.liberacao).isEmpty()) << "a band without visible columns is not drawn";

    h->setBandsVisible(false);
    EXPECT_TRUE(h->bandRects(f.ordem).isEmpty());
    EXPECT_EQ(h->columnCaption(1), "Ano");
    EXPECT_EQ(h->columnCaption(3), "Placa Veículo");
}

TEST(BandedGrid, CheckColumnWritesItsValuesAndSignals)
{
    GridFixture f;
    QSignalSpy changed(&f.grid, &BandedGrid::cellValueChanged);
    const QModelIndex tick = f.model.index(0, 0);
    EXPECT_FALSE(f.grid.isChecked(tick));
    EXPECT_TRUE(f.grid.isChecked(f.model.index(1, 0)));

    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(tick).center());
    EXPECT_EQ(f.model.data(tick).toInt(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), tick);

    f.grid.setCurrentIndex(tick);
    QTest::keyClick(f.grid.viewport(), Qt::Key_Space);
    EXPECT_EQ(f.model.data(tick).toInt(), 0);

    // A click on the check box of the row already selected changes it as well.
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(tick).center());
    EXPECT_EQ(f.model.data(tick).toInt(), 1);
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(tick).center());
    EXPECT_EQ(f.model.data(tick).toInt(), 0);

    f.grid.setColumnReadOnly(0, true);
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(tick).center());
    EXPECT_EQ(f.model.data(tick).toInt(), 0) << "a read-only check column does not change";
    EXPECT_EQ(changed.count(), 4);
}

TEST(BandedGrid, NumbersDatesAndColours)
{
    GridFixture f;
    EXPECT_EQ(f.grid.displayText(f.model.index(1, 4)), "2.469,0000");
    f.model.setData(f.model.index(0, 3), QDateTime(QDate(2026, 3, 5), QTime(8, 7)));
    f.grid.setDateTimeColumn(3, "dd/MM/yyyy hh:mm");
    EXPECT_EQ(f.grid.displayText(f.model.index(0, 3)), "05/03/2026 08:07");

    // Even rows white, odd rows the screens' 15593713 (red 241, green 240, blue 237).
    f.grid.setRowColors(Qt::white, windowsColor(15593713));
    EXPECT_EQ(f.grid.cellStyle(f.model.index(0, 1)).background, QColor(Qt::white));
    EXPECT_EQ(f.grid.cellStyle(f.model.index(1, 1)).background, QColor(241, 240, 237));
    EXPECT_EQ(windowsColor(8454143), QColor(255, 255, 128));

    // Per-row text colour from a callback, as a custom-draw handler.
    f.grid.setCellStyler([&](const QModelIndex &index, BandedGrid::CellStyle &style) {
        if (f.model.data(f.model.index(index.row(), 0)).toInt() == 1)
            style.text = Qt::red;
    });
    EXPECT_EQ(f.grid.cellStyle(f.model.index(1, 3)).text, QColor(Qt::red));
    EXPECT_NE(f.grid.cellStyle(f.model.index(0, 3)).text, QColor(Qt::red));

    f.grid.setHeaderColor(4, QColor(128, 255, 255));
    EXPECT_EQ(f.grid.bandedHeader()->headerColor(4), QColor(128, 255, 255));

    // The colours reach the screen.
    const QImage image = f.grid.viewport()->grab().toImage();
    const QRect cell = f.grid.visualRect(f.model.index(1, 2));
    EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()), QColor(241, 240, 237));
}

TEST(BandedGrid, EnterAndTabSkipColumnsThatTakeNoFocus)
{
    GridFixture f;
    f.grid.setColumnFocusable(2, false);
    f.grid.setColumnFocusable(3, false);
    f.grid.setFocus();
    f.grid.setCurrentIndex(f.model.index(0, 1));
    QTest::keyClick(f.grid.viewport(), Qt::Key_Return);
    EXPECT_EQ(f.grid.currentIndex(), f.model.index(0, 4));
    QTest::keyClick(f.grid.viewport(), Qt::Key_Return);
    EXPECT_EQ(f.grid.currentIndex(), f.model.index(1, 0)) << "last cell: next row";
    f.grid.setCurrentIndex(f.model.index(2, 4));
    QTest::keyClick(f.grid.viewport(), Qt::Key_Return);
    EXPECT_EQ(f.grid.currentIndex(), f.model.index(2, 4)) << "the last row's last cell stays";
    f.grid.setCurrentIndex(f.model.index(1, 1));
    QTest::keyClick(f.grid.viewport(), Qt::Key_Right);
    EXPECT_EQ(f.grid.currentIndex(), f.model.index(1, 4));
}

TEST(BandedGrid, NumberColumnIsEditedInANumEdit)
{
    GridFixture f;
    QSignalSpy changed(&f.grid, &BandedGrid::cellValueChanged);
    const QModelIndex qty = f.model.index(0, 4);
    f.grid.setFocus();
    f.grid.setCurrentIndex(qty);
    f.grid.edit(qty);
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->metaObject()->className(), "ui::TNumEdit");
    QTest::keyClicks(editor, "12,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_DOUBLE_EQ(f.model.data(qty).toDouble(), 12.5);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(f.grid.currentIndex(), f.model.index(1, 0)) << "Enter in the editor moves on";

    f.grid.setColumnReadOnly(1, true);
    f.grid.setCurrentIndex(f.model.index(0, 1));
    EXPECT_FALSE(f.grid.isPersistentEditorOpen(f.model.index(0, 1)));
    QTest::keyClick(f.grid.viewport(), Qt::Key_F2);
    EXPECT_NE(QApplication::focusWidget()->metaObject()->className(), std::string("QLineEdit"));
}

TEST(BandedGrid, FollowsTheDatasetCursorAndRoutesEditFailures)
{
    testsupport::exec("DROP TABLE IF EXISTS grade_itens;"
                      "CREATE TABLE grade_itens (id int, qtde numeric(12,4));"
                      "INSERT INTO grade_itens VALUES (1, 0), (2, 0), (3, 0)");
    db::Connection conn;
    conn.open(testsupport::conninfo());
    db::Dataset items(conn);
    items.setSql("SELECT id, qtde FROM grade_itens ORDER BY id");
    items.open();
    db::DatasetModel model(&items);
    BandedGrid grid;
    grid.setModel(&model);
    grid.setNumberColumn(1, 4);
    grid.show();
    QApplication::processEvents();

    grid.setCurrentIndex(model.index(2, 1));
    EXPECT_EQ(items.recNo(), 3) << "the grid moves the cursor";
    items.first();
    EXPECT_EQ(grid.currentIndex(), model.index(0, 1)) << "the cursor moves the grid";

    uitest::ExceptionRecorder errors;
    items.beforePost = [](db::Dataset &) { throw db::Error("Quantidade recusada"); };
    grid.setFocus();
    grid.setCurrentIndex(model.index(1, 1));
    grid.edit(model.index(1, 1));
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(errors.messages, QStringList{"Quantidade recusada"}) << "through the guard, not into Qt";
    EXPECT_EQ(grid.currentIndex(), model.index(1, 1)) << "the refused cell keeps the focus";
    grid.setCurrentIndex(model.index(2, 1));
    EXPECT_EQ(errors.messages.size(), 2) << "leaving the row tries the post again";
    EXPECT_EQ(grid.currentIndex().row(), 1) << "and stays with the dataset's row";
    EXPECT_EQ(items.recNo(), 2);

    items.beforePost = nullptr;
    items.cancel();
    grid.edit(model.index(1, 1));
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "2,5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(items.valueAt(1, "QTDE").toDouble(), 2.5);
    EXPECT_EQ(grid.displayText(model.index(1, 1)), "2,5000");
}

TEST(BandedGrid, ANumberCellKeepsItsEmptinessUnlessANumberIsTyped)
{
    const struct {
        const char *nome;
        QVariant antes;
        QList<int> teclas; // typed into the editor before Enter; 0 = none
        const char *texto;
        QVariant depois;
        int escritas;      // times the model was written
    } casos[] = {
        {"vazio aberto e deixado", QVariant(), {}, "", QVariant(), 0},
        {"vazio recebe um número", QVariant(), {}, "7", 7.0, 1},
        {"número esvaziado", 12.5, {Qt::Key_Delete}, "", QVariant(), 1},
        {"número aberto e deixado", 12.5, {}, "", 12.5, 0},
        {"zero digitado é zero", QVariant(), {}, "0", 0.0, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        GridFixture f;
        const QModelIndex qty = f.model.index(0, 4);
        f.model.setData(qty, c.antes);
        QSignalSpy escritas(&f.model, &QAbstractItemModel::dataChanged);
        f.grid.setFocus();
        f.grid.setCurrentIndex(qty);
        QTest::keyClick(&f.grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && f.grid.viewport()->isAncestorOf(editor));
        for (int tecla : c.teclas)
            QTest::keyClick(editor, Qt::Key(tecla));
        QTest::keyClicks(editor, c.texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const QVariant depois = f.model.data(qty, Qt::EditRole);
        EXPECT_EQ(depois.isNull() || !depois.isValid(), c.depois.isNull());
        if (!c.depois.isNull()) {
            EXPECT_DOUBLE_EQ(depois.toDouble(), c.depois.toDouble());
        }
        EXPECT_EQ(escritas.count(), c.escritas);
    }
}
