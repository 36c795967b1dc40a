/*
 * Runs a db::Dataset over a real PostgreSQL table and checks the steps of a change: edit, insert
 * or delete alters rows in memory, applyUpdates sends them through the dataset's own statements,
 * and commitUpdates closes the log or cancelUpdates drops it. Each test starts from the three rows
 * that SetUp stores and opens in items. The checks compare two sides, the dataset's fields and the
 * stored rows as table() prints them, so a change that is only in memory can be told from a
 * written one.
 */
#include "DbFixture.h"

#include "db/Dataset.h"
#include "db/Error.h"

namespace
{

// Items of a conference: a numeric key, a name and a counted quantity, edited through a
// dataset whose statements write them back.
class DatasetTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::exec(
            "DROP TABLE IF EXISTS item; CREATE TABLE item ("
            " id numeric PRIMARY KEY, nome varchar(40) NOT NULL, qtde numeric(15,4),"
            " nome_antigo varchar(40));"
            "INSERT INTO item VALUES (1, 'Caixa', 10, NULL), (2, 'Lâmina', NULL, NULL),"
            " (3, 'Óleo', 3.5, NULL)");
        items.setSql("SELECT id, nome, qtde FROM item ORDER BY id");
        // The column nome_antigo receives :OLD_NOME, so the stored row itself shows which old
        // value the dataset bound.
        items.updateSql().modifySql().setText(
            "UPDATE item SET id = :ID, nome = :NOME, qtde = :QTDE, nome_antigo = :OLD_NOME\n"
            " WHERE id = :OLD_ID");
        items.updateSql().insertSql().setText(
            "INSERT INTO item (id, nome, qtde) VALUES (:ID, :NOME, :QTDE)");
        items.updateSql().deleteSql().setText("DELETE FROM item WHERE id = :OLD_ID");
        items.open();
    }

    // Prints the rows in key order as id:nome:qtde:nome_antigo, row 1 giving "1:Caixa:10.0000:-".
    // COALESCE is needed because || with a null yields null, and string_agg would then leave the
    // whole row out.
    QString table() const
    {
        return testsupport::scalar(
            "SELECT string_agg(id || ':' || nome || ':' || COALESCE(qtde::text, '-')"
            " || ':' || COALESCE(nome_antigo, '-'), ' ' ORDER BY id) FROM item");
    }

    // Built on the base class's conn, which is constructed before it and destroyed after it.
    db::Dataset items{conn};
};

TEST_F(DatasetTest, EditPostAndApplyWithOldValues)
{
    ASSERT_TRUE(items.locate("ID", 2));
    items.edit();
    EXPECT_EQ(items.state(), db::DatasetState::Edit);
    items.fieldByName("ID").setFloat(20); // the key itself changes: OLD_ID finds the row
    items.fieldByName("NOME").setString("Lâmina nova");
    items.fieldByName("QTDE").setFloat(1.25);
    EXPECT_EQ(items.fieldByName("NOME").oldValue(), QVariant("Lâmina"));
    items.post();
    EXPECT_EQ(items.state(), db::DatasetState::Browse);
    EXPECT_EQ(items.updateStatus(), db::UpdateStatus::Modified);
    EXPECT_EQ(items.fieldByName("QTDE").asFloat(), 1.25);
    // The row is edited again before anything is applied. Its old values must stay those loaded
    // from the table: if this edit took the posted ones, :OLD_ID would be 20 and the UPDATE would
    // match no row.
    items.edit();
    items.fieldByName("QTDE").setString("2,5"); // typed the Brazilian way
    EXPECT_EQ(items.fieldByName("QTDE").asFloat(), 2.5);
    // A lone comma is the decimal mark, giving 1.234 and not 1234; when both marks appear below,
    // the dot only groups thousands.
    items.fieldByName("QTDE").setString("1,234");
    EXPECT_EQ(items.fieldByName("QTDE").asFloat(), 1.234);
    items.fieldByName("QTDE").setString("1.234,5");
    EXPECT_EQ(items.fieldByName("QTDE").asFloat(), 1234.5);
    items.fieldByName("QTDE").setString(" "); // an emptied box clears the number
    EXPECT_TRUE(items.fieldByName("QTDE").isNull());
    EXPECT_THROW(items.fieldByName("QTDE").setString("dez"), db::Error);
    items.fieldByName("QTDE").setFloat(1.25);
    items.post();
    EXPECT_EQ(table(), "1:Caixa:10.0000:- 2:Lâmina:-:- 3:Óleo:3.5000:-"); // memory only so far

    items.applyUpdates();
    // Both edits arrive as one final state. Row 20 now sorts last, and its last column holds the
    // name as loaded.
    EXPECT_EQ(table(), "1:Caixa:10.0000:- 3:Óleo:3.5000:- 20:Lâmina nova:1.2500:Lâmina");
    EXPECT_TRUE(items.updatesPending()); // until committed
    items.commitUpdates();
    EXPECT_FALSE(items.updatesPending());
    EXPECT_EQ(items.updateStatus(), db::UpdateStatus::Unmodified);

    // a second change of the same row takes the applied values as its old ones
    items.edit();
    items.fieldByName("NOME").setString("Lâmina 3");
    items.post();
    items.applyUpdates();
    items.commitUpdates();
    // The name applied in the first round is now the old one. Finding the row also needed :OLD_ID
    // to be 20, since no row 2 is left.
    EXPECT_EQ(table(), "1:Caixa:10.0000:- 3:Óleo:3.5000:- 20:Lâmina 3:1.2500:Lâmina nova");
}

