/*
 * Tests the repository's undo writes and the undo history that runs them. The put-back cases share
 * one path: prepare sets task A up and advances the fixture clock, perform runs one action, and
 * the test puts the pre-action snapshot back for one aspect, then checks the row, the events
 * written after the action and the weekly task's live rounds. The restoreDeleted tests cover the
 * copy a deleted task comes back as, where it lands, and the empty result for live or unknown ids.
 * The trash test counts SQLite work across two fixtures, and the history tests drive UndoHistory
 * with Journal steps that only log or throw.
 */
#include "data/task_repository.h"
#include "data/undo_history.h"
#include "data_fixture.h"

#include <QCoroTimer>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each value picks a branch in both prepare and perform; in perform a value without its own case
// falls past the switch into the due-date update.
enum class Action
{
    Tick,
    TickWeekly,
    Reopen,
    ReopenWeekly,
    ToToday,
    ToBacklog,
    ReorderInBacklog,
    Priority,
    DueDate,
};

// The task's state before `action`: A in the backlog below B, or on today's list for the moves that
// start there.
QString prepare(TasksFixture &r, Action action)
{
    // The due date gives the DueDate row something to clear, and the priority level of 2 set below
    // is what the priority row expects to see written back.
    const QString a = r.create(u"A"_s, { .dueDate = QDateTime(QDate(2026, 3, 20), QTime(0, 0)) });
    r.create(u"B"_s);
    TaskDetails details;
    details.priorityLevel = 2;
    // Only the weekly actions get a recurrence, so only they can create or withdraw the rounds
    // that liveRounds counts.
    if (action == Action::TickWeekly || action == Action::ReopenWeekly)
        details.recurrence = Recurrence::Weekly;
    r.run(r.tasks.updateDetails(a, details));
    switch (action) {
    case Action::Tick:
    case Action::TickWeekly:
    case Action::ToBacklog:
        r.run(r.tasks.moveToToday(a));
        break;
    case Action::Reopen:
    case Action::ReopenWeekly:
        r.run(r.tasks.moveToToday(a));
        r.run(r.tasks.setDone(a, true));
        break;
    default:
        break;
    }
    // A minute passes so the action's change time differs from the snapshot the caller takes next.
    r.data.clock().advanceMs(60'000);
    return a;
}

// Returns the repository task unawaited; the caller runs it through the fixture.
QCoro::Task<void> perform(TasksFixture &r, Action action, const QString &a)
{
    switch (action) {
    case Action::Tick:
    case Action::TickWeekly:
        return r.tasks.setDone(a, true);
    case Action::Reopen:
    case Action::ReopenWeekly:
        return r.tasks.setDone(a, false);
    case Action::ToToday:
        return r.tasks.moveToToday(a);
    case Action::ToBacklog:
        return r.tasks.moveToBacklog(a);
    case Action::ReorderInBacklog:
        return r.tasks.reorderInBacklog(a, std::nullopt, -1e15);
    case Action::Priority:
        return r.tasks.setPriorityLevel(a, 4);
    case Action::DueDate:
        break;
    }
    // Only DueDate reaches here: details carries an empty std::optional<QDateTime> for dueDate,
    // and the put-back row then expects A's original date to return.
    TaskDetails details;
    details.dueDate = std::optional<QDateTime>();
    return r.tasks.updateDetails(a, details);
}

// `deleted` deleted tasks among 50, each with 40 events; a third of them restored since.
void fillTrash(DataFixture &data, int deleted)
{
    // Worked example: with deleted = 6, tasks t0 to t5 are deleted and t0 and t3 (i % 3 == 0) get
    // a final "restored" status event, leaving 4 in the trash; with 48, sixteen are restored and
    // 32 remain.
    data.sql([deleted](SqlConnection &c) {
        for (int i = 0; i < 50; ++i) {
            const QString id = u"t%1"_s.arg(i);
            c.execute(u"INSERT INTO tasks (id, user_id, title, deleted_at) VALUES (?, 'local-user', ?, ?)"_s,
                { id, id, i < deleted ? QVariant(1000 + i) : QVariant() });
            for (int e = 0; e < 40; ++e) {
                const bool restored = i < deleted && i % 3 == 0 && e == 39;
                c.execute(u"INSERT INTO task_events (id, task_id, user_id, type, body, created_at) "
                          u"VALUES (?, ?, 'local-user', ?, ?, ?)"_s,
                    { u"e%1-%2"_s.arg(i).arg(e), id, restored ? u"status"_s : u"detail"_s,
                        restored ? u"restored"_s : u"x"_s, 2000 });
            }
        }
    });
}

// The virtual machine steps SQLite runs for the trash's first read, counted in thousands.
int trashReadWork(TasksFixture &r)
{
    // Static because the progress callback is a capture-less lambda turned into a function pointer
    // with null user data; it is reset so each call counts only its own read.
    static int steps = 0;
    steps = 0;
    r.data.sql([](SqlConnection &c) {
        // SQLite calls the handler about once per 1000 virtual machine instructions, and returning
        // 0 lets the statement continue instead of interrupting it.
        sqlite3_progress_handler(
            c.handle(), 1000,
            [](void *) {
                ++steps;
                return 0;
            },
            nullptr);
    });
    // Runs the trash read while the handler is installed, so only this read's steps are counted.
    firstValue(r.tasks.watchTrash());
    // Passing 0 and null removes the handler so later queries on the connection are not counted.
    r.data.sql([](SqlConnection &c) { sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr); });
    return steps;
}

