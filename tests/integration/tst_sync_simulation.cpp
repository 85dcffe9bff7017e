#include "platform/http_client.h"
#include "sync_device.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

// Three devices of one user edit at random while their network fails and their clocks disagree;
// once the network is quiet, every store must equal the server and hold, for every row, the
// version the conflict rule ranks highest among all versions that existed anywhere.
//
// The seeds run by default are fixed; TAVREL_SYNC_SEEDS ("7" or "1-200") and TAVREL_SYNC_STEPS
// run others, and a failing seed says how to replay it.

namespace {

// A device's way to the server, failing on the simulation's say: requests that never arrive (the
// server is down) and answers that are lost after the server did the work.
class FaultyTransport : public HttpTransport
{
public:
    FaultyTransport(HttpTransport &inner, QRandomGenerator &random)
        : m_inner(inner)
        , m_random(random)
    { }

    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        if (faulty && m_random.bounded(100) < 15)
            co_return HttpResponse { .error = QNetworkReply::ConnectionRefusedError };
        HttpResponse response = co_await m_inner.send(std::move(request));
        if (faulty && m_random.bounded(100) < 15)
            co_return HttpResponse { .error = QNetworkReply::RemoteHostClosedError };
        co_return response;
    }

    bool faulty = false;

private:
    HttpTransport &m_inner;
    QRandomGenerator &m_random;
};

// How the conflict rule ranks a version, written out on its own: deleted above done above later.
template <typename R> std::tuple<bool, bool, qint64> rankOf(const R &row)
{
    if constexpr (std::is_same_v<R, Task>)
        return { row.deletedAt.has_value(), row.status == TaskStatus::Done,
            row.updatedAt.toSecsSinceEpoch() };
    else if constexpr (std::is_same_v<R, Subtask>)
        return { row.deletedAt.has_value(), row.done, row.updatedAt.toSecsSinceEpoch() };
    else if constexpr (std::is_same_v<R, Setting>)
        return { false, false, row.updatedAt.toSecsSinceEpoch() };
    else
        return { false, false, row.createdAt.toSecsSinceEpoch() };
}

template <typename R> QString keyOf(const R &row)
{
    if constexpr (std::is_same_v<R, Setting>)
        return row.userId;
    else
        return row.id;
}

template <typename R> QHash<QString, R> byKey(const QList<R> &rows)
{
    QHash<QString, R> result;
    for (const R &row : rows)
        result.insert(keyOf(row), row);
    return result;
}

QList<std::pair<quint32, int>> seedsToRun()
{
    const QString seeds = qEnvironmentVariable("TAVREL_SYNC_SEEDS", u"1-4"_s);
    const int steps = qEnvironmentVariableIntValue("TAVREL_SYNC_STEPS");
    QList<std::pair<quint32, int>> runs;
    const QStringList range = seeds.split(u'-');
    const quint32 first = range.first().toUInt();
    const quint32 last = range.last().toUInt();
    for (quint32 seed = first; seed <= last; ++seed)
        runs.append({ seed, steps > 0 ? steps : 60 });
    return runs;
}

} // namespace

class TestSyncSimulation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void quietDevicesAgreeOnTheRulesWinners_data();
    void quietDevicesAgreeOnTheRulesWinners();

private:
    struct Run
    {
        QRandomGenerator random;
        std::vector<std::unique_ptr<FaultyTransport>> transports;
        std::vector<std::unique_ptr<SyncDevice>> devices;
    };
    void step(Run &run, int index);
    template <typename R> QList<R> serverRows(Run &run);
    // Every version of every row now on any device or the server, reduced to the highest ranked.
    template <typename R> QHash<QString, R> winners(Run &run);
    template <typename R> void checkAgreement(Run &run, const QHash<QString, R> &expected, quint32 seed);

    TestServer m_server;
    HttpClient m_http;
};

void TestSyncSimulation::initTestCase()
{
    QVERIFY2(m_server.isValid(), "the server fixture did not start");
}

void TestSyncSimulation::quietDevicesAgreeOnTheRulesWinners_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    for (const auto &[seed, steps] : seedsToRun())
        QTest::addRow("seed %u", seed) << seed << steps;
}

