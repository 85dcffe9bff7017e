/*
 * Qt Test cases for TaskRepository: creating tasks, moving them between backlog, today and done,
 * position arithmetic, detail updates and the events they log, recurring rounds, day rollover,
 * sorting and the derived watch queries. Each test builds a TasksFixture, which carries a
 * DataFixture with a controllable clock, a repository whose tasks belong to user-1, and create and
 * run helpers; writes are awaited in order and reads take a watch's first value or poll a live
 * one. Positions are milliseconds since the epoch held as doubles, which ms produces from clock
 * moments for comparison. Raw SQL seeds states the repository does not produce itself, such as
 * duplicate rounds, seeded steps or other users' rows.
 */
#include "data/store_error.h"
#include "data/task_repository.h"
#include "data/task_repository_update.h"
#include "data_fixture.h"
#include "domain/title_text.h"
#include "settle_store.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Converts a moment into the double milliseconds that position fields hold.
double ms(const QDateTime &moment)
{
    return double(moment.toMSecsSinceEpoch());
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestTaskRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createdTasksStandNewestFirst();
    void textsRoundTripExactly_data();
    void textsRoundTripExactly();
    void todayAndBackKeepsTheBacklogPlace();
    void positionBetween_data();
    void positionBetween();
    void reorderInDayToTheTopAndIntoAnEmptyDay();
    void postponeInDayLogsTheRanks();
    void updateDetailsWritesEveryFieldAndLogsSome();
    void taskUpdateForwardsAllButTheTitle();
    void tickingOffAWeeklyTaskSpawnsOneRound();
    void untickingWithdrawsOnlyAnUntouchedRound_data();
    void untickingWithdrawsOnlyAnUntouchedRound();
    void roundWithoutDueDateIsDueOneStepAfterToday();
    void twoLiveRoundsFailAfterTheStatusChange();
    void writesToAMissingTaskChangeNothing();
    void untickingYesterdaysTaskKeepsItsDay();
    void rolloverManualSendsLeftOversToTheBacklog();
    void rolloverAutoKeepsLeftOversOnToday();
    void rolloverJustAfterAMidnightWithAClockChange();
    void actualMinutesAccumulate();
    void restoreGoesToTheTopOfTheBacklog();
    void backlogSorts_data();
    void backlogSorts();
    void applyPriorityOrderRewritesPositions();
    void softDeleteHidesFromListsButNotFromWatchTask();
    void doneListIsNewestFirst();
    void derivedQueriesSeePlannedTasks();
    void dailyLimitFollowsTheSettingsRow();
    void queriesReEmitAfterWrites();
};

void TestTaskRepository::createdTasksStandNewestFirst()
{
    TasksFixture r;
    // Read before the first create, because a new task's backlog position is derived from its
    // creation time.
    const QDateTime firstMoment = r.data.clock().now();
    const QString a = r.create(u"A"_s, { .note = u"n"_s, .estimatedMinutes = 30, .important = true });
    r.create(u"B"_s);
    r.create(u"C"_s);
    // Newest first: C, B, A.
    QCOMPARE(titlesOf(firstValue(r.tasks.watchBacklog())), QStringList({ u"C"_s, u"B"_s, u"A"_s }));

    const Task created = *r.data.task(a);
    QCOMPARE(created.userId, u"user-1"_s);
    QCOMPARE(created.status, TaskStatus::Backlog);
    // The position is the negated creation time in milliseconds, so a later task, with a larger
    // time, gets a smaller position and sorts higher.
    QCOMPARE(created.backlogPosition, std::optional(-ms(firstMoment)));
    QCOMPARE(created.note, std::optional(u"n"_s));
    QCOMPARE(created.estimatedMinutes, std::optional(30));
    QVERIFY(created.important);
    QVERIFY(!created.urgent);
    QCOMPARE(r.data.eventsOf(a), QStringList({ u"created|A|-"_s }));
    // Three created events for user-1, one per task.
    QCOMPARE(r.data.events(u"user_id = 'user-1'"_s).size(), 3);
}

void TestTaskRepository::textsRoundTripExactly_data()
{
    QTest::addColumn<QString>("text");
    // The title is one line of at most maxTitleLength; note and draft keep every character.
    QTest::addColumn<QString>("title");
    // SQL-like text must come back unchanged as plain data.
    const QString quotes = u"It's \"done\"; DROP TABLE tasks; --"_s;
    const QString emoji = u"Plan 🚀 für Übermorgen 👩‍💻"_s;
    const QString full(maxTitleLength, u'x');
    const QString pastedLines = QString(300, u'a') + u"\r\n"_s + QString(300, u'b');
    const QString joinedAndCut = QString(300, u'a') + u' ' + QString(maxTitleLength - 301, u'b');
    QTest::newRow("quotes") << quotes << quotes;
    // Each of \n and \r\n becomes one space, while the tab is kept.
    QTest::newRow("newlines") << u"line 1\nline 2\r\n\tend"_s << u"line 1 line 2 \tend"_s;
    QTest::newRow("emoji") << emoji << emoji;
    // 10,000 characters are cut to exactly maxTitleLength.
    QTest::newRow("10,000 characters") << QString(10000, u'x') << full;
    QTest::newRow("one over the limit") << full + u'y' << full;
    QTest::newRow("pasted lines cut after joining") << pastedLines << joinedAndCut;
    // The rocket would cross the limit, so it is dropped whole.
    QTest::newRow("emoji across the limit")
        << full.first(maxTitleLength - 1) + u"🚀"_s << full.first(maxTitleLength - 1);
    // Empty input stays empty for title, note and draft alike.
    QTest::newRow("empty") << QString() << QString();
}

