/*
 * Tests TriageRunnerController on its own over a real store. start takes a fixed queue and an
 * optional level: a level means fine sort, none means assigning levels. Each decision, made by key
 * or by a choose method, writes through the task repository and moves index forward. index
 * reaching the queue size means finished. The key table gives, for each mode and for the finished
 * state, whether a key is consumed, the new index and what is stored. The other tests cover going
 * back, a queue that ignores later store changes, and decisions from the wrong mode.
 */
#include "features/triage/triage_runner_controller.h"
#include "triage_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The runner on its own, over a real store: which keys it takes in which state, and what each
// decision writes.
class TestTriageRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyTable_data();
    void keyTable();
    void levelOnTheLastCardFinishes();
    void backOnTheFirstCardIsConsumedAndDoesNothing();
    void backShowsTheQueueCopyNotTheStore();
    void queueIsFixedAtStart();
    void buttonsFollowTheMode();
};

void TestTriageRunner::keyTable_data()
{
    QTest::addColumn<bool>("fineSort");
    QTest::addColumn<int>("startIndex"); // 2 is finished
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<int>("indexAfter");
    // What the task at startIndex holds afterwards: "level:N", "level:none", "position:P", "done" or
    // "unchanged".
    QTest::addColumn<QString>("stored");

    // Named booleans keep the mode column readable in the rows below.
    const bool assign = false;
    const bool fine = true;
    // Returns the QTestData reference, so the columns can be chained onto it.
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    // In assigning mode the letters set levels (A is 1, B is 2, D is 4). 0 and N clear the level.
    row("assign: A sets level 1") << assign << 1 << int(Qt::Key_A) << false << true << 2 << u"level:1"_s;
    row("assign: B sets level 2") << assign << 1 << int(Qt::Key_B) << false << true << 2 << u"level:2"_s;
    row("assign: D sets level 4") << assign << 1 << int(Qt::Key_D) << false << true << 2 << u"level:4"_s;
    row("assign: 0 removes the level")
        << assign << 1 << int(Qt::Key_0) << false << true << 2 << u"level:none"_s;
    row("assign: N removes the level")
        << assign << 1 << int(Qt::Key_N) << false << true << 2 << u"level:none"_s;
    // E marks the task done, and does so in both modes.
    row("assign: E is done") << assign << 1 << int(Qt::Key_E) << false << true << 2 << u"done"_s;
    row("assign: Space skips") << assign << 1 << int(Qt::Key_Space) << false << true << 2 << u"unchanged"_s;
    row("assign: S skips") << assign << 1 << int(Qt::Key_S) << false << true << 2 << u"unchanged"_s;
    // Going back from index 1 returns to 0 and writes nothing.
    row("assign: Backspace goes back")
        << assign << 1 << int(Qt::Key_Backspace) << false << true << 0 << u"unchanged"_s;
    row("assign: Left goes back") << assign << 1 << int(Qt::Key_Left) << false << true << 0 << u"unchanged"_s;
    // Digits belong to fine sort and are not consumed in assigning mode. Escape is not consumed
    // either, so it stays available to whatever handles it next.
    row("assign: 1 is ignored") << assign << 1 << int(Qt::Key_1) << false << false << 1 << u"unchanged"_s;
    row("assign: F is ignored") << assign << 1 << int(Qt::Key_F) << false << false << 1 << u"unchanged"_s;
    row("assign: Escape is left alone")
        << assign << 1 << int(Qt::Key_Escape) << false << false << 1 << u"unchanged"_s;
    // An auto-repeated key is not consumed, so holding a key down does not decide the following
    // cards.
    row("assign: a held A repeats nothing")
        << assign << 1 << int(Qt::Key_A) << true << false << 1 << u"unchanged"_s;
    // Keys 1, 2 and 3 map to the bucket bases 0, 1'000'000 and 2'000'000. The card before was
    // skipped and none was placed, so no offset is added.
    row("fine: 1 is high") << fine << 1 << int(Qt::Key_1) << false << true << 2 << u"position:0"_s;
    row("fine: 2 is middle") << fine << 1 << int(Qt::Key_2) << false << true << 2 << u"position:1000000"_s;
    row("fine: 3 is low") << fine << 1 << int(Qt::Key_3) << false << true << 2 << u"position:2000000"_s;
    row("fine: 4 is ignored") << fine << 1 << int(Qt::Key_4) << false << false << 1 << u"unchanged"_s;
    row("fine: A is ignored") << fine << 1 << int(Qt::Key_A) << false << false << 1 << u"unchanged"_s;
    row("fine: 0 is ignored") << fine << 1 << int(Qt::Key_0) << false << false << 1 << u"unchanged"_s;
    row("fine: N is ignored") << fine << 1 << int(Qt::Key_N) << false << false << 1 << u"unchanged"_s;
    row("fine: E is done") << fine << 1 << int(Qt::Key_E) << false << true << 2 << u"done"_s;
    row("fine: Space skips") << fine << 1 << int(Qt::Key_Space) << false << true << 2 << u"unchanged"_s;
    row("fine: Backspace goes back") << fine << 1 << int(Qt::Key_Backspace) << false << true << 0
                                     << u"unchanged"_s;
    // Once finished, decision keys are refused. Space and S are consumed without skipping, and
    // Backspace returns to the last card at index 1.
    row("finished: A is ignored") << assign << 2 << int(Qt::Key_A) << false << false << 2 << u"unchanged"_s;
    row("finished: E is ignored") << assign << 2 << int(Qt::Key_E) << false << false << 2 << u"unchanged"_s;
    row("finished: 1 is ignored") << fine << 2 << int(Qt::Key_1) << false << false << 2 << u"unchanged"_s;
    row("finished: Space is taken, no skip")
        << assign << 2 << int(Qt::Key_Space) << false << true << 2 << u"unchanged"_s;
    row("finished: S is taken, no skip")
        << fine << 2 << int(Qt::Key_S) << false << true << 2 << u"unchanged"_s;
    row("finished: Backspace shows the last card")
        << assign << 2 << int(Qt::Key_Backspace) << false << true << 1 << u"unchanged"_s;
}

