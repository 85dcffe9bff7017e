#pragma once

#include "data/local/sql_row.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class RowReader;

// The store's one SQLite connection. Lives on, and is used only from, the store's worker thread.
//
// Every statement is prepared once and cached. While preparing, SQLite's authorizer tells which
// tables a statement reads and writes; the connection keeps that so that watchers learn exactly
// which tables a committed transaction changed and which tables a query depends on.
class SqlConnection
{
public:
    // Opens (creating when missing) the file; throws StoreError. Reads nothing yet.
    static std::unique_ptr<SqlConnection> open(const QString &filePath);
    ~SqlConnection();

    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Runs one statement with bound parameters; yields the number of rows it changed.
    int execute(const QString &sql, const QVariantList &params = {});
    QList<SqlRow> select(const QString &sql, const QVariantList &params = {});
    // Like select, but hands each row to `visitor` as it is stepped, without copying it first.
    // The reader is valid only during the call. The visitor must not run statements on this
    // connection; an exception it throws stops the statement and propagates.
    void forEachRow(const QString &sql, const QVariantList &params,
        const std::function<void(const RowReader &)> &visitor);
    // Runs SQL text without parameters, possibly several statements (schema work, pragmas).
    void executeScript(const QString &sql);

    // Runs `work` atomically: a transaction, or a savepoint when one is already open.
    // Rolls back and rethrows when `work` throws.
    template <typename F> auto transaction(F &&work) -> decltype(work())
    {
        const bool outermost = beginTransaction();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commitTransaction(outermost);
            } else {
                auto result = work();
                commitTransaction(outermost);
                return result;
            }
        } catch (...) {
            rollbackTransaction(outermost);
            throw;
        }
    }

    bool inTransaction() const;

    // Tables changed by committed writes since the last call.
    QSet<QString> takeCommittedWrites();
    // While off, writes are not recorded (for raw statements whose caller notifies itself).
    void setWriteTracking(bool on) { m_trackWrites = on; }

    // Read capture: collects the tables read by every statement run until takeReadTables().
    void startReadCapture();
    QSet<QString> takeReadTables();

    // The row journal: every row an INSERT, UPDATE or DELETE touches is noted with a rising
    // number, so a reader that kept rows from an earlier read can tell which may differ now.
    // Schema scripts count as a change of every row.
    quint64 changeSequence() const { return m_changeSequence; }
    // The rowids of `table` written after `sequence` (deleted ones included); nothing when the
    // journal no longer reaches back that far or the schema changed since.
    std::optional<QSet<qint64>> rowsChangedSince(const QString &table, quint64 sequence) const;

    sqlite3 *handle() const { return m_db; }

private:
    struct Statement
    {
        sqlite3_stmt *stmt = nullptr;
        QSet<QString> reads;
        QSet<QString> writes;
        bool running = false;
        // REPLACE deletes the rows it replaces without telling the row journal.
        bool mayReplace = false;
        qsizetype lastRowCount = 0;
    };

    SqlConnection(sqlite3 *db, QString filePath);
    Statement &prepare(const QString &sql);
    // Prepares (or reuses), binds and steps one statement, calling `onRow` for every row; then
    // records its writes and reads. Yields the number of rows a write changed.
    int run(const QString &sql, const QVariantList &params, const std::function<void(sqlite3_stmt *)> &onRow);
    void bind(sqlite3_stmt *stmt, const QVariantList &params);
    [[noreturn]] void fail(const QString &context) const;
    void recordWrites(const Statement &statement);
    void checkJournalFollowed(const Statement &statement, quint64 sequenceBefore);
    void forgetRowChanges(const QSet<QString> &tables);
    bool beginTransaction();
    void commitTransaction(bool outermost);
    void rollbackTransaction(bool outermost);
    static int authorize(void *self, int action, const char *a, const char *b, const char *, const char *);
    void noteRowChange(const char *table, qint64 rowid);

    sqlite3 *m_db = nullptr;
    QString m_filePath;
    // Held by pointer so that a statement stays put while the cache grows.
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    QSet<QString> m_authReads;
    QSet<QString> m_authWrites;
    QSet<QString> m_pendingWrites;
    QSet<QString> m_committedWrites;
    QSet<QString> m_capturedReads;
    bool m_capturing = false;
    bool m_trackWrites = true;
    int m_savepointDepth = 0;
    struct RowJournal
    {
        QList<std::pair<quint64, qint64>> changes; // (sequence, rowid), oldest first
        quint64 forgottenUpTo = 0;
    };
    QHash<QString, RowJournal> m_rowJournals;
    quint64 m_changeSequence = 0;
    quint64 m_schemaChangedAt = 0;
};
