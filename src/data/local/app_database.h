#pragma once

#include "data/local/sql_connection.h"
#include "data/local/store_worker.h"
#include "data/store_error.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QLockFile>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <atomic>
#include <memory>
#include <type_traits>

// The local store: one SQLite file, one connection on one worker thread. Every request runs
// there, one at a time, in the order made; results come back to the caller's (UI) thread.
// After every committed write, tablesChanged tells the UI thread which tables changed.
class AppDatabase : public QObject
{
    Q_OBJECT

public:
    static constexpr int schemaVersion = 24;
    static inline const QString localUserId = QStringLiteral("local-user");

    // Opens lazily: the file is opened and migrated by the first request.
    explicit AppDatabase(const QString &filePath, QObject *parent = nullptr);
    ~AppDatabase() override;

    // "tavrel.sqlite" in the documents directory, or in $TAVREL_DATA_DIR when set.
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    // Whether another running process has this store open: its lock file beside the store says
    // so. Every request then fails, as two writers would each miss what the other changed.
    bool isOpenElsewhere() const { return m_openElsewhere; }

    // Runs `work(SqlConnection &)` on the worker thread, outside a transaction.
    template <typename F> auto read(F work) -> QCoro::Task<std::invoke_result_t<F &, SqlConnection &>>;

    // Runs `work(SqlConnection &)` on the worker thread in one transaction.
    template <typename F> auto write(F work) -> QCoro::Task<std::invoke_result_t<F &, SqlConnection &>>;

    // Deletes every row of every table in one transaction; every watcher re-reads.
    QCoro::Task<void> wipe();
    // How many wipes have committed. Read inside a job, it tells whether a wipe came between two
    // jobs: work that spans several must not write rows of before the wipe into the emptied store.
    quint64 wipeCount() const { return m_wipes.load(); }

    // Hands rows written before sign-in (user "local-user") over to `userId`; yields the number
    // of rows changed. Does nothing for an empty id or "local-user".
    QCoro::Task<int> adoptLocalRows(QString userId);

Q_SIGNALS:
    void tablesChanged(const QSet<QString> &tables);

private:
    struct Done
    {
    };
    template <typename Result> using Stored = std::conditional_t<std::is_void_v<Result>, Done, Result>;

    template <typename F> auto submit(F work) -> QFuture<Stored<std::invoke_result_t<F &, SqlConnection &>>>;
    template <typename Result> static QCoro::Task<Result> awaitResult(QFuture<Stored<Result>> future);

    void post(StoreWorker::Job job) { m_worker->post(std::move(job)); }

    QString m_filePath;
    QLockFile m_lock;
    bool m_openElsewhere = false;
    std::atomic<quint64> m_wipes = 0;
    QThread m_thread;
    StoreWorker *m_worker = nullptr;
};

template <typename F>
auto AppDatabase::read(F work) -> QCoro::Task<std::invoke_result_t<F &, SqlConnection &>>
{
    using Result = std::invoke_result_t<F &, SqlConnection &>;
    // Only the future enters the coroutine frame: g++ 12 mishandles lambdas passed into coroutines.
    return awaitResult<Result>(submit(std::move(work)));
}

template <typename F>
auto AppDatabase::submit(F work) -> QFuture<Stored<std::invoke_result_t<F &, SqlConnection &>>>
{
    using Result = std::invoke_result_t<F &, SqlConnection &>;
    auto promise = std::make_shared<QPromise<Stored<Result>>>();
    QFuture<Stored<Result>> future = promise->future();
    promise->start();
    post([promise, work = std::move(work)](StoreWorker &worker) mutable {
        try {
            SqlConnection &connection = worker.connection();
            if constexpr (std::is_void_v<Result>) {
                work(connection);
                promise->addResult(Done {});
            } else {
                promise->addResult(work(connection));
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // Watchers hear of the change before the writer's continuation runs.
        worker.publishCommittedWrites();
        promise->finish();
    });
    return future;
}

template <typename Result> QCoro::Task<Result> AppDatabase::awaitResult(QFuture<Stored<Result>> future)
{
    if constexpr (std::is_void_v<Result>)
        co_await future;
    else
        co_return co_await future;
}

template <typename F>
auto AppDatabase::write(F work) -> QCoro::Task<std::invoke_result_t<F &, SqlConnection &>>
{
    return read([work = std::move(work)](SqlConnection &connection) mutable {
        return connection.transaction([&] { return work(connection); });
    });
}