void TestTriageRunner::keyTable()
{
    QFETCH(bool, fineSort);
    QFETCH(int, startIndex);
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, consumed);
    QFETCH(int, indexAfter);
    QFETCH(QString, stored);

    TriageFixture f;
    // Made in reverse, because the backlog shows the newest first: the queue becomes first,
    // second.
    f.levelled(u"second"_s, 3);
    f.levelled(u"first"_s, 3);
    const QList<Task> queue = f.backlog();
    QCOMPARE(titlesOf(queue), (QStringList { u"first"_s, u"second"_s }));

    TriageRunnerController runner;
    runner.setTaskRepository(&f.tasks());
    // Level 3 matches the tasks' level for fine sort; nullopt starts assigning mode.
    runner.start(queue, fineSort ? std::optional(3) : std::nullopt);
    // Two skips reach index 2, the finished view.
    for (int i = 0; i < startIndex; ++i)
        runner.skip();
    QCOMPARE(runner.index(), startIndex);

    // On the finished view the card of interest is the last one.
    const Task before = queue[qMin(startIndex, 1)];
    f.data.clock().advanceMs(1000); // a write now would change updatedAt
    QCOMPARE(runner.handleKey(key, autoRepeat), consumed);
    QCOMPARE(runner.index(), indexAfter);
    QCOMPARE(runner.finished(), indexAfter == 2);

    const Task after = f.stored(before.id);
    // Starts from the task as it was and changes only the field the row names. Every other checked
    // field must match exactly.
    Task expected = before;
    if (stored.startsWith(u"level:"_s)) {
        const QString level = stored.mid(6);
        expected.priorityLevel = level == u"none"_s ? std::nullopt : std::optional(level.toInt());
    } else if (stored.startsWith(u"position:"_s)) {
        expected.backlogPosition = stored.mid(9).toDouble();
    } else if (stored == u"done"_s) {
        expected.status = TaskStatus::Done;
    }
    QCOMPARE(after.priorityLevel, expected.priorityLevel);
    QCOMPARE(after.backlogPosition, expected.backlogPosition);
    QCOMPARE(after.status, expected.status);
    // The clock was advanced, so any write on an unchanged row would show up as a new updatedAt.
    if (stored == u"unchanged"_s)
        QCOMPARE(after.updatedAt, before.updatedAt);
}

void TestTriageRunner::levelOnTheLastCardFinishes()
{
    TriageFixture f;
    f.levelled(u"b"_s, std::nullopt);
    f.levelled(u"a"_s, std::nullopt);
    TriageRunnerController runner;
    runner.setTaskRepository(&f.tasks());
    runner.start(f.backlog(), std::nullopt);
    QSignalSpy moves(&runner, &TriageRunnerController::indexChanged);

    QVERIFY(runner.handleKey(Qt::Key_S)); // skipped cards count as sorted too
    QVERIFY(!runner.finished());
    // A on the last card writes level 1 and finishes the run.
    QVERIFY(runner.handleKey(Qt::Key_A));
    QVERIFY(runner.finished());
    // Finished means index equals count (2), progress is 1.0 and the card is empty.
    QCOMPARE(runner.index(), 2);
    QCOMPARE(runner.count(), 2);
    QCOMPARE(runner.progress(), 1.0);
    QVERIFY(runner.card().isEmpty());
    // One indexChanged for the skip and one for the decision.
    QCOMPARE(moves.size(), 2);
    // The queue was a, then b: "a" was skipped and keeps no level, while "b" got level 1.
    QCOMPARE(f.stored(f.backlog().last().id).priorityLevel, std::optional(1));
    QCOMPARE(f.stored(f.backlog().first().id).priorityLevel, std::nullopt);
}

