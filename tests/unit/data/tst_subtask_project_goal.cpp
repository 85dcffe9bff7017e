/*
 * Qt Test cases run the subtask, project and goal repositories against one DataFixture database
 * and check what their watch queries return afterwards. Each test builds a fresh Repos bundle, so
 * the three repositories share one database and one controllable clock, and nothing carries over
 * from one test to the next. Writes are awaited one after another through run, and reads take the
 * first value a watch emits, so each check sees every earlier write. Raw SQL through the fixture
 * seeds rows the repositories do not write themselves, such as a step without a position or an
 * archived project.
 */
#include "data/goal_repository.h"
#include "data/project_repository.h"
#include "data/subtask_repository.h"
#include "data_fixture.h"
#include "domain/title_text.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Declaration order matters: data comes first, so the fixture is built before the repositories
// that take its database and clock in their member initializers.
struct Repos
{
    DataFixture data;
    SubtaskRepository subtasks { data.database(), data.clock() };
    // Projects and goals are bound to the user id user-1, which the tests later read back from the
    // records they create.
    ProjectRepository projects { data.database(), u"user-1"_s };
    GoalRepository goals { data.database(), u"user-1"_s, data.clock() };

    // Hands the coroutine to waitForTask and returns its result, so each test runs its writes
    // strictly in sequence.
    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    // Takes the first list the task's watch query emits, a snapshot in the query's own order,
    // which is the order the tests compare against.
    QList<Subtask> stepsOf(const QString &taskId) { return firstValue(subtasks.watchForTask(taskId)); }
};

// Maps steps to their titles in list order, so a whole ordering can be checked in one comparison.
QStringList stepTitles(const QList<Subtask> &steps)
{
    QStringList titles;
    for (const Subtask &step : steps)
        titles.append(step.title);
    return titles;
}

// Works for any record type with a name field; here it serves both projects and goals.
template <typename R> QStringList names(const QList<R> &records)
{
    QStringList result;
    for (const R &record : records)
        result.append(record.name);
    return result;
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestSubtaskProjectGoal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsAreAppendedAfterTheLast();
    void stepsAppendAfterAPositionlessStep();
    void stepsReorderRenameTickAndDelete();
    void stepTitlesAreStoredCapped_data();
    void stepTitlesAreStoredCapped();
    void projectsAreListedActiveByName();
    void goalsListByStatusNameThenName();
    void goalUpdatesAndLinks();
};

void TestSubtaskProjectGoal::stepsAreAppendedAfterTheLast()
{
    Repos r;
    // Read before the first add, because the first step of a task takes the clock's current
    // milliseconds as its position.
    const double now = double(r.data.clock().now().toMSecsSinceEpoch());
    r.run(r.subtasks.add(u"t1"_s, u"First"_s));
    // After 5000 ms, a later step of the same task still goes one past the last position (now +
    // 1), while the first step of t2 takes the new time (now + 5000).
    r.data.clock().advanceMs(5000);
    r.run(r.subtasks.add(u"t1"_s, u"Second"_s));
    // This title carries a line break, which is checked below to come back as a space.
    r.run(r.subtasks.add(u"t2"_s, u"Other\ntask"_s));
    const QList<Subtask> steps = r.stepsOf(u"t1"_s);
    QCOMPARE(stepTitles(steps), QStringList({ u"First"_s, u"Second"_s }));
    QCOMPARE(steps[0].position, std::optional(now));
    QCOMPARE(steps[1].position, std::optional(now + 1));
    QVERIFY(!steps[1].done);
    QCOMPARE(r.stepsOf(u"t2"_s).first().position, std::optional(now + 5000));
    QCOMPARE(r.stepsOf(u"t2"_s).first().title, u"Other task"_s);
}

void TestSubtaskProjectGoal::stepsAppendAfterAPositionlessStep()
{
    Repos r;
    // The raw insert leaves position NULL, a state add never produces.
    r.data.sql([](SqlConnection &c) {
        c.execute(u"INSERT INTO subtasks (id, task_id, title) VALUES ('s0', 't1', 'No position')"_s);
    });
    r.run(r.subtasks.add(u"t1"_s, u"Added"_s));
    const QList<Subtask> steps = r.stepsOf(u"t1"_s);
    QCOMPARE(stepTitles(steps), QStringList({ u"No position"_s, u"Added"_s }));
    // With no positioned step to follow, the added step takes the current time instead of one past
    // a null, and the positionless step still sorts first.
    QCOMPARE(steps[1].position, std::optional(double(r.data.clock().now().toMSecsSinceEpoch())));
}

