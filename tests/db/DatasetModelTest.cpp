/*
 * Tests the item model that presents a db::Dataset to Qt views, in both directions: dataset
 * changes must show in the model, and edits made through the model must reach the dataset. The
 * fixture works on a real table and attaches Qt's model tester, which reports broken signals as
 * warnings. A message handler collects these in g_warnings and TearDown fails the test if there
 * are any, so a test can fail although its own expectations passed.
 */
#include "DbFixture.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Error.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace
{

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

// A purchase-list-like dataset with a tick column, shown through the model under the model
// tester, which checks every signal the model sends against its answers.
class DatasetModelTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::exec(
            "DROP TABLE IF EXISTS ordem; CREATE TABLE ordem (ano numeric, numero numeric,"
            " situacao text, PRIMARY KEY (ano, numero));"
            "INSERT INTO ordem VALUES (2024, 1, 'Liberado'), (2024, 2, 'Conferido'),"
            " (2024, 3, 'Liberado')");
        // Emptied and hooked up before the tester exists, so that warnings from its very first
        // checks are caught too.
        g_warnings.clear();
        previous = qInstallMessageHandler(recordWarning);
        // selecionado is a constant of the query, not a column of ordem, and the update statement
        // writes only situacao. Rows are found by their old key values, so an edited key would
        // still hit the original row.
        list.setSql("SELECT 0 AS selecionado, ano, numero, situacao FROM ordem ORDER BY numero");
        list.updateSql().modifySql().setText(
            "UPDATE ordem SET situacao = :SITUACAO WHERE ano = :OLD_ANO AND numero = :OLD_NUMERO");
        model = std::make_unique<db::DatasetModel>(&list);
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    void TearDown() override
    {
        // The tester watches the model, so it goes first. The handler is restored only after both
        // are gone, which keeps warnings from their destruction in the list.
        tester.reset();
        model.reset();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    }

    // Declared before the model, which refers to it: members are destroyed in reverse order, so
    // the dataset outlives the model.
    db::Dataset list{conn};
    std::unique_ptr<db::DatasetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QtMessageHandler previous = nullptr;
};

TEST_F(DatasetModelTest, FollowsOpenEditInsertDeleteAndClose)
{
    EXPECT_EQ(model->rowCount(), 0);
    list.open();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 4);
    // Without a caption of its own, a column shows the field name, upper-cased even though the
    // query spells it in lower case.
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "SITUACAO");
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), "2");
    EXPECT_EQ(model->data(model->index(1, 3)).toString(), "Conferido");

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // Editing through the model moves the dataset's current record: model row 2 counts from zero,
    // recNo 3 from one.
    ASSERT_TRUE(model->setData(model->index(2, 3), "Em Conferência"));
    EXPECT_EQ(list.recNo(), 3);
    EXPECT_EQ(list.state(), db::DatasetState::Browse); // posted at once
    EXPECT_EQ(list.fieldByName("SITUACAO").asString(), "Em Conferência");
    EXPECT_GE(changed.count(), 1);

    list.append();
    list.fieldByName("NUMERO").setFloat(4);
    list.post();
    EXPECT_EQ(model->rowCount(), 4);
    list.first();
    list.deleteRecord();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "2");
    // Takes back the edit, the appended row and the deletion together: three rows again, the last
    // one "Liberado". The posts so far were only held in the dataset.
    list.cancelUpdates();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(2, 3)).toString(), "Liberado");

    // Changes made while controls are disabled must appear in the model once they are enabled
    // again.
    list.disableControls();
    list.last();
    list.edit();
    list.fieldByName("SITUACAO").setString("Concluído");
    list.post();
    list.enableControls();
    EXPECT_EQ(model->data(model->index(2, 3)).toString(), "Concluído");

    list.close();
    EXPECT_EQ(model->rowCount(), 0);
    list.open();
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(DatasetModelTest, CheckBoxColumnColoursAndCaptions)
{
    // Model columns now follow this list, not the query: 0 is the tick, 1 NUMERO, 2 SITUACAO, and
    // ANO is not shown. The settings are made before opening and must survive it.
    model->setColumns({"SELECIONADO", "NUMERO", "SITUACAO"});
    model->setCheckBoxColumn("SELECIONADO", 1, 0);
    model->setHeader("NUMERO", "Número");
    model->setColumnReadOnly("SITUACAO", true);
    model->setColumnReadOnly("NUMERO", true);
    // An invalid QColor means no colour of its own, so row 0 ("Liberado") yields an empty QVariant
    // and row 1 ("Conferido") magenta.
    model->setForeground([this](int row, int) {
        return list.valueAt(row, "SITUACAO").toString() == "Conferido" ? QColor(255, 0, 255)
                                                                       : QColor();
    });
    list.open();
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Número"));
    const QModelIndex tick = model->index(0, 0);
    EXPECT_TRUE(model->flags(tick) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->data(tick, Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Ticking stores the checked value given to setCheckBoxColumn, here 1, in the field itself.
    ASSERT_TRUE(model->setData(tick, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(tick, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(list.fieldByName("SELECIONADO").asInteger(), 1);
    EXPECT_FALSE(model->setData(model->index(0, 2), "x")); // read-only column
    EXPECT_EQ(model->data(model->index(0, 1), Qt::ForegroundRole), QVariant());
    EXPECT_EQ(model->data(model->index(1, 1), Qt::ForegroundRole).value<QColor>(),
              QColor(255, 0, 255));
    // the tick stays in memory: nothing to write, nothing written
    EXPECT_EQ(testsupport::scalar("SELECT count(*) FROM ordem WHERE situacao = 'Liberado'"), "2");
}

TEST_F(DatasetModelTest, EditErrorsGoToTheHandler)
{
    list.beforePost = [](db::Dataset &d) {
        if (d.fieldByName("SITUACAO").asString().isEmpty())
            throw db::Error("Situação obrigatória");
    };
    list.open();
    // With no handler set, the exception from beforePost passes through setData to the caller.
    EXPECT_THROW(model->setData(model->index(0, 3), ""), db::Error);
    // Drops the refused edit, so that the next setData does not start with the bad value still
    // pending.
    list.cancel();
    QStringList seen;
    // With a handler set, the error goes there instead and setData just returns false.
    model->setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const db::Error &err) {
            seen << err.message();
        }
    });
    EXPECT_FALSE(model->setData(model->index(1, 3), ""));
    EXPECT_EQ(seen, QStringList{"Situação obrigatória"});
    list.cancel();
    EXPECT_EQ(model->data(model->index(1, 3)).toString(), "Conferido");
}

TEST_F(DatasetModelTest, ForgetsADestroyedDataset)
{
    // Held by pointer so that it can be destroyed before the model. The model must then report no
    // dataset and no rows, with signals that still satisfy the tester.
    auto own = std::make_unique<db::Dataset>(conn);
    own->setSql("SELECT 1 AS um");
    own->open();
    db::DatasetModel m(own.get());
    QAbstractItemModelTester t(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(m.rowCount(), 1);
    own.reset();
    EXPECT_EQ(m.dataset(), nullptr);
    EXPECT_EQ(m.rowCount(), 0);
}

} // namespace
