#pragma once

#include "data/local/app_database.h"
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/sync/reconcile.h"
#include "data/sync/supabase_table_api.h"
#include "data/sync/table_sync.h"

#include <QPointer>
#include <QSet>
#include <atomic>
#include <memory>

// The sync of one table: the backend's rows and the store's are judged row by row by the
// conflict rule; remote winners are written into the store, then local winners are pushed in one
// request.
//
// Beyond the rule, three guards: a remote winner is written only over the very row that was read
// (a local edit made meanwhile waits for the next run); nothing is written or sent once the engine
// is cancelled or the store was wiped since the read; and a local row that does not belong to the
// user (not yet handed over after sign-in, or another user's) is never pushed.
//
// An idle table costs nothing: when the last run found nothing to do, no local write touched the
// table since, and the backend's change counter of the table is the one that run saw, neither the
// store nor the backend is asked. Without counters an idle table costs one "not modified" answer:
// the store is not read again when the backend's rows are unchanged.
template <typename R> class TableSyncEngine final : public TableSync
{
public:
    TableSyncEngine(AppDatabase &database, SupabaseTableApi<R> api)
        : m_database(database)
        , m_api(std::move(api))
    {
        connect(&m_database, &AppDatabase::tablesChanged, this, [this](const QSet<QString> &tables) {
            if (tables.contains(tableOf<R>().name))
                ++m_localWrites;
        });
    }
    ~TableSyncEngine() override { cancel(); }

    void begin(RemoteCounters counters) override;
    QCoro::Task<void> finish() override;
    QCoro::Task<void> abandon() override;
    void listen() override;
    void cancel() override;

    QString table() const { return m_api.table(); }

private:
    // What the last run that found nothing to do saw of both sides.
    struct Quiet
    {
        // The local writes counted when it read the store.
        quint64 localWrites = 0;
        // The backend's counter of the table as its run began, if known.
        std::optional<qint64> remoteCounter;
    };
    // The run begun: what it knew at its start and the backend's rows on their way.
    struct Run
    {
        quint64 writesBefore = 0;
        std::optional<qint64> counter;
        bool localQuiet = false;
        std::optional<QCoro::Task<typename SupabaseTableApi<R>::Rows>> fetch;
    };
    struct LocalRows
    {
        QList<R> rows;
        // Keys of the rows that are not the user's.
        QSet<QString> foreign;
        quint64 wipes = 0;
    };
    // Rows written per transaction: big first runs stay in step with the screens' own writes (a
    // batch takes the store a fifth of a second or less), while each batch rewrites most pages of
    // the table's id index (ids are random), so smaller ones would cost far more in total.
    static constexpr qsizetype writeBatch = 10000;

    QCoro::Task<LocalRows> readLocal();
    // Yields false when a wipe or a cancel kept the rows out.
    QCoro::Task<bool> writeLocal(QList<R> rows, QList<std::optional<R>> replaced, quint64 wipes);

    AppDatabase &m_database;
    SupabaseTableApi<R> m_api;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
    QPointer<RealtimeChannel> m_feed;
    std::optional<Run> m_run;
    quint64 m_localWrites = 0;
    std::optional<Quiet> m_quiet;
};

template <typename R> void TableSyncEngine<R>::begin(RemoteCounters counters)
{
    Run run { .writesBefore = m_localWrites, .counter = counters.of(table()) };
    run.localQuiet = m_quiet && m_quiet->localWrites == run.writesBefore;
    const bool quiet = run.localQuiet && run.counter && m_quiet->remoteCounter == run.counter;
    if (!quiet && !m_cancelled->load())
        run.fetch = m_api.fetchAll();
    m_run = std::move(run);
}

