/*
 * Checks the Providers graph built over a test database and clock. It covers the repositories, the
 * setting values derived from the user's settings row, the task lists, the goal and project
 * counts, the planning values, the per-task watchers and the QML singleton. Each test builds a
 * fresh Graph, writes through the graph's repositories, and then waits with QTRY_* because derived
 * values follow each write asynchronously. Changing the current user or the day replaces providers
 * underneath, so several tests count which signals fire and how often. DayTicker's midnight delay
 * is checked as a plain function of a given time.
 */
#include "data/day_ticker.h"
#include "data/providers.h"
#include "data/subtasks_watcher.h"
#include "data/task_events_watcher.h"
#include "data/task_watcher.h"
#include "data_fixture.h"
#include "settle_store.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace {

// Owns a test database and the Providers built over it. data is declared first, so it exists
// before providers takes its database and clock, and it is destroyed after them.
struct Graph
{
    DataFixture data;
    Providers providers { data.database(), data.clock() };

    // Blocks until the coroutine finishes and returns its result; a StoreError thrown inside the
    // task reaches the caller.
    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    TaskRepository &tasks() { return *providers.taskRepository(); }

    // Overrides any title already in fields. It then moves the clock on one second, so tasks
    // created in sequence never share a timestamp.
    QString create(const QString &title, NewTask fields = {})
    {
        fields.title = title;
        const QString id = run(tasks().createInBacklog(std::move(fields)));
        data.clock().advanceMs(1000);
        return id;
    }
};

} // namespace

// Each slot is one QtTest case; a slot with a _data partner runs once for each row that the
// partner adds.
class TestProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsWithoutASettingsRow();
    void settingValuesFollowTheRow();
    void appearanceRule_data();
    void appearanceRule();
    void changingTheUserRebuildsEverything();
    void backlogFollowsTheSortSetting();
    void openTasksCountBacklogTasksByProjectAndGoal();
    void todayListKeepsItsDayUntilRebuilt();
    void aNewDayMovesEverythingTiedToToday();
    void dayTickerAimsJustPastMidnight_data();
    void dayTickerAimsJustPastMidnight();
    void planningValuesFollowTheTasks();
    void watchersFollowTheirTaskAndTheUser();
    void qmlSeesTheInjectedProvidersAndWatchers();
};

void TestProviders::defaultsWithoutASettingsRow()
{
    Graph g;
    // Waits until the settings provider has delivered its first value, so the defaults below are
    // read after the load rather than before it.
    QTRY_VERIFY(g.providers.settingValues().settingsProvider()->value().has_value());
    QCOMPARE(g.providers.currentUserId(), u"local-user"_s);
    QCOMPARE(g.providers.taskRepository()->userId(), u"local-user"_s);
    QCOMPARE(g.providers.settingValues().setting(), std::nullopt);
    QCOMPARE(g.providers.settingValues().locale(), QString());
    QCOMPARE(g.providers.settingValues().appearance(), u"frisch"_s);
    QCOMPARE(g.providers.settingValues().backlogSort(), u"manual"_s);
    QCOMPARE(g.providers.settingValues().planningMode(), u"count"_s);
    QCOMPARE(g.providers.settingValues().dailyBudget(), 120);
    QCOMPARE(g.providers.settingValues().dailyLimit(), 5);
    QVERIFY(g.providers.settingValues().gamificationEnabled());
    QVERIFY(!g.providers.settingValues().pausedUntil().isValid());
    // One zero per weekday, which is why the today capacity below is the empty DayCapacity.
    QCOMPARE(g.providers.settingValues().availableWeekly(), QList<int>(7, 0));
    QCOMPARE(g.providers.planningValues().todayCapacity(), DayCapacity {});
}

