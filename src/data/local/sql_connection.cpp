#include "sql_connection.h"

#include "data/local/store_error.h"

#include <QDateTime>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

bool isInternalTable(const char *name)
{
    return !name || qstrncmp(name, "sqlite_", 7) == 0;
}

QVariant columnValue(sqlite3_stmt *stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue(qint64(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, index);
    case SQLITE_TEXT: {
        const auto *data = static_cast<const char16_t *>(sqlite3_column_text16(stmt, index));
        return QString::fromUtf16(data, sqlite3_column_bytes16(stmt, index) / 2);
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, index));
        return QByteArray(data, sqlite3_column_bytes(stmt, index));
    }
    default:
        return {};
    }
}

} // namespace

std::unique_ptr<SqlConnection> SqlConnection::open(const QString &filePath)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? fromUtf8(sqlite3_errmsg(db)) : fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw StoreError(u"Cannot open the database "_s + filePath + u": "_s + message);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    return std::unique_ptr<SqlConnection>(new SqlConnection(db));
}

SqlConnection::SqlConnection(sqlite3 *db)
    : m_db(db)
{
    sqlite3_set_authorizer(m_db, &SqlConnection::authorize, this);
}

SqlConnection::~SqlConnection()
{
    for (const Statement &s : std::as_const(m_statements))
        sqlite3_finalize(s.stmt);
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

void SqlConnection::fail(const QString &context) const
{
    throw StoreError(context + u": "_s + fromUtf8(sqlite3_errmsg(m_db)));
}

SqlConnection::Statement &SqlConnection::prepare(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    m_authReads.clear();
    m_authWrites.clear();
    Statement statement;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement.stmt,
                           nullptr)
        != SQLITE_OK) {
        fail(u"Cannot prepare \""_s + sql + u'"');
    }
    statement.reads = std::exchange(m_authReads, {});
    statement.writes = std::exchange(m_authWrites, {});
    return *m_statements.insert(sql, statement);
}

void SqlConnection::bind(sqlite3_stmt *stmt, const QVariantList &params)
{
    if (params.size() != sqlite3_bind_parameter_count(stmt))
        throw StoreError(u"Expected %1 parameters, got %2"_s.arg(sqlite3_bind_parameter_count(stmt))
                             .arg(params.size()));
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
            default: {
                const QString text = value.toString();
                rc = sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(u"Cannot bind parameter %1"_s.arg(index));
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

int SqlConnection::execute(const QString &sql, const QVariantList &params)
{
    Statement &statement = prepare(sql);
    sqlite3_stmt *stmt = statement.stmt;
    bind(stmt, params);
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        const QString message = fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        throw StoreError(message);
    }
    const int changes = statement.writes.isEmpty() ? 0 : sqlite3_changes(m_db);
    recordWrites(statement);
    if (m_capturing)
        m_capturedReads.unite(statement.reads);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return changes;
}

QList<SqlRow> SqlConnection::select(const QString &sql, const QVariantList &params)
{
    Statement &statement = prepare(sql);
    sqlite3_stmt *stmt = statement.stmt;
    bind(stmt, params);
    const int columns = sqlite3_column_count(stmt);
    auto names = QSharedPointer<QStringList>::create();
    for (int c = 0; c < columns; ++c)
        names->append(fromUtf8(sqlite3_column_name(stmt, c)));
    QList<SqlRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(columnValue(stmt, c));
        rows.append(SqlRow(names, std::move(values)));
    }
    const QString message = rc == SQLITE_DONE ? QString() : fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        throw StoreError(message);
    recordWrites(statement);
    if (m_capturing)
        m_capturedReads.unite(statement.reads);
    return rows;
}

void SqlConnection::executeScript(const QString &sql)
{
    // Schema changes invalidate cached statements' table sets; start afresh.
    for (const Statement &s : std::as_const(m_statements))
        sqlite3_finalize(s.stmt);
    m_statements.clear();
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = fromUtf8(error);
        sqlite3_free(error);
        throw StoreError(message);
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