void TestTaskRepository::textsRoundTripExactly()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    TasksFixture r;
    // The note receives the same text and, unlike the title, keeps every character.
    const QString id = r.create(text, { .note = text });
    TaskDetails details;
    details.draft = text;
    // Saving the same text as title again is no rename: the title is cut the same way on both paths.
    details.title = text;
    r.run(r.tasks.updateDetails(id, details));
    const Task stored = *r.data.task(id);
    QCOMPARE(stored.title, title);
    QCOMPARE(stored.note, std::optional(text));
    QCOMPARE(stored.draft, std::optional(text));
    // Only the created event appears; if updateDetails cut the title differently from create, a
    // renamed event would show up here.
    QCOMPARE(r.data.eventsOf(id), QStringList({ u"created|"_s + title + u"|-"_s }));
    // Exactly one task row, so no update path made a second one.
    QCOMPARE(r.data.tasks().size(), 1);
}

void TestTaskRepository::todayAndBackKeepsTheBacklogPlace()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s);
    r.create(u"B"_s);
    // Saved before the move, because moving back must restore exactly this value.
    const double place = *r.data.task(a)->backlogPosition;

    const QDateTime selectedAt = r.data.clock().now();
    r.run(r.tasks.moveToToday(a));
    Task today = *r.data.task(a);
    QCOMPARE(today.status, TaskStatus::Today);
    // dayDate is midnight of the clock's current day, and dayPosition is the moment of selection
    // in ms.
    QCOMPARE(today.dayDate, std::optional(QDateTime(QDate(2026, 3, 12), QTime(0, 0))));
    QCOMPARE(today.dayPosition, std::optional(ms(selectedAt)));
    QCOMPARE(titlesOf(firstValue(r.tasks.watchToday(r.data.clock().now()))), QStringList({ u"A"_s }));

    r.run(r.tasks.moveToBacklog(a));
    const Task back = *r.data.task(a);
    QCOMPARE(back.status, TaskStatus::Backlog);
    QCOMPARE(back.dayDate, std::nullopt);
    QCOMPARE(back.dayPosition, std::nullopt);
    // The old backlog place comes back, so A returns below B instead of going to the top.
    QCOMPARE(back.backlogPosition, std::optional(place));
    QCOMPARE(titlesOf(firstValue(r.tasks.watchBacklog())), QStringList({ u"B"_s, u"A"_s }));
    QCOMPARE(r.data.eventsOf(a),
        QStringList({ u"created|A|-"_s, u"daySelected||2026-03-12"_s, u"dayReturned||2026-03-12"_s }));
}

void TestTaskRepository::positionBetween_data()
{
    QTest::addColumn<std::optional<double>>("above");
    QTest::addColumn<std::optional<double>>("below");
    QTest::addColumn<double>("expected");
    // Expected positions: no neighbours give this clock moment in ms; two give their mean, (1 + 2)
    // / 2 = 1.5; only a neighbour below gives one less, 5 - 1 = 4; only a neighbour above gives
    // one more, 5 + 1 = 6.
    const double now = ms(at(2026, 3, 12));
    QTest::newRow("neither: now") << std::optional<double>() << std::optional<double>() << now;
    QTest::newRow("both: mean") << std::optional(1.0) << std::optional(2.0) << 1.5;
    QTest::newRow("only below") << std::optional<double>() << std::optional(5.0) << 4.0;
    QTest::newRow("only above") << std::optional(5.0) << std::optional<double>() << 6.0;
}

void TestTaskRepository::positionBetween()
{
    QFETCH(std::optional<double>, above);
    QFETCH(std::optional<double>, below);
    QFETCH(double, expected);
    TasksFixture r;
    QCOMPARE(r.tasks.positionBetween(above, below), expected);
}

void TestTaskRepository::reorderInDayToTheTopAndIntoAnEmptyDay()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s);
    const QString b = r.create(u"B"_s);
    r.run(r.tasks.moveToToday(a));
    // Half a second later, so B's day position is A's plus 500.
    r.data.clock().advanceMs(500);
    r.run(r.tasks.moveToToday(b));
    const double first = *r.data.task(a)->dayPosition;

    // With A as the only neighbour below, B goes to first - 1 and moves to the top.
    r.run(r.tasks.reorderInDay(b, first));
    QCOMPARE(r.data.task(b)->dayPosition, std::optional(first - 1));
    QCOMPARE(titlesOf(firstValue(r.tasks.watchToday(r.data.clock().now()))), QStringList({ u"B"_s, u"A"_s }));

    r.data.clock().advanceMs(7000);
    // With no neighbour the day position becomes the current time, 7000 ms further on.
    r.run(r.tasks.reorderInDay(a, std::nullopt));
    QCOMPARE(r.data.task(a)->dayPosition, std::optional(ms(r.data.clock().now())));
    // Reordering logs nothing.
    QCOMPARE(r.data.eventsOf(b), QStringList({ u"created|B|-"_s, u"daySelected||2026-03-12"_s }));
}

