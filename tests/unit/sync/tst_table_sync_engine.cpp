/*
 * Exercises TableSyncEngine, RemoteCounterReader and SyncController against SyncFixture, which
 * holds a database, a REST client and a scripted network. Each test stores local rows, scripts the
 * backend's fetch answers and accepted pushes, runs a sync step, and then inspects what was
 * stored, pushed or requested. The cases cover merging both sides, pushing only the signed-in
 * user's rows, rejecting bad remote rows as a whole part, local edits made while a fetch is held,
 * wipes and cancels mid-step, skipping reads with entity tags and per-table counters, and one
 * failing table among many.
 */
#include "data/sync/sync_engines.h"
#include "failure_of.h"
#include "sync_fixture.h"

#include <QTest>

// Lets the counter columns of countersAreReadInOneRequest hold optional values.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using Engine = TableSyncEngine<Task>;

// Engine for the tasks table over the fixture's database, REST client, user id and clock; callers
// keep it alive while its step runs.
std::unique_ptr<Engine> taskEngine(SyncFixture &f)
{
    return std::make_unique<Engine>(
        f.database, SupabaseTableApi<Task>(f.rest, nullptr, SyncFixture::userId, f.clock));
}

// Counters as if the backend listed only tasks at the given version.
RemoteCounters countersWith(qint64 tasks)
{
    return RemoteCounters::fromRows(
        { QJsonObject { { "table_name"_L1, "tasks"_L1 }, { "version"_L1, tasks } } });
}

// Row ids in answer order; a row without a string id contributes an empty string.
QStringList idsOf(const QJsonArray &rows)
{
    QStringList ids;
    for (const QJsonValue &row : rows)
        ids.append(row.toObject().value("id"_L1).toString());
    return ids;
}

} // namespace

class TstTableSyncEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesRemoteWinnersAndPushesLocalOnes();
    void pushesOnlyTheUsersOwnRows();
    void settingsAreMatchedByUser();
    void aRowThatDoesNotFitFailsTheTableUntouched();
    void aRowThatDoesNotFitInALaterPartKeepsThePartsBefore();
    void anEditDuringTheStepIsNotOverwritten();
    void nothingIsWrittenAfterAWipeOrACancel_data();
    void nothingIsWrittenAfterAWipeOrACancel();
    void anUnchangedTableIsNotReadAgain();
    void aQuietTableWhoseCounterStayedIsNotAsked();
    void countersAreReadInOneRequest_data();
    void countersAreReadInOneRequest();
    void aFailingTableDoesNotStopTheOthers();
};

void TstTableSyncEngine::writesRemoteWinnersAndPushesLocalOnes()
{
    SyncFixture f;
    // Local side: local (10) exists only here, both-a is at 30, both-b at 10 and same at 5. Remote
    // side: both-a at 20, both-b at 20, same at 5 and remote at 1. So local and both-a are pushed,
    // both-b and remote are written, and same is untouched.
    const Task onlyLocal = SyncFixture::task(u"local"_s, 10);
    const Task newerHere = SyncFixture::task(u"both-a"_s, 30, u"Newer here"_s);
    const Task olderHere = SyncFixture::task(u"both-b"_s, 10, u"Older here"_s);
    const Task same = SyncFixture::task(u"same"_s, 5);
    for (const Task &t : { onlyLocal, newerHere, olderHere, same })
        f.store(t);
    const Task onlyRemote = SyncFixture::task(u"remote"_s, 1);
    const Task newerThere = SyncFixture::task(u"both-b"_s, 20, u"Newer there"_s);
    f.serve(SyncFixture::fetchOf(u"tasks"_s),
        { taskToJson(SyncFixture::task(u"both-a"_s, 20)), taskToJson(newerThere), taskToJson(same),
            taskToJson(onlyRemote) });
    f.acceptPush(SyncFixture::pushOf(u"tasks"_s));

    // Empty counters leave nothing known about the backend, so the table is always fetched.
    waitForTask(taskEngine(f)->sync({}));

    QCOMPARE(idsOf(f.pushed(SyncFixture::pushOf(u"tasks"_s))), (QStringList { u"local"_s, u"both-a"_s }));
    // newerThere has replaced olderHere, and every other local row is kept as it was.
    QCOMPARE(f.stored<Task>(), (QList<Task> { onlyLocal, newerHere, newerThere, same, onlyRemote }));
    // What the device sends ends in whole seconds, as it stores them.
    const QJsonObject sent = f.pushed(SyncFixture::pushOf(u"tasks"_s)).at(0).toObject();
    QCOMPARE(sent.value("updated_at"_L1).toString(), u"2026-12-17T09:00:10.000Z"_s);
}

