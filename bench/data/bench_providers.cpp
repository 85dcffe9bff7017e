/*
 * Measures how quickly the store's live queries answer on a large seeded store in a temporary
 * folder, at a fixed time. It first times repeated setDone writes until the watching queries
 * re-emit, once with five bare TaskRepository queries and once with the lists of the Providers
 * graph. It then times the first result of each kind of query. Each figure is the median over runs
 * of wall time and process CPU time; for writes it also gives the CPU time of the calling thread.
 * settle and waitForAll run nested event loops, so a sample starts on queries that have stopped
 * loading and ends once the watched queries have emitted.
 */
#include "data/providers.h"
#include "fixed_clock.h"
#include "large_store.h"
#include "platform/local_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

// One fixed moment shared by the seeded store, the FixedClock and watchToday, so the day-based
// queries see the same today on every run.
const QDateTime s_now(QDate(2026, 3, 12), QTime(10, 0));

// CPU time of the whole process (UI thread and store worker) in milliseconds. The two threads
// mostly take turns, so on a busy machine this is closer to the unloaded wall time.
double processCpuMs()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    // Seconds and nanoseconds are folded into milliseconds, e.g. 2 s and 500,000 ns give 2000.5
    // ms.
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// CPU time of the calling (UI) thread alone: what a write costs the screens' thread.
double threadCpuMs()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// The cost of one write: wall time until the last measured query emitted, the CPU time of the
// whole process over that span, and the part spent on the calling thread.
struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
    double uiCpuMs = 0;
};

// Takes the list by value, so sorting leaves the caller's list alone. Picks the upper middle
// element: index 10 of 21 runs, index 5 of 11. It needs at least one value; the callers here pass
// 11 or 21.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Spins the event loop until every query has emitted once more; the sample ends when the last
// of `measured` has. Queries in `alsoWoken` are waited for too, so the next sample starts from a
// quiet store rather than behind the tail of this one.
Sample waitForAll(const QList<LiveSource *> &measured, const QList<LiveSource *> &alsoWoken,
    const std::function<void()> &start)
{
    QEventLoop loop;
    QElapsedTimer timer;
    double cpuStart = 0;
    double uiCpuStart = 0;
    Sample sample;
    int pendingMeasured = int(measured.size());
    // pendingMeasured counts only the measured queries, pending counts all of them. Each count
    // drops by one per emission, so a query emitting twice ends its wait early.
    int pending = int(measured.size() + alsoWoken.size());
    QList<QMetaObject::Connection> connections;
    for (LiveSource *query : measured + alsoWoken) {
        const bool isMeasured = measured.contains(query);
        connections.append(QObject::connect(query, &LiveSource::updated, &loop, [&, isMeasured] {
            // The sample is taken at the emission that brings pendingMeasured to zero. Later
            // emissions from alsoWoken keep the loop running but do not stretch the sample.
            if (isMeasured && --pendingMeasured == 0)
                sample = { double(timer.nsecsElapsed()) / 1e6, processCpuMs() - cpuStart,
                    threadCpuMs() - uiCpuStart };
            if (--pending == 0)
                loop.quit();
        }));
    }
    // The baselines are read after the connections are made and just before start(), so building
    // the connections is not counted.
    cpuStart = processCpuMs();
    uiCpuStart = threadCpuMs();
    timer.start();
    start();
    // Returns only when pending reaches zero; if a query never emits, this does not return.
    loop.exec();
    // The lambdas refer to locals of this call, so they are cut off before the next sample's loop
    // can run them.
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    return sample;
}

// Polls every 5 ms until no query reports isLoading, so the first write is not timed against the
// initial loads of newly made queries.
void settle(const QList<LiveSource *> &queries)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (std::none_of(queries.begin(), queries.end(), [](LiveSource *q) { return q->isLoading(); }))
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

void benchSetDone(TaskRepository &repository, const char *name, const QList<LiveSource *> &tasksQueries,
    const QList<LiveSource *> &alsoWoken = {})
{
    // Runs once before the 21 runs; between runs, waitForAll's own wait on every query stands in
    // for it.
    settle(tasksQueries);
    QList<double> wall;
    QList<double> cpu;
    QList<double> uiCpu;
    // Keeps every QCoro::Task returned by setDone until benchSetDone returns, instead of dropping
    // each one at once.
    std::vector<QCoro::Task<void>> calls;
    for (int run = 0; run < 21; ++run) {
        // Even runs mark t4005 done and odd runs mark it undone, so the row alternates; 21 runs
        // give 11 done and 10 undone.
        const bool done = run % 2 == 0;
        const Sample sample = waitForAll(
            tasksQueries, alsoWoken, [&] { calls.push_back(repository.setDone(u"t4005"_s, done)); });
        wall.append(sample.wallMs);
        cpu.append(sample.cpuMs);
        uiCpu.append(sample.uiCpuMs);
    }
    std::printf("setDone -> %s re-emitted (%lld queries): median %.2f ms wall, %.2f ms CPU, "
                "%.2f ms of it on the UI thread\n",
        name, qsizetype(tasksQueries.size()), median(wall), median(cpu), median(uiCpu));
}