void TestTaskRepository::postponeInDayLogsTheRanks()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s);
    r.run(r.tasks.moveToToday(a));
    // The new day position is the given one plus one, 100 → 101, and the ranks are logged as 2 →
    // 5.
    r.run(r.tasks.postponeInDay(a, 100.0, 2, 5));
    QCOMPARE(r.data.task(a)->dayPosition, std::optional(101.0));
    // Without a from-rank the body is logged empty, though the event still carries the day.
    r.run(r.tasks.postponeInDay(a, 200.0, std::nullopt, 5));
    // mid(2) skips the created and daySelected events.
    QCOMPARE(r.data.eventsOf(a).mid(2),
        QStringList({ u"focusPostponed|2 → 5|2026-03-12"_s, u"focusPostponed||2026-03-12"_s }));
}

void TestTaskRepository::updateDetailsWritesEveryFieldAndLogsSome()
{
    TasksFixture r;
    const QString id = r.create(u"Old"_s, { .note = u"first"_s, .estimatedMinutes = 30 });
    const QDateTime due = at(2026, 4, 1, 15, 30);
    TaskDetails all;
    all.title = u"New"_s;
    // Stored with its spaces, yet logged trimmed as detail|more detail.
    all.note = u"  more detail  "_s;
    all.draft = u"draft"_s;
    all.important = true;
    all.urgent = true;
    all.priorityLevel = 2;
    all.dueDate = due;
    all.estimatedMinutes = 90;
    all.projectId = u"p"_s;
    all.goalId = u"g"_s;
    all.recurrence = Recurrence::Custom;
    all.recurrenceInterval = 3;
    // The clock moves a minute, so updatedAt below can be told apart from the creation time.
    r.data.clock().advanceMs(60000);
    r.run(r.tasks.updateDetails(id, all));
    Task t = *r.data.task(id);
    QCOMPARE(t.title, u"New"_s);
    QCOMPARE(t.note, std::optional(u"  more detail  "_s));
    QCOMPARE(t.draft, std::optional(u"draft"_s));
    QVERIFY(t.important && t.urgent);
    QCOMPARE(t.priorityLevel, std::optional(2));
    // The due date keeps only its day: 15:30 becomes midnight.
    QCOMPARE(t.dueDate, std::optional(QDateTime(QDate(2026, 4, 1), QTime(0, 0))));
    QCOMPARE(t.estimatedMinutes, std::optional(90));
    QCOMPARE(t.projectId, std::optional(u"p"_s));
    QCOMPARE(t.goalId, std::optional(u"g"_s));
    QCOMPARE(t.recurrence, std::optional(Recurrence::Custom));
    QCOMPARE(t.recurrenceInterval, std::optional(3));
    QCOMPARE(t.updatedAt, QDateTime(QDate(2026, 3, 12), QTime(10, 1, 1)));

    // Unchanged values, a cleared note, a blank note and cleared level/estimate.
    TaskDetails same;
    // Title and level repeat the stored values, so this update logs nothing.
    same.title = u"New"_s;
    same.priorityLevel = 2;
    r.run(r.tasks.updateDetails(id, same));
    // Fields set to an empty optional are cleared, while fields left unset, such as projectId,
    // keep their values.
    TaskDetails clearing;
    clearing.note = std::optional<QString>();
    clearing.priorityLevel = std::optional<int>();
    clearing.estimatedMinutes = std::optional<int>();
    clearing.goalId = std::optional<QString>();
    r.run(r.tasks.updateDetails(id, clearing));
    TaskDetails blank;
    blank.note = u"   "_s;
    // Logs priority|4 before the blank note is written.
    r.run(r.tasks.setPriorityLevel(id, 4));
    // A note of only spaces is stored as is but logs no detail event.
    r.run(r.tasks.updateDetails(id, blank));

    t = *r.data.task(id);
    QCOMPARE(t.note, std::optional(u"   "_s));
    QCOMPARE(t.goalId, std::nullopt);
    QCOMPARE(t.estimatedMinutes, std::nullopt);
    QCOMPARE(t.priorityLevel, std::optional(4));
    QCOMPARE(t.projectId, std::optional(u"p"_s));
    // Only title, note text, level and estimate changes are logged; flags, draft, due date,
    // project, goal and recurrence are written without events, and neither a cleared nor a blank
    // note logs anything.
    QCOMPARE(r.data.eventsOf(id),
        QStringList({ u"created|Old|-"_s, u"renamed|Old → New|-"_s, u"detail|more detail|-"_s,
            u"priority|2|-"_s, u"duration|90|-"_s, u"priority||-"_s, u"duration||-"_s, u"priority|4|-"_s }));
}

void TestTaskRepository::taskUpdateForwardsAllButTheTitle()
{
    TasksFixture r;
    const QString id = r.create(u"Keep"_s);
    // Bound to one task id, the update object passes details on to the repository but leaves out
    // the title.
    TaskRepositoryUpdate update(r.tasks, id);
    TaskDetails details;
    details.title = u"Ignored"_s;
    details.estimatedMinutes = 45;
    // Only the estimate reaches the task; the title stays Keep.
    r.run(update.update(details));
    QCOMPARE(r.data.task(id)->title, u"Keep"_s);
    QCOMPARE(r.data.task(id)->estimatedMinutes, std::optional(45));
}

