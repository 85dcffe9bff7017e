/*
 * Tests the scoring rules as shown by the expected values: per-day points and the grouping of
 * tasks into calendar days, which tasks count, level thresholds and progress, total points, the
 * current streak with its pause rules, and the pause and open-day checks. Rows are built with the
 * helpers below, passed through `taskOutcomesOf` or `dayOutcomes` where needed, and compared
 * against hand-computed numbers. Most timestamps are local wall-clock times, so several rows check
 * that day counting follows calendar dates across summer-time changes and leap days.
 */
#include "domain/day_outcomes.h"
#include "domain/gamification.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets `QCOMPARE` print a readable `DayOutcome` when two lists differ; `QTest::toString` allocates
// the string and the test framework frees it after printing.
char *toString(const DayOutcome &outcome)
{
    return QTest::toString(u"%1 planned %2 done %3 points %4"_s.arg(outcome.day.toString(Qt::ISODate))
                               .arg(outcome.planned)
                               .arg(outcome.done)
                               .arg(outcome.points));
}

namespace {

// Builds a local-time timestamp; the hour defaults to noon so a task sits clearly inside its
// calendar day.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The `done` flag is taken from whether `doneAt` is set. The row at the "done without a completion
// time" case builds the aggregate directly to get done = true with no time.
TaskOutcome outcome(QDateTime day, bool important, bool urgent, std::optional<double> position,
    std::optional<QDateTime> doneAt)
{
    return { day, doneAt.has_value(), doneAt, position, important, urgent };
}

// Two planned and two done makes a complete day; points are zero because streak rows never read
// them.
DayOutcome complete(QDate day)
{
    return { day, 2, 2, 0 };
}

// One of two done makes a day that counts as incomplete for the streak rules.
DayOutcome incomplete(QDate day)
{
    return { day, 2, 1, 0 };
}

} // namespace