// A single save changes many fields at once, and each changed signal must still fire exactly once
// for it.
void TestProviders::settingValuesFollowTheRow()
{
    Graph g;
    QSignalSpy locale(&g.providers.settingValues(), &SettingValues::localeChanged);
    QSignalSpy limit(&g.providers.settingValues(), &SettingValues::dailyLimitChanged);
    SettingsRepository &settings = *g.providers.settingsRepository();
    // The last weekly entry is not a number; availableWeekly later reads it as 0.
    g.run(settings.save({ .dailyLimit = 3,
        .planningMode = PlanningMode::Time,
        .dailyBudgetMinutes = 240,
        .gamificationEnabled = false,
        .bufferMinutes = 30,
        .pausedUntil = std::optional(at(2026, 4, 1)),
        .locale = std::optional(u"en"_s),
        .availableWeekly = std::optional(u"60,60,60,60,60,0,abc"_s) }));
    QTRY_COMPARE(g.providers.settingValues().locale(), u"en"_s);
    QTRY_COMPARE(g.providers.settingValues().dailyLimit(), 3);
    // The QTRY waits above prove the row has arrived; a count of one means the save was announced
    // once per property, not once per field.
    QCOMPARE(locale.count(), 1);
    QCOMPARE(limit.count(), 1);
    QCOMPARE(g.providers.settingValues().planningMode(), u"time"_s);
    QCOMPARE(g.providers.settingValues().planningModeValue(), PlanningMode::Time);
    QCOMPARE(g.providers.settingValues().dailyBudget(), 240);
    QVERIFY(!g.providers.settingValues().gamificationEnabled());
    QCOMPARE(g.providers.settingValues().pausedUntil(), at(2026, 4, 1));
    QCOMPARE(g.providers.settingValues().availableWeekly(), QList<int>({ 60, 60, 60, 60, 60, 0, 0 }));
    // Thursday: 60 available, 30 kept free.
    QCOMPARE(g.providers.planningValues().todayCapacity(), (DayCapacity { 0, 60, 30 }));

    // Clearing the locale brings it back to the empty string and emits localeChanged a second
    // time.
    g.run(settings.setLocale(std::nullopt));
    QTRY_COMPARE(g.providers.settingValues().locale(), QString());
    QCOMPARE(locale.count(), 2);
}

void TestProviders::appearanceRule_data()
{
    // The rows cover four cases: no row, a row holding only a theme seed, a row with both a seed
    // and a stored appearance, and a row with neither. A stored appearance is expected to win over
    // whatever the seed gives.
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<std::optional<qint64>>("seed");
    QTest::addColumn<std::optional<Appearance>>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no row") << false << std::optional<qint64>() << std::optional<Appearance>() << u"frisch"_s;
    QTest::newRow("red seed") << true << std::optional<qint64>(0xFFC2571F) << std::optional<Appearance>()
                              << u"warm"_s;
    QTest::newRow("green seed") << true << std::optional<qint64>(0xFF0E7A43) << std::optional<Appearance>()
                                << u"frisch"_s;
    QTest::newRow("red equals blue") << true << std::optional<qint64>(0xFF800080)
                                     << std::optional<Appearance>() << u"frisch"_s;
    QTest::newRow("stored wins") << true << std::optional<qint64>(0xFFC2571F)
                                 << std::optional(Appearance::Edel) << u"edel"_s;
    QTest::newRow("row without either")
        << true << std::optional<qint64>() << std::optional<Appearance>() << u"frisch"_s;
}

void TestProviders::appearanceRule()
{
    QFETCH(bool, hasRow);
    QFETCH(std::optional<qint64>, seed);
    QFETCH(std::optional<Appearance>, stored);
    QFETCH(QString, expected);
    Graph g;
    if (hasRow) {
        // Writes the row through plain SQL rather than the settings repository, so the appearance
        // comes only from these two columns. A null QVariant leaves its column NULL.
        g.data.sql([seed, stored](SqlConnection &c) {
            c.execute(u"INSERT INTO settings (user_id, theme_seed, appearance) VALUES ('local-user', ?, ?)"_s,
                { seed ? QVariant(*seed) : QVariant(), stored ? QVariant(enumName(*stored)) : QVariant() });
        });
        // Waits until the row is seen, so appearance() is not read from the earlier no-row state.
        QTRY_VERIFY(g.providers.settingValues().setting().has_value());
    }
    // Also waits in the no-row case, so the first load has finished before appearance() is
    // checked.
    QTRY_VERIFY(g.providers.settingValues().settingsProvider()->value().has_value());
    QCOMPARE(g.providers.settingValues().appearance(), expected);
}

