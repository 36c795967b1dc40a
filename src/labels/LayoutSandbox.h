#pragma once

namespace db {
class Connection;
class Query;
} // namespace db

namespace labels {

// Where a label layout's statements run. They are data of the layouts, written by whoever edits
// a layout and run as whoever prints: inside a read-only transaction of their own (a savepoint
// of the transaction already open), with the time limit of the setting
// CONFERENCIA_LAYOUT_LIMITE_MS, and rolled back at the end, so that a layout can neither write
// nor leave a setting on the session. Rows already read stay in their queries.
//
//     labels::LayoutSandbox sandbox(conexao);
//     sandbox.open(dados);
//     sandbox.end(); // before the job's own writes
class LayoutSandbox {
public:
    explicit LayoutSandbox(db::Connection &connection);
    ~LayoutSandbox(); // end(); never throws
    LayoutSandbox(const LayoutSandbox &) = delete;
    LayoutSandbox &operator=(const LayoutSandbox &) = delete;

    // Opens a layout's statement (or one of ours around it) inside. A statement that runs past
    // the limit fails with the module's own message (labels::ErroEtiqueta); one that ends the
    // transaction (COMMIT, ROLLBACK) is refused.
    void open(db::Query &query);
    // Rolls back everything run inside; a no-op the second time.
    void end();

    // The setting's limit in milliseconds (30000 when unset; 0 is no limit).
    static int limitMs();

private:
    db::Connection &m_connection;
    bool m_savepoint = false; // inside a transaction the caller had open
    bool m_ended = false;
};

} // namespace labels
