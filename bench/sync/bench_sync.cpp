// What the sync costs against tavrel-server on loopback, for one user with 10,000 tasks and
// 100,000 task events:
//   1. the first run of the device that holds them (everything pushed),
//   2. the first run of a new, empty device (everything fetched and written; goal < 2 s),
//   3. idle runs when nothing changed anywhere (goals: < 10 KB on the wire, < 5 ms CPU).
// Bytes are counted at the client's transport: request line, headers and bodies.
#include "counting_transport.h"
#include "platform/http_client.h"
#include "platform/local_time_zone.h"
#include "sync_device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Returns user plus system CPU time of the whole process in milliseconds. Only the difference
// between two readings is meaningful.
double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Holds the cost of one measured step: wall time, process CPU time, and the bytes sent and
// received together.
struct Cost
{
    double wallMs = 0;
    double cpuMs = 0;
    qint64 bytes = 0;
};

// Clears the transport counters first, so the bytes belong to this work alone. All three figures
// cover only what work() does before it returns.
template <typename Work> Cost measure(CountingTransport &wire, Work work)
{
    wire.reset();
    const double cpuBefore = cpuMs();
    QElapsedTimer clock;
    clock.start();
    work();
    return { double(clock.nsecsElapsed()) / 1e6, cpuMs() - cpuBefore, wire.bytesSent + wire.bytesReceived };
}

// Prints one aligned row per measurement, with the goal text appended as given. The flush makes
// each row appear as soon as it is measured.
void report(const char *what, const Cost &cost, const char *goal = "")
{
    std::printf("%-40s %9.1f ms wall %9.1f ms CPU %12lld bytes  %s\n", what, cost.wallMs, cost.cpuMs,
        qlonglong(cost.bytes), goal);
    std::fflush(stdout);
}

// The user's history as the repositories would have written it, straight into the store.
void seed(SyncDevice &device, int tasks, int events)
{
    const QString userId = device.userId();
    // The history starts 400 days before the device clock. Tasks are a minute apart and events six
    // seconds apart, so event 99,999 lands about 6.9 days after the start.
    const QDateTime start = device.clock.now().addDays(-400);
    // The whole history goes in one write that is waited for, so the first sync starts from a
    // complete store.
    waitForTask(device.database->write([=](SqlConnection &c) {
        QStringList ids;
        for (int i = 0; i < tasks; ++i) {
            Task task;
            task.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            task.userId = userId;
            task.title = u"Task %1 of the bench"_s.arg(i);
            task.backlogPosition = double(i);
            task.createdAt = start.addSecs(i * 60);
            task.updatedAt = task.createdAt;
            TableWriter::insert(c, tableOf<Task>(), recordValues(task));
            ids.append(task.id);
        }
        for (int i = 0; i < events; ++i) {
            TaskEvent event;
            event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Events are spread round-robin over the tasks: 100,000 events over 10,000 tasks gives
            // ten each. This needs tasks above zero, since the index is taken modulo ids.size().
            event.taskId = ids.at(i % ids.size());
            event.userId = userId;
            event.type = TaskEventType::Renamed;
            event.body = uR"({"from":"Task","to":"Task of the bench"})"_s;
            event.createdAt = start.addSecs(i * 6);
            TableWriter::insert(c, tableOf<TaskEvent>(), recordValues(event));
        }
    }));
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const int tasks = 10'000;
    const int events = 100'000;
    TestServer server;
    if (!server.isValid()) {
        std::fprintf(stderr, "bench_sync: no server (TAVREL_TEST_SERVER_INFO)\n");
        return 1;
    }
    HttpClient network;
    CountingTransport wire(network);
    QString email;

    // The holder is seeded before its first sync, so that run has the whole history to push.
    SyncDevice holder(server, wire, u"holder"_s, email, false, false);
    seed(holder, tasks, events);
    report("first run, everything pushed", measure(wire, [&] { holder.startSync(); }));

    // Shares the server and the counting transport with the holder, so its first run fetches what
    // the holder pushed.
    SyncDevice fresh(server, wire, u"fresh"_s, email, false, false);
    const Cost firstRun = measure(wire, [&] { fresh.startSync(); });
    report("first run of an empty device", firstRun,
        firstRun.wallMs < 2000 ? "(goal < 2 s: met)" : "(goal < 2 s: NOT met)");
    // Exits with 1 unless the empty device ends up with exactly the seeded task and event counts.
    if (fresh.rows<Task>().size() != tasks || fresh.rows<TaskEvent>().size() != events) {
        std::fprintf(stderr, "bench_sync: the empty device did not receive every row\n");
        return 1;
    }

    // Runs 21 idle syncs on the device that is already up to date.
    QList<Cost> idle;
    for (int run = 0; run < 21; ++run)
        idle.append(measure(wire, [&] { fresh.syncNow(); }));
    // Sorted by CPU time, index 10 of 21 is the median run. Its bytes and wall time come from that
    // same run rather than from separate medians.
    std::sort(idle.begin(), idle.end(), [](const Cost &a, const Cost &b) { return a.cpuMs < b.cpuMs; });
    const Cost median = idle.at(idle.size() / 2);
    // The goal text is kept as a QByteArray, so its constData() stays valid while report() prints
    // it.
    const QByteArray goals = u"(goals < 10,000 bytes: %1; < 5 ms CPU: %2)"_s
                                 .arg(median.bytes < 10'000 ? u"met"_s : u"NOT met"_s,
                                     median.cpuMs < 5 ? u"met"_s : u"NOT met"_s)
                                 .toUtf8();
    report("idle run, median of 21", median, goals.constData());
    return 0;
}