void TestProviders::changingTheUserRebuildsEverything()
{
    Graph g;
    g.run(g.providers.settingsRepository()->setDailyLimit(2));
    const QString localTask = g.create(u"Local"_s);
    QTRY_COMPARE(g.providers.settingValues().dailyLimit(), 2);
    QTRY_COMPARE(g.providers.taskLists().backlogTasks()->size(), 1);

    // These pointers are kept only to compare against after the switch; they are never
    // dereferenced.
    auto *const oldSettings = g.providers.settingValues().settingsProvider();
    auto *const oldRepository = g.providers.taskRepository();
    QSignalSpy user(&g.providers, &Providers::currentUserIdChanged);
    QSignalSpy repositories(&g.providers, &Providers::repositoriesChanged);
    QSignalSpy settingsReplaced(&g.providers.settingValues(), &SettingValues::settingsProviderChanged);
    QSignalSpy todayReplaced(&g.providers.taskLists(), &TaskLists::todayTasksProviderChanged);
    // Whoever answers the first announcement already finds every area on the new user.
    auto *const oldBacklog = g.providers.taskLists().backlogTasksProvider();
    // Set by the handler below. At the moment the settings provider is announced, the backlog
    // provider must already be new and must hold no list yet. An empty optional would mean the
    // handler never ran.
    std::optional<bool> backlogReplacedInTime;
    connect(&g.providers.settingValues(), &SettingValues::settingsProviderChanged, this, [&] {
        const TaskLists &lists = g.providers.taskLists();
        backlogReplacedInTime = lists.backlogTasksProvider() != oldBacklog && !lists.backlogTasks();
    });
    g.providers.setCurrentUserId(u"user-9"_s);
    QCOMPARE(backlogReplacedInTime, std::optional(true));
    QCOMPARE(user.count(), 1);
    QCOMPARE(repositories.count(), 1);
    QCOMPARE(settingsReplaced.count(), 1);
    QCOMPARE(todayReplaced.count(), 1);
    QVERIFY(g.providers.settingValues().settingsProvider() != oldSettings);
    QVERIFY(g.providers.taskRepository() != oldRepository);
    // Both repositories must carry the new user id.
    for (const QString &owner :
        { g.providers.taskRepository()->userId(), g.providers.taskEventRepository()->userId() })
        QCOMPARE(owner, u"user-9"_s);

    // The new user has no settings row; the store holds one user's tasks at a time, so lists stay.
    QTRY_COMPARE(g.providers.settingValues().dailyLimit(), 5);
    QTRY_VERIFY(g.providers.settingValues().settingsProvider()->value().has_value());
    QCOMPARE(g.providers.settingValues().setting(), std::nullopt);
    // A task created now belongs to the new user, while the earlier task keeps its owner.
    const QString newTask = g.create(u"New"_s);
    QCOMPARE(g.data.task(newTask)->userId, u"user-9"_s);
    QCOMPARE(g.data.task(localTask)->userId, u"local-user"_s);
    g.run(g.providers.settingsRepository()->setDailyLimit(7));
    QTRY_COMPARE(g.providers.settingValues().dailyLimit(), 7);

    // Setting the same user again announces nothing, so the count stays at one.
    g.providers.setCurrentUserId(u"user-9"_s);
    QCOMPARE(user.count(), 1);
}

void TestProviders::backlogFollowsTheSortSetting()
{
    Graph g;
    const QString low = g.create(u"Low"_s);
    g.create(u"Unranked"_s);
    const QString high = g.create(u"High"_s);
    g.run(g.tasks().setPriorityLevel(low, 4));
    g.run(g.tasks().setPriorityLevel(high, 1));
    QTRY_COMPARE(titlesOf(g.providers.taskLists().backlogTasks().value_or(QList<Task>())),
        QStringList({ u"High"_s, u"Unranked"_s, u"Low"_s }));
    // The spy is made after the first list has arrived, so it counts only the replacement caused
    // by the sort change. Under priority sort, the unranked task goes after every ranked one.
    QSignalSpy replaced(&g.providers.taskLists(), &TaskLists::backlogTasksProviderChanged);
    g.run(g.providers.settingsRepository()->setBacklogSort(BacklogSort::Priority));
    QTRY_COMPARE(titlesOf(g.providers.taskLists().backlogTasks().value_or(QList<Task>())),
        QStringList({ u"High"_s, u"Low"_s, u"Unranked"_s }));
    QCOMPARE(replaced.count(), 1);
}