TEST_F(DatasetTest, InsertDeleteAndCancel)
{
    int newRecords = 0;
    // The handler writes fields while append() is still running, so the dataset has to accept
    // writes before the handler is called.
    items.onNewRecord = [&](db::Dataset &d) {
        ++newRecords;
        d.fieldByName("ID").setFloat(99);
        d.fieldByName("QTDE").setFloat(0);
    };
    items.append();
    EXPECT_EQ(items.state(), db::DatasetState::Insert);
    EXPECT_EQ(newRecords, 1);
    // The new row counts as soon as it is appended, before any post.
    EXPECT_EQ(items.recordCount(), 4);
    EXPECT_EQ(items.recNo(), 4);
    EXPECT_EQ(items.fieldByName("ID").asInteger(), 99);
    EXPECT_TRUE(items.fieldByName("NOME").oldValue().isNull());
    items.fieldByName("NOME").setString("Avulso");
    items.post();

    // cancelling an edit restores the row
    items.first();
    items.edit();
    items.fieldByName("NOME").setString("descartado");
    items.cancel();
    EXPECT_EQ(items.fieldByName("NOME").asString(), "Caixa");
    EXPECT_EQ(items.updateStatus(), db::UpdateStatus::Unmodified);

    // cancelling an insert removes the row
    items.insert();
    EXPECT_EQ(items.recordCount(), 5);
    items.cancel();
    EXPECT_EQ(items.recordCount(), 4);
    // The cursor is back on the row that was current before the insert.
    EXPECT_EQ(items.fieldByName("NOME").asString(), "Caixa");

    ASSERT_TRUE(items.locate("NOME", "Óleo"));
    items.deleteRecord();
    EXPECT_EQ(items.recordCount(), 3);

    items.applyUpdates();
    items.commitUpdates();
    // Row 99 has the quantity 0 that onNewRecord filled in, row 3 is gone, and the two cancelled
    // changes left no trace.
    EXPECT_EQ(table(), "1:Caixa:10.0000:- 2:Lâmina:-:- 99:Avulso:0.0000:-");
}

