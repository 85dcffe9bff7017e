/*
 * Integration tests that run several SyncDevice instances against the test server and check what
 * sync runs carry between them: tasks and their history, a single settings row, and subtasks kept
 * from a stranger's account. They also check that conflicting offline edits end equal on both
 * devices, that a change arrives over realtime without a sync, and that an idle run sends no rows.
 * Every device sends through one CountingTransport wrapping one HttpClient, whose recorded
 * statuses the idle test resets and reads. Devices built with the same email variable are the ones
 * a test expects to share an account.
 */
#include "counting_transport.h"
#include "platform/http_client.h"
#include "sync_device.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Two devices of one user, each with its own store, syncing through tavrel-server.
class TestSyncDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void aRowMadeOnOneDeviceReachesTheOther();
    void conflictsEndTheSameOnBothDevices_data();
    void conflictsEndTheSameOnBothDevices();
    void settingsAreOneRowPerUser();
    void subtasksTravelWithoutAUserFilter();
    void aChangeOnOneDeviceIsHeardOnTheOther();
    void anIdleRunSendsNoRows();

private:
    using Device = SyncDevice;
    // email is passed by reference to each device. listening is only set where a test reads
    // device->realtime.
    std::unique_ptr<Device> device(const QString &name, QString &email, bool listening = false)
    {
        return std::make_unique<Device>(m_server, m_http, name, email, listening);
    }
    // Every run a change needs to reach all devices: each pushes, then each takes the others'.
    static void settle(std::initializer_list<Device *> devices);

    TestServer m_server;
    HttpClient m_network;
    // Must stay declared after m_network. Members initialise in declaration order, so moving it up
    // would wrap a client that is not yet constructed.
    CountingTransport m_http { m_network };
};

void TestSyncDevices::initTestCase()
{
    QVERIFY2(m_server.isValid(), "the server fixture did not start");
}

void TestSyncDevices::settle(std::initializer_list<Device *> devices)
{
    // Two rounds are needed because in round one an early device pulls before later devices push.
    // With a then b, round one has a push and b push and pull; round two lets a pull b's change.
    for (int round = 0; round < 2; ++round) {
        for (Device *d : devices)
            d->syncNow();
    }
}

void TestSyncDevices::aRowMadeOnOneDeviceReachesTheOther()
{
    QString email;
    auto a = device(u"a"_s, email);
    auto b = device(u"b"_s, email);

    const QString id = waitForTask(a->repositories->tasks.createInBacklog({ .title = u"Write report"_s }));
    // a pushes before b pulls, so a single run on each carries the row across.
    a->syncNow();
    b->syncNow();

    const std::optional<Task> there = b->task(id);
    QVERIFY(there);
    QCOMPARE(there, a->task(id));
    // Its history came along.
    QCOMPARE(b->rows<TaskEvent>(), a->rows<TaskEvent>());
    // Exactly one event, the task's creation; syncing added no duplicate.
    QCOMPARE(b->rows<TaskEvent>().size(), 1);
}

void TestSyncDevices::conflictsEndTheSameOnBothDevices_data()
{
    QTest::addColumn<bool>("doneFirst");
    QTest::addColumn<QString>("onA");
    QTest::addColumn<QString>("thenOnB");
    QTest::addColumn<QString>("expected");
    // Each row names an edit on A and then a later one on B. Done and delete outrank a later edit,
    // and only between two renames does time decide.
    QTest::newRow("done beats a later edit") << false << u"done"_s << u"rename"_s << u"done, A's title"_s;
    QTest::newRow("done beats a later reopening")
        << true << u"rename"_s << u"reopen"_s << u"done, A's title"_s;
    QTest::newRow("delete beats a later edit")
        << false << u"delete"_s << u"rename"_s << u"deleted, A's title"_s;
    QTest::newRow("delete beats a later completion")
        << false << u"delete"_s << u"done"_s << u"deleted, A's title"_s;
    QTest::newRow("the later of two edits wins")
        << false << u"rename"_s << u"rename"_s << u"open, B's title"_s;
}

