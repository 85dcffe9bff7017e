// Speed and load of tavrel-server on loopback:
//   1. one bulk upsert of 1,000 task rows (goal: < 100 ms),
//   2. one fetch of 10,000 task rows (goal: < 150 ms),
//   3. propagation from one client's upsert to another client's realtime event (goal: median < 50 ms),
//   4. 50 clients each fetching all twelve tables once a second for a while, without an error.
#include "realtime_test_client.h"
#include "statistics.h"
#include "test_rows.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Prints the median and the 90th percentile, but only the median is compared with the goal. The
// comparison is strictly less-than, so a median equal to the goal prints NOT met.
void report(const char *what, const QList<double> &ms, double goal)
{
    const double median = percentile(ms, 0.5);
    std::printf("%-44s median %7.1f ms  p90 %7.1f ms  (n=%lld, goal < %.0f ms: %s)\n", what, median,
        percentile(ms, 0.9), qlonglong(ms.size()), goal, median < goal ? "met" : "NOT met");
    std::fflush(stdout);
}

QJsonArray taskRows(const QString &userId, int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        // Each row starts from rowFor with an empty third argument, then gets a note and a
        // backlog_position from 0 to count-1. Each call builds a fresh array, so the ten upsert
        // runs do not resend one body.
        QJsonObject row = rowFor(u"tasks"_s, userId, {});
        row.insert(u"note"_s, u"A note of moderate length, as a real task might carry it."_s);
        row.insert(u"backlog_position"_s, i);
        rows.append(row);
    }
    return rows;
}

// Fifty clients, each with its own connections, fetching the twelve tables every second.
struct LoadResult
{
    int rounds = 0;
    int requests = 0;
    int errors = 0;
    int skipped = 0;
    QList<double> roundMs;
};

