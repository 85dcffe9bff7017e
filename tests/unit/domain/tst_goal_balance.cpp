/*
 * Tests goal and project balance as the expected values define it. This covers how a task's goal
 * is resolved (its own goal, else an active project's goal), planned and actual minutes per goal
 * over a 30-calendar-day window, confidence from the number of planned days, and neglect lists for
 * goals and projects with their sort order. It also covers the dominant project of a day and the
 * builders that turn tasks into entries. All ages are relative to the fixed `now` of 30 June 09:00
 * and are counted in calendar days, including across summer-time changes.
 */
#include "domain/goal_balance.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a local-time timestamp, noon by default.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Fixed reference time shared by every helper and test in this file.
const QDateTime now = at(2025, 6, 30, 9);

// Midnight of the date `days` before `now`; a negative value gives a future date.
QDateTime daysAgo(int days)
{
    return QDateTime(now.date().addDays(-days), QTime(0, 0));
}

// A project with only its id and optional goal set.
Project project(const QString &id, std::optional<QString> goalId)
{
    Project p;
    p.id = id;
    p.goalId = goalId;
    return p;
}

// A task with only its project and own goal set; everything else is default, so it has no day.
Task task(std::optional<QString> projectId, std::optional<QString> goalId)
{
    Task t;
    t.projectId = projectId;
    t.goalId = goalId;
    return t;
}

// Planned days without any goal, to give the alignment enough history.
QList<GoalTimeEntry> filler(int days, int from = 0)
{
    // Each entry has no goal, 30 planned minutes and 0 actual, one per day starting `from` days
    // ago. It adds planned days without adding activity to any goal.
    QList<GoalTimeEntry> entries;
    for (int i = 0; i < days; ++i)
        entries.append({ daysAgo(from + i), std::nullopt, 30, 0 });
    return entries;
}

// A null `project` means a task with no project.
DominantEntry entry(int minutes, const char16_t *project = nullptr)
{
    return { minutes, project ? std::optional(QString::fromUtf16(project)) : std::nullopt };
}

} // namespace