template <typename T>
void benchFirstResult(const char *name, const std::function<std::unique_ptr<LiveValue<T>>()> &make)
{
    QList<double> wall;
    QList<double> cpu;
    for (int run = 0; run < 11; ++run) {
        std::unique_ptr<LiveValue<T>> query;
        QEventLoop loop;
        QElapsedTimer timer;
        const double cpuStart = processCpuMs();
        timer.start();
        // make() runs before the connect, so only an updated emitted after make() returns ends the
        // wait. Each iteration's unique_ptr destroys its query before the next one is made.
        query = make();
        QObject::connect(query.get(), &LiveSource::updated, &loop, &QEventLoop::quit);
        loop.exec();
        wall.append(double(timer.nsecsElapsed()) / 1e6);
        cpu.append(processCpuMs() - cpuStart);
    }
    std::printf("%s: median %.2f ms wall, %.2f ms CPU\n", name, median(wall), median(cpu));
}

// The row counts in the names are labels for the seeded store; nothing here checks them.
void benchQueries(Providers &providers)
{
    TaskRepository &tasks = *providers.taskRepository();
    for (BacklogSort sort : { BacklogSort::Manual, BacklogSort::Priority, BacklogSort::Newest }) {
        // name outlives the call to benchFirstResult, which runs all its iterations before
        // returning, so constData stays valid.
        const QByteArray name = "watchBacklog(" + enumName(sort).toUtf8() + "), 4,000 rows";
        benchFirstResult<QList<Task>>(name.constData(), [&tasks, sort] { return tasks.watchBacklog(sort); });
    }
    benchFirstResult<QList<Task>>("watchToday, 20 rows", [&tasks] { return tasks.watchToday(s_now); });
    benchFirstResult<QList<Task>>("watchDone, 500 rows", [&tasks] { return tasks.watchDone(); });
    benchFirstResult<QList<Task>>(
        "watchPlannedTasks, 6,000 rows", [&tasks] { return tasks.watchPlannedTasks(); });
    benchFirstResult<QList<DurationSample>>(
        "watchDurationSamples", [&tasks] { return tasks.watchDurationSamples(); });
    benchFirstResult<QList<ProjectDay>>("watchProjectDays", [&tasks] { return tasks.watchProjectDays(); });
    benchFirstResult<QList<TaskOutcome>>(
        "watchDayTaskOutcomes", [&tasks] { return tasks.watchDayTaskOutcomes(); });
    benchFirstResult<QSet<QDate>>("watchDisruptedDays, 10,000 reports",
        [&providers] { return providers.taskEventRepository()->watchDisruptedDays(); });
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    AppDatabase database(dir.filePath(u"tavrel.sqlite"_s));
    // The store is seeded at s_now, the same moment the FixedClock and watchToday use.
    seedLargeStore(database, s_now);
    FixedClock clock(s_now);
    {
        // The graph's five tasks queries alone, to tell store time from the graph's own work.
        TaskRepository tasks(&database, AppDatabase::localUserId, clock);
        // The scope destroys these queries and this repository before Providers is made, so none
        // of them is still watching during the graph's measurement.
        std::vector<std::unique_ptr<LiveSource>> queries;
        queries.push_back(tasks.watchToday(s_now));
        queries.push_back(tasks.watchBacklog());
        queries.push_back(tasks.watchDone());
        queries.push_back(tasks.watchPlannedTasks());
        queries.push_back(tasks.watchDurationSamples());
        QList<LiveSource *> pointers;
        for (const auto &query : queries)
            pointers.append(query.get());
        benchSetDone(tasks, "the five tasks queries without the graph", pointers);
    }
    Providers providers(&database, clock);
    // The tick also logs an event, which wakes the disrupted-days query.
    const TaskLists &lists = providers.taskLists();
    // disruptedDaysProvider is only waited for: each sample ends at the five tasks providers, but
    // the next write waits until it has emitted too.
    benchSetDone(*providers.taskRepository(), "every tasks query of the provider graph",
        { lists.todayTasksProvider(), lists.backlogTasksProvider(), lists.doneTasksProvider(),
            lists.plannedTasksProvider(), lists.durationSamplesProvider() },
        { lists.disruptedDaysProvider() });
    benchQueries(providers);
    return 0;
}