void TestTaskRepository::tickingOffAWeeklyTaskSpawnsOneRound()
{
    TasksFixture r;
    // Thursday 2026-03-12; due last Monday.
    const QString id = r.create(u"Weekly"_s,
        { .note = u"n"_s,
            .projectId = u"p"_s,
            .dueDate = at(2026, 3, 9),
            .estimatedMinutes = 20,
            .urgent = true });
    TaskDetails rule;
    rule.recurrence = Recurrence::Weekly;
    rule.goalId = u"g"_s;
    rule.priorityLevel = 1;
    // Weekly recurrence, a goal and level 1 are added before the task is ticked off.
    r.run(r.tasks.updateDetails(id, rule));
    // Minutes worked on the original, which the round must not inherit.
    r.run(r.tasks.addActualMinutes(id, 15));
    r.data.sql([id](SqlConnection &c) {
        // Four steps: two positioned (one of them ticked), one without a position, and one that is
        // soft-deleted right after; their created_at values do not follow their positions.
        c.execute(u"INSERT INTO subtasks (id, task_id, title, position, done, created_at) VALUES "
                  u"('s2', ?, 'Second', 2.0, 1, 100), ('s1', ?, 'First', 1.0, 0, 200), "
                  u"('s0', ?, 'No position', NULL, 0, 300), ('sx', ?, 'Deleted', 0.5, 0, 50)"_s,
            { id, id, id, id });
        c.execute(u"UPDATE subtasks SET deleted_at = 1 WHERE id = 'sx'"_s);
    });
    // A second backlog task, so the round's place at the top of the backlog is checked against
    // another task.
    r.create(u"Older"_s);
    r.run(r.tasks.moveToToday(id));
    const QDateTime doneAt = r.data.clock().now();
    r.run(r.tasks.setDone(id, true));

    const Task done = *r.data.task(id);
    QCOMPARE(done.status, TaskStatus::Done);
    // doneAt is kept in whole seconds, so the expected value drops the milliseconds.
    QCOMPARE(done.doneAt, std::optional(QDateTime::fromSecsSinceEpoch(doneAt.toSecsSinceEpoch())));
    const QList<Task> rounds = r.data.tasks(u"recurrence_parent = '%1'"_s.arg(id));
    QCOMPARE(rounds.size(), 1);
    const Task &round = rounds.first();
    // Due last Monday and ticked off on Thursday, the round is due the following Monday: the old
    // due date plus seven days, which is already after today.
    QCOMPARE(round.dueDate, std::optional(QDateTime(QDate(2026, 3, 16), QTime(0, 0))));
    QCOMPARE(round.status, TaskStatus::Backlog);
    // Placed like a newly created task: minus the moment of ticking off, in ms.
    QCOMPARE(round.backlogPosition, std::optional(-ms(doneAt)));
    // The round copies title, note, project, level, estimate, urgency and recurrence, but not
    // goal, interval, worked minutes or day.
    QCOMPARE(round.title, u"Weekly"_s);
    QCOMPARE(round.note, std::optional(u"n"_s));
    QCOMPARE(round.projectId, std::optional(u"p"_s));
    QCOMPARE(round.priorityLevel, std::optional(1));
    QCOMPARE(round.estimatedMinutes, std::optional(20));
    QVERIFY(round.urgent && !round.important);
    QCOMPARE(round.recurrence, std::optional(Recurrence::Weekly));
    QCOMPARE(round.recurrenceInterval, std::nullopt);
    QCOMPARE(round.goalId, std::nullopt);
    QCOMPARE(round.actualMinutes, std::nullopt);
    QCOMPARE(round.dayDate, std::nullopt);
    QCOMPARE(titlesOf(firstValue(r.tasks.watchBacklog())).first(), u"Weekly"_s);
    // The round logs a created event of its own.
    QCOMPARE(r.data.eventsOf(round.id), QStringList({ u"created|Weekly|-"_s }));
    QCOMPARE(r.data.eventsOf(id).last(), u"status|done|2026-03-12"_s);

    const QStringList steps = r.data.sql([round](SqlConnection &c) {
        QStringList result;
        for (const SqlRow &row :
            c.select(u"SELECT title, position, done FROM subtasks WHERE task_id = ? ORDER BY "
                     u"rowid"_s,
                { round.id }))
            result.append(row.at(0).toString() + u'@' + row.at(1).toString() + u'/' + row.at(2).toString());
        return result;
    });
    // Live steps are copied unticked in display order, the positionless one first, with their
    // positions kept; the deleted step is left out.
    QCOMPARE(steps, QStringList({ u"No position@/0"_s, u"First@1/0"_s, u"Second@2/0"_s }));

    // Ticking off again creates nothing more.
    r.run(r.tasks.setDone(id, true));
    QCOMPARE(r.data.tasks(u"recurrence_parent = '%1'"_s.arg(id)).size(), 1);
}

void TestTaskRepository::untickingWithdrawsOnlyAnUntouchedRound_data()
{
    // Each row changes the spawned round through raw SQL in one way; any such change means the
    // round has been used and must stay when the original is unticked.
    QTest::addColumn<QString>("touch");
    QTest::addColumn<bool>("withdrawn");
    QTest::newRow("untouched") << QString() << true;
    QTest::newRow("planned") << u"status = 'today', day_date = 1773270000"_s << false;
    QTest::newRow("worked on") << u"actual_minutes = 5"_s << false;
    QTest::newRow("ticked off") << u"status = 'done', done_at = 1773270000"_s << false;
    // A day_date alone, with the status still backlog, already counts as touched.
    QTest::newRow("sent back from a day") << u"day_date = 1773270000"_s << false;
}