void TstTableSyncEngine::pushesOnlyTheUsersOwnRows()
{
    SyncFixture f;
    Task mine = SyncFixture::task(u"mine"_s, 1);
    Task beforeSignIn = SyncFixture::task(u"before-sign-in"_s, 1);
    // Rows kept under the local-only user id, or under another user, must stay on the device.
    beforeSignIn.userId = AppDatabase::localUserId;
    Task someoneElses = SyncFixture::task(u"someone-elses"_s, 1);
    someoneElses.userId = u"another-user"_s;
    for (const Task &t : { mine, beforeSignIn, someoneElses })
        f.store(t);
    f.store(Subtask { u"sub-mine"_s, u"mine"_s, u"Step"_s, false, 1.0, mine.createdAt, mine.updatedAt, {} });
    f.store(Subtask {
        u"sub-local"_s, u"before-sign-in"_s, u"Step"_s, false, 1.0, mine.createdAt, mine.updatedAt, {} });
    f.store(
        Subtask { u"sub-orphan"_s, u"gone"_s, u"Step"_s, false, 1.0, mine.createdAt, mine.updatedAt, {} });
    f.serve(SyncFixture::fetchOf(u"tasks"_s), {});
    f.serve(SyncFixture::fetchOf(u"subtasks"_s, false), {});
    f.acceptPush(SyncFixture::pushOf(u"tasks"_s));
    f.acceptPush(SyncFixture::pushOf(u"subtasks"_s));

    waitForTask(taskEngine(f)->sync({}));
    TableSyncEngine<Subtask> subtasks(
        f.database, SupabaseTableApi<Subtask>(f.rest, nullptr, SyncFixture::userId, f.clock));
    // Runs after the tasks step, with its own engine for the subtasks table.
    waitForTask(subtasks.sync({}));

    QCOMPARE(idsOf(f.pushed(SyncFixture::pushOf(u"tasks"_s))), QStringList { u"mine"_s });
    QCOMPARE(idsOf(f.pushed(SyncFixture::pushOf(u"subtasks"_s))), QStringList { u"sub-mine"_s });
}

void TstTableSyncEngine::settingsAreMatchedByUser()
{
    SyncFixture f;
    Setting local;
    local.userId = SyncFixture::userId;
    local.dailyLimit = 7;
    local.createdAt = SyncFixture::base.toLocalTime();
    // The local setting is 60 seconds newer than the remote copy, so the two are matched by user
    // rather than by a row id, and the local one wins.
    local.updatedAt = SyncFixture::base.addSecs(60).toLocalTime();
    f.store(local);
    Setting remote = local;
    remote.dailyLimit = 3;
    remote.updatedAt = SyncFixture::base.toLocalTime();
    f.serve(SyncFixture::fetchOf(u"settings"_s), { settingToJson(remote) });
    f.acceptPush(SyncFixture::pushOf(u"settings"_s, u"user_id"_s));

    TableSyncEngine<Setting> engine(
        f.database, SupabaseTableApi<Setting>(f.rest, nullptr, SyncFixture::userId, f.clock));
    waitForTask(engine.sync({}));

    const QJsonArray pushed = f.pushed(SyncFixture::pushOf(u"settings"_s, u"user_id"_s));
    QCOMPARE(pushed.size(), 1);
    QCOMPARE(pushed.at(0).toObject().value("daily_limit"_L1).toInt(), 7);
    // The older remote limit of 3 is not written over the local 7.
    QCOMPARE(f.stored<Setting>(), QList<Setting> { local });
}

void TstTableSyncEngine::aRowThatDoesNotFitFailsTheTableUntouched()
{
    SyncFixture f;
    const Task local = SyncFixture::task(u"local"_s, 1);
    f.store(local);
    QJsonObject archived = taskToJson(SyncFixture::task(u"remote"_s, 1));
    archived.insert("status"_L1, "archived"_L1);
    // The valid row comes first, yet it is not stored either: one unusable status fails the whole
    // answer before anything is written.
    f.serve(SyncFixture::fetchOf(u"tasks"_s), { taskToJson(SyncFixture::task(u"fine"_s, 1)), archived });

    QVERIFY(failureOf(taskEngine(f)->sync({})).contains(u"archived"_s));
    QCOMPARE(f.stored<Task>(), QList<Task> { local });
    // No push was scripted; the check is that the failed step attempted none.
    QVERIFY(f.pushed(SyncFixture::pushOf(u"tasks"_s)).isEmpty());
}

