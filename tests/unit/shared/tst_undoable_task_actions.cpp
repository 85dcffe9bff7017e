/*
 * Tests that each UndoableTaskActions call performs its write on the TaskRepository and records
 * exactly one labelled entry in UndoHistory, and that undo and redo move the tasks back and forth
 * between the states before and after. The Actions fixture creates two backlog tasks with the
 * clock advanced between them, and state() flattens today's list, the backlog and A's status,
 * priority and due flag into one string so whole states can be compared. take maps each Step to
 * one action call. A last test checks that with no history the write still runs.
 */
#include "data_fixture.h"
#include "features/shared/undoable_task_actions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A backlog of A above B, with A's undoable actions recorded in one history.
struct Actions
{
    DataFixture data;
    TaskRepository tasks { data.database(), u"user-1"_s, data.clock() };
    UndoHistory history;
    UndoableTaskActions actions { &tasks, &history };
    QString a;

    Actions()
    {
        waitForTask(tasks.createInBacklog({ .title = u"B"_s }));
        // Advancing the clock gives each creation and each later action its own timestamp.
        data.clock().advanceMs(1000);
        a = waitForTask(tasks.createInBacklog({ .title = u"A"_s, .important = true }));
        data.clock().advanceMs(1000);
    }

    // Where the tasks stand: today's and the backlog's titles with A's status and priority.
    QString state()
    {
        QStringList today = titlesOf(firstValue(tasks.watchToday(data.clock().now())));
        QStringList backlog = titlesOf(firstValue(tasks.watchBacklog()));
        const std::optional<Task> live = liveA();
        // For example an important task still in the backlog with no due date reads as its status
        // name followed by " !"; a deleted A reads "gone".
        const QString aState = live ? enumName(live->status) + (live->important ? u" !"_s : QString())
                + (live->dueDate ? u" due"_s : QString())
                                    : u"gone"_s;
        return today.join(u',') + u" | "_s + backlog.join(u',') + u" | A "_s + aState;
    }

    // A, or the copy that took its place when a deletion was undone.
    std::optional<Task> liveA()
    {
        // Matching on the title rather than on the stored id also finds the copy a undone deletion
        // creates.
        const QList<Task> rows = data.tasks(u"title = 'A' AND deleted_at IS NULL"_s);
        return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    }
};

enum class Step
{
    Tick,
    ToToday,
    Reorder,
    Priority,
    DueDate,
    Delete,
};

QCoro::Task<void> take(Actions &f, Step step)
{
    switch (step) {
    case Step::Tick:
        return f.actions.setDone(f.a, true);
    case Step::ToToday:
        return f.actions.moveToToday(f.a);
    case Step::Reorder:
        return f.actions.reorderInBacklog(f.a, 1e15, std::nullopt);
    case Step::Priority:
        return f.actions.changePriority(f.a, { .important = false });
    case Step::DueDate:
        return f.actions.setDueDate(f.a, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    case Step::Delete:
        // Delete leaves the switch and falls through to the softDelete call, so every Step returns
        // a task.
        break;
    }
    return f.actions.softDelete(f.a);
}

} // namespace

class TestUndoableTaskActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachActionIsUndoneAndRedone_data();
    void eachActionIsUndoneAndRedone();
    void withoutAHistoryOnlyTheWriteRuns();
};

void TestUndoableTaskActions::eachActionIsUndoneAndRedone_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("label");
    QTest::newRow("tick") << Step::Tick << u"“A” ticked off"_s;
    QTest::newRow("to today") << Step::ToToday << u"“A” moved to today"_s;
    QTest::newRow("reorder") << Step::Reorder << u"“A” moved"_s;
    QTest::newRow("priority") << Step::Priority << u"Priority of “A” changed"_s;
    QTest::newRow("due date") << Step::DueDate << u"Due date of “A” changed"_s;
    // Undone twice over: each undo brings a copy back, each redo deletes the copy.
    QTest::newRow("delete") << Step::Delete << u"“A” deleted"_s;
}

void TestUndoableTaskActions::eachActionIsUndoneAndRedone()
{
    QFETCH(Step, step);
    QFETCH(QString, label);
    Actions f;
    QSignalSpy recorded(&f.history, &UndoHistory::recorded);
    const QString before = f.state();

    waitForTask(take(f, step));
    const QString after = f.state();
    // A step that changed nothing would make the undo checks pass trivially; on failure the
    // message shows the state found.
    QVERIFY2(after != before, qPrintable(after));
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded.first().first().toString(), label);

    // Two rounds check that undo and redo can be repeated; for a deletion each undo makes a fresh
    // copy and each redo deletes it.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(waitForTask(f.history.undo()), std::optional(label));
        QCOMPARE(f.state(), before);
        QCOMPARE(waitForTask(f.history.redo()), std::optional(label));
        QCOMPARE(f.state(), after);
    }
    // Nothing was left half-done on the way: exactly one live A, and no live copies beside it.
    QCOMPARE(f.data.tasks(u"deleted_at IS NULL"_s).size(), step == Step::Delete ? 1 : 2);
}

void TestUndoableTaskActions::withoutAHistoryOnlyTheWriteRuns()
{
    Actions f;
    // A null history: the action must still write, with nothing recorded.
    UndoableTaskActions alone(&f.tasks, nullptr);
    waitForTask(alone.setDone(f.a, true));
    QCOMPARE(f.liveA()->status, TaskStatus::Done);
}

QTEST_GUILESS_MAIN(TestUndoableTaskActions)
#include "tst_undoable_task_actions.moc"