void TestTaskRepository::untickingWithdrawsOnlyAnUntouchedRound()
{
    QFETCH(QString, touch);
    QFETCH(bool, withdrawn);
    TasksFixture r;
    const QString id = r.create(u"Daily"_s);
    TaskDetails rule;
    rule.recurrence = Recurrence::Daily;
    r.run(r.tasks.updateDetails(id, rule));
    r.run(r.tasks.moveToToday(id));
    r.run(r.tasks.setDone(id, true));
    if (!touch.isEmpty())
        r.data.sql([touch](SqlConnection &c) {
            // Only the spawned round has recurrence_parent set, so only it is changed.
            c.execute(u"UPDATE tasks SET "_s + touch + u" WHERE recurrence_parent IS NOT NULL"_s);
        });

    // One second forward, so the unticking happens at a distinct moment.
    r.data.clock().advanceMs(1000);
    r.run(r.tasks.setDone(id, false));
    const Task reopened = *r.data.task(id);
    // Unticking returns the task to Today, not to the backlog, and clears doneAt.
    QCOMPARE(reopened.status, TaskStatus::Today);
    QCOMPARE(reopened.doneAt, std::nullopt);
    const Task round = r.data.tasks(u"recurrence_parent = '%1'"_s.arg(id)).first();
    // deletedAt is set only on the untouched round.
    QCOMPARE(round.deletedAt.has_value(), withdrawn);
    QCOMPARE(r.data.eventsOf(id).last(), u"status|open|2026-03-12"_s);
}

void TestTaskRepository::roundWithoutDueDateIsDueOneStepAfterToday()
{
    TasksFixture r;
    const QString id = r.create(u"Daily"_s);
    TaskDetails rule;
    rule.recurrence = Recurrence::Daily;
    r.run(r.tasks.updateDetails(id, rule));
    r.run(r.tasks.setDone(id, true));
    const Task round = r.data.tasks(u"recurrence_parent = '%1'"_s.arg(id)).first();
    // Without a due date the round is due one day after today.
    QCOMPARE(round.dueDate, std::optional(QDateTime(QDate(2026, 3, 13), QTime(0, 0))));
}

void TestTaskRepository::twoLiveRoundsFailAfterTheStatusChange()
{
    TasksFixture r;
    const QString id = r.create(u"Daily"_s);
    TaskDetails rule;
    rule.recurrence = Recurrence::Daily;
    r.run(r.tasks.updateDetails(id, rule));
    // Two rounds, as a merge from another device may leave them.
    r.data.sql([id](SqlConnection &c) {
        // Two live rounds under one parent, more than setDone accepts.
        c.execute(u"INSERT INTO tasks (id, user_id, title, recurrence_parent) VALUES ('r1', 'u', 'R', ?), "
                  u"('r2', 'u', 'R', ?)"_s,
            { id, id });
    });
    // The throw comes after the status and its event have been written, so both remain.
    QVERIFY_THROWS_EXCEPTION(StoreError, r.run(r.tasks.setDone(id, true)));
    QCOMPARE(r.data.task(id)->status, TaskStatus::Done);
    QCOMPARE(r.data.eventsOf(id).last(), u"status|done|-"_s);
    // No third round is made.
    QCOMPARE(r.data.tasks(u"recurrence_parent IS NOT NULL"_s).size(), 2);

    // Unticking reopens the task and then throws as well, and neither round is withdrawn.
    QVERIFY_THROWS_EXCEPTION(StoreError, r.run(r.tasks.setDone(id, false)));
    QCOMPARE(r.data.task(id)->status, TaskStatus::Today);
    QCOMPARE(r.data.tasks(u"recurrence_parent IS NOT NULL AND deleted_at IS NULL"_s).size(), 2);
}

void TestTaskRepository::writesToAMissingTaskChangeNothing()
{
    TasksFixture r;
    const QString missing = u"no-such-task"_s;
    r.run(r.tasks.moveToToday(missing));
    r.run(r.tasks.moveToBacklog(missing));
    r.run(r.tasks.setDone(missing, true));
    r.run(r.tasks.restore(missing));
    r.run(r.tasks.addActualMinutes(missing, 10));
    r.run(r.tasks.softDelete(missing));
    TaskDetails details;
    details.title = u"x"_s;
    r.run(r.tasks.updateDetails(missing, details));
    // None of these writes creates a task row.
    QCOMPARE(r.data.tasks().size(), 0);
    // Only the operations marked "always" log.
    QCOMPARE(r.data.eventsOf(missing),
        QStringList({ u"daySelected||2026-03-12"_s, u"status|done|-"_s, u"status|restored|-"_s }));
}

void TestTaskRepository::untickingYesterdaysTaskKeepsItsDay()
{
    TasksFixture r;
    const QString id = r.create(u"A"_s);
    // Planned and ticked off on the day before, then reopened the next morning.
    r.data.clock().set(at(2026, 3, 11, 18));
    r.run(r.tasks.moveToToday(id));
    r.run(r.tasks.setDone(id, true));
    r.data.clock().set(at(2026, 3, 12, 9));
    r.run(r.tasks.setDone(id, false));
    const Task t = *r.data.task(id);
    QCOMPARE(t.status, TaskStatus::Today);
    // dayDate stays on the earlier day, so today's list is empty and the open event carries that
    // earlier day.
    QCOMPARE(t.dayDate, std::optional(QDateTime(QDate(2026, 3, 11), QTime(0, 0))));
    QVERIFY(firstValue(r.tasks.watchToday(r.data.clock().now())).isEmpty());
    QCOMPARE(r.data.eventsOf(id).last(), u"status|open|2026-03-11"_s);
}

