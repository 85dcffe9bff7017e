// Long use: thousands of user operations through the repositories while the screens' controllers
// follow the provider graph, as in a session of the running app that lasts for months. Prints per
// window of 1,000 operations the time per operation, how late the event loop served a 5-ms timer,
// and the resident memory and heap in use after it.
//
// Usage: bench_soak [OPERATIONS [SEED]]   (10,000 and 1 by default)

#include "data/providers.h"
#include "features/backlog/backlog_controller.h"
#include "features/done/done_controller.h"
#include "features/done/progress_controller.h"
#include "features/settings/settings_controller.h"
#include "features/today/today_capacity_controller.h"
#include "features/today/today_controller.h"
#include "features/trash/trash_controller.h"
#include "fixed_clock.h"
#include "large_store.h"
#include "platform/local_time_zone.h"
#include "soak_operations.h"
#include "soak_stats.h"
#include "statistics.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Start instant of the run. The large store is seeded at this moment and the fixed clock starts
// here. Each later window starts at 08:00 of the following day.
const QDateTime s_start(QDate(2026, 3, 12), QTime(10, 0));
// Operations per measured window. Printed ranges come from it, e.g. window index 2 prints
// 2001-3000.
constexpr int s_window = 1'000;

// These are the live queries the screens' controllers read. settle checks each of them for a
// pending read.
QList<LiveSource *> graphQueries(const Providers &providers)
{
    const TaskLists &tasks = providers.taskLists();
    const SettingValues &settings = providers.settingValues();
    const GoalsAndProjects &goals = providers.goalsAndProjects();
    return { tasks.todayTasksProvider(), tasks.backlogTasksProvider(), tasks.doneTasksProvider(),
        tasks.plannedTasksProvider(), tasks.durationSamplesProvider(), tasks.disruptedDaysProvider(),
        settings.settingsProvider(), settings.dailyLimitProvider(), goals.projectsProvider(),
        goals.goalsProvider(), goals.activeGoalsProvider() };
}

// Returns once every query of the graph has read what the writes so far left. A read request
// queues behind every read the writes set off, so each round waits for the store, not a clock.
void settle(Providers &providers)
{
    // Each round queues an empty read behind whatever reads are already queued. A query whose
    // re-read was set off by the previous round's results causes another round.
    for (;;) {
        // The read does no work. It is used only for its place in the store's queue.
        waitForTask(providers.database()->read([](SqlConnection &) {}));
        const QList<LiveSource *> queries = graphQueries(providers);
        // A null provider counts as unsettled. So this returns only when all eleven exist and none
        // has a read pending.
        if (std::none_of(
                queries.begin(), queries.end(), [](LiveSource *q) { return !q || q->hasPendingRead(); }))
            return;
    }
}

// The next morning: today's list moves on, and what was left on it goes back to the backlog.
void startNextDay(Providers &providers, FixedClock &clock)
{
    // Moves to 08:00 of the next calendar date, whatever the time was. For example, after a window
    // of 1,000 one-second steps from 10:00, 2026-03-12 10:16:40 becomes 2026-03-13 08:00.
    clock.set(QDateTime(clock.now().date().addDays(1), QTime(8, 0)));
    // The providers learn of the new day first. Then the rollover runs to completion, and only
    // then do the queries re-read.
    providers.checkDay();
    waitForTask(providers.taskRepository()->applyDayRollover(CarryOverMode::Manual));
    settle(providers);
}

struct Rows
{
    qint64 tasks = 0;
    qint64 events = 0;
    qint64 steps = 0;
};

// One read job counts three tables and is awaited before returning. Each count is the first column
// of the first row.
Rows countRows(AppDatabase &database)
{
    return waitForTask(database.read([](SqlConnection &c) {
        auto count = [&c](const QString &table) {
            return c.select(u"SELECT count(*) FROM "_s + table).at(0).at(0).toLongLong();
        };
        return Rows { count(u"tasks"_s), count(u"task_events"_s), count(u"subtasks"_s) };
    }));
}

// A list whose query has not yet produced a value is printed as 0.
void printLists(const char *when, const Providers &providers, const Rows &rows)
{
    const TaskLists &lists = providers.taskLists();
    std::printf("%s: backlog %lld, today %lld, done list %lld; rows: %lld tasks, %lld events, %lld steps\n",
        when, qsizetype(lists.backlogTasks().value_or(QList<Task>()).size()),
        qsizetype(lists.todayTasks().value_or(QList<Task>()).size()),
        qsizetype(lists.doneTasks().value_or(QList<Task>()).size()), rows.tasks, rows.events, rows.steps);
}

struct Window
{
    QList<double> operationMs;
    QList<double> latenessMs;
    soak::Memory memory;
};

