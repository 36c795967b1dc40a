#pragma once

#include "db/Field.h"
#include "db/Param.h"
#include "db/SqlText.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_result PGresult;

namespace db
{

class Connection;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// Options of locate(): compare texts without regard to case; accept a text field that starts
// with the value.
enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };

// A statement with ":NAME" parameters, run on a connection, whose rows (if any) stay in memory
// with a cursor over them.
//
// Parameters: a name is letters, digits, "_", "$" or "#" after a colon; names ignore case; a
// name used several times is one parameter. Colons inside string literals, quoted identifiers,
// comments and dollar-quoted bodies are text, and "::" is a cast.
class Query
{
public:
    Query();
    explicit Query(Connection &connection);
    virtual ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection);

    // The text; changing it closes the query. Parameter values survive for names that remain.
    SqlText &sql() { return m_sql; }
    const SqlText &sql() const { return m_sql; }
    void setSql(const QString &text) { m_sql.setText(text); }
    void setSql(const Statement &statement) { m_sql.setText(statement); }
    // The catalogue name of the statement the text is (empty for a text of no statement): a
    // db::Error this query raises carries it.
    const QString &statement() const { return m_sql.statement(); }

    // Server settings (name, value) that hold while this statement runs and only then, such as
    // no JIT compilation for a heavy list: the session keeps its own, in or out of a transaction.
    void setStatementSettings(const QList<QPair<QString, QString>> &settings)
    {
        m_statementSettings = settings;
    }
    const QList<QPair<QString, QString>> &statementSettings() const { return m_statementSettings; }

    // Parameters of the text, in order of first use.
    int paramCount() const;
    Param &param(int index);
    Param &paramByName(const QString &name); // throws db::Error naming a parameter the text lacks
    Param *findParam(const QString &name);
    QStringList paramNames() const;
    // Binds every parameter of this text that `other` has bound, matched by name.
    void assignParamValues(const Query &other);
    // Parameter names of a text, in order of first use, each once, as written the first time.
    static QStringList paramNamesOf(const QString &text);

    // Runs the statement and keeps its rows; the cursor is on the first row. The statement must
    // return rows. Throws db::Error (and subclasses) on failure, naming any unbound parameter.
    void open();
    // Runs a statement that need not return rows; returns (and keeps) the rows affected.
    int execSql();
    // Drops rows, fields and any pending change; a no-op when closed.
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }
    // Told after every change of state (opened, closed, edit, insert, posted, cancelled).
    std::function<void()> stateChanged;
    int rowsAffected() const { return m_rowsAffected; }

    // Fields of the open query.
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index);
    Field &fieldByName(const QString &name); // throws db::Error naming a field that does not exist
    Field *findField(const QString &name);
    QStringList fieldNames() const;

    // Cursor. recNo is 1-based (0 on an empty or closed query).
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const;
    void setRecNo(int recNo);
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Moves to the first row whose fields (names separated by ";") equal the values; returns
    // whether one was found (the cursor stays put otherwise).
    bool locate(const QString &fieldNames, const QVariantList &values, int options = 0);
    bool locate(const QString &fieldName, const QVariant &value, int options = 0)
    {
        return locate(fieldName, QVariantList{value}, options);
    }

    // A cell of any row (0-based) without moving the cursor: for views and colour callbacks.
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &fieldName) const;
    bool isNullAt(int row, int column) const;
    QString stringAt(int row, int column) const; // Field::asString's text

protected:
    // Row storage: rows read from the server stay in the result and convert when read; a row
    // that was changed keeps its own typed values.
    struct RowData {
        int source = -1; // row of the result, -1 for a row inserted in memory
        int status = 0;  // Dataset's UpdateStatus
        std::unique_ptr<std::vector<QVariant>> values; // own values, once changed
        std::unique_ptr<std::vector<QVariant>> old;    // values before the first change
    };

    // Hooks for Dataset.
    virtual void doBeforeOpen() {}
    virtual void doAfterOpen() {}
    virtual void doOpenFailed() {}
    virtual void doBeforeClose() {}
    virtual void doAfterClose() {}
    virtual void doAfterScroll() {}
    // Called before the cursor moves: a dataset posts or cancels a pending edit here.
    virtual void checkBrowseMode() {}
    virtual void fieldWritten(int /*column*/) {}

    QVariant cellValue(const RowData &row, int column) const;
    bool cellIsNull(const RowData &row, int column) const;
    const RowData *currentRow() const;
    QVariant readValue(int column) const; // current row, edit buffer included
    bool readIsNull(int column) const;
    void writeValue(int column, const QVariant &value); // into the edit buffer
    std::vector<QVariant> rowValues(const RowData &row) const;
    void setState(DatasetState state)
    {
        if (m_state == state)
            return;
        m_state = state;
        if (stateChanged)
            stateChanged();
    }
    void moveTo(int index, bool forceScroll); // 0-based; clamps
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index) { m_current = index; } // without scroll events

    std::vector<RowData> m_rows;
    std::vector<QVariant> m_buffer; // values of the row being edited or inserted
    std::shared_ptr<PGresult> m_result;

private:
    friend class Field;
    friend class Connection;
    void sqlChanged();
    void parse() const;
    std::shared_ptr<PGresult> run(bool wantRows);
    std::shared_ptr<PGresult> runText(bool wantRows);
    std::shared_ptr<PGresult> runWithSettings(const QByteArray &text, int n,
                                              const unsigned int *types, const char *const *values,
                                              const int *lengths, const int *formats);
    void buildFields();
    void connectionGone() { m_connection = nullptr; }

    Connection *m_connection = nullptr;
    SqlText m_sql;
    mutable bool m_parsed = false;
    mutable QString m_pgText;            // text with $n placeholders
    mutable std::vector<Param> m_params; // one per distinct name
    std::deque<Field> m_fields;          // stable addresses
    DatasetState m_state = DatasetState::Inactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_rowsAffected = 0;
    QList<QPair<QString, QString>> m_statementSettings;
};

} // namespace db