template <typename R> QCoro::Task<void> TableSyncEngine<R>::finish()
{
    std::optional<Run> begun = std::exchange(m_run, std::nullopt);
    if (!begun || !begun->fetch)
        co_return;
    Run run = std::move(*begun);
    // The store is read before the backend's answer is: the rows it holds now are the ones a
    // remote winner may replace. Only a store known to be unchanged waits for the answer first.
    std::optional<LocalRows> read;
    std::exception_ptr readFailure;
    if (!run.localQuiet && !m_cancelled->load()) {
        try {
            read = co_await readLocal();
        } catch (...) {
            // Reported once the answer is in: it refers to this engine until then.
            readFailure = std::current_exception();
        }
    }
    typename SupabaseTableApi<R>::Rows remote = co_await std::move(*run.fetch);
    if (readFailure)
        std::rethrow_exception(readFailure);
    if (m_cancelled->load())
        co_return;
    if (run.localQuiet && remote.unchanged) {
        // The rows are those of a read after the counter was taken, so it may stand for them.
        m_quiet->remoteCounter = run.counter;
        co_return;
    }
    m_quiet.reset();
    if (!read)
        read = co_await readLocal();
    const LocalRows &local = *read;
    if (m_cancelled->load())
        co_return;
    // Part by part: the store writes one part's winners while the pool converts the next. A part
    // that cannot be read fails the table there; the winners of the parts before it are written.
    Reconciler reconciler(local.rows, &SyncedTable<R>::key, &SyncedTable<R>::snapshot);
    bool wrote = false;
    for (const QFuture<typename SupabaseTableApi<R>::Part> &part : std::as_const(remote.parts)) {
        const QList<R> rows = co_await SupabaseTableApi<R>::rowsOf(part);
        RemoteWinners<R> winners = reconciler.takeRemote(rows);
        if (winners.write.isEmpty())
            continue;
        wrote = true;
        const bool written
            = co_await writeLocal(std::move(winners.write), std::move(winners.replaced), local.wipes);
        if (!written)
            co_return;
    }
    QList<R> push = reconciler.localWinners();
    push.removeIf([&](const R &row) { return local.foreign.contains(SyncedTable<R>::key(row)); });
    if (!push.isEmpty()) {
        // Rows read before a wipe belong to a store that was emptied since: they stay unsent.
        if (m_cancelled->load() || m_database.wipeCount() != local.wipes)
            co_return;
        co_await m_api.upsertAll(std::move(push));
    }
    if (!wrote && push.isEmpty())
        m_quiet = Quiet { .localWrites = run.writesBefore, .remoteCounter = run.counter };
}

template <typename R> QCoro::Task<void> TableSyncEngine<R>::abandon()
{
    std::optional<Run> run = std::exchange(m_run, std::nullopt);
    if (!run || !run->fetch)
        co_return;
    try {
        co_await std::move(*run->fetch);
    } catch (...) {
        // The run ended already; what this answer says no longer matters.
    }
}

template <typename R> QCoro::Task<typename TableSyncEngine<R>::LocalRows> TableSyncEngine<R>::readLocal()
{
    const TableSpec &table = tableOf<R>();
    auto read = [&table, userId = m_api.userId(), database = &m_database](SqlConnection &c) {
        LocalRows local;
        local.wipes = database->wipeCount();
        local.rows = selectRecords<R>(c, QStringLiteral("SELECT * FROM \"%1\"").arg(table.name));
        // A subtask belongs to whoever owns its task.
        const QString foreignSql = carriesUserId<R>()
            ? QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE user_id <> ?")
                  .arg(table.primaryKey(), table.name)
            : QStringLiteral("SELECT s.id FROM subtasks s LEFT JOIN tasks t ON t.id = s.task_id "
                             "WHERE t.user_id IS NULL OR t.user_id <> ?");
        for (const SqlRow &row : c.select(foreignSql, { userId }))
            local.foreign.insert(row.at(0).toString());
        return local;
    };
    co_return co_await m_database.read(std::move(read));
}

template <typename R>
QCoro::Task<bool> TableSyncEngine<R>::writeLocal(
    QList<R> rows, QList<std::optional<R>> replaced, quint64 wipes)
{
    const TableSpec &table = tableOf<R>();
    const QString selectOne
        = QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ?").arg(table.name, table.primaryKey());
    for (qsizetype start = 0; start < rows.size(); start += writeBatch) {
        auto write = [&table, selectOne, batch = rows.mid(start, writeBatch),
                         batchReplaced = replaced.mid(start, writeBatch), wipes, cancelled = m_cancelled,
                         database = &m_database](SqlConnection &c) {
            // Checked in the job, in the store's own order: a wipe or a cancel that came first
            // keeps every row of this batch out.
            if (cancelled->load() || database->wipeCount() != wipes)
                return false;
            for (qsizetype i = 0; i < batch.size(); ++i) {
                const R &row = batch.at(i);
                const std::optional<R> &before = batchReplaced.at(i);
                // Left alone when edited (or made) since the read: the next run judges it anew.
                if (!before)
                    TableWriter::insertIfAbsent(c, table, recordValues(row));
                else if (selectFirstRecord<R>(c, selectOne, { SyncedTable<R>::key(row) }) == before)
                    TableWriter::upsert(c, table, recordValues(row));
            }
            return true;
        };
        const bool written = co_await m_database.write(std::move(write));
        if (!written)
            co_return false;
    }
    co_return true;
}

template <typename R> void TableSyncEngine<R>::listen()
{
    if (m_feed || m_cancelled->load())
        return;
    m_feed = m_api.changes();
    if (m_feed)
        connect(m_feed, &RealtimeChannel::changed, this, &TableSync::remoteChanges);
}

template <typename R> void TableSyncEngine<R>::cancel()
{
    m_cancelled->store(true);
    delete m_feed.data();
}