// Counts rows whose recurrence_parent is taskId and that are not deleted; the id is pasted into
// the filter text with arg.
int liveRounds(TasksFixture &r, const QString &taskId)
{
    return int(r.data.tasks(u"recurrence_parent = '%1' AND deleted_at IS NULL"_s.arg(taskId)).size());
}

} // namespace

class TestTaskUndoWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void putBackReturnsTheAspect_data();
    void putBackReturnsTheAspect();
    void putBackOfAnUnchangedOrDeletedTaskWritesNothing();
    void restoreDeletedBringsACopyBack();
    void restoreDeletedSendsAnEarlierDayToTheBacklog();
    void restoreDeletedOfALiveOrMissingTaskDoesNothing();
    void trashReadDoesNotGrowWithDeletedTimesEvents();
    void historyUndoesAndRedoesInOrder();
    void historyKeepsAFailedStepAndForgetsBeyondItsLimit();
    void historyDropsAStepThatEndsAfterANewAction();
};

// Each row pairs an action with the aspect put back, the one event expected from the put-back and
// the live rounds left afterwards.
void TestTaskUndoWrites::putBackReturnsTheAspect_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<TaskAspect>("aspect");
    // The history entry the put-back writes, or "" for none.
    QTest::addColumn<QString>("event");
    // Live next rounds after the put-back (a weekly task's).
    QTest::addColumn<int>("rounds");

    QTest::newRow("tick") << Action::Tick << TaskAspect::Place << u"status|open|2026-03-12"_s << 0;
    QTest::newRow("tick weekly: round withdrawn")
        << Action::TickWeekly << TaskAspect::Place << u"status|open|2026-03-12"_s << 0;
    QTest::newRow("reopen") << Action::Reopen << TaskAspect::Place << u"status|done|2026-03-12"_s << 0;
    // Reopening withdrew the round the earlier tick made; putting "done" back brings one round
    // again, while undoing a weekly tick leaves none.
    QTest::newRow("reopen weekly: round again")
        << Action::ReopenWeekly << TaskAspect::Place << u"status|done|2026-03-12"_s << 1;
    QTest::newRow("to today") << Action::ToToday << TaskAspect::Place << u"dayReturned||2026-03-12"_s << 0;
    QTest::newRow("to backlog") << Action::ToBacklog << TaskAspect::Place << u"daySelected||2026-03-12"_s
                                << 0;
    // A reorder and a due-date change are expected to add no event when put back.
    QTest::newRow("reorder") << Action::ReorderInBacklog << TaskAspect::Place << QString() << 0;
    QTest::newRow("priority") << Action::Priority << TaskAspect::Priority << u"priority|2|-"_s << 0;
    QTest::newRow("due date") << Action::DueDate << TaskAspect::DueDate << QString() << 0;
}