void TestTaskRepository::rolloverManualSendsLeftOversToTheBacklog()
{
    TasksFixture r;
    r.data.clock().set(at(2026, 3, 10, 9));
    const QString first = r.create(u"First"_s);
    const QString second = r.create(u"Second"_s);
    const QString finished = r.create(u"Finished"_s);
    const QString stays = r.create(u"In backlog"_s);
    // Second is moved first, so its day position is the earlier one.
    for (const QString &id : { second, first, finished })
        r.run(r.tasks.moveToToday(id));
    r.run(r.tasks.setDone(finished, true));
    r.data.clock().set(at(2026, 3, 11, 9));
    const QString todays = r.create(u"Today's"_s);
    // Planned on the second day, which is also past by the time rollover runs.
    r.run(r.tasks.moveToToday(todays));

    r.data.clock().set(at(2026, 3, 12, 8));
    const double now = ms(r.data.clock().now());
    // Manual mode sends every open task planned for a past day back to the backlog, leaving done
    // tasks and backlog tasks alone.
    r.run(r.tasks.applyDayRollover(CarryOverMode::Manual));

    // One position for both; among themselves they fall back to creation order.
    const QList<Task> backlog = firstValue(r.tasks.watchBacklog());
    // In backlog keeps its negative creation-time position and so stays above the returned tasks,
    // whose position is the positive current time.
    QCOMPARE(titlesOf(backlog), QStringList({ u"In backlog"_s, u"First"_s, u"Second"_s, u"Today's"_s }));
    QCOMPARE(backlog[1].backlogPosition, std::optional(now));
    QCOMPARE(backlog[2].backlogPosition, std::optional(now));
    // Returned tasks keep dayDate and dayPosition, and their events carry the day they were
    // planned for.
    QCOMPARE(backlog[2].dayDate, std::optional(QDateTime(QDate(2026, 3, 10), QTime(0, 0))));
    QVERIFY(backlog[2].dayPosition.has_value());
    QCOMPARE(r.data.eventsOf(first).last(), u"dayReturned||2026-03-10"_s);
    QCOMPARE(r.data.eventsOf(second).last(), u"dayReturned||2026-03-10"_s);
    QCOMPARE(r.data.task(finished)->status, TaskStatus::Done);
    QCOMPARE(r.data.eventsOf(todays).last(), u"dayReturned||2026-03-11"_s);
    QCOMPARE(r.data.eventsOf(stays), QStringList({ u"created|In backlog|-"_s }));

    // A second run finds nothing left over.
    const int eventCount = r.data.events().size();
    r.run(r.tasks.applyDayRollover(CarryOverMode::Manual));
    // The event count is unchanged, so nothing was logged a second time.
    QCOMPARE(r.data.events().size(), eventCount);
}

void TestTaskRepository::rolloverAutoKeepsLeftOversOnToday()
{
    TasksFixture r;
    r.data.clock().set(at(2026, 3, 10, 9));
    const QString first = r.create(u"First"_s);
    const QString second = r.create(u"Second"_s);
    // Second is selected one second before First, so it keeps the higher place.
    r.run(r.tasks.moveToToday(second));
    r.data.clock().advanceMs(1000);
    r.run(r.tasks.moveToToday(first));
    r.data.clock().set(at(2026, 3, 12, 8));
    // Auto mode keeps left-over tasks on today, in their old day order, and logs daySelected with
    // the body auto.
    r.run(r.tasks.applyDayRollover(CarryOverMode::Auto));

    QCOMPARE(titlesOf(firstValue(r.tasks.watchToday(r.data.clock().now()))),
        QStringList({ u"Second"_s, u"First"_s }));
    QCOMPARE(r.data.eventsOf(first).last(), u"daySelected|auto|2026-03-12"_s);
    QCOMPARE(r.data.eventsOf(second).last(), u"daySelected|auto|2026-03-12"_s);
}

void TestTaskRepository::rolloverJustAfterAMidnightWithAClockChange()
{
    // Berlin moves its clocks forward on 2026-03-29; that day has 23 hours.
    TasksFixture r;
    // Ten minutes before midnight.
    r.data.clock().set(at(2026, 3, 28, 23, 50));
    const QString late = r.create(u"Late"_s);
    r.run(r.tasks.moveToToday(late));
    r.data.clock().set(at(2026, 3, 29, 0, 5));
    const QString early = r.create(u"Early"_s);
    r.run(r.tasks.moveToToday(early));
    // Just after midnight Late is moved onto the new day, while Early, already on it, gets no
    // event beyond created and daySelected.
    r.run(r.tasks.applyDayRollover(CarryOverMode::Auto));
    QCOMPARE(r.data.task(late)->dayDate, std::optional(QDateTime(QDate(2026, 3, 29), QTime(0, 0))));
    QCOMPARE(r.data.eventsOf(early).size(), 2);

    // Early the day after, both tasks count as left over from the same short day and return with
    // it as their day.
    r.data.clock().set(at(2026, 3, 30, 0, 1));
    r.run(r.tasks.applyDayRollover(CarryOverMode::Manual));
    QCOMPARE(r.data.eventsOf(late).last(), u"dayReturned||2026-03-29"_s);
    QCOMPARE(r.data.eventsOf(early).last(), u"dayReturned||2026-03-29"_s);
}