void TestSubtaskProjectGoal::stepsReorderRenameTickAndDelete()
{
    Repos r;
    for (const QString &title : { u"A"_s, u"B"_s, u"C"_s })
        r.run(r.subtasks.add(u"t1"_s, title));
    QList<Subtask> steps = r.stepsOf(u"t1"_s);
    // Positions start at the first add's time, so B and C sit at first + 1 and first + 2.
    const double first = *steps[0].position;

    // With only a neighbour below, C goes one under it: first - 1, which puts C at the top.
    r.run(r.subtasks.reorder(steps[2].id, std::nullopt, first));
    QCOMPARE(stepTitles(r.stepsOf(u"t1"_s)), QStringList({ u"C"_s, u"A"_s, u"B"_s }));
    QCOMPARE(r.stepsOf(u"t1"_s).first().position, std::optional(first - 1));
    // Between B at first + 1 and a bound of first + 99 the position is the mean, first + 50, so A
    // ends up last: C, B, A.
    r.run(r.subtasks.reorder(steps[0].id, *steps[1].position, first - 1 + 100));
    QCOMPARE(r.stepsOf(u"t1"_s).last().position, std::optional((*steps[1].position + first + 99) / 2));

    // One minute forward, so the updatedAt checked below is one minute past the fixture's starting
    // time.
    r.data.clock().advanceMs(60000);
    r.run(r.subtasks.rename(steps[1].id, u"B\r\nrenamed"_s)); // a pasted line break becomes a space
    r.run(r.subtasks.setDone(steps[1].id, true));
    // Removing C leaves B (renamed and ticked) above A.
    r.run(r.subtasks.softDelete(steps[2].id));
    steps = r.stepsOf(u"t1"_s);
    QCOMPARE(stepTitles(steps), QStringList({ u"B renamed"_s, u"A"_s }));
    QVERIFY(steps[0].done);
    QCOMPARE(steps[0].updatedAt, QDateTime(QDate(2026, 3, 12), QTime(10, 1)));

    // Writes to a step that does not exist change nothing and do not fail.
    r.run(r.subtasks.rename(u"missing"_s, u"x"_s));
    // Whole records are compared, so any change to t1's steps caused by the rename of a missing id
    // would show here.
    QCOMPARE(r.stepsOf(u"t1"_s), steps);
}

void TestSubtaskProjectGoal::stepTitlesAreStoredCapped_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored");

    // Rows are built from maxTitleLength, so they follow the limit if it changes.
    const QString full(maxTitleLength, u'x');
    QTest::newRow("at the limit") << full << full;
    // Four times the limit is cut to exactly the limit.
    QTest::newRow("a pasted page") << QString(4 * maxTitleLength, u'x') << full;
    // Line breaks become spaces first, so the cut falls where the user sees it.
    QTest::newRow("pasted lines") << QString(300, u'a') + u"\r\n"_s + QString(300, u'b')
                                  << QString(300, u'a') + u' ' + QString(maxTitleLength - 301, u'b');
    // The rocket takes two UTF-16 units; at maxTitleLength - 1 it would cross the limit, so it is
    // dropped whole rather than cut in half.
    QTest::newRow("emoji across the limit")
        << full.first(maxTitleLength - 1) + u"\U0001F680"_s << full.first(maxTitleLength - 1);
}

// Whatever a caller passes, added or renamed, no step title is longer than a field accepts.
void TestSubtaskProjectGoal::stepTitlesAreStoredCapped()
{
    QFETCH(QString, title);
    QFETCH(QString, stored);
    Repos r;
    // The title goes through add here and through rename below, so both write paths are checked
    // against the same cap.
    r.run(r.subtasks.add(u"t1"_s, title));
    // Added second, so it sorts after the capped step and first() picks the capped one.
    r.run(r.subtasks.add(u"t1"_s, u"Short"_s));
    QCOMPARE(r.stepsOf(u"t1"_s).first().title, stored);
    r.run(r.subtasks.rename(r.stepsOf(u"t1"_s).last().id, title));
    // After the rename both steps hold the same capped text.
    QCOMPARE(stepTitles(r.stepsOf(u"t1"_s)), QStringList({ stored, stored }));
}