void TestTaskUndoWrites::putBackReturnsTheAspect()
{
    QFETCH(Action, action);
    QFETCH(TaskAspect, aspect);
    QFETCH(QString, event);
    QFETCH(int, rounds);

    TasksFixture r;
    const QString a = prepare(r, action);
    // This snapshot is what putBack receives, so the put-back is compared against the state before
    // the action.
    const Task before = *r.data.task(a);
    r.run(perform(r, action, a));
    const Task after = *r.data.task(a);
    // Guards the row itself: an action that changed nothing would make the later comparison prove
    // nothing.
    QVERIFY(after != before);
    // Events after this count are the put-back's own; mid drops everything the setup and the
    // action wrote.
    const qsizetype eventsBefore = r.data.eventsOf(a).size();

    r.data.clock().advanceMs(60'000);
    r.run(r.tasks.putBack(before, aspect));

    Task expected = before;
    // Only the aspect goes back; the change time is the put-back's own.
    expected.updatedAt = QDateTime::fromSecsSinceEpoch(r.data.clock().now().toSecsSinceEpoch());
    QCOMPARE(*r.data.task(a), expected);
    const QStringList events = r.data.eventsOf(a).mid(eventsBefore);
    QCOMPARE(events, event.isEmpty() ? QStringList() : QStringList { event });
    QCOMPARE(liveRounds(r, a), rounds);
}

// A put-back that changes nothing leaves the row identical, updatedAt included, even though the
// clock moved a minute; a put-back onto a soft-deleted task leaves the deleted row as it was.
void TestTaskUndoWrites::putBackOfAnUnchangedOrDeletedTaskWritesNothing()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s);
    const Task before = *r.data.task(a);
    r.data.clock().advanceMs(60'000);
    r.run(r.tasks.putBack(before, TaskAspect::Place));
    QCOMPARE(*r.data.task(a), before);

    r.run(r.tasks.moveToToday(a));
    r.run(r.tasks.softDelete(a));
    const Task deleted = *r.data.task(a);
    r.run(r.tasks.putBack(before, TaskAspect::Place));
    QCOMPARE(*r.data.task(a), deleted);
}

// The original stays deleted and a new row carries its content: same day position on today's list,
// live subtasks only, a "created" event for the copy and a "restored" event for the original.
void TestTaskUndoWrites::restoreDeletedBringsACopyBack()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s, { .note = u"n"_s, .projectId = u"p"_s, .estimatedMinutes = 25 });
    TaskDetails details;
    details.priorityLevel = 1;
    details.recurrence = Recurrence::Daily;
    r.run(r.tasks.updateDetails(a, details));
    r.run(r.tasks.moveToToday(a));
    r.data.sql([a](SqlConnection &c) {
        c.execute(u"INSERT INTO subtasks (id, task_id, title, position, done) VALUES "
                  u"('s1', ?, 'First', 1.0, 1), ('s2', ?, 'Second', 2.0, 0), ('sx', ?, 'Gone', 0.5, 0)"_s,
            { a, a, a });
        // The deleted subtask sorts first by position, so copying it would show up at the head of
        // the expected list.
        c.execute(u"UPDATE subtasks SET deleted_at = 1 WHERE id = 'sx'"_s);
    });
    r.run(r.tasks.softDelete(a));
    const Task deleted = *r.data.task(a);
    QCOMPARE(titlesOf(firstValue(r.tasks.watchTrash())), QStringList { u"A"_s });

    const QString copyId = r.run(r.tasks.restoreDeleted(a));
    QVERIFY(!copyId.isEmpty() && copyId != a);
    // Restoring writes the copy only; the deleted original row is unchanged.
    QCOMPARE(*r.data.task(a), deleted);
    Task copy = *r.data.task(copyId);
    QCOMPARE(copy.status, TaskStatus::Today);
    QCOMPARE(copy.dayPosition, deleted.dayPosition);
    QCOMPARE(copy.deletedAt, std::nullopt);
    // Everything but the identity and the times is the deleted task's.
    copy.id = deleted.id;
    copy.createdAt = deleted.createdAt;
    copy.updatedAt = deleted.updatedAt;
    copy.deletedAt = deleted.deletedAt;
    QCOMPARE(copy, deleted);
    const QStringList steps = r.data.sql([copyId](SqlConnection &c) {
        QStringList result;
        for (const SqlRow &row :
            c.select(u"SELECT title, done FROM subtasks WHERE task_id = ? ORDER BY position"_s, { copyId }))
            result.append(row.at(0).toString() + u':' + row.at(1).toString());
        return result;
    });
    QCOMPARE(steps, QStringList({ u"First:1"_s, u"Second:0"_s }));
    QCOMPARE(r.data.eventsOf(copyId), QStringList({ u"created|A|-"_s }));
    QCOMPARE(r.data.eventsOf(a).last(), u"status|restored|-"_s);
    // The "restored" event on the original keeps it out of the trash, the same rule fillTrash's
    // restored tasks rely on.
    QVERIFY(firstValue(r.tasks.watchTrash()).isEmpty());
    QCOMPARE(titlesOf(firstValue(r.tasks.watchToday(r.data.clock().now()))), QStringList { u"A"_s });

    // Deleted again, the copy is in the trash once; the first row stays out of it.
    r.data.clock().advanceMs(5000);
    r.run(r.tasks.softDelete(copyId));
    const QList<Task> trash = firstValue(r.tasks.watchTrash());
    QCOMPARE(trash.size(), 1);
    QCOMPARE(trash.first().id, copyId);
}

