/*
 * QtTest benchmarks of the planning rules on made-up data: day outcomes, streak and goal alignment
 * over 10,000 planned tasks, then similar-sample lookup and learned estimates over 5,000 duration
 * samples. Each slot builds its inputs outside QBENCHMARK, so only the rule calls are timed. Each
 * slot checks a result of the timed work. now is fixed, so results counted relative to today stay
 * the same from run to run.
 */
#include "domain/day_outcomes.h"
#include "domain/duration_learning.h"
#include "domain/gamification.h"
#include "domain/goal_balance.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDateTime now(QDate(2025, 6, 30), QTime(9, 0));

// 10,000 planned tasks: ten a day over a thousand days, most done, every third serving a goal
// directly and every fifth through its project.
QList<Task> plannedTasks()
{
    QList<Task> tasks;
    tasks.reserve(10'000);
    for (int i = 0; i < 10'000; ++i) {
        // Ten tasks per day: i from 0 to 9 falls on now's date, 10 to 19 on the day before, and so
        // on back 999 days, which gives 1,000 distinct days.
        const QDate day = now.date().addDays(-(i / 10));
        Task task;
        task.id = u"t%1"_s.arg(i);
        task.title = u"Task %1"_s.arg(i);
        task.dayDate = day.startOfDay();
        task.dayPosition = double(i % 10);
        // Every seventh task stays Today and gets no doneAt. The others are Done at 8:00 plus i%10
        // hours; e.g. i=23 lies two days back and is done at 11:00.
        task.status = i % 7 == 0 ? TaskStatus::Today : TaskStatus::Done;
        if (task.status == TaskStatus::Done)
            task.doneAt = QDateTime(day, QTime(8 + i % 10, 0));
        task.important = i % 2 == 0;
        task.urgent = i % 3 == 0;
        // A goal on every third task, cycling through g0 to g11, and a project on every fifth,
        // cycling through p0 to p7; e.g. i=15 gets g3 and p7.
        if (i % 3 == 0)
            task.goalId = u"g%1"_s.arg(i % 12);
        if (i % 5 == 0)
            task.projectId = u"p%1"_s.arg(i % 8);
        task.estimatedMinutes = 15 + i % 90;
        task.actualMinutes = 10 + i % 100;
        tasks.append(task);
    }
    return tasks;
}

QHash<QString, Project> activeProjects()
{
    QHash<QString, Project> projects;
    for (int i = 0; i < 8; ++i) {
        Project project;
        project.id = u"p%1"_s.arg(i);
        // Each project points at the goal with its own number, so a task in p7 reaches g7 through
        // its project.
        project.goalId = u"g%1"_s.arg(i);
        projects.insert(project.id, project);
    }
    return projects;
}

// 5,000 measured tasks with titles drawn from a small vocabulary, as a long-time user's history.
QList<DurationSample> measuredSamples()
{
    const QStringList verbs { u"Write"_s, u"Review"_s, u"Call"_s, u"Plan"_s, u"Clean"_s, u"Prepare"_s,
        u"Fix"_s };
    const QStringList things { u"report"_s, u"invoice"_s, u"kitchen"_s, u"sprint"_s, u"garage"_s,
        u"Steuererklärung"_s, u"presentation"_s, u"Präsentation"_s, u"budget"_s, u"website"_s, u"garden"_s };
    QList<DurationSample> samples;
    samples.reserve(5'000);
    for (int i = 0; i < 5'000; ++i) {
        // Verb i%7, then things (i/7)%11 and (i/3)%11; e.g. i=0 gives "Write the report for the
        // report #0". The trailing number keeps every title unique.
        const QString title = verbs[i % verbs.size()] + u" the "_s + things[(i / 7) % things.size()]
            + u" for "_s + things[(i / 3) % things.size()] + u" #"_s + QString::number(i);
        // The second field runs 10 to 209. The third is empty when i%4 is 0 and 30 otherwise.
        samples.append({ title, 10 + i % 200, i % 4 == 0 ? std::nullopt : std::optional(30) });
    }
    return samples;
}

} // namespace

class BenchPlanningRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outcomesStreakAndAlignment()
    {
        const QList<Task> tasks = plannedTasks();
        const QHash<QString, Project> projects = activeProjects();
        int streak = 0;
        int plannedDays = 0;
        QBENCHMARK
        {
            const QList<DayOutcome> outcomes = dayOutcomes(taskOutcomesOf(tasks));
            streak = currentStreak(outcomes, std::nullopt, now);
            plannedDays = alignmentOver(goalTimeEntriesOf(tasks, projects), now).plannedDays;
        }
        // plannedDays must come out as 30 for these 10,000 tasks at now; the streak is only
        // checked to be non-negative.
        QCOMPARE(plannedDays, 30);
        QVERIFY(streak >= 0);
    }

    void dayOutcomesOnly()
    {
        // The task outcomes are built once, outside the timed block, so only dayOutcomes is timed.
        const QList<TaskOutcome> outcomes = taskOutcomesOf(plannedTasks());
        QBENCHMARK
        {
            QCOMPARE(dayOutcomes(outcomes).size(), 1000);
        }
    }

    void similarSamplesOf5000()
    {
        const QList<DurationSample> samples = measuredSamples();
        QList<DurationSample> similar;
        QBENCHMARK
        {
            similar = similarSamples(u"Write the report for the budget"_s, samples);
        }
        QCOMPARE(similar.size(), 5);
    }

    void learnedEstimateAndConfidenceOf5000()
    {
        const QList<DurationSample> samples = measuredSamples();
        QBENCHMARK
        {
            QVERIFY(learnedEstimate(u"Clean the kitchen"_s, samples).has_value());
            learnedConfidence(u"Clean the kitchen"_s, samples);
        }
    }
};

// Runs the slots without a QCoreApplication object.
QTEST_APPLESS_MAIN(BenchPlanningRules)
#include "bench_planning_rules.moc"