void TestProviders::openTasksCountBacklogTasksByProjectAndGoal()
{
    // Only backlog tasks are counted. The task moved to today and the task without a project add
    // nothing. A task with its own goal counts for that goal instead of its project's goal, but it
    // still counts for the project.
    Graph g;
    const QString goal = g.run(g.providers.goalRepository()->create(u"G"_s));
    const QString other = g.run(g.providers.goalRepository()->create(u"H"_s));
    const QString project = g.run(g.providers.projectRepository()->create(u"P"_s));
    g.run(g.providers.goalRepository()->setProjectGoal(project, goal));
    g.create(u"Via project"_s, { .projectId = project });
    const QString direct = g.create(u"Own goal"_s, { .projectId = project });
    TaskDetails ownGoal;
    ownGoal.goalId = other;
    g.run(g.tasks().updateDetails(direct, ownGoal));
    const QString today = g.create(u"Today"_s, { .projectId = project });
    g.run(g.tasks().moveToToday(today));
    g.create(u"No project"_s);

    // goal gets 1 from Via project, and other gets 1 from Own goal. The project count of 2 is
    // those same two tasks.
    QTRY_COMPARE(g.providers.goalsAndProjects().openTasksByGoal(), (CountById { { goal, 1 }, { other, 1 } }));
    QCOMPARE(g.providers.goalsAndProjects().openTasksByProject(), (CountById { { project, 2 } }));
    QCOMPARE(g.providers.goalsAndProjects().projectsById().value(project).goalId, std::optional(goal));
    QCOMPARE(g.providers.goalsAndProjects().goalsById().size(), 2);
    const Task viaProject = g.data.tasks(u"title = 'Via project'"_s).first();
    QCOMPARE(g.providers.goalsAndProjects().goalContextOf(viaProject),
        (GoalContext { goal, GoalSource::ViaProject }));

    // Unlinking the project: its tasks no longer count for the goal.
    g.run(g.providers.goalRepository()->setProjectGoal(project, std::nullopt));
    // Only Own goal's direct link remains, so goal drops out of the map entirely instead of
    // showing 0.
    QTRY_COMPARE(g.providers.goalsAndProjects().openTasksByGoal(), (CountById { { other, 1 } }));
}

void TestProviders::todayListKeepsItsDayUntilRebuilt()
{
    // The today list is bound to the day the graph was built on. A task moved to today after
    // midnight stays hidden until the providers are rebuilt.
    Graph g;
    g.data.clock().set(at(2026, 3, 12, 23, 58));
    const QString late = g.create(u"Late"_s);
    // The graph was built at 10:00 on the 12th; its today list is the 12th's.
    g.run(g.tasks().moveToToday(late));
    QTRY_COMPARE(
        titlesOf(g.providers.taskLists().todayTasks().value_or(QList<Task>())), QStringList({ u"Late"_s }));

    g.data.clock().set(at(2026, 3, 13, 0, 2));
    const QString early = g.create(u"Early"_s);
    g.run(g.tasks().moveToToday(early));
    // Even after settleStore, the list shows only Late, because the list stays on the day it was
    // built for.
    settleStore(*g.data.database());
    QCOMPARE(
        titlesOf(g.providers.taskLists().todayTasks().value_or(QList<Task>())), QStringList({ u"Late"_s }));

    // Switching user rebuilds the list for the clock's current day. Early is now the only today
    // task, and Late belongs to the day before.
    g.providers.setCurrentUserId(u"someone"_s);
    QTRY_COMPARE(
        titlesOf(g.providers.taskLists().todayTasks().value_or(QList<Task>())), QStringList({ u"Early"_s }));
}