class TestGoalBalance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goalContext_data()
    {
        QTest::addColumn<Task>("task");
        QTest::addColumn<GoalContext>("context");
        const auto goal = [](const QString &id) { return std::optional(id); };
        // The task's own goal g2 wins over g1 from project p1, and the source is marked Direct.
        QTest::newRow("own goal wins over the project's")
            << task(u"p1"_s, u"g2"_s) << GoalContext { goal(u"g2"_s), GoalSource::Direct };
        QTest::newRow("via project") << task(u"p1"_s, std::nullopt)
                                     << GoalContext { goal(u"g1"_s), GoalSource::ViaProject };
        // "archived" is not in the active map, so the task gets an empty context.
        QTest::newRow("archived project lends nothing")
            << task(u"archived"_s, std::nullopt) << GoalContext {};
        QTest::newRow("project without goal") << task(u"p2"_s, std::nullopt) << GoalContext {};
        QTest::newRow("no project, own goal")
            << task(std::nullopt, u"g3"_s) << GoalContext { goal(u"g3"_s), GoalSource::Direct };
        QTest::newRow("nothing") << task(std::nullopt, std::nullopt) << GoalContext {};
    }

    void goalContext()
    {
        QFETCH(Task, task);
        QFETCH(GoalContext, context);
        // Only active projects are passed in; "archived" is therefore absent.
        const QHash<QString, Project> active { { u"p1"_s, project(u"p1"_s, u"g1"_s) },
            { u"p2"_s, project(u"p2"_s, std::nullopt) } };
        QCOMPARE(goalContextOf(task, active), context);
    }

    void alignmentWindow()
    {
        // The window is expected to cover today and the 29 days before it, by calendar date. The
        // 23:30 entry is later than `now` but on the same date, so it counts. Goal g totals 30 +
        // 15 + 60 = 105 planned and 20 + 0 + 45 = 65 actual.
        QList<GoalTimeEntry> entries {
            { daysAgo(0), u"g"_s, 30, 20 },
            { at(2025, 6, 30, 23, 30), u"g"_s, 15, 0 },
            { daysAgo(29), u"g"_s, 60, 45 },
            { daysAgo(30), u"g"_s, 1000, 1000 }, // a day before the window
            { daysAgo(-1), u"g"_s, 1000, 1000 }, // tomorrow
            { daysAgo(5), u"h"_s, 10, 5 },
            { daysAgo(5), std::nullopt, 10, 5 },
            { daysAgo(7), std::nullopt, 10, 5 },
        };
        const GoalAlignment alignment = alignmentOver(entries, now);
        QCOMPARE(alignment.plannedFor(u"g"_s), 105);
        QCOMPARE(alignment.actualFor(u"g"_s), 65);
        QCOMPARE(alignment.plannedFor(u"h"_s), 10);
        QCOMPARE(alignment.plannedFor(u"unknown"_s), 0);
        // The distinct days in the window are 0, 5, 7 and 29 days ago. Entries without a goal
        // count, and two entries on today's date count once.
        QCOMPARE(alignment.plannedDays, 4);
        // Days since activity are measured from the latest in-window entry of the goal; a goal
        // with none gives nullopt.
        QCOMPARE(alignment.daysSinceActivity(u"g"_s, now), std::optional(0));
        QCOMPARE(alignment.daysSinceActivity(u"h"_s, now), std::optional(5));
        QCOMPARE(alignment.daysSinceActivity(u"unknown"_s, now), std::nullopt);
        QVERIFY(alignmentOver({}, now).plannedByGoal.isEmpty());
    }

    void alignmentCountsCalendarDaysAcrossSummerTime()
    {
        // Summer time ends on 26 October 2025: 29 calendar days back from 24 November is 26 October.
        const QDateTime late = at(2025, 11, 24, 0, 30);
        // The g entry is 29 days back and inside the window; the h entry is 30 days back and just
        // outside.
        const GoalAlignment alignment = alignmentOver(
            { { at(2025, 10, 26, 0, 15), u"g"_s, 10, 0 }, { at(2025, 10, 25, 23, 45), u"h"_s, 10, 0 } },
            late);
        QCOMPARE(alignment.plannedDays, 1);
        QCOMPARE(alignment.daysSinceActivity(u"g"_s, late), std::optional(29));
        QCOMPARE(alignment.plannedFor(u"h"_s), 0);
    }

    // Confidence depends only on the number of planned days: 2 gives none, 3 weak, 8 fair and 20
    // strong.
    void alignmentConfidence_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<Confidence>("confidence");
        QTest::newRow("2") << 2 << Confidence::None;
        QTest::newRow("3") << 3 << Confidence::Weak;
        QTest::newRow("8") << 8 << Confidence::Fair;
        QTest::newRow("20") << 20 << Confidence::Strong;
    }

    void alignmentConfidence()
    {
        QFETCH(int, days);
        QFETCH(Confidence, confidence);
        QCOMPARE(alignmentOver(filler(days), now).confidence(), confidence);
    }

    // A goal is flagged from 21 days without activity, but only if it has open tasks waiting. A
    // goal with no in-window activity reports 999 days.
    void neglectedGoals_data()
    {
        QTest::addColumn<int>("lastActivityDaysAgo");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QList<GoalNeglect>>("expected");
        QTest::newRow("20 days: not neglected") << 20 << 3 << QList<GoalNeglect> {};
        QTest::newRow("21 days: neglected") << 21 << 3 << QList<GoalNeglect> { { u"g"_s, 21, 3 } };
        QTest::newRow("nothing waiting") << 25 << 0 << QList<GoalNeglect> {};
        QTest::newRow("no activity in the window: 999")
            << -1 << 1 << QList<GoalNeglect> { { u"g"_s, 999, 1 } };
    }

    void neglectedGoals()
    {
        QFETCH(int, lastActivityDaysAgo);
        QFETCH(int, waiting);
        QFETCH(QList<GoalNeglect>, expected);
        // Five goal-less days from 1 to 5 days ago give enough history for neglect to be judged.
        QList<GoalTimeEntry> entries = filler(5, 1);
        if (lastActivityDaysAgo >= 0)
            entries.append({ daysAgo(lastActivityDaysAgo), u"g"_s, 30, 0 });
        QHash<QString, int> waitingByGoal;
        if (waiting > 0)
            waitingByGoal.insert(u"g"_s, waiting);
        QCOMPARE(::neglectedGoals({ u"g"_s }, alignmentOver(entries, now), waitingByGoal, now), expected);
    }

    void neglectedGoalsNeedHistory()
    {
        // Two planned days in the window: too little to call anything neglected.
        const GoalAlignment thin = alignmentOver(filler(2), now);
        // The same goal would qualify as never active with 4 waiting tasks, but 2 planned days
        // suppress the whole list.
        QVERIFY(::neglectedGoals({ u"g"_s }, thin, { { u"g"_s, 4 } }, now).isEmpty());
    }

    void neglectedGoalsOrder()
    {
        QList<GoalTimeEntry> entries = filler(3);
        // Zero-minute entries still count as activity, giving a 25 days and b 22 days. Goals c, d
        // and e have none and report 999.
        entries << GoalTimeEntry { daysAgo(25), u"a"_s, 0, 0 } << GoalTimeEntry { daysAgo(22), u"b"_s, 0, 0 };
        const GoalAlignment alignment = alignmentOver(entries, now);
        const QHash<QString, int> waiting { { u"a"_s, 1 }, { u"b"_s, 1 }, { u"c"_s, 1 }, { u"d"_s, 5 },
            { u"e"_s, 1 } };
        // The order is by days descending, then waiting count descending, then id: d leads the 999
        // group with 5 waiting, and c comes before e.
        QCOMPARE(::neglectedGoals({ u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s }, alignment, waiting, now),
            (QList<GoalNeglect> { { u"d"_s, 999, 5 }, { u"c"_s, 999, 1 }, { u"e"_s, 999, 1 },
                { u"a"_s, 25, 1 }, { u"b"_s, 22, 1 } }));
    }

    // A project is flagged from 7 days since its latest planned day, using all history rather than
    // the 30-day window. A project never planned reports 999, and a future planned day keeps it
    // from being flagged. The waiting count, 2 here, is copied from the map passed in.
    void neglectedProjects_data()
    {
        QTest::addColumn<QList<ProjectDay>>("days");
        QTest::addColumn<QList<ProjectNeglect>>("expected");
        QTest::newRow("6 days: not neglected")
            << QList<ProjectDay> { { daysAgo(6), u"p"_s } } << QList<ProjectNeglect> {};
        QTest::newRow("7 days: neglected")
            << QList<ProjectDay> { { daysAgo(7), u"p"_s } } << QList<ProjectNeglect> { { u"p"_s, 7, 2 } };
        QTest::newRow("the latest day counts") << QList<ProjectDay> { { daysAgo(40), u"p"_s },
            { daysAgo(3), u"p"_s } } << QList<ProjectNeglect> {};
        QTest::newRow("all history, beyond 30 days")
            << QList<ProjectDay> { { daysAgo(400), u"p"_s } } << QList<ProjectNeglect> { { u"p"_s, 400, 2 } };
        QTest::newRow("never in a day: 999") << QList<ProjectDay> { { daysAgo(0), u"other"_s },
            { daysAgo(0), std::nullopt } } << QList<ProjectNeglect> { { u"p"_s, 999, 2 } };
        QTest::newRow("planned for later: not neglected")
            << QList<ProjectDay> { { daysAgo(-3), u"p"_s } } << QList<ProjectNeglect> {};
    }

    void neglectedProjects()
    {
        QFETCH(QList<ProjectDay>, days);
        QFETCH(QList<ProjectNeglect>, expected);
        QCOMPARE(::neglectedProjects(days, { { u"p"_s, 2 } }, now), expected);
    }

    void neglectedProjectsAcrossSummerTime()
    {
        // 30 March 2025 has 23 hours: 7 calendar days are only 167 hours.
        const QDateTime monday = at(2025, 3, 31, 0, 30);
        // An elapsed-hours count would fall short of 7 days here, so the expected 7 shows the age
        // is taken in calendar days.
        QCOMPARE(::neglectedProjects({ { at(2025, 3, 24, 1, 0), u"p"_s } }, { { u"p"_s, 1 } }, monday),
            (QList<ProjectNeglect> { { u"p"_s, 7, 1 } }));
    }

    void neglectedProjectsOrder()
    {
        const QHash<QString, int> waiting { { u"z"_s, 1 }, { u"y"_s, 1 }, { u"x"_s, 3 }, { u"w"_s, 1 } };
        const QList<ProjectDay> days { { daysAgo(10), u"w"_s } };
        // Only projects in the waiting map are listed, with the same order as for goals: 999 first
        // (x before y and z by waiting count, y before z by id), then w at 10 days.
        QCOMPARE(::neglectedProjects(days, waiting, now),
            (QList<ProjectNeglect> {
                { u"x"_s, 999, 3 }, { u"y"_s, 999, 1 }, { u"z"_s, 999, 1 }, { u"w"_s, 10, 1 } }));
    }

    // A project dominates when at least 3 tasks are given and its share is at least 0.75. The
    // share is by estimated minutes, or by task count when nothing is estimated. For example, 90
    // of 110 minutes is about 0.82 and qualifies, while 90 of 150 is 0.6 and does not.
    void dominantProject_data()
    {
        QTest::addColumn<QList<DominantEntry>>("today");
        QTest::addColumn<std::optional<ProjectShare>>("expected");
        const std::optional<ProjectShare> none;
        QTest::newRow("3 × 30 of P and 20 without: 90/110")
            << QList<DominantEntry> { entry(30, u"P"), entry(30, u"P"), entry(30, u"P"), entry(20) }
            << std::optional(ProjectShare { u"P"_s, 90.0 / 110.0 });
        QTest::newRow("3 × 30 of P and 60 without: 0.6")
            << QList<DominantEntry> { entry(30, u"P"), entry(30, u"P"), entry(30, u"P"), entry(60) } << none;
        QTest::newRow("no estimates, 2 of 3")
            << QList<DominantEntry> { entry(0, u"P"), entry(0, u"P"), entry(0) } << none;
        QTest::newRow("no estimates, 3 of 3") << QList<DominantEntry> { entry(0, u"P"), entry(0, u"P"),
            entry(0, u"P") } << std::optional(ProjectShare { u"P"_s, 1.0 });
        QTest::newRow("fewer than 3 tasks")
            << QList<DominantEntry> { entry(30, u"P"), entry(30, u"P") } << none;
        // 45 of 45 + 15 + 0 minutes is exactly 0.75 and still qualifies, so the bound is
        // inclusive.
        QTest::newRow("exactly 0.75") << QList<DominantEntry> { entry(0, u"Q"), entry(45, u"P"), entry(15) }
                                      << std::optional(ProjectShare { u"P"_s, 0.75 });
        QTest::newRow("unestimated tasks weigh nothing once any is estimated")
            << QList<DominantEntry> { entry(0, u"Q"), entry(0, u"Q"), entry(0, u"Q"), entry(10, u"P") }
            << std::optional(ProjectShare { u"P"_s, 1.0 });
        QTest::newRow("no project at all")
            << QList<DominantEntry> { entry(30), entry(30), entry(30) } << none;
        // −100 is treated as 0, so P's share is 30 / (30 + 10) = 0.75.
        QTest::newRow("negative estimates count as none") << QList<DominantEntry> { entry(-100, u"Q"),
            entry(30, u"P"), entry(10) } << std::optional(ProjectShare { u"P"_s, 0.75 });
    }

    void dominantProject()
    {
        QFETCH(QList<DominantEntry>, today);
        QFETCH(std::optional<ProjectShare>, expected);
        QCOMPARE(::dominantProject(today), expected);
    }

    void openTaskCounts()
    {
        const QHash<QString, Project> active { { u"p1"_s, project(u"p1"_s, u"g1"_s) } };
        // Goal counts follow the goal context, so the task of the unknown project "gone" and the
        // task with nothing add no goal. Project counts use the raw project id, active or not, and
        // skip tasks without a project.
        const QList<Task> backlog { task(u"p1"_s, std::nullopt), task(u"p1"_s, u"g2"_s),
            task(u"gone"_s, std::nullopt), task(std::nullopt, std::nullopt) };
        QCOMPARE(openTasksByGoal(backlog, active), (QHash<QString, int> { { u"g1"_s, 1 }, { u"g2"_s, 1 } }));
        QCOMPARE(openTasksByProject(backlog), (QHash<QString, int> { { u"p1"_s, 2 }, { u"gone"_s, 1 } }));
    }

    void entriesOfTasks()
    {
        const QHash<QString, Project> active { { u"p1"_s, project(u"p1"_s, u"g1"_s) } };
        Task planned = task(u"p1"_s, std::nullopt);
        // Only the planned task has a day; the deleted copy differs only in `deletedAt`.
        planned.dayDate = daysAgo(1);
        planned.estimatedMinutes = 30;
        Task deleted = planned;
        deleted.deletedAt = now;
        const Task unplanned = task(u"p1"_s, std::nullopt);
        // The one entry left takes g1 through project p1 and its planned minutes from
        // `estimatedMinutes`. Actual minutes are 0 because none are recorded on the task.
        const QList<GoalTimeEntry> entries = goalTimeEntriesOf({ planned, deleted, unplanned }, active);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].goalId, std::optional(u"g1"_s));
        QCOMPARE(entries[0].plannedMinutes, 30);
        QCOMPARE(entries[0].actualMinutes, 0);
        QCOMPARE(projectDaysOf({ planned, deleted, unplanned }).size(), 1);
        // Dominant entries keep the task without a day too, unlike the two builders above.
        QCOMPARE(dominantEntriesOf({ planned, unplanned }).size(), 2);
    }
};

QTEST_APPLESS_MAIN(TestGoalBalance)
#include "tst_goal_balance.moc"
