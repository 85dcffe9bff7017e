/*
 * Qt Test cases for TaskEventRepository, a per-user log of task events, read back through the
 * fixture's events() as type, body and day. Each test builds an Events bundle with a fresh fixture
 * and a repository bound to user-1. Beyond plain logging, the cases cover helpers that read the
 * log back: capacity that is set once per day and then changed, unplanned-time reports where the
 * day's latest entry wins, a live set of disrupted days, a per-day entry check and a live per-task
 * history.
 */
#include "data/task_event_repository.h"
#include "data_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture is declared first, so its database exists before the repository is built from it.
struct Events
{
    DataFixture data;
    // Every row this repository writes carries user_id user-1, as the owners check below shows.
    TaskEventRepository events { data.database(), u"user-1"_s };

    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }
};

} // namespace

class TestTaskEventRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logWritesOneRowForTheUser();
    void capacityIsSetOncePerDayThenChanged();
    void unplannedPayloads_data();
    void unplannedPayloads();
    void unplannedForTakesTheDaysLastReport();
    void disruptedDaysFollowTheLatestReport();
    void focusStartIsFoundOnItsDayOnly();
    void taskHistoryIsOldestFirstAndLive();
};

void TestTaskEventRepository::logWritesOneRowForTheUser()
{
    Events e;
    // The body is stored as given, while day_date keeps only the start of the moment's day, not
    // 17:45 itself.
    e.run(
        e.events.log(u"t1"_s, TaskEventType::EstimateShown, u"similarTasks:25:-"_s, at(2026, 3, 12, 17, 45)));
    // logForDay takes no task id, so task_id comes back empty in the owners list.
    e.run(e.events.logForDay(TaskEventType::CapacitySet, u"90"_s, at(2026, 3, 12, 23, 59)));
    QCOMPARE(e.data.events(),
        QStringList({ u"estimateShown|similarTasks:25:-|2026-03-12"_s, u"capacitySet|90|2026-03-12"_s }));
    const QStringList owners = e.data.sql([](SqlConnection &c) {
        QStringList result;
        for (const SqlRow &row :
            c.select(u"SELECT user_id, task_id, day_date FROM task_events ORDER BY rowid"_s))
            result.append(row.at(0).toString() + u'/' + row.at(1).toString() + u'/' + row.at(2).toString());
        return result;
    });
    // day_date holds seconds since the epoch at local midnight of the logged day.
    const QString midnight = QString::number(QDateTime(QDate(2026, 3, 12), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(owners, QStringList({ u"user-1/t1/"_s + midnight, u"user-1//"_s + midnight }));
}

void TestTaskEventRepository::capacityIsSetOncePerDayThenChanged()
{
    Events e;
    // The day's first capacity logs capacitySet, a later one on the same day logs capacityChanged,
    // and one minute past midnight starts a new day with capacitySet again.
    e.run(e.events.logCapacity(at(2026, 3, 12, 8), 120));
    e.run(e.events.logCapacity(at(2026, 3, 12, 20), 90));
    e.run(e.events.logCapacity(at(2026, 3, 13, 0, 1), 60));
    QCOMPARE(e.data.events(),
        QStringList({ u"capacitySet|120|2026-03-12"_s, u"capacityChanged|90|2026-03-12"_s,
            u"capacitySet|60|2026-03-13"_s }));
}

void TestTaskEventRepository::unplannedPayloads_data()
{
    QTest::addColumn<UnplannedLoad>("load");
    QTest::addColumn<std::optional<int>>("minutes");
    QTest::addColumn<QString>("body");
    // Bodies are written as load:minutes, with a dash when there are no minutes.
    QTest::newRow("some, 30") << UnplannedLoad::Some << std::optional(30) << u"some:30"_s;
    QTest::newRow("much, no minutes") << UnplannedLoad::Much << std::optional<int>() << u"much:-"_s;
    QTest::newRow("none") << UnplannedLoad::None << std::optional<int>() << u"none:-"_s;
}

void TestTaskEventRepository::unplannedPayloads()
{
    QFETCH(UnplannedLoad, load);
    QFETCH(std::optional<int>, minutes);
    QFETCH(QString, body);
    Events e;
    e.run(e.events.logUnplanned(at(2026, 3, 12), load, minutes));
    QCOMPARE(e.data.events(), QStringList({ u"unplannedTime|"_s + body + u"|2026-03-12"_s }));
    // Read back later the same day, the body parses into the same load and minutes.
    QCOMPARE(
        e.run(e.events.unplannedFor(at(2026, 3, 12, 22))), std::optional(UnplannedReport { load, minutes }));
}

void TestTaskEventRepository::unplannedForTakesTheDaysLastReport()
{
    Events e;
    // With no report at all the result is nullopt.
    QCOMPARE(e.run(e.events.unplannedFor(at(2026, 3, 12))), std::nullopt);
    e.run(e.events.logUnplanned(at(2026, 3, 12, 9), UnplannedLoad::Some, 30));
    // Logged at the same moment as the report before it, yet this one wins, so ties fall to the
    // later row.
    e.run(e.events.logUnplanned(at(2026, 3, 12, 9), UnplannedLoad::Much, std::nullopt));
    e.run(e.events.logUnplanned(at(2026, 3, 13, 9), UnplannedLoad::None, std::nullopt));
    e.data.sql([](SqlConnection &c) {
        // An unparsable body on a later day is passed over: the lookup for that day returns the
        // None report from the day before.
        c.execute(u"INSERT INTO task_events (id, user_id, type, body, day_date) VALUES ('bad', 'u', "
                  u"'unplannedTime', 'garbage:xx', ?)"_s,
            { QDateTime(QDate(2026, 3, 14), QTime(0, 0)) });
    });
    QCOMPARE(e.run(e.events.unplannedFor(at(2026, 3, 12, 23))),
        std::optional(UnplannedReport { UnplannedLoad::Much, std::nullopt }));
    QCOMPARE(e.run(e.events.unplannedFor(at(2026, 3, 14))),
        std::optional(UnplannedReport { UnplannedLoad::None, std::nullopt }));
}

void TestTaskEventRepository::disruptedDaysFollowTheLatestReport()
{
    Events e;
    // The live object starts without a value; QTRY_COMPARE polls until the query has emitted.
    auto days = e.events.watchDisruptedDays();
    QTRY_COMPARE(days->value(), std::optional(QSet<QDate>()));
    e.run(e.events.logUnplanned(at(2026, 3, 11), UnplannedLoad::Much, 90));
    e.run(e.events.logUnplanned(at(2026, 3, 12), UnplannedLoad::Some, 30));
    // Both Much and Some count as disrupted.
    QTRY_COMPARE(days->value(), std::optional(QSet<QDate>({ QDate(2026, 3, 11), QDate(2026, 3, 12) })));
    // A None later on the same day replaces that day's Some, so only the first day remains.
    e.run(e.events.logUnplanned(at(2026, 3, 12, 18), UnplannedLoad::None, std::nullopt));
    QTRY_COMPARE(days->value(), std::optional(QSet<QDate>({ QDate(2026, 3, 11) })));
}

void TestTaskEventRepository::focusStartIsFoundOnItsDayOnly()
{
    Events e;
    // hasEntry looks for a task's focus start on the day of the given moment.
    QVERIFY(!e.run(e.events.hasEntry(u"t1"_s, at(2026, 3, 12))));
    e.run(e.events.log(u"t1"_s, TaskEventType::FocusStarted, QString(), at(2026, 3, 12, 9)));
    e.run(e.events.log(u"t2"_s, TaskEventType::DaySelected, QString(), at(2026, 3, 12, 9)));
    QVERIFY(e.run(e.events.hasEntry(u"t1"_s, at(2026, 3, 12, 21))));
    // One minute past midnight is already the next day, so the entry is not found there.
    QVERIFY(!e.run(e.events.hasEntry(u"t1"_s, at(2026, 3, 13, 0, 1))));
    // t2 has only a DaySelected entry, which does not count.
    QVERIFY(!e.run(e.events.hasEntry(u"t2"_s, at(2026, 3, 12))));
}

void TestTaskEventRepository::taskHistoryIsOldestFirstAndLive()
{
    Events e;
    auto history = e.events.watchForTask(u"t1"_s);
    // Once the query emits, the value is an empty list rather than nullopt.
    QTRY_COMPARE(history->value(), std::optional(QList<TaskEvent>()));
    e.run(e.events.log(u"t1"_s, TaskEventType::Created, u"A"_s));
    e.run(e.events.log(u"t2"_s, TaskEventType::Created, u"B"_s));
    e.run(e.events.log(u"t1"_s, TaskEventType::Renamed, u"A → C"_s));
    // Only t1's two events arrive, oldest first, and t2's event is filtered out.
    QTRY_COMPARE(history->value()->size(), 2);
    QCOMPARE(history->value()->at(0).type, TaskEventType::Created);
    QCOMPARE(history->value()->at(1).body, u"A → C"_s);
    // log without a moment leaves day_date empty.
    QCOMPARE(history->value()->at(1).dayDate, std::nullopt);
}

QTEST_GUILESS_MAIN(TestTaskEventRepository)
#include "tst_task_event_repository.moc"