void TestProviders::aNewDayMovesEverythingTiedToToday()
{
    // checkDay compares the clock's day with the day the graph holds. On a new day it emits
    // dayChanged once and replaces the today list provider. Planning values then use that
    // weekday's available minutes, and the finished days for the streak.
    Graph g; // built at 10:00 on Thursday 12 March
    // The graph's day reads index 3 and the next day reads index 4, giving the 180 and the 240
    // checked below.
    g.run(g.providers.settingsRepository()->setAvailableWeekly({ 0, 0, 0, 180, 240, 0, 0 }));
    const QString thursday = g.create(u"Thursday"_s);
    g.run(g.tasks().moveToToday(thursday));
    g.run(g.tasks().setDone(thursday, true));
    QTRY_COMPARE(g.providers.planningValues().streak(), 1);
    QCOMPARE(g.providers.planningValues().todayCapacity().availableMinutes, 180);
    QSignalSpy days(&g.providers, &Providers::dayChanged);
    QSignalSpy lists(&g.providers.taskLists(), &TaskLists::todayTasksProviderChanged);

    g.providers.checkDay(); // same day: nothing moves
    QCOMPARE(days.count(), 0);
    QCOMPARE(lists.count(), 0);

    // One minute past midnight. Friday is moved to today before checkDay, so the rebuilt list
    // holds it.
    g.data.clock().set(at(2026, 3, 13, 0, 1));
    const QString friday = g.create(u"Friday"_s);
    g.run(g.tasks().moveToToday(friday));
    g.providers.checkDay();
    QCOMPARE(days.count(), 1);
    QCOMPARE(lists.count(), 1);
    QCOMPARE(g.providers.today(), QDate(2026, 3, 13));
    QCOMPARE(g.providers.planningValues().todayCapacity().availableMinutes, 240);
    QTRY_COMPARE(
        titlesOf(g.providers.taskLists().todayTasks().value_or(QList<Task>())), QStringList({ u"Friday"_s }));
    // Friday is open but still today, so Thursday's complete day carries the streak.
    QCOMPARE(g.providers.planningValues().streak(), 1);

    // Saturday, with nothing written since: Friday was left open, which ends the streak.
    g.data.clock().set(at(2026, 3, 14, 0, 1));
    g.providers.checkDay();
    QCOMPARE(days.count(), 2);
    QCOMPARE(g.providers.planningValues().streak(), 0);
    // A 0 entry for the weekday reads as no available minutes at all, not as 0 minutes.
    QCOMPARE(g.providers.planningValues().todayCapacity().availableMinutes, std::nullopt);
}

void TestProviders::dayTickerAimsJustPastMidnight_data()
{
    // Each row gives the milliseconds from now until one second past the next midnight. From
    // 10:00, 14 hours remain, so 14 * 3600000 + 1000. One second before midnight gives 1000 + 1000
    // = 2000. Exactly at midnight, the target is the following midnight, a full day away.
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("ms");
    const qint64 hour = 3600 * 1000;
    QTest::newRow("morning") << at(2026, 3, 12, 10) << 14 * hour + 1000;
    QTest::newRow("a second before midnight")
        << QDateTime(QDate(2026, 3, 12), QTime(23, 59, 59)) << qint64(2000);
    QTest::newRow("at midnight: the next one") << at(2026, 3, 12, 0) << 24 * hour + 1000;
    // Berlin skips 02:00 to 03:00 on 29 March 2026: that day has 23 hours.
    QTest::newRow("short day") << at(2026, 3, 29, 1) << 22 * hour + 1000;
    // On the day with an extra hour, the 23 clock hours after 01:00 last 24 real hours, so the row
    // expects 24 * hour + 1000.
    QTest::newRow("long day") << at(2026, 10, 25, 1) << 24 * hour + 1000;
}

void TestProviders::dayTickerAimsJustPastMidnight()
{
    QFETCH(QDateTime, now);
    QFETCH(qint64, ms);
    // A static call on the row's time; no graph or clock is involved.
    QCOMPARE(DayTicker::msUntilNextDay(now), ms);
}

void TestProviders::planningValuesFollowTheTasks()
{
    // Three important 30-minute tasks in one project are planned for today. Planned minutes stay
    // at 3 × 30 = 90 even after 45 actual minutes are logged on the first task, so logged time
    // does not change the plan.
    Graph g;
    const QString project = g.run(g.providers.projectRepository()->create(u"P"_s));
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        ids.append(
            g.create(u"T%1"_s.arg(i), { .projectId = project, .estimatedMinutes = 30, .important = true }));
        g.run(g.tasks().moveToToday(ids.last()));
    }
    g.run(g.tasks().addActualMinutes(ids[0], 45));
    QTRY_COMPARE(g.providers.planningValues().todayPlannedMinutes(), 90);
    QTRY_VERIFY(g.providers.planningValues().dominantProjectToday().has_value());
    // P is the only project among today's tasks, so it must be the dominant one.
    QCOMPARE(g.providers.planningValues().dominantProjectToday()->projectId, project);
    QCOMPARE(g.providers.planningValues().todayCapacity().plannedMinutes, 90);

    for (const QString &id : ids)
        g.run(g.tasks().setDone(id, true));
    // 3 × 4 points for important tasks, +10 for ticking the first one first, +20 for a complete day.
    QTRY_COMPARE(g.providers.planningValues().totalPoints(), 42);
    // Ticking all three tasks completes the day, which gives a streak of one and a single day
    // outcome.
    QCOMPARE(g.providers.planningValues().streak(), 1);
    QCOMPARE(g.providers.planningValues().dayOutcomes().size(), 1);
    QCOMPARE(g.providers.planningValues().dailyLoadAdvice(), LoadAdvice::Keep);
    QCOMPARE(g.providers.planningValues().personalBias(), std::nullopt);
    QTRY_COMPARE(g.providers.planningValues().goalAlignment().plannedDays, 1);
    QCOMPARE(g.providers.planningValues().neglectedGoals(), QList<GoalNeglect>());
}

