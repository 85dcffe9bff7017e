// tavrel-server under load and abuse, on loopback, with its production limits:
//   200 devices (two per user, each pair from its own loopback address, as a household), each
//   with a realtime socket on the user's tables and a sync run every 10 s; 20 of them write a
//   task and an event every 3-5 s. Meanwhile, from addresses 127.0.0.x: 200 slowloris connections
//   from one address throughout, a body beyond its endpoint's cap every second, a thousand
//   realtime sockets at once from 10 addresses (beyond the cap per address) and again from 20
//   (beyond the cap in total), and a thousand silent connections at once from 20 addresses.
// Prints the devices' latencies (goal: median < 100 ms), their errors by status, writes the server
// acknowledged but lost (goal: 0; read back through the service role) and the abusers' answers.
//   bench_server_load [SECONDS=300]
#include "load/abusive_clients.h"
#include "load/simulated_device.h"
#include "server_process.h"
#include "test_rows.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QUrl>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int deviceCount = 200;
constexpr int writerCount = 20;

// The limits as a production server has them (the fixture raises some for its tests).
QHash<QString, QString> productionLimits()
{
    return { { u"TAVREL_SERVER_MAX_CONNECTIONS"_s, u"1000"_s },
        { u"TAVREL_SERVER_MAX_CONNECTIONS_PER_ADDRESS"_s, u"100"_s },
        { u"TAVREL_SERVER_MAX_BODY_BYTES"_s, u"16777216"_s },
        { u"TAVREL_SERVER_MAX_AUTH_BODY_BYTES"_s, u"65536"_s },
        { u"TAVREL_SERVER_MAX_FUNCTIONS_BODY_BYTES"_s, u"262144"_s },
        { u"TAVREL_DATABASE_POOL_SIZE"_s, u"4"_s }, { u"TAVREL_DATABASE_MAX_WAITING"_s, u"256"_s },
        { u"TAVREL_AUTH_TOKEN_RATE_LIMIT"_s, u"150"_s }, { u"TAVREL_AUTH_SIGN_IN_RATE_LIMIT"_s, u"30"_s },
        { u"TAVREL_AUTH_SIGN_IN_ACCOUNT_RATE_LIMIT"_s, u"30"_s },
        { u"TAVREL_AUTH_USER_UPDATE_RATE_LIMIT"_s, u"30"_s },
        { u"TAVREL_AUTH_AUTHORIZE_RATE_LIMIT"_s, u"30"_s },
        { u"TAVREL_AUTH_REFRESH_REUSE_SECONDS"_s, u"10"_s },
        { u"TAVREL_REALTIME_IDLE_TIMEOUT_SECONDS"_s, u"60"_s },
        { u"TAVREL_REALTIME_MAX_SOCKETS"_s, u"1000"_s },
        { u"TAVREL_REALTIME_MAX_SOCKETS_PER_ADDRESS"_s, u"50"_s },
        { u"TAVREL_AI_DAILY_CALLS_PER_USER"_s, u"500"_s } };
}

// A few rows in the tables the writers touch, so the first sync of each device has work to do.
void seed(TestServer &server, const TestSession &user)
{
    const QList<QPair<QByteArray, QByteArray>> upsert { { "Prefer", "resolution=merge-duplicates" },
        { "Content-Profile", "public" } };
    QJsonArray tasks, events;
    for (int i = 0; i < 30; ++i) {
        const QJsonObject task = rowFor(u"tasks"_s, user.userId, {});
        tasks.append(task);
        events.append(rowFor(u"task_events"_s, user.userId, task[u"id"_s].toString()));
    }
    server.request("POST", server.url() + u"/rest/v1/tasks"_s, user.accessToken, jsonBytes(tasks), upsert);
    server.request(
        "POST", server.url() + u"/rest/v1/task_events"_s, user.accessToken, jsonBytes(events), upsert);
}

void waitFor(
    int ms, const std::function<bool()> &done = [] { return false; })
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Every acknowledged row, read back through the service role: rows missing, and tasks whose title
// is neither the last acknowledged one nor one sent later without an answer.
int lostWrites(TestServer &server, const QString &url, const LoadStats &stats)
{
    int lost = 0;
    for (const QString &table : { u"tasks"_s, u"task_events"_s }) {
        QStringList ids;
        for (auto it = stats.acknowledged.cbegin(); it != stats.acknowledged.cend(); ++it) {
            if (it->table == table)
                ids.append(it.key());
        }
        for (qsizetype from = 0; from < ids.size(); from += 200) {
            const QStringList part = ids.mid(from, 200);
            const HttpResult r = server.request("GET",
                url + u"/rest/v1/"_s + table + (table == "tasks"_L1 ? u"?select=id,title"_s : u"?select=id"_s)
                    + u"&id=in.("_s + part.join(u',') + u')',
                {}, {}, { { "apikey", server.secretKey() }, { "Accept-Profile", "public" } });
            if (r.status != 200) {
                std::fprintf(stderr, "reading back failed: %d %s\n", r.status, r.body.left(300).constData());
                return int(ids.size());
            }
            QHash<QString, QString> found;
            for (const QJsonValue &row : r.array())
                found.insert(row[u"id"_s].toString(), row[u"title"_s].toString());
            for (const QString &id : part) {
                const AcknowledgedRow &row = stats.acknowledged.value(id);
                if (!found.contains(id)
                    || (table == "tasks"_L1 && found.value(id) != row.title
                        && !row.unansweredLater.contains(found.value(id))))
                    ++lost;
            }
        }
    }
    return lost;
}