void TestSyncDevices::conflictsEndTheSameOnBothDevices()
{
    QFETCH(bool, doneFirst);
    QFETCH(QString, onA);
    QFETCH(QString, thenOnB);
    QFETCH(QString, expected);
    QString email;
    auto a = device(u"a"_s, email);
    auto b = device(u"b"_s, email);
    const QString id = waitForTask(a->repositories->tasks.createInBacklog({ .title = u"Plan"_s }));
    // Completing before the settle makes the reopen row start from a task that is done on both
    // devices.
    if (doneFirst)
        waitForTask(a->repositories->tasks.setDone(id, true));
    settle({ a.get(), b.get() });

    // Both edit offline; B's edit is the later one.
    auto edit = [id](Device &d, const QString &what) {
        if (what == u"done"_s)
            waitForTask(d.repositories->tasks.setDone(id, true));
        else if (what == u"reopen"_s)
            waitForTask(d.repositories->tasks.setDone(id, false));
        else if (what == u"delete"_s)
            waitForTask(d.repositories->tasks.softDelete(id));
        else
            waitForTask(d.repositories->tasks.updateDetails(id, { .title = d.name + u"'s title"_s }));
    };
    // B's clock moves twice as far as A's, which is what makes B's edit the later one in the
    // expected results.
    a->clock.advanceMs(60'000);
    edit(*a, onA);
    b->clock.advanceMs(120'000);
    edit(*b, thenOnB);
    settle({ a.get(), b.get() });

    const std::optional<Task> onDeviceA = a->task(id);
    QVERIFY(onDeviceA);
    QCOMPARE(b->task(id), onDeviceA);
    // Deletion is checked first, so a task that is both deleted and done reads as deleted.
    const QString state = onDeviceA->deletedAt  ? u"deleted"_s
        : onDeviceA->status == TaskStatus::Done ? u"done"_s
                                                : u"open"_s;
    // Any title other than B's counts as A's, so "A's title" also covers the untouched "Plan" in
    // rows where A never renamed.
    const QString title = onDeviceA->title == u"b's title"_s ? u"B's title"_s : u"A's title"_s;
    QCOMPARE(state + u", "_s + title, expected);
}

void TestSyncDevices::settingsAreOneRowPerUser()
{
    QString email;
    auto a = device(u"a"_s, email);
    auto b = device(u"b"_s, email);
    waitForTask(a->repositories->settings.setDailyLimit(3));
    settle({ a.get(), b.get() });
    b->clock.advanceMs(60'000);
    waitForTask(b->repositories->settings.setDailyLimit(8));
    settle({ a.get(), b.get() });

    const QList<Setting> onA = a->rows<Setting>();
    // Two devices each set the limit and still only one row exists.
    QCOMPARE(onA.size(), 1);
    // 8 is B's value, set after its clock moved on.
    QCOMPARE(onA.first().dailyLimit, 8);
    QCOMPARE(b->rows<Setting>(), onA);
}

void TestSyncDevices::subtasksTravelWithoutAUserFilter()
{
    QString email;
    auto a = device(u"a"_s, email);
    auto b = device(u"b"_s, email);
    QString otherEmail;
    // A separate email variable puts the stranger on another account.
    auto stranger = device(u"stranger"_s, otherEmail);
    const QString id = waitForTask(a->repositories->tasks.createInBacklog({ .title = u"Move house"_s }));
    waitForTask(a->repositories->subtasks.add(id, u"Book the van"_s));
    const QString strangersTask
        = waitForTask(stranger->repositories->tasks.createInBacklog({ .title = u"Other"_s }));
    waitForTask(stranger->repositories->subtasks.add(strangersTask, u"Not yours"_s));
    // The stranger syncs in the same rounds, so its subtask is already on the server when b pulls.
    settle({ a.get(), b.get(), stranger.get() });

    const QList<Subtask> onB = b->rows<Subtask>();
    // Exactly one subtask arrives, a's; the stranger's must not reach b.
    QCOMPARE(onB.size(), 1);
    QCOMPARE(onB.first().title, u"Book the van"_s);
}

void TestSyncDevices::aChangeOnOneDeviceIsHeardOnTheOther()
{
    QString email;
    auto a = device(u"a"_s, email);
    // Only b listens; it never calls syncNow, so the row can only reach it over realtime.
    auto b = device(u"b"_s, email, true);
    QTRY_VERIFY(b->realtime->isConnected());
    // Joining the twelve channels takes a few round trips after the socket opens.
    QTest::qWait(500);

    const QString id = waitForTask(a->repositories->tasks.createInBacklog({ .title = u"Call the bank"_s }));
    a->syncNow();
    // 1.5 s with no sync on b, so the task must arrive through the realtime feed.
    QTRY_VERIFY_WITH_TIMEOUT(b->task(id).has_value(), 1500);
}

void TestSyncDevices::anIdleRunSendsNoRows()
{
    QString email;
    auto a = device(u"a"_s, email);
    // Twenty tasks give the measured run plenty it could resend by mistake.
    for (int i = 0; i < 20; ++i)
        waitForTask(a->repositories->tasks.createInBacklog({ .title = u"Task %1"_s.arg(i) }));
    a->syncNow();
    // A second run lets whatever the first left behind settle, so the measured run starts from a
    // fully synced store.
    a->syncNow();

    // Clearing the recorded statuses makes the checks below count only the next run's requests.
    m_http.reset();
    // Any write to the local store emits tablesChanged, so zero emissions means the run changed
    // nothing.
    QSignalSpy writes(a->database.get(), &AppDatabase::tablesChanged);
    a->syncNow();

    // One read of the change counters, and no table is asked: nothing is written.
    QCOMPARE(m_http.statuses, QList<int> { 200 });
    QCOMPARE(writes.count(), 0);

    // A task made elsewhere moves two counters (the task and its "created" event): only those
    // two tables are read.
    auto b = device(u"b"_s, email);
    waitForTask(b->repositories->tasks.createInBacklog({ .title = u"From b"_s }));
    b->syncNow();
    m_http.reset();
    a->syncNow();
    // One counter read plus one read each for tasks and task events gives three 200s.
    QCOMPARE(m_http.statuses, (QList<int> { 200, 200, 200 }));
    // 20 tasks made on a plus the one from b.
    QCOMPARE(a->rows<Task>().size(), 21);
}

QTEST_GUILESS_MAIN(TestSyncDevices)
#include "tst_sync_devices.moc"