// Deleted rows are never removed, so a read that looks through every event once per deleted task
// slows down every write for good while the trash screen is open.
void TestTaskUndoWrites::trashReadDoesNotGrowWithDeletedTimesEvents()
{
    // From the fillTrash counts, 6 deleted leave 4 in the trash and 48 leave 32, so eight times
    // the deleted tasks may cost at most about twice the steps plus 5 thousand of slack.
    TasksFixture few;
    fillTrash(few.data, 6);
    TasksFixture many;
    fillTrash(many.data, 48);
    QCOMPARE(firstValue(few.tasks.watchTrash()).size(), 4);
    QCOMPARE(firstValue(many.tasks.watchTrash()).size(), 32);
    const int fewWork = trashReadWork(few);
    const int manyWork = trashReadWork(many);
    QVERIFY2(manyWork < 2 * fewWork + 5,
        qPrintable(
            u"%1 thousand steps for 6 deleted tasks, %2 thousand for 48"_s.arg(fewWork).arg(manyWork)));
}

void TestTaskUndoWrites::restoreDeletedSendsAnEarlierDayToTheBacklog()
{
    TasksFixture r;
    const QString first = r.create(u"First"_s);
    const QString a = r.create(u"A"_s);
    r.run(r.tasks.moveToToday(a));
    r.run(r.tasks.softDelete(a));
    // A full day passes, so the copy's old day is an earlier one.
    r.data.clock().advanceMs(24 * 3600 * 1000);
    const QString copyId = r.run(r.tasks.restoreDeleted(a));
    const Task copy = *r.data.task(copyId);
    QCOMPARE(copy.status, TaskStatus::Backlog);
    QCOMPARE(titlesOf(firstValue(r.tasks.watchBacklog())), QStringList({ u"A"_s, u"First"_s }));
    // The copy goes above First at the top of the backlog, which the title order above also shows.
    QVERIFY(*copy.backlogPosition < *r.data.task(first)->backlogPosition);
}

void TestTaskUndoWrites::restoreDeletedOfALiveOrMissingTaskDoesNothing()
{
    TasksFixture r;
    const QString a = r.create(u"A"_s);
    // Both a live task and an unknown id give an empty id, and no row is added.
    QCOMPARE(r.run(r.tasks.restoreDeleted(a)), QString());
    QCOMPARE(r.run(r.tasks.restoreDeleted(u"missing"_s)), QString());
    QCOMPARE(r.data.tasks().size(), 1);
}

namespace {

// A step whose writes only note what ran, and can be told to fail.
struct Journal
{
    QStringList entries;
    bool failing = false;

