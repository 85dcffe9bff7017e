#include "sql_connection.h"

#include "data/local/row_reader.h"
#include "data/local/sql_cell.h"
#include "data/store_error.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// As UTF-8, the store's encoding, in a buffer handed to SQLite: bound as UTF-16 the text would be
// copied and then translated once more.
int bindText(sqlite3_stmt *stmt, int index, QStringView text)
{
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    auto *buffer = static_cast<char *>(sqlite3_malloc64(quint64(toUtf8.requiredSpace(text.size())) + 1));
    if (!buffer)
        return SQLITE_NOMEM;
    const char *end = toUtf8.appendToBuffer(buffer, text);
    return sqlite3_bind_text64(stmt, index, buffer, quint64(end - buffer), sqlite3_free, SQLITE_UTF8);
}

bool isInternalTable(const char *name)
{
    return !name || qstrncmp(name, "sqlite_", 7) == 0;
}

StoreError::Kind kindOfSystemError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return StoreError::Kind::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return StoreError::Kind::ReadOnly;
    default:
        return StoreError::Kind::Failed;
    }
}

// Whether the store's folder takes a new file and a block of data, asked through the system calls
// SQLite's Unix layer makes (the same ones a test can make fail). SQLite itself does not keep the
// system error of a failed commit.
StoreError::Kind folderRefusal(const QString &filePath)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const auto call
        = [vfs](const char *name) { return vfs->xGetSystemCall ? vfs->xGetSystemCall(vfs, name) : nullptr; };
    const auto osOpen = reinterpret_cast<int (*)(const char *, int, int)>(call("open"));
    const auto osWrite = reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(call("write"));
    const auto osClose = reinterpret_cast<int (*)(int)>(call("close"));
    const auto osUnlink = reinterpret_cast<int (*)(const char *)>(call("unlink"));
    if (!osOpen || !osWrite || !osClose || !osUnlink)
        return StoreError::Kind::Failed;
    const QByteArray probe = QFile::encodeName(filePath + u".probe"_s);
    const int fd = osOpen(probe.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return kindOfSystemError(errno);
    const char block[4096] = {};
    const int error = osWrite(fd, block, sizeof block) < 0 ? errno : 0;
    osClose(fd);
    osUnlink(probe.constData());
    return kindOfSystemError(error);
}

// A full disk and a store that cannot be written are for the user to fix. SQLite says so itself,
// or reports an I/O error (or a file it could not open) whose cause the folder then tells.
StoreError::Kind failureKind(int code, const QString &filePath)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return StoreError::Kind::DiskFull;
    case SQLITE_READONLY:
        return StoreError::Kind::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return folderRefusal(filePath);
    default:
        return StoreError::Kind::Failed;
    }
}

} // namespace

std::unique_ptr<SqlConnection> SqlConnection::open(const QString &filePath)
{
    // Before the library's first use (every connection is opened here): its allocation counters,
    // which nothing reads, would take a process-wide lock for every allocation of every statement.
    static const int countersOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(countersOff);
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? fromUtf8(sqlite3_errmsg(db)) : fromUtf8(sqlite3_errstr(rc));
        const StoreError::Kind kind = failureKind(rc, filePath);
        sqlite3_close(db);
        throw StoreError(u"Cannot open the database "_s + filePath + u": "_s + message, kind);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    return std::unique_ptr<SqlConnection>(new SqlConnection(db, filePath));
}

SqlConnection::SqlConnection(sqlite3 *db, QString filePath)
    : m_db(db)
    , m_filePath(std::move(filePath))
{
    sqlite3_set_authorizer(m_db, &SqlConnection::authorize, this);
    // SQLite skips this hook only for rows it deletes wholesale (DELETE without WHERE, REPLACE);
    // such rows are gone, and a rowid used again arrives through an insert, which it reports.
    sqlite3_update_hook(
        m_db,
        [](void *self, int, const char *, const char *table, sqlite3_int64 rowid) {
            static_cast<SqlConnection *>(self)->noteRowChange(table, rowid);
        },
        this);
}

SqlConnection::~SqlConnection()
{
    for (const auto &s : std::as_const(m_statements))
        sqlite3_finalize(s->stmt);
    sqlite3_close(m_db);
}

