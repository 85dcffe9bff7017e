/*
 * Checks the due-date rules, the count of tasks that need attention, and whether pulling a backlog
 * task into today needs confirmation. Most cases are data-driven: each `_data` slot fills rows,
 * and the matching slot fetches one row and compares it with the free function of the same name.
 * The anonymous helpers build local timestamps and minimal `Task` values, so each row states only
 * the fields that matter.
 */
#include "domain/due_watch.h"
#include "domain/pull_to_today.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Defaults to noon so rows about whole days stay clear of midnight. A `QDateTime` built from a
// date and a time uses the local time zone, so the summer-time rows depend on the zone the tests
// run in.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The status defaults to `Today`, so a task counts as planned for today unless the caller gives
// another status.
Task withEstimate(const QString &id, std::optional<int> minutes, TaskStatus status = TaskStatus::Today)
{
    Task task;
    task.id = id;
    task.estimatedMinutes = minutes;
    task.status = status;
    return task;
}

// Ids are `today-0`, `today-1` and so on, so they never clash. For example, `todayOf(2, 50)` is
// 100 planned minutes. A `minutesEach` of 0 gives estimates of 0, not missing ones.
QList<Task> todayOf(int count, int minutesEach)
{
    QList<Task> tasks;
    for (int i = 0; i < count; ++i)
        tasks.append(withEstimate(u"today-%1"_s.arg(i), minutesEach));
    return tasks;
}

} // namespace

class TestDueWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows expect `days` to be the difference in calendar days between the local dates, not
    // elapsed hours divided by 24. A negative difference is Overdue, 0 is Today, 1 is Tomorrow and
    // 2 or 3 is Soon. Anything further off is Quiet with days reported as 0. For example, 23:59 on
    // the 10th seen at 08:00 on the 11th is only about eight hours earlier but counts as -1.
    void dueInfo_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("due");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<DueState>("state");
        QTest::addColumn<int>("days");

        const QDateTime morning = at(2025, 6, 11, 8);
        QTest::newRow("none") << std::optional<QDateTime>() << morning << DueState::Quiet << 0;
        QTest::newRow("yesterday") << std::optional(at(2025, 6, 10, 23, 59)) << morning << DueState::Overdue
                                   << -1;
        QTest::newRow("five days ago") << std::optional(at(2025, 6, 6)) << morning << DueState::Overdue << -5;
        QTest::newRow("today at 23:00 seen at 08:00")
            << std::optional(at(2025, 6, 11, 23)) << morning << DueState::Today << 0;
        QTest::newRow("today, earlier in the day")
            << std::optional(at(2025, 6, 11, 0)) << at(2025, 6, 11, 23, 59) << DueState::Today << 0;
        QTest::newRow("tomorrow just after midnight")
            << std::optional(at(2025, 6, 12, 0, 1)) << at(2025, 6, 11, 23, 59) << DueState::Tomorrow << 1;
        QTest::newRow("in 2 days") << std::optional(at(2025, 6, 13)) << morning << DueState::Soon << 2;
        QTest::newRow("in 3 days") << std::optional(at(2025, 6, 14)) << morning << DueState::Soon << 3;
        QTest::newRow("in 4 days") << std::optional(at(2025, 6, 15)) << morning << DueState::Quiet << 0;
        // 2024 is a leap year, so 28 February to 1 March passes 29 February and gives 2 days.
        QTest::newRow("across a month and leap day")
            << std::optional(at(2024, 3, 1)) << at(2024, 2, 28) << DueState::Soon << 2;
        QTest::newRow("across the year end")
            << std::optional(at(2025, 1, 1, 0)) << at(2024, 12, 31, 23) << DueState::Tomorrow << 1;
        // The short day of 30 March 2025 has 23 hours: 47 hours still reach two calendar days.
        QTest::newRow("across the start of summer time")
            << std::optional(at(2025, 3, 31, 0, 30)) << at(2025, 3, 29, 0, 30) << DueState::Soon << 2;
        // The long day of 26 October 2025 has 25 hours: 24 hours later is still the same day.
        QTest::newRow("across the end of summer time")
            << std::optional(at(2025, 10, 26, 23, 30)) << at(2025, 10, 26, 0, 30) << DueState::Today << 0;
        // 22:30 UTC on 10 June falls on 11 June locally only where the local zone is at least 90
        // minutes ahead of UTC in June. This row holds only in such a zone.
        QTest::newRow("due given in UTC counts by the local day")
            << std::optional(QDateTime(QDate(2025, 6, 10), QTime(22, 30), Qt::UTC)) << morning
            << DueState::Today << 0;
    }

    void dueInfo()
    {
        QFETCH(std::optional<QDateTime>, due);
        QFETCH(QDateTime, now);
        QFETCH(DueState, state);
        QFETCH(int, days);
        // The leading `::` picks the free function rather than this slot of the same name. The
        // same holds for the other `::` calls below.
        QCOMPARE(::dueInfo(due, now), (DueInfo { state, days }));
    }

    void countNeedingAttention()
    {
        const QDateTime now = at(2025, 6, 11, 8);
        // Only the overdue timestamp on the 10th and the one due later today count, giving 2.
        // Tomorrow and a missing due date do not count.
        QCOMPARE(::countNeedingAttention(
                     { at(2025, 6, 10), at(2025, 6, 11, 20), at(2025, 6, 12), std::nullopt }, now),
            2);
        QCOMPARE(::countNeedingAttention({}, now), 0);
    }

    // Time mode asks only when minutes are already planned and planned plus the pulled task's own
    // estimate exceed the 120-minute budget. For example, 100 + 30 = 130 asks, but 100 + 20 = 120
    // does not, and 0 + 240 does not because nothing is planned yet. A missing estimate adds 0, so
    // 150 already planned still asks. Count mode asks once today's list, done tasks included,
    // holds at least the limit. In count mode, estimates play no part.
    void pullConfirmation_data()
    {
        QTest::addColumn<PlanningLimit>("limit");
        QTest::addColumn<QList<Task>>("today");
        QTest::addColumn<std::optional<int>>("ownEstimate");
        QTest::addColumn<PullConfirmation>("expected");

        const PlanningLimit time { PlanningMode::Time, 5, 120 };
        const auto budgetReached = PullConfirmation::TimeBudgetReached;
        const auto none = PullConfirmation::NotNeeded;
        QTest::newRow("time, nothing planned, big task")
            << time << QList<Task> {} << std::optional(240) << none;
        QTest::newRow("time, 100 planned, 30 more")
            << time << todayOf(2, 50) << std::optional(30) << budgetReached;
        QTest::newRow("time, 100 planned, no estimate")
            << time << todayOf(2, 50) << std::optional<int>() << none;
        QTest::newRow("time, exactly the budget") << time << todayOf(2, 50) << std::optional(20) << none;
        QTest::newRow("time, already over, no estimate")
            << time << todayOf(3, 50) << std::optional<int>() << budgetReached;
        QTest::newRow("time, tasks without estimates plan nothing")
            << time << todayOf(6, 0) << std::optional(240) << none;
        QTest::newRow("time ignores the task count") << time << todayOf(9, 1) << std::optional(10) << none;

        // A default-constructed limit is count mode with a limit of 5, as the row below names it.
        const PlanningLimit count;
        QList<Task> threeOpenTwoDone = todayOf(3, 0);
        threeOpenTwoDone << withEstimate(u"d1"_s, {}, TaskStatus::Done)
                         << withEstimate(u"d2"_s, {}, TaskStatus::Done);
        QTest::newRow("count, limit 5, 3 open and 2 done")
            << count << threeOpenTwoDone << std::optional<int>() << PullConfirmation::TaskLimitReached;
        QTest::newRow("count, 4 of 5") << count << todayOf(4, 500) << std::optional(500) << none;
        QTest::newRow("count, limit 0 always asks")
            << PlanningLimit { PlanningMode::Count, 0, 120 } << QList<Task> {} << std::optional<int>()
            << PullConfirmation::TaskLimitReached;
    }

    void pullConfirmation()
    {
        QFETCH(PlanningLimit, limit);
        QFETCH(QList<Task>, today);
        QFETCH(std::optional<int>, ownEstimate);
        QFETCH(PullConfirmation, expected);
        // The unrelated backlog task's 999 minutes would push every Time row over budget if it
        // were counted. These rows therefore also check that only the task whose id matches is
        // used.
        const QList<Task> backlog { withEstimate(u"other"_s, 999, TaskStatus::Backlog),
            withEstimate(u"pulled"_s, ownEstimate, TaskStatus::Backlog) };
        QCOMPARE(::pullConfirmation(today, backlog, u"pulled"_s, limit), expected);
    }

    void pullOfATaskMissingFromTheBacklogCountsNoMinutes()
    {
        const PlanningLimit time { PlanningMode::Time, 5, 120 };
        // With no backlog entry for the id, the pulled task adds 0 minutes: 100 + 0 stays within
        // 120.
        QCOMPARE(::pullConfirmation(todayOf(1, 100), {}, u"gone"_s, time), PullConfirmation::NotNeeded);
    }
};

QTEST_APPLESS_MAIN(TestDueWatch)
#include "tst_due_watch.moc"