void TestSyncSimulation::quietDevicesAgreeOnTheRulesWinners()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    qInfo().noquote()
        << u"replay: TAVREL_SYNC_SEEDS=%1 TAVREL_SYNC_STEPS=%2 tests/tst_sync_simulation"_s.arg(seed).arg(
               steps);
    Run run { QRandomGenerator(seed), {}, {} };
    QString email;
    for (int i = 0; i < 3; ++i) {
        run.transports.push_back(std::make_unique<FaultyTransport>(m_http, run.random));
        run.devices.push_back(
            std::make_unique<SyncDevice>(m_server, *run.transports.back(), u"device %1"_s.arg(i), email));
        // Clocks up to an hour apart, each on its own seconds so that no two devices ever stamp
        // the same instant (a tie the rule leaves alone).
        SyncDevice &device = *run.devices.back();
        device.clock.advanceMs((qint64(run.random.bounded(7200)) - 3600) * 1000);
    }
    for (auto &transport : run.transports)
        transport->faulty = true;

    for (int i = 0; i < steps; ++i)
        step(run, i);

    for (auto &transport : run.transports)
        transport->faulty = false;
    const auto tasks = winners<Task>(run);
    const auto subtasks = winners<Subtask>(run);
    const auto events = winners<TaskEvent>(run);
    const auto settings = winners<Setting>(run);
    for (int round = 0; round < 2; ++round) {
        for (auto &device : run.devices)
            device->syncNow();
    }
    checkAgreement(run, tasks, seed);
    checkAgreement(run, subtasks, seed);
    checkAgreement(run, events, seed);
    checkAgreement(run, settings, seed);
}

void TestSyncSimulation::step(Run &run, int index)
{
    const int deviceIndex = run.random.bounded(int(run.devices.size()));
    SyncDevice &device = *run.devices.at(deviceIndex);
    // At least three seconds on, landing on this device's own seconds.
    const QDateTime next = device.clock.now().addSecs(3 + run.random.bounded(60));
    device.clock.set(next.addSecs((deviceIndex - next.time().second() % 3 + 3) % 3));

    const QList<Task> tasks = device.rows<Task>();
    const QString taskId = tasks.isEmpty() ? QString() : tasks.at(run.random.bounded(int(tasks.size()))).id;
    TaskRepository &repository = device.repositories->tasks;
    try {
        switch (taskId.isEmpty() ? 0 : run.random.bounded(9)) {
        case 0:
            waitForTask(repository.createInBacklog({ .title = u"Task %1"_s.arg(index) }));
            break;
        case 1:
            waitForTask(repository.updateDetails(
                taskId, { .title = u"Renamed %1 on %2"_s.arg(index).arg(device.name) }));
            break;
        case 2:
            waitForTask(repository.setDone(taskId, true));
            break;
        case 3:
            waitForTask(repository.setDone(taskId, false));
            break;
        case 4:
            waitForTask(repository.softDelete(taskId));
            break;
        case 5:
            waitForTask(repository.restore(taskId));
            break;
        case 6:
            waitForTask(device.repositories->subtasks.add(taskId, u"Step %1"_s.arg(index)));
            break;
        case 7:
            waitForTask(device.repositories->settings.setDailyLimit(1 + run.random.bounded(9)));
            break;
        default:
            break;
        }
        // Devices sync now and then, so edits of one row meet as conflicts.
        if (run.random.bounded(100) < 30)
            device.syncNow();
    } catch (const std::exception &error) {
        // A run the faults broke; the next one tries again.
        qDebug() << "step" << index << "on" << device.name << "failed:" << error.what();
    }
}

template <typename R> QList<R> TestSyncSimulation::serverRows(Run &run)
{
    RestClient::Filter filter;
    if (carriesUserId<R>())
        filter.append({ u"user_id"_s, run.devices.front()->userId() });
    const QString table = SyncedTable<R>::remote.toString();
    QList<R> server;
    for (const QJsonObject &json : waitForTask(run.devices.front()->rest->select(table, filter))) {
        if (auto row = SyncedTable<R>::fromJson(json, QDateTime::currentDateTime()))
            server.append(*row);
    }
    return server;
}

template <typename R> QHash<QString, R> TestSyncSimulation::winners(Run &run)
{
    QList<QList<R>> versions;
    for (auto &device : run.devices)
        versions.append(device->rows<R>());
    versions.append(serverRows<R>(run));

    QHash<QString, R> best;
    for (const QList<R> &rows : std::as_const(versions)) {
        for (const R &row : rows) {
            auto found = best.find(keyOf(row));
            if (found == best.end() || rankOf(row) > rankOf(*found))
                best.insert(keyOf(row), row);
        }
    }
    return best;
}

template <typename R>
void TestSyncSimulation::checkAgreement(Run &run, const QHash<QString, R> &expected, quint32 seed)
{
    QList<std::pair<QString, QList<R>>> sides { { u"the server"_s, serverRows<R>(run) } };
    for (auto &device : run.devices)
        sides.append({ device->name, device->rows<R>() });
    for (const auto &[name, rows] : std::as_const(sides)) {
        const QHash<QString, R> stored = byKey(rows);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(stored.contains(it.key()),
                qPrintable(u"seed %1: %2 lost %3 row %4"_s.arg(seed).arg(name, tableOf<R>().name, it.key())));
            QVERIFY2(stored.value(it.key()) == it.value(),
                qPrintable(
                    u"seed %1: %2 holds another version of %3 row %4 than the rule's winner"_s.arg(seed).arg(
                        name, tableOf<R>().name, it.key())));
        }
        QCOMPARE(stored.size(), expected.size());
    }
}

QTEST_GUILESS_MAIN(TestSyncSimulation)
#include "tst_sync_simulation.moc"