void TestTriageRunner::backOnTheFirstCardIsConsumedAndDoesNothing()
{
    TriageFixture f;
    f.levelled(u"only"_s, 2);
    TriageRunnerController runner;
    runner.setTaskRepository(&f.tasks());
    runner.start(f.backlog(), std::nullopt);
    QSignalSpy moves(&runner, &TriageRunnerController::indexChanged);
    // At index 0 there is nothing to go back to, yet both back keys are still consumed. Index and
    // indexChanged stay untouched.
    QVERIFY(!runner.canGoBack());
    QVERIFY(runner.handleKey(Qt::Key_Backspace));
    QVERIFY(runner.handleKey(Qt::Key_Left));
    QCOMPARE(runner.index(), 0);
    QCOMPARE(moves.size(), 0);
    QCOMPARE(runner.card().value(u"title"_s).toString(), u"only"_s);
}

void TestTriageRunner::backShowsTheQueueCopyNotTheStore()
{
    TriageFixture f;
    const QString id = f.levelled(u"task"_s, 4, { .note = u"a note"_s });
    f.levelled(u"later"_s, std::nullopt); // stands first: newer
    TriageRunnerController runner;
    runner.setTaskRepository(&f.tasks());
    runner.start(f.backlog(), std::nullopt);
    // Skips "later" to reach "task", which shows its starting letter D and its note.
    runner.skip();
    QCOMPARE(runner.card().value(u"levelLetter"_s).toString(), u"D"_s);
    QCOMPARE(runner.card().value(u"note"_s).toString(), u"a note"_s);
    // Writes level 1 at once and moves to the finished index 2.
    runner.chooseLevel(1);
    QCOMPARE(f.stored(id).priorityLevel, std::optional(1));
    // back returns to index 1 and touches only the index.
    runner.back();
    QVERIFY(runner.canGoBack());
    QCOMPARE(runner.index(), 1);
    // Nothing stored is undone, and the card still shows the level it had when the run started.
    QCOMPARE(runner.card().value(u"levelLetter"_s).toString(), u"D"_s);
    QCOMPARE(f.stored(id).priorityLevel, std::optional(1));
}

void TestTriageRunner::queueIsFixedAtStart()
{
    TriageFixture f;
    const QString first = f.levelled(u"x"_s, std::nullopt);
    TriageRunnerController runner;
    runner.setTaskRepository(&f.tasks());
    runner.start(f.backlog(), std::nullopt);
    // The new task and the delete both come after start. The count stays 1, and the card still
    // shows the deleted task.
    f.levelled(u"new"_s, std::nullopt);
    f.run(f.tasks().softDelete(first));
    QCOMPARE(runner.count(), 1);
    QCOMPARE(runner.card().value(u"taskId"_s).toString(), first);
}

void TestTriageRunner::buttonsFollowTheMode()
{
    // A decision that belongs to the other mode changes nothing, whichever way it comes in.
    TriageFixture f;
    const QString id = f.levelled(u"x"_s, 2);
    TriageRunnerController runner;
    runner.setTaskRepository(&f.tasks());
    // Passing level 2 starts fine-sort mode.
    runner.start(f.backlog(), 2);
    // chooseLevel is an assigning decision, so it leaves the index at 0.
    runner.chooseLevel(1);
    QCOMPARE(runner.index(), 0);
    runner.chooseBucket(3);
    QCOMPARE(runner.index(), 0);
    runner.chooseBucket(2);
    QVERIFY(runner.finished());
    // The task keeps its level 2; fine sort wrote only the low position 2'000'000, the same as key
    // 3.
    QCOMPARE(f.stored(id).backlogPosition, std::optional(2'000'000.0));
    QCOMPARE(f.stored(id).priorityLevel, std::optional(2));
    QCOMPARE(runner.bucketCount(), 1);
}

QTEST_GUILESS_MAIN(TestTriageRunner)
#include "tst_triage_runner.moc"