void TestSubtaskProjectGoal::projectsAreListedActiveByName()
{
    Repos r;
    // create returns the new id, kept to match it against the lowercase record later.
    const QString lower = r.run(r.projects.create(u"alpha"_s));
    r.run(r.projects.create(u"Beta"_s));
    r.run(r.projects.create(u"Alpha"_s));
    // One seeded row is archived and one has deleted_at set; neither appears in the active list.
    r.data.sql([](SqlConnection &c) {
        c.execute(u"INSERT INTO projects (id, user_id, name, archived) VALUES ('a', 'u', 'Archived', 1)"_s);
        c.execute(u"INSERT INTO projects (id, user_id, name, deleted_at) VALUES ('d', 'u', 'Deleted', 5)"_s);
    });
    const QList<Project> projects = firstValue(r.projects.watchActive());
    // Alpha, Beta, alpha: uppercase sorts before lowercase, as a case-sensitive comparison of
    // character codes gives.
    QCOMPARE(names(projects), QStringList({ u"Alpha"_s, u"Beta"_s, u"alpha"_s }));
    const Project created = projects.last();
    QCOMPARE(created.id, lower);
    QCOMPARE(created.userId, u"user-1"_s);
    // A new project is not archived and has neither a color nor a goal.
    QVERIFY(!created.archived && !created.color && !created.goalId);
}

void TestSubtaskProjectGoal::goalsListByStatusNameThenName()
{
    Repos r;
    const QString active = r.run(r.goals.create(u"Zebra"_s));
    const QString paused = r.run(r.goals.create(u"Apple"_s));
    // The second argument sets compassElementId, which the next test reads back.
    const QString achieved = r.run(r.goals.create(u"Mango"_s, u"compass-1"_s));
    r.run(r.goals.update(paused, { .status = GoalStatus::Paused }));
    r.run(r.goals.update(achieved, { .status = GoalStatus::Achieved }));
    const QString deleted = r.run(r.goals.create(u"Gone"_s));
    r.run(r.goals.softDelete(deleted));

    // Mango (achieved), Zebra (active), Apple (paused): status decides first and name only breaks
    // ties, and the soft-deleted goal is absent.
    QCOMPARE(names(firstValue(r.goals.watchAll())), QStringList({ u"Mango"_s, u"Zebra"_s, u"Apple"_s }));
    const QList<Goal> activeGoals = firstValue(r.goals.watchActive());
    // watchActive keeps only goals still active.
    QCOMPARE(names(activeGoals), QStringList({ u"Zebra"_s }));
    QCOMPARE(activeGoals.first().id, active);
    QCOMPARE(activeGoals.first().userId, u"user-1"_s);
}

void TestSubtaskProjectGoal::goalUpdatesAndLinks()
{
    Repos r;
    const QString goal = r.run(r.goals.create(u"Health"_s, u"c1"_s));
    const QString project = r.run(r.projects.create(u"Run"_s));
    // update receives only a status, so every other stored field is left as it is.
    r.run(r.goals.update(goal, { .status = GoalStatus::Paused }));
    Goal stored = firstValue(r.goals.watchAll()).first();
    QCOMPARE(stored.compassElementId, std::optional(u"c1"_s)); // not given, kept
    // Unlike update, where an absent field keeps its value, setCompassElement with nullopt clears
    // the link.
    r.run(r.goals.setCompassElement(goal, std::nullopt));
    stored = firstValue(r.goals.watchAll()).first();
    QCOMPARE(stored.compassElementId, std::nullopt);
    QCOMPARE(stored.status, GoalStatus::Paused);

    // setProjectGoal writes the link onto the project record, where watchActive shows it as
    // goalId.
    r.run(r.goals.setProjectGoal(project, goal));
    QCOMPARE(firstValue(r.projects.watchActive()).first().goalId, std::optional(goal));
    r.run(r.goals.setProjectGoal(project, std::nullopt));
    QCOMPARE(firstValue(r.projects.watchActive()).first().goalId, std::nullopt);

    // One hour forward, so the deletion time is one hour past the fixture's start.
    r.data.clock().advanceMs(3600 * 1000);
    r.run(r.goals.setProjectGoal(project, goal));
    r.run(r.goals.softDelete(goal));
    // Read with raw SQL because watchAll leaves out deleted goals.
    const Goal deleted = r.data.sql([goal](SqlConnection &c) {
        return recordFromRow<Goal>(c.select(u"SELECT * FROM goals WHERE id = ?"_s, { goal }).first());
    });
    QCOMPARE(deleted.deletedAt, std::optional(QDateTime(QDate(2026, 3, 12), QTime(11, 0))));
    QCOMPARE(deleted.updatedAt, *deleted.deletedAt);
    // Deleting the goal does not unlink the project pointing at it.
    QCOMPARE(firstValue(r.projects.watchActive()).first().goalId, std::optional(goal));
}

QTEST_GUILESS_MAIN(TestSubtaskProjectGoal)
#include "tst_subtask_project_goal.moc"