void TestProviders::watchersFollowTheirTaskAndTheUser()
{
    Graph g;
    // Each watcher needs both the providers and a task id before it loads. The QTRY waits then
    // observe the load finishing.
    const QString id = g.create(u"Watched"_s);
    g.run(g.providers.subtaskRepository()->add(id, u"Step"_s));
    TaskWatcher task;
    TaskEventsWatcher events;
    SubtasksWatcher steps;
    // All three share the TaskFamilyWatcher base, so the same two setters apply to each.
    for (TaskFamilyWatcher *watcher : std::initializer_list<TaskFamilyWatcher *> { &task, &events, &steps }) {
        watcher->setProviders(&g.providers);
        watcher->setTaskId(id);
    }
    QTRY_VERIFY(task.exists());
    QCOMPARE(task.taskMap().value(u"title"_s), QVariant(u"Watched"_s));
    QCOMPARE(task.taskMap().value(u"status"_s), QVariant(u"backlog"_s));
    // The single event comes from creation. Moving the task to today adds a second event, of type
    // daySelected.
    QTRY_COMPARE(events.events().size(), 1);
    QTRY_COMPARE(steps.subtaskMaps().size(), 1);

    g.run(g.tasks().moveToToday(id));
    QTRY_COMPARE(task.task()->status, TaskStatus::Today);
    QTRY_COMPARE(events.eventMaps().size(), 2);
    QCOMPARE(events.eventMaps().last().toMap().value(u"type"_s), QVariant(u"daySelected"_s));

    // A user switch makes the task watcher emit updated as it rebuilds on the new providers. Only
    // "at least once" is required, not an exact count.
    QSignalSpy rebuilt(&task, &TaskFamilyWatcher::updated);
    g.providers.setCurrentUserId(u"user-2"_s);
    QVERIFY(rebuilt.count() >= 1);
    QTRY_VERIFY(task.exists());
    // An unknown id finishes loading with no task. exists() is then false and the map is empty,
    // rather than still holding the previous task.
    task.setTaskId(u"missing"_s);
    QTRY_VERIFY(!task.loading());
    QVERIFY(!task.exists());
    QVERIFY(task.taskMap().isEmpty());
}

void TestProviders::qmlSeesTheInjectedProvidersAndWatchers()
{
    Graph g;
    const QString id = g.create(u"From QML"_s);
    g.run(g.providers.settingsRepository()->setLocale(u"en"_s));
    // Makes this graph the object that the Tavrel.Data QML module exposes as Providers. The
    // injection is reset to null at the end, before g goes out of scope.
    Providers::inject(&g.providers);
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        // The task id is spliced into the QML source as a string literal. The title binding checks
        // exists, so it stays empty until the watcher has loaded.
        component.setData("import QtQml\nimport Tavrel.Data\nQtObject {\n"
                          "  property string locale: Providers.settingValues.locale\n"
                          "  property string user: Providers.currentUserId\n"
                          "  property TaskWatcher watcher: TaskWatcher { taskId: \""
                + id.toUtf8()
                + "\" }\n"
                  "  property string title: watcher.exists ? watcher.task.title : \"\"\n}\n",
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        // create returns null when the QML fails, and errorString then gives the reason.
        QVERIFY2(root, qPrintable(component.errorString()));
        // currentUserId is there at once, but locale and title arrive only after asynchronous
        // loads, hence QTRY.
        QCOMPARE(root->property("user").toString(), u"local-user"_s);
        QTRY_COMPARE(root->property("locale").toString(), u"en"_s);
        QTRY_COMPARE(root->property("title").toString(), u"From QML"_s);
    }
    // The engine has gone; the graph is still ours.
    QCOMPARE(g.providers.currentUserId(), u"local-user"_s);
    Providers::inject(nullptr);
}

QTEST_GUILESS_MAIN(TestProviders)
#include "tst_providers.moc"
