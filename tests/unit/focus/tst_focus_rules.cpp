/*
 * Checks the pure focus rules without a store: rounding of measured time to booked minutes, the
 * elapsed-time text, the day counts with the current task and the postpone offer, the postpone
 * plan, and the stopwatch. Task values are built directly with dayTask and passed straight to each
 * rule. The stopwatch reads a hand-moved counter, so every elapsed value is exact.
 */
#include "features/focus/focus_rules.h"
#include "features/focus/stopwatch.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Title equals id, so failing comparisons print readable names; an empty position stands for a
// task with no place set.
Task dayTask(const QString &id, std::optional<double> position, TaskStatus status = TaskStatus::Today)
{
    Task task;
    task.id = id;
    task.title = id;
    task.dayPosition = position;
    task.status = status;
    return task;
}

} // namespace

class TestFocusRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bookedMinutesRoundHalvesUp_data();
    void bookedMinutesRoundHalvesUp();
    void elapsedTime_data();
    void elapsedTime();
    void dayCountsAndCurrentTask();
    void postponePlan();
    void stopwatchCountsOnlyRunningTime();
};

// Rounding takes whole seconds first and then rounds halves up. So 29 999 ms is 29 s, under half a
// minute, which gives 0. 89 999 ms is 89 s, which gives 1, and 90 s is one and a half minutes,
// which rounds up to 2.
void TestFocusRules::bookedMinutesRoundHalvesUp_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("minutes");
    QTest::newRow("nothing") << qint64(0) << 0;
    QTest::newRow("20 s") << qint64(20'000) << 0;
    QTest::newRow("29.9 s counts as 29 whole seconds") << qint64(29'999) << 0;
    QTest::newRow("30 s is half a minute") << qint64(30'000) << 1;
    QTest::newRow("89 s") << qint64(89'000) << 1;
    QTest::newRow("89.9 s is still 89 whole seconds") << qint64(89'999) << 1;
    QTest::newRow("90 s") << qint64(90'000) << 2;
    QTest::newRow("two hours") << qint64(7'200'000) << 120;
}

void TestFocusRules::bookedMinutesRoundHalvesUp()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(int, minutes);
    QCOMPARE(bookedMinutes(elapsedMs), minutes);
}

void TestFocusRules::elapsedTime_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << u"00:00"_s;
    // 425 900 ms is 425 whole seconds, 7 min 5 s; the leftover 900 ms are dropped.
    QTest::newRow("7 min 5 s") << qint64(425'900) << u"07:05"_s;
    // Minutes keep counting past an hour and never turn into hours.
    QTest::newRow("minutes do not wrap at 60") << qint64(75 * 60'000) << u"75:00"_s;
    QTest::newRow("three-digit minutes") << qint64(100 * 60'000 + 5'000) << u"100:05"_s;
}

void TestFocusRules::elapsedTime()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, text);
    QCOMPARE(formatElapsed(elapsedMs), text);
}

void TestFocusRules::dayCountsAndCurrentTask()
{
    const QList<Task> list { dayTask(u"a"_s, 1, TaskStatus::Done), dayTask(u"b"_s, 2),
        dayTask(u"c"_s, 3, TaskStatus::Done), dayTask(u"d"_s, 4) };
    const FocusDay day = focusDayOf(list);
    QCOMPARE(day.total, 4);
    QCOMPARE(day.doneCount, 2);
    // The current task is the first open one in list order, b; postponing is offered only while
    // another open task remains, here d.
    QCOMPARE(day.current()->id, u"b"_s);
    QVERIFY(day.postponeOffered());

    const FocusDay last = focusDayOf({ dayTask(u"a"_s, 1, TaskStatus::Done), dayTask(u"b"_s, 2) });
    QVERIFY(!last.postponeOffered());
    const FocusDay none = focusDayOf({ dayTask(u"a"_s, 1, TaskStatus::Done) });
    QVERIFY(!none.current());
    QCOMPARE(none.doneCount, 1);
}

void TestFocusRules::postponePlan()
{
    // The largest position counts done tasks too; the rank is the place in the whole list.
    const QList<Task> list { dayTask(u"a"_s, std::nullopt), dayTask(u"b"_s, 10),
        dayTask(u"c"_s, 40, TaskStatus::Done), dayTask(u"d"_s, 20) };
    // The plan holds the largest position, the task's 1-based rank and the list size. The largest
    // is 40, from the done c; b ranks 2nd of 4, an unknown id gets no rank, and a lone unplaced
    // task gets no largest position.
    QCOMPARE(postponePlanFor(list, u"b"_s), (PostponePlan { 40.0, 2, 4 }));
    QCOMPARE(postponePlanFor(list, u"gone"_s), (PostponePlan { 40.0, std::nullopt, 4 }));
    QCOMPARE(
        postponePlanFor({ dayTask(u"a"_s, std::nullopt) }, u"a"_s), (PostponePlan { std::nullopt, 1, 1 }));
}

void TestFocusRules::stopwatchCountsOnlyRunningTime()
{
    qint64 now = 1'000'000;
    Stopwatch stopwatch([&now] { return now; });
    QVERIFY(!stopwatch.isRunning());
    now += 5'000;
    // Time before start() is not counted.
    QCOMPARE(stopwatch.elapsedMs(), 0);
    stopwatch.start();
    now += 60'000;
    stopwatch.toggle(); // pause
    now += 600'000;
    // While paused, the 600 s add nothing; after resuming, 60 s + 1 s = 61 s.
    QCOMPARE(stopwatch.elapsedMs(), 60'000);
    stopwatch.toggle();
    now += 1'000;
    QCOMPARE(stopwatch.elapsedMs(), 61'000);
    // reset() zeroes the count but keeps the running state: still running here, and still stopped
    // after the pause below.
    stopwatch.reset();
    QVERIFY(stopwatch.isRunning());
    now += 2'000;
    QCOMPARE(stopwatch.elapsedMs(), 2'000);
    stopwatch.pause();
    stopwatch.reset();
    now += 2'000;
    QVERIFY(!stopwatch.isRunning());
    QCOMPARE(stopwatch.elapsedMs(), 0);
}

QTEST_GUILESS_MAIN(TestFocusRules)
#include "tst_focus_rules.moc"