int SqlConnection::authorize(void *self, int action, const char *a, const char *, const char *, const char *)
{
    auto *connection = static_cast<SqlConnection *>(self);
    switch (action) {
    case SQLITE_READ:
        if (!isInternalTable(a))
            connection->m_authReads.insert(QString::fromUtf8(a));
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (!isInternalTable(a))
            connection->m_authWrites.insert(QString::fromUtf8(a));
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

void SqlConnection::noteRowChange(const char *table, qint64 rowid)
{
    // Bounded: a reader whose last read is older than what the journal keeps reads everything.
    constexpr qsizetype kept = 50'000;
    RowJournal &journal = m_rowJournals[QString::fromUtf8(table)];
    journal.changes.append({ ++m_changeSequence, rowid });
    if (journal.changes.size() > 2 * kept) {
        journal.forgottenUpTo = journal.changes.at(kept - 1).first;
        journal.changes.remove(0, kept);
    }
}

std::optional<QSet<qint64>> SqlConnection::rowsChangedSince(const QString &table, quint64 sequence) const
{
    if (m_schemaChangedAt > sequence)
        return std::nullopt;
    QSet<qint64> rowids;
    const auto journal = m_rowJournals.constFind(table);
    if (journal == m_rowJournals.cend())
        return rowids;
    if (journal->forgottenUpTo > sequence)
        return std::nullopt;
    const auto &changes = journal->changes;
    auto change = std::upper_bound(changes.cbegin(), changes.cend(), sequence,
        [](quint64 value, const std::pair<quint64, qint64> &entry) { return value < entry.first; });
    for (; change != changes.cend(); ++change)
        rowids.insert(change->second);
    return rowids;
}

void SqlConnection::fail(const QString &context) const
{
    throw StoreError(context + u": "_s + fromUtf8(sqlite3_errmsg(m_db)),
        failureKind(sqlite3_extended_errcode(m_db), m_filePath));
}

SqlConnection::Statement &SqlConnection::prepare(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return **it;
    m_authReads.clear();
    m_authWrites.clear();
    auto statement = std::make_shared<Statement>();
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(
            m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement->stmt, nullptr)
        != SQLITE_OK) {
        fail(u"Cannot prepare \""_s + sql + u'"');
    }
    statement->reads = std::exchange(m_authReads, {});
    statement->writes = std::exchange(m_authWrites, {});
    // Also matches the replace() function or a literal; reading everything again is then merely slower.
    statement->mayReplace = !statement->writes.isEmpty() && sql.contains(u"REPLACE"_s, Qt::CaseInsensitive);
    return **m_statements.insert(sql, statement);
}

void SqlConnection::bind(sqlite3_stmt *stmt, const QVariantList &params)
{
    if (params.size() != sqlite3_bind_parameter_count(stmt))
        throw StoreError(
            u"Expected %1 parameters, got %2"_s.arg(sqlite3_bind_parameter_count(stmt)).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
                rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, index, value.toDouble());
                break;
            case QMetaType::QDateTime:
                rc = sqlite3_bind_int64(stmt, index, value.toDateTime().toSecsSinceEpoch());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                rc = bindText(stmt, index, value.toString());
                break;
            }
        }
        if (rc != SQLITE_OK)
            fail(u"Cannot bind parameter %1"_s.arg(index));
    }
}

// SQLite does not call the update hook for rows it deletes wholesale (DELETE without WHERE) or
// replaces; the journal then forgets what it knew of those tables, and their readers read anew.
void SqlConnection::checkJournalFollowed(const Statement &statement, quint64 sequenceBefore)
{
    if (statement.writes.isEmpty())
        return;
    const auto hooked = m_changeSequence - sequenceBefore;
    if (statement.mayReplace || quint64(sqlite3_changes64(m_db)) > hooked)
        forgetRowChanges(statement.writes);
}

void SqlConnection::forgetRowChanges(const QSet<QString> &tables)
{
    const quint64 now = ++m_changeSequence;
    for (const QString &table : tables) {
        RowJournal &journal = m_rowJournals[table];
        journal.changes.clear();
        journal.forgottenUpTo = now;
    }
}

void SqlConnection::recordWrites(const Statement &statement)
{
    if (!m_trackWrites || statement.writes.isEmpty() || sqlite3_changes(m_db) == 0)
        return;
    if (inTransaction())
        m_pendingWrites.unite(statement.writes);
    else
        m_committedWrites.unite(statement.writes);
}