void TestTaskRepository::actualMinutesAccumulate()
{
    TasksFixture r;
    const QString id = r.create(u"A"_s);
    const QDateTime before = r.data.task(id)->updatedAt;
    // Zero and negative minutes are ignored entirely; even updatedAt stays as it was.
    r.run(r.tasks.addActualMinutes(id, 0));
    r.run(r.tasks.addActualMinutes(id, -5));
    QCOMPARE(r.data.task(id)->actualMinutes, std::nullopt);
    QCOMPARE(r.data.task(id)->updatedAt, before);
    r.run(r.tasks.addActualMinutes(id, 30));
    r.run(r.tasks.addActualMinutes(id, 15));
    // 30 + 15 = 45, and adding minutes logs no event.
    QCOMPARE(r.data.task(id)->actualMinutes, std::optional(45));
    QCOMPARE(r.data.eventsOf(id).size(), 1);
}

void TestTaskRepository::restoreGoesToTheTopOfTheBacklog()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s);
    r.run(r.tasks.moveToToday(a));
    r.run(r.tasks.setDone(a, true));
    r.run(r.tasks.restore(a));
    Task restored = *r.data.task(a);
    QCOMPARE(restored.status, TaskStatus::Backlog);
    // With no other task in the backlog the restored position is 0.
    QCOMPARE(restored.backlogPosition, std::optional(0.0));
    // Restoring keeps doneAt and dayDate.
    QVERIFY(restored.doneAt.has_value());
    QVERIFY(restored.dayDate.has_value());
    QCOMPARE(r.data.eventsOf(a).last(), u"status|restored|-"_s);

    const QString b = r.create(u"B"_s);
    r.run(r.tasks.setBacklogPosition(b, 10.0));
    r.run(r.tasks.setBacklogPosition(a, 20.0));
    r.run(r.tasks.moveToToday(a));
    r.run(r.tasks.setDone(a, true));
    r.run(r.tasks.restore(a));
    // B at 10 is now the top of the backlog, so restore places A one above it: 10 - 1 = 9.
    QCOMPARE(r.data.task(a)->backlogPosition, std::optional(9.0));
    QCOMPARE(titlesOf(firstValue(r.tasks.watchBacklog())), QStringList({ u"A"_s, u"B"_s }));
}

void TestTaskRepository::backlogSorts_data()
{
    QTest::addColumn<BacklogSort>("sort");
    QTest::addColumn<QStringList>("expected");
    // Manual order (by position): L4, none1, L1, none2, L2a, L2b.
    QTest::newRow("manual") << BacklogSort::Manual
                            << QStringList({ u"L4"_s, u"none1"_s, u"L1"_s, u"none2"_s, u"L2a"_s, u"L2b"_s });
    // Priority sorts by level ascending, ties keep manual order, and tasks without a level come
    // last.
    QTest::newRow("priority") << BacklogSort::Priority
                              << QStringList(
                                     { u"L1"_s, u"L2a"_s, u"L2b"_s, u"L4"_s, u"none1"_s, u"none2"_s });
    // Newest sorts by creation time, latest first.
    QTest::newRow("newest") << BacklogSort::Newest
                            << QStringList({ u"L2b"_s, u"L2a"_s, u"none2"_s, u"L1"_s, u"none1"_s, u"L4"_s });
}

void TestTaskRepository::backlogSorts()
{
    QFETCH(BacklogSort, sort);
    QFETCH(QStringList, expected);
    TasksFixture r;
    const QList<std::pair<QString, std::optional<int>>> tasks = {
        { u"L4"_s, 4 },
        { u"none1"_s, {} },
        { u"L1"_s, 1 },
        { u"none2"_s, {} },
        { u"L2a"_s, 2 },
        { u"L2b"_s, 2 },
    };
    double position = 1;
    for (const auto &[title, level] : tasks) {
        const QString id = r.create(title);
        r.data.clock().advanceMs(1000); // distinct creation seconds
        r.run(r.tasks.setPriorityLevel(id, level));
        // Positions 1 to 6 follow list order, which the manual row expects.
        r.run(r.tasks.setBacklogPosition(id, position++));
    }
    QCOMPARE(titlesOf(firstValue(r.tasks.watchBacklog(sort))), expected);
}

void TestTaskRepository::applyPriorityOrderRewritesPositions()
{
    TasksFixture r;
    const QString rest = r.create(u"Rest"_s);
    const QString both = r.create(u"Both"_s, { .important = true, .urgent = true });
    const QString important = r.create(u"Important"_s, { .important = true });
    r.create(u"Today"_s);
    // Moved to today, so it is left out of the backlog rewrite.
    r.run(r.tasks.moveToToday(r.data.tasks(u"title = 'Today'"_s).first().id));
    // Important and urgent first, then important, then the rest, at positions in steps of 1024.
    r.run(r.tasks.applyPriorityOrderToBacklog());
    QCOMPARE(r.data.task(both)->backlogPosition, std::optional(1024.0));
    QCOMPARE(r.data.task(important)->backlogPosition, std::optional(2048.0));
    QCOMPARE(r.data.task(rest)->backlogPosition, std::optional(3072.0));
    // Rewriting positions logs nothing; the only event that is not created is Today's daySelected.
    QCOMPARE(r.data.events(u"type = 'created'"_s).size(), r.data.events().size() - 1);
}