// A large answer is written part by part: a bad row stops the table at its part, the parts
// before it stay written, nothing is pushed, and the answer's tag is not trusted again.
void TstTableSyncEngine::aRowThatDoesNotFitInALaterPartKeepsThePartsBefore()
{
    SyncFixture f;
    const QString fetch = SyncFixture::fetchOf(u"tasks"_s);
    const QString push = SyncFixture::pushOf(u"tasks"_s);
    f.store(SyncFixture::task(u"local"_s, 1));
    QList<QJsonObject> remote;
    // Builds partRows + 1 rows, so the last one, made invalid below, falls into a second part
    // while the first part is full.
    for (qsizetype i = 0; i <= SupabaseTableApi<Task>::partRows; ++i)
        remote.append(taskToJson(SyncFixture::task(u"r%1"_s.arg(i), 1)));
    QJsonObject archived = remote.last();
    archived.insert("status"_L1, "archived"_L1);
    f.serve(fetch, remote.first(remote.size() - 1) + QList<QJsonObject> { archived }, "\"v1\"");
    auto engine = taskEngine(f);

    QVERIFY(failureOf(engine->sync({})).contains(u"archived"_s));
    // The local row plus the whole first part; the failing part adds nothing.
    QCOMPARE(f.stored<Task>().size(), 1 + SupabaseTableApi<Task>::partRows);
    QVERIFY(f.pushed(push).isEmpty());

    // The same rows, now all valid, under a new tag.
    f.serve(fetch, remote, "\"v2\"");
    f.acceptPush(push);
    waitForTask(engine->sync({}));
    // The request before the final push is the fetch, and it carries no If-None-Match even though
    // "v1" was served before, because that answer never completed.
    QCOMPARE(f.network.headerOf(int(f.network.requests.size()) - 2, "If-None-Match"), QByteArray());
    QCOMPARE(f.stored<Task>().size(), 2 + SupabaseTableApi<Task>::partRows);
    // Remote rows already written are not pushed back; only the row that exists only locally goes
    // out.
    QCOMPARE(idsOf(f.pushed(push)), QStringList { u"local"_s });
}

void TstTableSyncEngine::anEditDuringTheStepIsNotOverwritten()
{
    SyncFixture f;
    f.store(SyncFixture::task(u"t"_s, 10, u"As read"_s));
    f.serve(SyncFixture::fetchOf(u"tasks"_s),
        { taskToJson(SyncFixture::task(u"t"_s, 20, u"From the other device"_s)) });
    // Holds the fetch answer until release, so the store can change while the engine waits.
    f.network.hold(SyncFixture::fetchOf(u"tasks"_s));
    auto engine = taskEngine(f);
    QCoro::Task<void> step = engine->sync({});

    // The engine has read the store once it asks the server; the edit lands while it waits.
    QTRY_VERIFY(f.network.sent().contains(SyncFixture::fetchOf(u"tasks"_s)));
    // Changed at 15, earlier than the remote row's 20, and still kept: the engine does not apply a
    // remote winner over a row edited after it read the store.
    const Task edited = SyncFixture::task(u"t"_s, 15, u"Edited meanwhile"_s);
    f.store(edited);
    f.network.release();
    waitForTask(std::move(step));

    QCOMPARE(f.stored<Task>(), QList<Task> { edited });
}

void TstTableSyncEngine::nothingIsWrittenAfterAWipeOrACancel_data()
{
    QTest::addColumn<bool>("wipe");
    QTest::newRow("the store is wiped") << true;
    QTest::newRow("the engine is cancelled") << false;
}