LoadResult runLoad(TestServer &server, const QList<TestSession> &users, int seconds)
{
    LoadResult result;
    // Each client has its own QNetworkAccessManager, so clients share no connections. Clients are
    // held by unique_ptr because the manager is a QObject and cannot be moved. pending is the
    // number of replies still open in the current round.
    struct Client
    {
        QNetworkAccessManager network;
        TestSession user;
        int pending = 0;
        QElapsedTimer round;
    };
    std::vector<std::unique_ptr<Client>> clients;
    for (const TestSession &user : users) {
        clients.push_back(std::make_unique<Client>());
        clients.back()->user = user;
    }
    auto startRound = [&](Client &c) {
        if (c.pending > 0) {
            ++result.skipped; // the previous round is still running
            return;
        }
        c.round.start();
        for (const QString &table : allTables()) {
            // subtasks is fetched with select=* alone; every other table is filtered on the
            // client's user_id, e.g. "/rest/v1/tasks?select=*&user_id=eq." followed by the id.
            const QString filter
                = table == "subtasks"_L1 ? u"select=*"_s : u"select=*&user_id=eq."_s + c.user.userId;
            QNetworkRequest request(QUrl(server.url() + u"/rest/v1/"_s + table + u"?"_s + filter));
            request.setRawHeader("apikey", server.publishableKey());
            request.setRawHeader("Authorization", "Bearer " + c.user.accessToken);
            request.setRawHeader("Accept-Profile", "public");
            QNetworkReply *reply = c.network.get(request);
            ++c.pending;
            QObject::connect(reply, &QNetworkReply::finished, [&result, &c, reply] {
                ++result.requests;
                // Counts a transport error or any status other than 200 as an error, so a 304 or
                // 201 counts too.
                if (reply->error() != QNetworkReply::NoError
                    || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                    ++result.errors;
                reply->deleteLater();
                // The round's time is taken only when its last reply arrives, so a round is as
                // slow as its slowest table.
                if (--c.pending == 0) {
                    ++result.rounds;
                    result.roundMs.append(double(c.round.nsecsElapsed()) / 1e6);
                }
            });
        }
    };
    QList<QTimer *> timers;
    // Each timer gets no parent, so qDeleteAll below is what frees it.
    for (size_t i = 0; i < clients.size(); ++i) {
        auto *timer = new QTimer;
        timer->setInterval(1000);
        Client *c = clients[i].get();
        QObject::connect(timer, &QTimer::timeout, [&startRound, c] { startRound(*c); });
        // Spread the clients over the second instead of firing all at once.
        QTimer::singleShot(int(i * 1000 / clients.size()), timer, [timer] { timer->start(); });
        timers.append(timer);
    }
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    // Deleting the timers stops new rounds; replies still open are left to finish.
    qDeleteAll(timers);
    // Let the last rounds finish.
    QElapsedTimer drain;
    drain.start();
    // Waits at most 10 s in total, handling events up to 100 ms at a time, until no client has
    // open replies.
    while (drain.elapsed() < 10000
        && std::any_of(clients.begin(), clients.end(), [](const auto &c) { return c->pending > 0; }))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The first argument gives the load time in seconds, 60 without one; text that is not a number
    // gives 0.
    const int loadSeconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    TestServer server;
    if (!server.isValid()) {
        std::fprintf(stderr, "TAVREL_TEST_SERVER_INFO must name the info.json of a running test server\n");
        // Exit code 2 marks a missing server, apart from 1, which marks a failed measurement.
        return 2;
    }
    const TestSession user = server.signUp(u"bench"_s);
    // POST to this URL with resolution=merge-duplicates makes an upsert on id; return=minimal asks
    // for no rows back.
    const QString tasksUrl = server.url() + u"/rest/v1/tasks?on_conflict=id"_s;
    const QList<QPair<QByteArray, QByteArray>> upsertHeaders {
        { "Prefer", "resolution=merge-duplicates,return=minimal" }, { "Content-Profile", "public" }
    };

    // 1. Bulk upsert of 1,000 rows: new rows each time, as a first sync would send them.
    QList<double> upsertMs;
    for (int run = 0; run < 10; ++run) {
        // The body is encoded before the timer starts, so only the request is timed.
        const QByteArray body = jsonBytes(taskRows(user.userId, 1000));
        QElapsedTimer t;
        t.start();
        const HttpResult r = server.request("POST", tasksUrl, user.accessToken, body, upsertHeaders);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (r.status != 201) {
            std::fprintf(stderr, "upsert failed: %d %s\n", r.status, r.body.constData());
            return 1;
        }
        // The first of the ten runs is dropped, so nine samples are reported.
        if (run > 0) // the first run warms caches and connections
            upsertMs.append(ms);
    }
    report("bulk upsert of 1,000 task rows", upsertMs, 100);

    // 2. Fetch of 10,000 rows (the user now has exactly that many after the ten upserts).
    const QString fetchUrl = server.url() + u"/rest/v1/tasks?select=*&user_id=eq."_s + user.userId;
    QList<double> fetchMs;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer t;
        t.start();
        const HttpResult r = server.request("GET", fetchUrl, user.accessToken);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // The row count is checked after the timer is read, so parsing the array is not timed.
        if (r.status != 200 || r.array().size() != 10000) {
            std::fprintf(stderr, "fetch failed: %d, %lld rows\n", r.status, qlonglong(r.array().size()));
            return 1;
        }
        // Eleven runs with the first dropped leave ten samples.
        if (run > 0)
            fetchMs.append(ms);
    }
    report("fetch of 10,000 task rows", fetchMs, 150);

    // 3. Propagation: an upsert by one client to the event at another client of the same user.
    RealtimeTestClient listener(server.url(), server.publishableKey());
    listener.join(u"bench"_s, u"tasks"_s, u"user_id=eq."_s + user.userId, user.accessToken);
    QList<double> propagationMs;
    for (int run = 0; run < 30; ++run) {
        QJsonObject row = rowFor(u"tasks"_s, user.userId, {});
        const QString title = u"propagation %1"_s.arg(run);
        row.insert(u"title"_s, title);
        QElapsedTimer t;
        t.start();
        server.request("POST", tasksUrl, user.accessToken, jsonBytes(QJsonArray { row }), upsertHeaders);
        // Waits up to 5 s for the event whose changed record carries this run's title. The titles
        // differ from run to run, so an event left over from an earlier run cannot match.
        const auto event = listener.waitFor(
            [&](const QJsonObject &m) { return changedRecord(m).value(u"title"_s).toString() == title; },
            5000);
        if (!event) {
            std::fprintf(stderr, "no realtime event for run %d\n", run);
            return 1;
        }
        // The time spans the upsert request as well as the event's delivery.
        propagationMs.append(double(t.nsecsElapsed()) / 1e6);
    }
    report("upsert to realtime event at another client", propagationMs, 50);

    // 4. Load: 50 users, each with a realistic handful of rows in every table.
    QList<TestSession> users;
    for (int i = 0; i < 50; ++i) {
        const TestSession u = server.signUp(u"load"_s);
        const QJsonObject task = rowFor(u"tasks"_s, u.userId, {});
        for (const QString &table : allTables()) {
            QJsonArray rows;
            // settings gets one row and every table other than tasks gets 20, each tied to the
            // user's task id. tasks gets 199 rows from taskRows plus that task: 200 rows.
            const int count = table == "settings"_L1 ? 1 : (table == "tasks"_L1 ? 0 : 20);
            if (table == "tasks"_L1)
                rows = taskRows(u.userId, 199), rows.append(task);
            for (int k = 0; k < count; ++k)
                rows.append(rowFor(table, u.userId, task.value(u"id"_s).toString()));
            // settings rows conflict on user_id, all other tables on id.
            const QString target = table == "settings"_L1 ? u"user_id"_s : u"id"_s;
            server.request("POST", server.url() + u"/rest/v1/"_s + table + u"?on_conflict="_s + target,
                u.accessToken, jsonBytes(rows), upsertHeaders);
        }
        users.append(u);
    }
    const LoadResult load = runLoad(server, users, loadSeconds);
    std::printf("load: 50 clients x 12 tables every second for %d s: %d rounds, %d requests, %d errors, "
                "%d rounds skipped (previous still running); round p50 %.1f ms, p99 %.1f ms\n",
        loadSeconds, load.rounds, load.requests, load.errors, load.skipped, percentile(load.roundMs, 0.5),
        percentile(load.roundMs, 0.99));
    // The exit code depends only on load errors; the goals of the first three parts are only
    // printed.
    return load.errors == 0 ? 0 : 1;
}