class TestGamification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected totals decompose as 5 for important and urgent, 4 for important only, 3 for
    // urgent only and 2 for neither. Add 10 when the task first by position is also the first
    // completed, and 20 when every task of the day is done.
    void dayPoints_data()
    {
        QTest::addColumn<QList<TaskOutcome>>("tasks");
        QTest::addColumn<int>("points");
        const QDateTime day = at(2025, 6, 11, 0);
        const auto doneAt = [](int hour) { return std::optional(at(2025, 6, 11, hour)); };
        QTest::newRow("three done, first in order done first: 5 + 4 + 2 + 10 + 20")
            << QList<TaskOutcome> { outcome(day, true, true, 1.0, doneAt(9)),
                   outcome(day, true, false, 2.0, doneAt(10)), outcome(day, false, false, 3.0, doneAt(11)) }
            << 41;
        // Swapping the completion times of the first two tasks removes only the start bonus: 41 −
        // 10 = 31.
        QTest::newRow("first in order done second: no start bonus")
            << QList<TaskOutcome> { outcome(day, true, true, 1.0, doneAt(10)),
                   outcome(day, true, false, 2.0, doneAt(9)), outcome(day, false, false, 3.0, doneAt(11)) }
            << 31;
        // Nothing done gives 0; planning alone earns nothing.
        QTest::newRow("planned, none done") << QList<TaskOutcome> {
            outcome(day, true, true, 1.0, std::nullopt), outcome(day, false, true, 2.0, std::nullopt)
        } << 0;
        // 3 for the urgent task plus 10, because it is first by position and first done; there is
        // no 20 because the second task is still open.
        QTest::newRow("urgent done first but another is open: 3 + 10") << QList<TaskOutcome> {
            outcome(day, false, true, 0.5, doneAt(9)), outcome(day, false, false, 1.0, std::nullopt)
        } << 13;
        // Positions are reals and only their order counts; list order is not day order.
        QTest::newRow("first by position, not by list order") << QList<TaskOutcome> {
            outcome(day, false, false, 5.0, std::nullopt), outcome(day, false, false, -2.5, doneAt(9))
        } << 12;
        // Only 2: the start bonus needs the first-placed task itself done, and a done task with no
        // position cannot claim first place.
        QTest::newRow("first-placed task open: no start bonus even if the first done has no position")
            << QList<TaskOutcome> { outcome(day, false, false, 1.0, std::nullopt),
                   outcome(day, false, false, std::nullopt, doneAt(9)) }
            << 2;
        // 2 for a plain task plus 20 for all done; without `doneAt` there is nothing to order by,
        // so there is no 10.
        QTest::newRow("done without a completion time earns no start bonus")
            << QList<TaskOutcome> { { day, true, std::nullopt, 1.0, false, false } } << 22;
        // 2 + 20: a lone done task with no position still gets no start bonus.
        QTest::newRow("no positions at all")
            << QList<TaskOutcome> { outcome(day, false, false, std::nullopt, doneAt(9)) } << 22;
    }

    // Every row uses a single day, so exactly one outcome must come back.
    void dayPoints()
    {
        QFETCH(QList<TaskOutcome>, tasks);
        QFETCH(int, points);
        const QList<DayOutcome> outcomes = dayOutcomes(tasks);
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes[0].points, points);
    }

    void dayOutcomesGroupByCalendarDate()
    {
        // Given newest first and across the start of summer time (30 March 2025, a 23-hour day).
        const QList<TaskOutcome> tasks {
            outcome(at(2025, 3, 31, 0, 0), false, false, 1.0, at(2025, 3, 31, 8)),
            outcome(at(2025, 3, 30, 23, 30), false, false, 2.0, std::nullopt),
            outcome(at(2025, 3, 30, 0, 0), true, false, 1.0, at(2025, 3, 30, 9)),
            outcome(QDateTime(QDate(2025, 3, 29), QTime(23, 30), Qt::UTC), false, false, 0.5, std::nullopt),
        };
        // The UTC entry is expected to fall on 30 March, giving that day 3 planned tasks. Its
        // points are only 4 (important, done): the first-placed task (0.5) is open and one task is
        // still undone, so neither bonus applies. The result comes back oldest day first, although
        // the input is newest first.
        const QList<DayOutcome> outcomes = dayOutcomes(tasks);
        QCOMPARE(outcomes,
            (QList<DayOutcome> {
                { QDate(2025, 3, 30), 3, 1, 4 },
                { QDate(2025, 3, 31), 1, 1, 2 + 10 + 20 },
            }));
        // No tasks yield no days, not a zero-filled day.
        QVERIFY(dayOutcomes({}).isEmpty());
    }

    void taskOutcomesSkipDeletedAndUnplanned()
    {
        // Only this task should survive: it has a day and no deletion mark, and `TaskStatus::Done`
        // maps to `done`.
        Task planned;
        planned.dayDate = at(2025, 6, 11, 0);
        planned.status = TaskStatus::Done;
        planned.doneAt = at(2025, 6, 11, 10);
        planned.important = true;
        // A default task has no `dayDate` and is expected to be skipped as unplanned.
        Task unplanned;
        // A copy of the planned task differing only in `deletedAt`, so deletion alone is what
        // excludes it.
        Task deleted = planned;
        deleted.deletedAt = at(2025, 6, 11, 11);
        const QList<TaskOutcome> outcomes = taskOutcomesOf({ planned, unplanned, deleted });
        QCOMPARE(outcomes.size(), 1);
        QVERIFY(outcomes[0].done);
        QVERIFY(outcomes[0].important);
    }

    // The rows fit level n starting at 50·n·(n−1) points. For example, 999 lies in level 4
    // (600–999); progress is (999 − 600) / 400 = 0.9975 and 1 point remains to 1000. Levels stop
    // at 1000. Negative points stay in level 1 at progress 0, and the distance is still measured
    // to 100.
    void levels_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("toGo");
        QTest::newRow("0") << 0 << 1 << 0.0 << 100;
        QTest::newRow("99") << 99 << 1 << 0.99 << 1;
        QTest::newRow("100") << 100 << 2 << 0.0 << 200;
        QTest::newRow("200") << 200 << 2 << 0.5 << 100;
        QTest::newRow("299") << 299 << 2 << 0.995 << 1;
        QTest::newRow("300") << 300 << 3 << 0.0 << 300;
        QTest::newRow("999") << 999 << 4 << 0.9975 << 1;
        QTest::newRow("last level start")
            << 50 * 999 * 1000 << 1000 << 0.0 << 50 * 1000 * 1001 - 50 * 999 * 1000;
        // 60,000,000 is above 50·1000·1001, where level 1001 would begin, so the level is capped
        // with full progress and nothing to go.
        QTest::newRow("beyond every level") << 60'000'000 << 1000 << 1.0 << 0;
        QTest::newRow("negative") << -5 << 1 << 0.0 << 105;
    }

    void levels()
    {
        QFETCH(int, points);
        QFETCH(int, level);
        QFETCH(double, progress);
        QFETCH(int, toGo);
        QCOMPARE(levelForPoints(points), level);
        // `QCOMPARE` on doubles is fuzzy, so values such as 0.995 need not be exactly
        // representable.
        QCOMPARE(levelProgress(points), progress);
        QCOMPARE(pointsToNextLevel(points), toGo);
    }

    void totalPoints()
    {
        QCOMPARE(::totalPoints({}), 0);
        // The sum of the stored points is 32 + 0 + 29 = 61; planned and done counts do not affect
        // it.
        QCOMPARE(::totalPoints({ { QDate(2025, 6, 1), 1, 1, 32 }, { QDate(2025, 6, 2), 1, 0, 0 },
                     { QDate(2025, 6, 3), 2, 2, 29 } }),
            61);
    }

    // Today is 11 June; `now` is the afternoon of that day unless a row overrides it.
    void streak_data()
    {
        QTest::addColumn<QList<DayOutcome>>("outcomes");
        QTest::addColumn<std::optional<QDateTime>>("pausedUntil");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("streak");
        const QDate today(2025, 6, 11);
        const QDateTime now = at(2025, 6, 11, 15);
        const std::optional<QDateTime> noPause;
        const auto ago = [&today](int days) { return today.addDays(-days); };

        QTest::newRow("nothing") << QList<DayOutcome> {} << noPause << now << 0;
        // Today's incomplete day is skipped rather than counted as a break, since the day is still
        // running.
        QTest::newRow("today half done does not break")
            << QList<DayOutcome> { complete(ago(2)), complete(ago(1)), incomplete(today) } << noPause << now
            << 2;
        QTest::newRow("today complete counts") << QList<DayOutcome> { complete(ago(2)), complete(ago(1)),
            complete(today) } << noPause << now << 3;
        QTest::newRow("a day without plans between is neutral")
            << QList<DayOutcome> { complete(ago(3)), DayOutcome { ago(2), 0, 0, 0 }, complete(ago(1)) }
            << noPause << now << 2;
        QTest::newRow("a missing day between is neutral")
            << QList<DayOutcome> { complete(ago(5)), complete(ago(1)) } << noPause << now << 2;
        QTest::newRow("an incomplete past day ends it")
            << QList<DayOutcome> { complete(ago(4)), incomplete(ago(3)), complete(ago(2)), complete(ago(1)) }
            << noPause << now << 2;
        // Yesterday had 3 planned and 0 done, which is a past incomplete day; the streak is 0 even
        // though the day before was complete.
        QTest::newRow("nothing done yesterday ends it at once")
            << QList<DayOutcome> { complete(ago(2)), DayOutcome { ago(1), 3, 0, 0 } } << noPause << now << 0;
        // Holiday until next Friday; last week's Wednesday incomplete.
        QTest::newRow("a paused incomplete day does not break")
            << QList<DayOutcome> { complete(ago(9)), incomplete(ago(7)), complete(ago(6)), complete(ago(1)) }
            << std::optional(at(2025, 6, 13, 0)) << now << 3;
        // The pause ends on 5 June, so 4 June is excused but 9 June (ago(2)) is not; only
        // yesterday counts.
        QTest::newRow("the pause protects only up to its end") << QList<DayOutcome> {
            complete(ago(9)), incomplete(ago(7)), complete(ago(6)), incomplete(ago(2)), complete(ago(1))
        } << std::optional(at(2025, 6, 5, 23, 59)) << now << 1;
        // The pause ends at midnight of ago(2), yet that whole day is still excused.
        QTest::newRow("the pause end's day itself is protected")
            << QList<DayOutcome> { complete(ago(3)), incomplete(ago(2)), complete(ago(1)) }
            << std::optional(QDateTime(ago(2), QTime(0, 0))) << now << 2;
        // Days after today are ignored, so the incomplete tomorrow neither counts nor breaks.
        QTest::newRow("future days are not looked at") << QList<DayOutcome> { complete(ago(1)),
            incomplete(today.addDays(1)), complete(today.addDays(2)) }
                                                       << noPause << now << 1;
        // Summer time starts on 30 March 2025 and ends on 26 October 2025.
        QTest::newRow("across the start of summer time") << QList<DayOutcome> { complete(QDate(2025, 3, 29)),
            complete(QDate(2025, 3, 30)), complete(QDate(2025, 3, 31)) }
                                                         << noPause << at(2025, 3, 31, 0, 30) << 3;
        // 25 October is incomplete and ends the streak; 26 and 27 October count even though 26
        // October has 25 hours.
        QTest::newRow("across the end of summer time") << QList<DayOutcome> { incomplete(QDate(2025, 10, 25)),
            complete(QDate(2025, 10, 26)), complete(QDate(2025, 10, 27)) }
                                                       << noPause << at(2025, 10, 27, 23, 30) << 2;
        // 28 February, 29 February and 1 March must be seen as consecutive days.
        QTest::newRow("across a leap day and a month end")
            << QList<DayOutcome> { incomplete(QDate(2024, 2, 27)), complete(QDate(2024, 2, 28)),
                   complete(QDate(2024, 2, 29)), complete(QDate(2024, 3, 1)) }
            << noPause << at(2024, 3, 1, 8) << 3;
    }

    void streak()
    {
        QFETCH(QList<DayOutcome>, outcomes);
        QFETCH(std::optional<QDateTime>, pausedUntil);
        QFETCH(QDateTime, now);
        QFETCH(int, streak);
        QCOMPARE(currentStreak(outcomes, pausedUntil, now), streak);
    }

    // 4000 consecutive complete days, but the count stops at 3650.
    void streakLooksBackAtMost3650Days()
    {
        const QDate today(2025, 6, 11);
        QList<DayOutcome> outcomes;
        for (int day = 0; day < 4000; ++day)
            outcomes.append(complete(today.addDays(-day)));
        QCOMPARE(currentStreak(outcomes, std::nullopt, at(2025, 6, 11)), 3650);
    }

    void pauseAndOpenDay()
    {
        const QDateTime now = at(2025, 6, 11, 9);
        QVERIFY(!isPaused(std::nullopt, now));
        // A pause ending at midnight today still counts as active at 09:00, so the check compares
        // dates rather than instants.
        QVERIFY(isPaused(at(2025, 6, 11, 0), now));
        QVERIFY(isPaused(at(2025, 6, 20, 0), now));
        // A pause ending just before midnight yesterday no longer applies.
        QVERIFY(!isPaused(at(2025, 6, 10, 23, 59), now));

        // With no days at all, today is not open.
        QVERIFY(!todayStillOpen({}, now));
        QVERIFY(todayStillOpen({ incomplete(QDate(2025, 6, 11)) }, now));
        // Only today's day matters: today is complete, so yesterday's incomplete day does not make
        // today open.
        QVERIFY(!todayStillOpen({ complete(QDate(2025, 6, 11)), incomplete(QDate(2025, 6, 10)) }, now));
    }
};

QTEST_APPLESS_MAIN(TestGamification)
#include "tst_gamification.moc"