TEST_F(DatasetTest, FailedApplyRollsBackAndKeepsTheLogForARetry)
{
    items.first();
    items.edit();
    items.fieldByName("QTDE").setFloat(11);
    items.post();
    items.append();
    items.fieldByName("ID").setFloat(3); // duplicate key: the insert fails after the update ran
    items.fieldByName("NOME").setString("Repetido");
    items.post();

    // inside the caller's transaction: the caller rolls back
    conn.startTransaction();
    EXPECT_THROW(items.applyUpdates(), db::ConstraintViolation);
    // A failed apply leaves a transaction it did not start open, since only the caller knows what
    // else belongs to it.
    EXPECT_TRUE(conn.inTransaction());
    conn.rollback();
    EXPECT_EQ(table(), "1:Caixa:10.0000:- 2:Lâmina:-:- 3:Óleo:3.5000:-");
    // The log outlives both the failure and the rollback, so the same changes can be sent again.
    EXPECT_TRUE(items.updatesPending());

    // without one: the apply is all or nothing on its own
    EXPECT_THROW(items.applyUpdates(), db::ConstraintViolation);
    // With no transaction open, applyUpdates has to undo the update of row 1 by itself when the
    // insert fails.
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(table(), "1:Caixa:10.0000:- 2:Lâmina:-:- 3:Óleo:3.5000:-");

    // the user mends the row and tries again
    ASSERT_TRUE(items.locate("NOME", "Repetido"));
    items.edit();
    items.fieldByName("ID").setFloat(4);
    items.post();
    // Editing a row that was never stored keeps it an insert. As a modification it would run the
    // UPDATE, which would look for a row the table lacks.
    EXPECT_EQ(items.updateStatus(), db::UpdateStatus::Inserted);
    conn.startTransaction();
    items.applyUpdates();
    conn.commit();
    // The log is closed only after the transaction is committed; closed earlier, a failing commit
    // would leave nothing to send again.
    items.commitUpdates();
    // Row 1 shows Caixa as its old name although only the quantity changed: the UPDATE binds every
    // column, changed or not.
    EXPECT_EQ(table(), "1:Caixa:11.0000:Caixa 2:Lâmina:-:- 3:Óleo:3.5000:- 4:Repetido:-:-");
}

TEST_F(DatasetTest, ARowChangedUnderneathOrAMissingStatementFailsTheApply)
{
    items.first();
    items.edit();
    items.fieldByName("QTDE").setFloat(1);
    items.post();
    // The row vanishes behind the dataset's back, so the UPDATE matches no row and this must
    // surface as an error.
    testsupport::exec("DELETE FROM item WHERE id = 1");
    EXPECT_THROW(items.applyUpdates(), db::RowChanged);
    // Drops the update that cannot succeed, so that the second half fails only for its own
    // reasons.
    items.cancelUpdates();

    items.updateSql().deleteSql().clear();
    items.last();
    items.deleteRecord();
    items.first();
    items.edit();
    items.fieldByName("NOME").setString("Nova");
    items.post();
    EXPECT_THROW(items.applyUpdates(), db::Error);
    // Row 1 is missing because of the direct DELETE above; row 3 is still there because its
    // deletion had no statement to run.
    EXPECT_EQ(table(), "2:Lâmina:-:- 3:Óleo:3.5000:-"); // nothing written
}

// Makes one change of each kind, a modified, a deleted and an inserted row, before cancelling them
// together.
TEST_F(DatasetTest, CancelUpdatesRestoresEveryRow)
{
    items.first();
    items.edit();
    items.fieldByName("NOME").setString("X");
    items.post();
    items.next();
    items.deleteRecord();
    items.append();
    items.fieldByName("ID").setFloat(7);
    items.fieldByName("NOME").setString("Novo");
    items.post();
    items.cancelUpdates();
    EXPECT_FALSE(items.updatesPending());
    QStringList names;
    for (items.first(); !items.eof(); items.next())
        names << items.fieldByName("NOME").asString();
    // The deleted row returns to its place between its neighbours, not to the end.
    EXPECT_EQ(names, (QStringList{"Caixa", "Lâmina", "Óleo"}));
}

