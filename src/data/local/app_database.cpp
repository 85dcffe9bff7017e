#include "app_database.h"

#include "data/local/tables.h"

#include <QDir>
#include <QStandardPaths>
#include <mutex>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QSet<QString> allTableNames()
{
    QSet<QString> names;
    for (const TableSpec *table : Tables::all())
        names.insert(table->name);
    return names;
}

// SQLite's temporary files go to the platform's temporary directory; SQLite wants this set once,
// before the first connection of the process.
void setSqliteTempDirectoryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QByteArray dir = QDir::tempPath().toUtf8();
        sqlite3_temp_directory = sqlite3_mprintf("%s", dir.constData());
    });
}

// False while another running process holds the lock. Held as long as the store exists, so only
// a lock whose process has ended is taken over, however old. A folder where the lock cannot even be
// made refuses the store's writes as well, and says so through them.
bool takeLock(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0) || lock.error() != QLockFile::LockFailedError)
        return true;
    // A lock file that names no process was left by one that ended while making it. Its removal
    // fails while a running process holds the file (it keeps a system lock on it).
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (lock.getLockInfo(&pid, &hostName, &appName) || !lock.removeStaleLockFile())
        return false;
    return lock.tryLock(0) || lock.error() != QLockFile::LockFailedError;
}

} // namespace

AppDatabase::AppDatabase(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_lock(filePath + u".lock"_s)
{
    setSqliteTempDirectoryOnce();
    m_openElsewhere = !takeLock(m_lock);
    m_worker = new StoreWorker(filePath, m_openElsewhere);
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &StoreWorker::tablesCommitted, this, &AppDatabase::tablesChanged);
    m_thread.setObjectName(u"tavrel-store"_s);
    m_thread.start();
}

AppDatabase::~AppDatabase()
{
    // Deleting the worker on its own thread runs after every request already queued; it closes the file.
    StoreWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString AppDatabase::defaultFilePath()
{
    QString dir = qEnvironmentVariable("TAVREL_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(u"tavrel.sqlite"_s);
}

QCoro::Task<void> AppDatabase::wipe()
{
    auto deleteAll = [this](SqlConnection &connection) {
        for (const TableSpec *table : Tables::all())
            connection.execute(u"DELETE FROM \""_s + table->name + u'"');
        // Counted in the wiping job itself: every job after it sees the new count.
        ++m_wipes;
    };
    auto deleting = write(std::move(deleteAll));
    co_await std::move(deleting);
    Q_EMIT tablesChanged(allTableNames());
}

QCoro::Task<int> AppDatabase::adoptLocalRows(QString userId)
{
    if (userId.isEmpty() || userId == localUserId)
        co_return 0;
    auto adopt = [userId](SqlConnection &connection) {
        // Raw statements: the caller notifies every table once, and only when something changed.
        connection.setWriteTracking(false);
        int changed = 0;
        try {
            for (const auto *table :
                { u"tasks", u"task_events", u"projects", u"goals", u"compass_elements", u"compass_relations",
                    u"compass_events", u"compass_snapshots", u"ai_sessions", u"ai_events" }) {
                changed += connection.execute(
                    u"update "_s + QStringView(table) + u" set user_id = ? where user_id = ?"_s,
                    { userId, localUserId });
            }
            const bool userHasSettings
                = !connection.select(u"select 1 from settings where user_id = ? limit 1"_s, { userId })
                       .isEmpty();
            if (userHasSettings)
                changed += connection.execute(u"delete from settings where user_id = ?"_s, { localUserId });
            else
                changed += connection.execute(
                    u"update settings set user_id = ? where user_id = ?"_s, { userId, localUserId });
        } catch (...) {
            connection.setWriteTracking(true);
            throw;
        }
        connection.setWriteTracking(true);
        return changed;
    };
    auto adopting = write(std::move(adopt));
    const int count = co_await std::move(adopting);
    if (count > 0)
        Q_EMIT tablesChanged(allTableNames());
    co_return count;
}