    // Both closures capture this, so the Journal must outlive every use of the steps it hands out.
    UndoHistory::Step step(const QString &name)
    {
        return { name, [this, name] { return write(u"undo "_s + name); },
            [this, name] { return write(u"redo "_s + name); } };
    }

    QCoro::Task<void> write(QString entry)
    {
        // The one-millisecond sleep keeps the write pending, so tests can record or start another
        // undo while it runs.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // The failure comes after the sleep, so it reaches the caller only when the task is
        // awaited.
        if (failing)
            throw std::runtime_error("refused");
        entries.append(entry);
    }
};

} // namespace

void TestTaskUndoWrites::historyUndoesAndRedoesInOrder()
{
    Journal journal;
    UndoHistory history;
    QSignalSpy recorded(&history, &UndoHistory::recorded);
    QVERIFY(!history.canUndo() && !history.canRedo());
    // Undo on an empty history yields no name rather than failing.
    QCOMPARE(waitForTask(history.undo()), std::nullopt);

    history.record(journal.step(u"a"_s));
    history.record(journal.step(u"b"_s));
    QCOMPARE(recorded.size(), 2);
    QCOMPARE(waitForTask(history.undo()), std::optional(u"b"_s));
    QCOMPARE(waitForTask(history.undo()), std::optional(u"a"_s));
    QCOMPARE(waitForTask(history.undo()), std::nullopt);
    QCOMPARE(waitForTask(history.redo()), std::optional(u"a"_s));
    QVERIFY(history.canUndo() && history.canRedo());

    // A new action ends what could be done again.
    history.record(journal.step(u"c"_s));
    QVERIFY(!history.canRedo());
    QCOMPARE(waitForTask(history.undo()), std::optional(u"c"_s));
    QCOMPARE(journal.entries, QStringList({ u"undo b"_s, u"undo a"_s, u"redo a"_s, u"undo c"_s }));

    // One step at a time: a second undo while one runs does nothing.
    auto running = history.undo();
    QVERIFY(!history.canUndo());
    QCOMPARE(waitForTask(history.undo()), std::nullopt);
    // Trace: after a and b are undone, a is redone and c is recorded then undone, only a is left,
    // so the pending undo finishes with "a".
    QCOMPARE(waitForTask(std::move(running)), std::optional(u"a"_s));

    history.clear();
    QVERIFY(!history.canUndo() && !history.canRedo());
}

void TestTaskUndoWrites::historyKeepsAFailedStepAndForgetsBeyondItsLimit()
{
    Journal journal;
    UndoHistory history;
    // Records s_limit + 1 steps, named 0 to s_limit, one more than the history keeps.
    for (int i = 0; i <= UndoHistory::s_limit; ++i)
        history.record(journal.step(QString::number(i)));

    journal.failing = true;
    bool threw = false;
    try {
        waitForTask(history.undo());
    } catch (const std::runtime_error &) {
        threw = true;
    }
    QVERIFY(threw);
    // The step whose undo threw stays on the undo side and is not moved to redo.
    QVERIFY(history.canUndo() && !history.canRedo());
    journal.failing = false;
    QCOMPARE(waitForTask(history.undo()), std::optional(QString::number(UndoHistory::s_limit)));

    int left = 0;
    while (waitForTask(history.undo()))
        ++left;
    // Step 0 was the one over the limit.
    QCOMPARE(left, UndoHistory::s_limit - 1);
    QCOMPARE(journal.entries.last(), u"undo 1"_s);
}

void TestTaskUndoWrites::historyDropsAStepThatEndsAfterANewAction()
{
    Journal journal;
    UndoHistory history;
    history.record(journal.step(u"a"_s));
    auto running = history.undo();
    // Recorded while the undo of "a" is still pending.
    history.record(journal.step(u"b"_s));
    QCOMPARE(waitForTask(std::move(running)), std::optional(u"a"_s));
    // "a" can no longer be redone over "b"; "b" is the one to undo.
    QVERIFY(!history.canRedo());
    QCOMPARE(waitForTask(history.undo()), std::optional(u"b"_s));
    QCOMPARE(waitForTask(history.undo()), std::nullopt);
}

QTEST_GUILESS_MAIN(TestTaskUndoWrites)
#include "tst_task_undo_writes.moc"