int SqlConnection::run(
    const QString &sql, const QVariantList &params, const std::function<void(sqlite3_stmt *)> &onRow)
{
    Statement &statement = prepare(sql);
    if (statement.running)
        throw StoreError(u"The statement \""_s + sql + u"\" is already running"_s);
    sqlite3_stmt *stmt = statement.stmt;
    bind(stmt, params);
    statement.running = true;
    // Runs on every way out: a statement left mid-step would keep its read transaction open.
    auto finish = qScopeGuard([&] {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        statement.running = false;
    });
    int rc = SQLITE_OK;
    qsizetype rowCount = 0;
    const quint64 sequenceBefore = m_changeSequence;
    try {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rowCount;
            if (onRow)
                onRow(stmt);
        }
    } catch (...) {
        // The rows so far were read: a watcher of a result that failed to map still hears of
        // the tables it depends on.
        checkJournalFollowed(statement, sequenceBefore);
        recordWrites(statement);
        if (m_capturing)
            m_capturedReads.unite(statement.reads);
        throw;
    }
    checkJournalFollowed(statement, sequenceBefore);
    if (rc != SQLITE_DONE)
        throw StoreError(fromUtf8(sqlite3_errmsg(m_db)), failureKind(rc, m_filePath));
    statement.lastRowCount = rowCount;
    const int changes = statement.writes.isEmpty() ? 0 : sqlite3_changes(m_db);
    recordWrites(statement);
    if (m_capturing)
        m_capturedReads.unite(statement.reads);
    return changes;
}

int SqlConnection::execute(const QString &sql, const QVariantList &params)
{
    return run(sql, params, {});
}

QList<SqlRow> SqlConnection::select(const QString &sql, const QVariantList &params)
{
    QList<SqlRow> rows;
    QSharedPointer<QStringList> names;
    run(sql, params, [&](sqlite3_stmt *stmt) {
        const int columns = sqlite3_column_count(stmt);
        if (!names) {
            names = QSharedPointer<QStringList>::create();
            for (int c = 0; c < columns; ++c)
                names->append(fromUtf8(sqlite3_column_name(stmt, c)));
        }
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(SqlCell::value(stmt, c));
        rows.append(SqlRow(names, std::move(values)));
    });
    return rows;
}

void SqlConnection::forEachRow(
    const QString &sql, const QVariantList &params, const std::function<void(const RowReader &)> &visitor)
{
    std::optional<ResultColumns> columns;
    const qsizetype rowCountHint = prepare(sql).lastRowCount;
    run(sql, params, [&](sqlite3_stmt *stmt) {
        if (!columns)
            columns.emplace(stmt, rowCountHint);
        columns->beginRow(stmt);
        visitor(RowReader(stmt, *columns));
    });
}

void SqlConnection::executeScript(const QString &sql)
{
    // Schema changes invalidate cached statements' table sets and may renumber rows; start afresh.
    for (const auto &s : std::as_const(m_statements))
        sqlite3_finalize(s->stmt);
    m_statements.clear();
    m_rowJournals.clear();
    m_schemaChangedAt = ++m_changeSequence;
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = fromUtf8(error);
        sqlite3_free(error);
        throw StoreError(message, failureKind(rc, m_filePath));
    }
}

bool SqlConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

bool SqlConnection::beginTransaction()
{
    if (!inTransaction()) {
        execute(u"BEGIN IMMEDIATE"_s);
        return true;
    }
    ++m_savepointDepth;
    execute(u"SAVEPOINT sp%1"_s.arg(m_savepointDepth));
    return false;
}

void SqlConnection::commitTransaction(bool outermost)
{
    if (outermost) {
        execute(u"COMMIT"_s);
        m_committedWrites.unite(m_pendingWrites);
        m_pendingWrites.clear();
        return;
    }
    execute(u"RELEASE sp%1"_s.arg(m_savepointDepth));
    --m_savepointDepth;
}

void SqlConnection::rollbackTransaction(bool outermost)
{
    // A failed ROLLBACK must not hide the error that caused it, so its own failure is ignored.
    if (outermost) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_pendingWrites.clear();
        m_savepointDepth = 0;
        return;
    }
    const QByteArray name = "sp" + QByteArray::number(m_savepointDepth);
    const QByteArray sql = "ROLLBACK TO " + name + "; RELEASE " + name;
    sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    --m_savepointDepth;
}

QSet<QString> SqlConnection::takeCommittedWrites()
{
    return std::exchange(m_committedWrites, {});
}

void SqlConnection::startReadCapture()
{
    m_capturedReads.clear();
    m_capturing = true;
}

QSet<QString> SqlConnection::takeReadTables()
{
    m_capturing = false;
    return std::exchange(m_capturedReads, {});
}
