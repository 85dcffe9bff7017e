/*
 * Exercises the goals controller over a real store. The fixture wires the controller to the
 * providers when it is built, and attaches a model tester that checks every change of the goals
 * model for consistency. Goals and projects are created through the repositories. The model's rows
 * are read back by goal id, and a project's stored goal is read with plain SQL. The controller
 * follows the store asynchronously, so checks after a write wait with QTRY_.
 */
#include "data/providers.h"
#include "data_fixture.h"
#include "features/goals/goals_controller.h"

#include <QAbstractItemModelTester>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Members are declared in build order: data, providers, controller, then the tester, each built
// from the ones above it.
struct GoalsFixture
{
    DataFixture data;
    Providers providers { data.database(), data.clock() };
    GoalsController controller;
    // Reports any inconsistent model signal as a QtTest failure.
    QAbstractItemModelTester tester { controller.goals(),
        QAbstractItemModelTester::FailureReportingMode::QtTest };

    GoalsFixture() { controller.setProviders(&providers); }

    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    GoalRepository &goals() { return *providers.goalRepository(); }

    QString goal(const QString &name, GoalStatus status = GoalStatus::Active)
    {
        const QString id = run(goals().create(name));
        // Goals are created active; any other status needs a second write.
        if (status != GoalStatus::Active)
            run(goals().update(id, GoalChange { .status = status }));
        return id;
    }

    // A project is created without a goal and linked through the goal repository when one is
    // given.
    QString project(const QString &name, const std::optional<QString> &goalId = {})
    {
        const QString id = run(providers.projectRepository()->create(name));
        if (goalId)
            run(goals().setProjectGoal(id, goalId));
        return id;
    }

    QStringList names()
    {
        QStringList result;
        for (const GoalRow &row : controller.goals()->rows())
            result.append(row.name);
        return result;
    }

    GoalRow row(const QString &goalId)
    {
        for (const GoalRow &row : controller.goals()->rows()) {
            if (row.goalId == goalId)
                return row;
        }
        // A missing goal yields a default row, so its fields read as empty.
        return {};
    }

    std::optional<QString> goalOfProject(const QString &projectId)
    {
        // Reads the table directly, bypassing the providers, to see what is stored; a missing row
        // and a project without a goal both give nullopt.
        return data.sql([projectId](SqlConnection &c) -> std::optional<QString> {
            const auto rows = c.select(u"SELECT * FROM projects WHERE id = ?"_s, { projectId });
            return rows.isEmpty() ? std::nullopt : recordFromRow<Project>(rows.first()).goalId;
        });
    }

    QVariantMap assignable(const QString &projectId) const
    {
        for (const QVariant &entry : controller.assignableProjects()) {
            if (entry.toMap().value(u"projectId"_s) == projectId)
                return entry.toMap();
        }
        // A missing project yields an empty map, so value() returns an invalid QVariant.
        return {};
    }
};

} // namespace

// The goals screen over a real store: order, the lines under a goal, moving projects between goals,
// and what deleting a goal leaves behind.
class TestGoalsController : public QObject
{
    Q_OBJECT