void TstTableSyncEngine::nothingIsWrittenAfterAWipeOrACancel()
{
    QFETCH(bool, wipe);
    SyncFixture f;
    f.store(SyncFixture::task(u"local"_s, 1));
    f.serve(SyncFixture::fetchOf(u"tasks"_s), { taskToJson(SyncFixture::task(u"remote"_s, 1)) });
    f.acceptPush(SyncFixture::pushOf(u"tasks"_s));
    f.network.hold(SyncFixture::fetchOf(u"tasks"_s));
    auto engine = taskEngine(f);
    QCoro::Task<void> step = engine->sync({});

    QTRY_VERIFY(f.network.sent().contains(SyncFixture::fetchOf(u"tasks"_s)));
    if (wipe)
        waitForTask(f.database.wipe());
    else
        engine->cancel();
    f.network.release();
    waitForTask(std::move(step));

    // A wipe leaves the store empty, and a cancel leaves the one local row; in both cases the held
    // remote row is never written and nothing is pushed.
    QCOMPARE(f.stored<Task>().size(), wipe ? 0 : 1);
    QVERIFY(f.pushed(SyncFixture::pushOf(u"tasks"_s)).isEmpty());
}

void TstTableSyncEngine::anUnchangedTableIsNotReadAgain()
{
    SyncFixture f;
    const QString fetch = SyncFixture::fetchOf(u"tasks"_s);
    const QString push = SyncFixture::pushOf(u"tasks"_s);
    const Task shared = SyncFixture::task(u"shared"_s, 1);
    f.store(shared);
    f.serve(fetch, { taskToJson(shared) }, "\"v1\"");
    auto engine = taskEngine(f);
    waitForTask(engine->sync({}));
    QVERIFY(f.pushed(push).isEmpty());

    // A row the store holds without having told anyone: only a read of the store would find it.
    const Task unnoticed = SyncFixture::task(u"unnoticed"_s, 1);
    // Written with tracking off, so the store holds the row without signalling a change.
    const RowValues values = recordValues(unnoticed);
    waitForTask(f.database.write([values](SqlConnection &c) {
        c.setWriteTracking(false);
        TableWriter::insertOrReplace(c, tableOf<Task>(), values);
        c.setWriteTracking(true);
    }));
    f.notModified(fetch, "\"v1\"");
    waitForTask(engine->sync({}));
    // The repeat run sends the kept tag, gets "not modified", and pushes nothing, because nothing
    // told it to read the store again.
    QCOMPARE(f.network.headerOf(int(f.network.requests.size()) - 1, "If-None-Match"), "\"v1\""_ba);
    QVERIFY(f.pushed(push).isEmpty());

    // A write the store reports makes the next run read it, against the rows kept from "v1".
    f.store(SyncFixture::task(u"new"_s, 2));
    f.notModified(fetch, "\"v1\"");
    f.acceptPush(push);
    waitForTask(engine->sync({}));
    // shared is not pushed because it matches the rows kept from "v1"; unnoticed is pushed too,
    // since the tracked write caused a full read of the store.
    QCOMPARE(idsOf(f.pushed(push)), (QStringList { u"unnoticed"_s, u"new"_s }));
}

void TstTableSyncEngine::aQuietTableWhoseCounterStayedIsNotAsked()
{
    SyncFixture f;
    const QString fetch = SyncFixture::fetchOf(u"tasks"_s);
    const QString push = SyncFixture::pushOf(u"tasks"_s);
    const Task shared = SyncFixture::task(u"shared"_s, 1);
    f.store(shared);
    f.serve(fetch, { taskToJson(shared) }, "\"3-a\"");
    auto engine = taskEngine(f);
    // Runs one step with the given counters and returns the total number of requests so far.
    const auto requestsAfter = [&](const RemoteCounters &counters) {
        waitForTask(engine->sync(counters));
        return f.network.requests.size();
    };
    // The first step fetches and keeps the tag "3-a" alongside counter 3.
    const qsizetype afterFirst = requestsAfter(countersWith(3));

    // Counter unchanged and no local write, so no request at all.
    QCOMPARE(requestsAfter(countersWith(3)), afterFirst);
    // A moved counter asks, with the tag; a counter confirmed by "not modified" is then trusted.
    f.notModified(fetch, "\"4-a\"");
    QCOMPARE(requestsAfter(countersWith(4)), afterFirst + 1);
    QCOMPARE(requestsAfter(countersWith(4)), afterFirst + 1);
    // Unknown counters always ask.
    f.notModified(fetch, "\"4-a\"");
    QCOMPARE(requestsAfter({}), afterFirst + 2);
    // A local write is pushed though the counter stayed.
    f.store(SyncFixture::task(u"new"_s, 2));
    f.notModified(fetch, "\"4-a\"");
    f.acceptPush(push);
    // Counter 4 is already confirmed, but the tracked local write still forces a step that pushes.
    requestsAfter(countersWith(4));
    QCOMPARE(idsOf(f.pushed(push)), (QStringList { u"new"_s }));
}