void printStatuses(const LoadStats &stats)
{
    for (auto kind = stats.statuses.cbegin(); kind != stats.statuses.cend(); ++kind) {
        QByteArray line = "  " + kind.key().toUtf8().leftJustified(26, ' ');
        for (auto it = kind->cbegin(); it != kind->cend(); ++it)
            line += ' ' + (it.key() == 0 ? "no answer"_ba : QByteArray::number(it.key())) + ": "
                + QByteArray::number(it.value()) + ';';
        std::printf("%s\n", line.constData());
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 300;
    TestServer fixture;
    if (!fixture.isValid()) {
        std::fprintf(stderr, "TAVREL_TEST_SERVER_INFO must name the info.json of a running test server\n");
        return 2;
    }
    ServerProcess server(productionLimits());
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const QUrl url(server.url());
    const LoadTarget target { url.host().toLatin1(), quint16(url.port()), fixture.publishableKey(),
        fixture.secretKey() };

    // Users are made through the fixture's server (its sign-up limits are raised; one address
    // signing up a hundred users would rightly be stopped by the production ones).
    std::printf("signing up %d users and seeding their rows...\n", deviceCount / 2);
    std::fflush(stdout);
    LoadStats stats;
    stats.clock.start();
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (int u = 0; u < deviceCount / 2; ++u) {
        const TestSession user = fixture.signUp(u"load"_s);
        seed(fixture, user);
        const QHostAddress home(u"127.1.%1.%2"_s.arg(u / 200).arg(u % 200 + 1));
        for (int d = 0; d < 2; ++d) {
            const int index = u * 2 + d;
            SimulatedDevice::Setup setup { user.userId, user.accessToken, home,
                index < writerCount * 2 && d == 0, index % 10 == 3, u"d%1"_s.arg(index) };
            devices.push_back(std::make_unique<SimulatedDevice>(target, setup, stats));
        }
    }

    for (auto &device : devices)
        device->start();
    AbusiveClients abusers(target);
    const int ms = seconds * 1000;
    QTimer::singleShot(ms / 5, &abusers, [&abusers] {
        abusers.startSlowloris(200, QHostAddress(u"127.0.0.2"_s));
        abusers.startOversizedBodies(QHostAddress(u"127.0.0.3"_s));
        abusers.floodRealtime(1000, 10, 100);
    });
    // While those are still open (the idle timeout is 60 s).
    QTimer::singleShot(ms / 5 + 10000, &abusers, [&abusers] { abusers.floodRealtime(1000, 30, 50); });
    QTimer::singleShot(ms * 3 / 5, &abusers, [&abusers] { abusers.floodConnections(1000, 60, 50); });
    waitFor(ms);

    for (auto &device : devices)
        device->stopWriting();
    abusers.stop();
    waitFor(10000, [&] {
        return std::all_of(devices.cbegin(), devices.cend(), [](const auto &d) { return d->isIdle(); });
    });
    waitFor(5000, [&] { return stats.receivedEvents.size() >= stats.expectedEvents.size(); });
    for (auto &device : devices)
        device->stop();

    std::printf("%d devices (%d writing) for %d s; abusers from 127.0.0.x from %d s on\n", deviceCount,
        writerCount, seconds, seconds / 5);
    std::printf("%s\n%s\n%s\n%s\n", latencyLine("sync: table_versions", stats.versionsMs).constData(),
        latencyLine("sync: table fetch (200 or 304)", stats.fetchMs).constData(),
        latencyLine("write (upsert of one row)", stats.writeMs).constData(),
        latencyLine("write -> realtime event at other device", stats.realtimeMs).constData());
    std::printf("304 answers: %d; fresh connections opened by reconnecting devices: %d\n", stats.notModified,
        stats.freshConnections);
    std::printf("devices' requests by status:\n");
    printStatuses(stats);
    QByteArray refusals;
    for (auto it = stats.deviceRealtimeRefusals.cbegin(); it != stats.deviceRealtimeRefusals.cend(); ++it)
        refusals += ' ' + QByteArray::number(it.key()) + ": " + QByteArray::number(it.value()) + ';';
    std::printf("devices' realtime sockets: refused%s closed by the server after opening: %d\n",
        refusals.isEmpty() ? " none;" : refusals.constData(), stats.deviceRealtimeClosed);
    const qsizetype missingEvents = stats.expectedEvents.size() - stats.receivedEvents.size();
    std::printf("realtime events missing at the other device: %lld of %lld\n", qlonglong(missingEvents),
        qlonglong(stats.expectedEvents.size()));
    const int lost = lostWrites(fixture, server.url(), stats);
    std::printf("acknowledged writes: %lld, lost: %d\n", qlonglong(stats.acknowledged.size()), lost);
    std::printf("abusers:\n%s", abusers.report().constData());
    const bool met = percentile(stats.versionsMs, 0.5) < 100 && percentile(stats.fetchMs, 0.5) < 100
        && percentile(stats.writeMs, 0.5) < 100 && lost == 0;
    std::printf(
        "goal (median < 100 ms for sync reads and writes, no lost write): %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