    QTranslator m_english;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole case, so row lines compare against English text.
        QVERIFY(m_english.load(u":/i18n/tavrel_en.qm"_s));
        QCoreApplication::installTranslator(&m_english);
    }

    // Rows are grouped as achieved, active, then paused, and sorted by name within each group.
    void listsAchievedThenActiveThenPausedEachByName()
    {
        GoalsFixture f;
        f.goal(u"Alps"_s, GoalStatus::Paused);
        f.goal(u"Cello"_s);
        f.goal(u"Garden"_s, GoalStatus::Achieved);
        const QString books = f.goal(u"Books"_s);
        QTRY_COMPARE(f.names(), (QStringList { u"Garden"_s, u"Books"_s, u"Cello"_s, u"Alps"_s }));

        f.controller.setStatus(books, u"paused"_s);
        QTRY_COMPARE(f.names(), (QStringList { u"Garden"_s, u"Cello"_s, u"Alps"_s, u"Books"_s }));
        QCOMPARE(f.row(books).status, u"paused"_s);

        // setStatus takes a string, and an unknown one changes nothing.
        f.controller.setStatus(books, u"finished"_s); // not a status: ignored
        f.controller.setStatus(books, u"achieved"_s);
        QTRY_COMPARE(f.names(), (QStringList { u"Books"_s, u"Garden"_s, u"Cello"_s, u"Alps"_s }));
    }

    void createsTrimmedNamesAndNothingForBlankOnes()
    {
        GoalsFixture f;
        QTRY_VERIFY(!f.controller.loading());
        // A blank name creates no goal, and surrounding whitespace, newline included, is trimmed.
        f.controller.createGoal(u"   "_s);
        f.controller.createGoal(u"  Learn Italian \n"_s);
        QTRY_COMPARE(f.names(), QStringList { u"Learn Italian"_s });
        const Goal stored = f.providers.goalsAndProjects().goals()->first();
        QCOMPARE(stored.status, GoalStatus::Active);
    }

    void showsThePlannedAndMeasuredTimeOfTheLastThirtyDays()
    {
        GoalsFixture f;
        const QDateTime now = f.data.clock().now();
        const QString goal = f.goal(u"Fitness"_s);
        const QString project = f.project(u"Running"_s);
        // Two days ago: one task of the project, 90 minutes planned, 45 measured.
        f.data.clock().set(now.addDays(-2));
        const QString task = f.run(f.providers.taskRepository()->createInBacklog(
            NewTask { .title = u"Intervals"_s, .projectId = project, .estimatedMinutes = 90 }));
        f.run(f.providers.taskRepository()->moveToToday(task));
        f.run(f.providers.taskRepository()->addActualMinutes(task, 45));
        f.data.clock().set(now);
        f.run(f.goals().setProjectGoal(project, goal));

        QTRY_COMPARE(f.row(goal).alignmentLines,
            (QStringList { u"1 h 30 planned in the last 30 days"_s, u"of that, 45 min actually measured"_s,
                u"last considered 2 days ago"_s }));
        QCOMPARE(f.row(goal).contextLine, u"Running"_s);
    }

    void tickingAProjectOfAnotherGoalMovesIt()
    {
        GoalsFixture f;
        const QString x = f.goal(u"X"_s);
        const QString y = f.goal(u"Y"_s);
        const QString project = f.project(u"Garage"_s, x);
        f.project(u"Attic"_s);
        QTRY_COMPARE(f.row(x).contextLine, u"Garage"_s);

        // Opens assignment for Y; Garage belongs to X, so it shows as not assigned and belonging
        // to another goal.
        f.controller.setAssigningGoalId(y);
        QCOMPARE(f.controller.assigningGoalName(), u"Y"_s);
        QTRY_COMPARE(
            f.controller.assignableProjects().size(), 2); // the second project may still be on its way
        QCOMPARE(f.assignable(project).value(u"assigned"_s), false);
        QCOMPARE(f.assignable(project).value(u"otherGoal"_s), true);

        // Ticking moves Garage from X to Y.
        f.controller.setProjectAssigned(project, y, true);
        QTRY_COMPARE(f.assignable(project).value(u"assigned"_s), true);
        QCOMPARE(f.assignable(project).value(u"otherGoal"_s), false);
        QCOMPARE(f.row(x).contextLine, QString());
        QCOMPARE(f.row(y).contextLine, u"Garage"_s);
        QCOMPARE(f.goalOfProject(project), y);

        // Unticking leaves Garage with no goal rather than restoring X.
        f.controller.setProjectAssigned(project, y, false);
        QTRY_COMPARE(f.assignable(project).value(u"assigned"_s), false);
        QCOMPARE(f.assignable(project).value(u"otherGoal"_s), false);
        QCOMPARE(f.goalOfProject(project), std::nullopt);
    }

    void deletingAGoalLeavesItsProjectsAndTasks()
    {
        GoalsFixture f;
        const QString goal = f.goal(u"Home"_s);
        const QString project = f.project(u"Kitchen"_s, goal);
        const QString task = f.run(f.providers.taskRepository()->createInBacklog(
            NewTask { .title = u"Tiles"_s, .projectId = project }));
        QTRY_COMPARE(f.names(), QStringList { u"Home"_s });

        // Deleting removes only the goal's row: the project keeps the stored goal id, and the task
        // is not marked deleted.
        f.controller.deleteGoal(goal);
        QTRY_COMPARE(f.controller.goals()->rowCount(), 0);
        QCOMPARE(f.goalOfProject(project), goal);
        const auto stored = f.data.task(task);
        QVERIFY(stored);
        QVERIFY(!stored->deletedAt);
        QCOMPARE(stored->projectId, project);
    }
};

QTEST_GUILESS_MAIN(TestGoalsController)
#include "tst_goals_controller.moc"