// Prints operation time as median, mean and p99, and loop lateness as median, p99 and max, with
// the number of probe timeouts in parentheses. For example, op times of 1, 2 and 9 ms give a mean
// of 4.00.
void printWindow(int index, const Window &window)
{
    double sum = 0;
    for (double ms : window.operationMs)
        sum += ms;
    std::printf("%5d-%-6d  op %6.2f %6.2f %7.2f ms   loop late %5.2f %6.2f %7.2f ms (%5lld)   RSS %6.1f MB  "
                "heap %6.1f MB\n",
        index * s_window + 1, (index + 1) * s_window, percentile(window.operationMs, 0.5),
        sum / double(window.operationMs.size()), percentile(window.operationMs, 0.99),
        percentile(window.latenessMs, 0.5), percentile(window.latenessMs, 0.99),
        percentile(window.latenessMs, 1.0), window.latenessMs.size(), window.memory.residentMb,
        window.memory.heapInUseMb);
    // Flushed so each window appears as it ends, even when stdout goes to a file or pipe and is
    // fully buffered.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int operations = arguments.size() > 1 ? arguments.at(1).toInt() : 10'000;
    const quint32 seedValue = arguments.size() > 2 ? arguments.at(2).toUInt() : 1;

    // The directory is declared before the database, so the database is destroyed first. The
    // directory and its file are then removed.
    QTemporaryDir dir;
    AppDatabase database(dir.filePath(u"tavrel.sqlite"_s));
    seedLargeStore(database, s_start);
    FixedClock clock(s_start);
    // The providers read time from the fixed clock, so every "now" the store sees is set by this
    // loop.
    Providers providers(&database, clock);
    TodayController today;
    BacklogController backlog;
    DoneController done;
    ProgressController progress;
    SettingsController settings;
    TrashController trash;
    TodayCapacityController capacity;
    // All seven screen controllers follow the same providers. Their queries stay live for the
    // whole run.
    for (ScreenController *screen : std::initializer_list<ScreenController *> {
             &today, &backlog, &done, &progress, &settings, &trash, &capacity })
        screen->setProviders(&providers);
    // Settled before memory is read and timing starts, so the initial loading is not charged to
    // the first window.
    settle(providers);
    const soak::Memory atStart = soak::memoryNow();
    printLists("start", providers, countRows(database));
    std::printf("%d operations, seed %u; RSS %.1f MB, heap %.1f MB after loading\n", operations, seedValue,
        atStart.residentMb, atStart.heapInUseMb);
    std::printf(
        "operations    op median, mean, p99              loop lateness median, p99, max (timeouts)\n");

    // The done controller is passed in because "bring back from the done list" runs through that
    // screen.
    soak::Operations stream(providers, clock, done, seedValue);
    soak::LoopLatencyProbe probe;
    QList<Window> windows;
    QElapsedTimer total;
    total.start();
    for (int index = 0; index * s_window < operations; ++index) {
        if (index > 0)
            startNextDay(providers, clock);
        Window window;
        // Discards timeouts gathered since the previous window, which covers the day change and
        // printing. Each window's lateness then covers only its own operations.
        probe.takeSamples();
        // The inner bound stops at the requested total. For example, 2,500 operations run windows
        // of 1,000, 1,000 and 500.
        for (int i = 0; i < s_window && index * s_window + i < operations; ++i) {
            QElapsedTimer timer;
            timer.start();
            stream.runOne();
            // The timed span includes the re-reads the operation set off, not just its write.
            settle(providers);
            window.operationMs.append(double(timer.nsecsElapsed()) / 1e6);
            // One simulated second per operation, so a full window moves the clock 1,000 s before
            // the next day begins.
            clock.advanceMs(1'000);
        }
        window.latenessMs = probe.takeSamples();
        window.memory = soak::memoryNow();
        printWindow(index, window);
        windows.append(window);
    }

    printLists("end", providers, countRows(database));
    // Growth is measured from the first window's memory rather than from atStart, so the first
    // window's warm-up is left out. For example, RSS going from 200 to 210 MB prints +5.0 %.
    const soak::Memory first = windows.first().memory;
    const soak::Memory last = windows.last().memory;
    std::printf("%.1f s in all. RSS after the first window %.1f MB, at the end %.1f MB (%+.1f %%); "
                "heap %.1f -> %.1f MB (%+.1f %%)\n",
        double(total.elapsed()) / 1e3, first.residentMb, last.residentMb,
        100.0 * (last.residentMb / first.residentMb - 1), first.heapInUseMb, last.heapInUseMb,
        100.0 * (last.heapInUseMb / first.heapInUseMb - 1));
    // QMap iterates in key order, so operation names print alphabetically.
    const QMap<QString, int> &counts = stream.counts();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        std::printf("  %-32s %5d\n", qPrintable(it.key()), it.value());
    return 0;
}