TEST_F(DatasetTest, MovingTheCursorPostsAnEditAndDropsAnUntouchedInsert)
{
    items.first();
    items.edit();
    items.fieldByName("QTDE").setFloat(5);
    items.next(); // posts
    EXPECT_EQ(items.state(), db::DatasetState::Browse);
    items.prior();
    EXPECT_EQ(items.fieldByName("QTDE").asFloat(), 5);
    EXPECT_EQ(items.updateStatus(), db::UpdateStatus::Modified);

    items.insert();
    items.last(); // nothing typed: the new row goes away
    EXPECT_EQ(items.recordCount(), 3);
}

TEST_F(DatasetTest, EventsRunAroundOpenScrollAndPost)
{
    items.close();
    QStringList log;
    items.sql().setText("SELECT id, nome, qtde FROM item WHERE id >= :MINIMO ORDER BY id");
    // The parameter gets its value only here, so open() must call beforeOpen before it needs the
    // values.
    items.beforeOpen = [&](db::Dataset &d) {
        log << "beforeOpen";
        d.paramByName("MINIMO").setFloat(2);
    };
    items.afterOpen = [&](db::Dataset &d) {
        log << "afterOpen " + QString::number(d.recordCount());
    };
    items.afterScroll = [&](db::Dataset &d) { log << "scroll " + QString::number(d.recNo()); };
    items.beforePost = [&](db::Dataset &d) {
        log << "beforePost";
        if (d.fieldByName("QTDE").asFloat() < 0)
            throw db::Abort();
    };
    items.afterPost = [&](db::Dataset &) { log << "afterPost"; };
    items.open();
    items.next();
    items.next(); // at the end: no move, no event
    items.edit();
    items.fieldByName("QTDE").setFloat(-1);
    EXPECT_THROW(items.post(), db::Abort);
    EXPECT_EQ(items.state(), db::DatasetState::Edit); // the post stopped, the edit stays
    items.fieldByName("QTDE").setFloat(2);
    items.post();
    // Opening reports the two rows from id 2 on, then a scroll to the first. The aborted post
    // leaves a beforePost without an afterPost; the second post leaves both.
    EXPECT_EQ(log, (QStringList{"beforeOpen", "afterOpen 2", "scroll 1", "scroll 2", "beforePost",
                                "beforePost", "afterPost"}));
}

TEST_F(DatasetTest, TicksLiveInMemoryOnly)
{
    db::Dataset list(conn);
    // The constant column gives each row a tick box that no table column backs, and the dataset is
    // given no update statements.
    list.setSql("SELECT 0 AS selecionado, id, nome FROM item ORDER BY id");
    list.open();
    list.disableControls();
    for (list.first(); !list.eof(); list.next()) {
        list.edit();
        // Ticks every row but id 2, which makes the two ticks counted below.
        list.fieldByName("SELECIONADO").setInteger(list.fieldByName("ID").asInteger() == 2 ? 0 : 1);
        list.post();
    }
    list.enableControls();
    EXPECT_FALSE(list.controlsDisabled());
    int ticked = 0;
    for (list.first(); !list.eof(); list.next())
        ticked += int(list.fieldByName("SELECIONADO").asInteger());
    EXPECT_EQ(ticked, 2);
    ASSERT_TRUE(list.locate("ID", 3.0));
    EXPECT_EQ(list.fieldByName("SELECIONADO").asString(), "1");
    list.close();
    list.open(); // a reload forgets the ticks
    EXPECT_EQ(list.fieldByName("SELECIONADO").asInteger(), 0);
    EXPECT_EQ(table(), "1:Caixa:10.0000:- 2:Lâmina:-:- 3:Óleo:3.5000:-");
}

// Covers a write while browsing, an edit on a closed dataset and a delete with no row to delete.
TEST_F(DatasetTest, WritingOutsideEditIsRefused)
{
    EXPECT_THROW(items.fieldByName("NOME").setString("x"), db::Error);
    items.close();
    EXPECT_THROW(items.edit(), db::Error);
    db::Dataset empty(conn);
    empty.setSql("SELECT id, nome FROM item WHERE false");
    empty.open();
    EXPECT_THROW(empty.deleteRecord(), db::Error);
    empty.edit(); // an empty dataset inserts instead
    EXPECT_EQ(empty.state(), db::DatasetState::Insert);
}

} // namespace