void TstTableSyncEngine::countersAreReadInOneRequest_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<qint64>>("tasks");
    QTest::addColumn<std::optional<qint64>>("goals");
    QTest::addColumn<int>("requestsForTwoRuns");

    const QByteArray rows = R"([{"table_name":"tasks","version":7}])";
    // A counted answer reports a listed table's version and 0 for a table it does not list. An
    // unusable answer, whether a string version or not an array, yields no counters at all.
    QTest::newRow("counted") << 200 << rows << std::optional<qint64>(7) << std::optional<qint64>(0) << 2;
    QTest::newRow("odd row") << 200 << QByteArray(R"([{"table_name":"tasks","version":"7"}])")
                             << std::optional<qint64>() << std::optional<qint64>() << 2;
    QTest::newRow("not an array") << 200 << QByteArray("{}") << std::optional<qint64>()
                                  << std::optional<qint64>() << 2;
    // A backend without counters is not asked again; a failing one is.
    QTest::newRow("no such function") << 404 << QByteArray(R"({"code":"PGRST202"})")
                                      << std::optional<qint64>() << std::optional<qint64>() << 1;
    QTest::newRow("failing") << 503 << QByteArray("{}") << std::optional<qint64>() << std::optional<qint64>()
                             << 2;
}

void TstTableSyncEngine::countersAreReadInOneRequest()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(std::optional<qint64>, tasks);
    QFETCH(std::optional<qint64>, goals);
    QFETCH(int, requestsForTwoRuns);
    SyncFixture f;
    const qsizetype before = f.network.requests.size();
    // Every read of the counters goes to this one RPC path, which answers with the row's status
    // and body.
    f.network.answer(u"GET /rest/v1/rpc/table_versions"_s, status, body);
    RemoteCounterReader reader(f.rest);

    const RemoteCounters counters = waitForTask(reader.read());
    QCOMPARE(counters.of(u"tasks"_s), tasks);
    QCOMPARE(counters.of(u"goals"_s), goals);
    // A second read shows whether the reader remembers the previous outcome: requestsForTwoRuns is
    // 1 only when the first answer made it stop asking.
    waitForTask(reader.read());
    QCOMPARE(f.network.requests.size() - before, qsizetype(requestsForTwoRuns));
}

void TstTableSyncEngine::aFailingTableDoesNotStopTheOthers()
{
    SyncFixture f;
    // Listed in the order the controller is expected to fetch them; projects alone answers 500.
    const QStringList tables { u"tasks"_s, u"goals"_s, u"projects"_s, u"settings"_s, u"subtasks"_s,
        u"task_events"_s, u"compass_elements"_s, u"compass_relations"_s, u"compass_events"_s,
        u"compass_snapshots"_s, u"ai_sessions"_s, u"ai_events"_s };
    for (const QString &table : tables) {
        if (table == u"projects"_s)
            f.network.answerJson(SyncFixture::fetchOf(table), 500, { { "message"_L1, "down"_L1 } });
        else
            f.serve(SyncFixture::fetchOf(table, table != u"subtasks"_s), {});
    }
    f.network.hold(SyncFixture::fetchOf(u"tasks"_s));

    // The run starts with the controller; asking now joins it.
    SyncController controller(
        makeSyncEngines(f.database, SyncBackend { .rest = f.rest }, SyncFixture::userId, f.clock));
    QCoro::Task<void> run = controller.syncNow();
    f.network.release();

    // The run reports the projects failure, yet each table, projects included, was fetched exactly
    // once and in order. With no local rows there is nothing to push, so the requests are the
    // fetches alone.
    QVERIFY(failureOf(std::move(run)).contains(u"status 500"_s));
    QStringList fetched;
    for (const HttpRequest &request : std::as_const(f.network.requests))
        fetched.append(request.url.path().section(u'/', -1));
    QCOMPARE(fetched, tables);
}

// main with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstTableSyncEngine)
#include "tst_table_sync_engine.moc"