void TestTaskRepository::softDeleteHidesFromListsButNotFromWatchTask()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s);
    const QString b = r.create(u"B"_s);
    r.run(r.tasks.moveToToday(b));
    r.run(r.tasks.softDelete(a));
    r.run(r.tasks.softDelete(b));
    QVERIFY(firstValue(r.tasks.watchBacklog()).isEmpty());
    QVERIFY(firstValue(r.tasks.watchToday(r.data.clock().now())).isEmpty());
    QVERIFY(firstValue(r.tasks.watchPlannedTasks()).isEmpty());
    // watchTask still returns a soft-deleted task, with deletedAt set, and nullopt for an unknown
    // id.
    const std::optional<Task> deleted = firstValue(r.tasks.watchTask(a));
    QVERIFY(deleted && deleted->deletedAt);
    QCOMPARE(firstValue(r.tasks.watchTask(u"missing"_s)), std::nullopt);
}

void TestTaskRepository::doneListIsNewestFirst()
{
    TasksFixture r;
    QStringList ids;
    for (const QString &title : { u"A"_s, u"B"_s, u"C"_s })
        ids.append(r.create(title));
    // Ticked off in the order B, A, C with two seconds between, so newest first reads C, A, B.
    for (const QString &id : { ids[1], ids[0], ids[2] }) {
        r.run(r.tasks.moveToToday(id));
        r.run(r.tasks.setDone(id, true));
        r.data.clock().advanceMs(2000);
    }
    QCOMPARE(titlesOf(firstValue(r.tasks.watchDone())), QStringList({ u"C"_s, u"A"_s, u"B"_s }));
    r.data.sql([](SqlConnection &c) {
        // 510 more done rows; the list stops at 500.
        for (int i = 0; i < 510; ++i)
            c.execute(
                u"INSERT INTO tasks (id, user_id, title, status, done_at) VALUES (?, 'u', 'x', 'done', ?)"_s,
                { QString::number(i), i });
    });
    QCOMPARE(firstValue(r.tasks.watchDone()).size(), 500);
}

void TestTaskRepository::derivedQueriesSeePlannedTasks()
{
    TasksFixture r;
    const QString a
        = r.create(u"Write report"_s, { .projectId = u"p"_s, .estimatedMinutes = 60, .important = true });
    const QString b = r.create(u"Backlog only"_s);
    r.run(r.tasks.addActualMinutes(a, 75));
    r.run(r.tasks.addActualMinutes(b, 10));
    r.run(r.tasks.moveToToday(a));
    r.run(r.tasks.setDone(a, true));

    // A sample carries title, worked minutes and estimate, and the backlog-only task is included
    // too.
    QCOMPARE(firstValue(r.tasks.watchDurationSamples()),
        QList<DurationSample>({ { u"Write report"_s, 75, 60 }, { u"Backlog only"_s, 10, std::nullopt } }));
    // One project day: project p on the day A was planned.
    const QList<ProjectDay> days = firstValue(r.tasks.watchProjectDays());
    QCOMPARE(days.size(), 1);
    QCOMPARE(days.first().projectId, std::optional(u"p"_s));
    QCOMPARE(days.first().day, QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
    // Only the planned task has an outcome.
    const QList<TaskOutcome> outcomes = firstValue(r.tasks.watchDayTaskOutcomes());
    QCOMPARE(outcomes.size(), 1);
    QVERIFY(outcomes.first().done && outcomes.first().important && !outcomes.first().urgent);
    QVERIFY(outcomes.first().doneAt && outcomes.first().dayPosition);
    QCOMPARE(titlesOf(firstValue(r.tasks.watchPlannedTasks())), QStringList({ u"Write report"_s }));
}

void TestTaskRepository::dailyLimitFollowsTheSettingsRow()
{
    TasksFixture r;
    auto limit = r.tasks.watchDailyLimit();
    // Without a settings row the limit is 5.
    QTRY_COMPARE(limit->value(), std::optional(5));
    r.data.sql([](SqlConnection &c) {
        c.execute(u"INSERT INTO settings (user_id, daily_limit) VALUES ('user-1', 3)"_s);
    });
    QTRY_COMPARE(limit->value(), std::optional(3));
    r.data.sql([](SqlConnection &c) {
        c.execute(u"INSERT INTO settings (user_id, daily_limit) VALUES ('other', 9)"_s);
    });
    // A row for another user must leave the value alone; settleStore runs before a plain QCOMPARE,
    // since polling cannot show that nothing changed.
    settleStore(*r.data.database());
    QCOMPARE(limit->value(), std::optional(3));
}

void TestTaskRepository::queriesReEmitAfterWrites()
{
    TasksFixture r;
    auto backlog = r.tasks.watchBacklog();
    auto today = r.tasks.watchToday(r.data.clock().now());
    // Both live queries must hold a first value before the write, so the sizes below can only come
    // from re-emission.
    QTRY_VERIFY(backlog->value().has_value() && today->value().has_value());
    const QString id = r.create(u"A"_s);
    QTRY_COMPARE(backlog->value()->size(), 1);
    r.run(r.tasks.moveToToday(id));
    QTRY_COMPARE(today->value()->size(), 1);
    // Moving the task to today also drops it from the live backlog.
    QTRY_COMPARE(backlog->value()->size(), 0);
}

QTEST_GUILESS_MAIN(TestTaskRepository)
#include "tst_task_repository.moc"
