/*
 * Drives the focus controller against a real store through the fixture, whose stopwatch reads a
 * monotonic counter that the test moves by hand. Each test plans today's list, attaches a
 * controller and moves the counter. It then checks the booked actual minutes, the current task,
 * the counts and the focus events. Writes started by the controller land asynchronously, so
 * results are awaited with QTRY_ checks or by running finish() to the end. Time must be advanced
 * before done(), later() or finish(), or the booking will not include it.
 */
#include "focus_fixture.h"

#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty optional means nothing was ever booked. The task must exist, because the lookup is
// dereferenced directly.
std::optional<int> actualMinutesOf(FocusFixture &f, const QString &id)
{
    return f.data.task(id)->actualMinutes;
}

// Only focus start and postpone events are read, so status changes written by done() or by the
// fixture stay out of the list.
QStringList focusEvents(FocusFixture &f, const QString &id)
{
    return f.data.events(u"task_id = '%1' AND type IN ('focusStarted', 'focusPostponed')"_s.arg(id));
}

} // namespace

class TestFocusController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closingBooksTheMeasuredTime_data();
    void closingBooksTheMeasuredTime();
    void doneBooksTicksOffAndStartsTheNextAtZero();
    void changeElsewhereBooksToThePreviousTask();
    void destroyingThePageBeforeTheStoreClosesKeepsTheTime();
    void quittingTheAppBooksTheTime();
    void laterMovesTheTaskBehindTheLast();
    void noLaterWithOneOpenTask();
    void allDoneShowsTheDayComplete();
    void doneCountIncludesEarlierDoneTasks();
    void emptyListIsNotADayComplete();
    void focusStartedOncePerTaskAndDay();
    void currentTaskFields();
};

// Pause time is not counted: 15 minutes running, a 10 minute pause and 15 more minutes books 30.
// The rows at 20, 89 and 90 seconds pin the rounding; under half a minute books nothing, so the
// field stays empty rather than 0.
void TestFocusController::closingBooksTheMeasuredTime_data()
{
    QTest::addColumn<std::optional<int>>("existing");
    QTest::addColumn<int>("runSeconds");
    QTest::addColumn<int>("pauseSeconds");
    QTest::addColumn<int>("runAfterSeconds");
    QTest::addColumn<std::optional<int>>("expected");

    QTest::newRow("20 s: nothing written") << std::optional<int>() << 20 << 0 << 0 << std::optional<int>();
    QTest::newRow("89 s: 1 min") << std::optional<int>() << 89 << 0 << 0 << std::optional(1);
    QTest::newRow("90 s: 2 min") << std::optional<int>() << 90 << 0 << 0 << std::optional(2);
    QTest::newRow("40 min with a 10 min pause: 30")
        << std::optional<int>() << 15 * 60 << 10 * 60 << 15 * 60 << std::optional(30);
    // A booking adds to what was stored: 25 + 15 = 40.
    QTest::newRow("25 measured before, 15 more: 40")
        << std::optional(25) << 15 * 60 << 0 << 0 << std::optional(40);
}

void TestFocusController::closingBooksTheMeasuredTime()
{
    QFETCH(std::optional<int>, existing);
    QFETCH(int, runSeconds);
    QFETCH(int, pauseSeconds);
    QFETCH(int, runAfterSeconds);
    QFETCH(std::optional<int>, expected);

    FocusFixture f;
    const QString id = f.todayTask(u"Write report"_s);
    if (existing)
        f.run(f.tasks().addActualMinutes(id, *existing));
    // Kept to show that a close which books nothing leaves the row untouched, update time
    // included.
    const QDateTime updatedBefore = f.data.task(id)->updatedAt;

    FocusController controller;
    // The stopwatch starts by itself once the first open task is current, which the running check
    // below relies on.
    f.attach(controller);
    QCOMPARE(controller.currentTaskId(), id);
    QVERIFY(controller.running());
    f.advanceSeconds(runSeconds);
    if (pauseSeconds > 0) {
        controller.togglePause();
        QVERIFY(!controller.running());
        f.advanceSeconds(pauseSeconds);
        controller.togglePause();
    }
    f.advanceSeconds(runAfterSeconds);
    f.run(controller.finish());

    QCOMPARE(actualMinutesOf(f, id), expected);
    // Only the 20 s row gets here: when nothing is booked, no write happens at all.
    if (expected == existing)
        QCOMPARE(f.data.task(id)->updatedAt, updatedBefore);
    // Finished: nothing more is measured or booked.
    f.advanceMinutes(10);
    // After finish the stopwatch stays stopped, so the ten extra minutes must not be added by a
    // second finish.
    QVERIFY(!controller.running());
    f.run(controller.finish());
    QCOMPARE(actualMinutesOf(f, id), expected);
}

// done() ticks off the current task, books its minutes and restarts the stopwatch at zero for the
// next one. Ticking off the last task completes the day without touching the first task's booking.
void TestFocusController::doneBooksTicksOffAndStartsTheNextAtZero()
{
    FocusFixture f;
    const QString first = f.todayTask(u"First"_s);
    const QString second = f.todayTask(u"Second"_s);
    FocusController controller;
    f.attach(controller);
    QCOMPARE(controller.currentTaskId(), first);

    f.advanceMinutes(5);
    QCOMPARE(controller.elapsedText(), u"05:00"_s);
    controller.done();
    // done() works asynchronously, so the test waits for the switch and for busy to clear before
    // it reads the fresh elapsed text.
    QTRY_COMPARE(controller.currentTaskId(), second);
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(controller.elapsedText(), u"00:00"_s);
    QCOMPARE(f.data.task(first)->status, TaskStatus::Done);
    QCOMPARE(actualMinutesOf(f, first), std::optional(5));

    f.advanceMinutes(2);
    controller.done();
    QTRY_VERIFY(controller.dayComplete());
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(actualMinutesOf(f, second), std::optional(2));
    QCOMPARE(actualMinutesOf(f, first), std::optional(5));
}

// A repository write that ticks off the current task reaches the controller through its watch of
// today's list. The controller books the 3 minutes to that task and starts timing the next one.
void TestFocusController::changeElsewhereBooksToThePreviousTask()
{
    FocusFixture f;
    const QString first = f.todayTask(u"First"_s);
    const QString second = f.todayTask(u"Second"_s);
    FocusController controller;
    f.attach(controller);
    f.advanceMinutes(3);
    f.run(f.tasks().setDone(first, true)); // ticked off on another screen or device
    QTRY_COMPARE(controller.currentTaskId(), second);
    QTRY_COMPARE(actualMinutesOf(f, first), std::optional(3));

    f.advanceMinutes(4);
    f.run(controller.finish());
    QCOMPARE(actualMinutesOf(f, second), std::optional(4));
    QCOMPARE(actualMinutesOf(f, first), std::optional(3));
}

// Closing the window tears the pages down before the store; the booking must still reach the file.
void TestFocusController::destroyingThePageBeforeTheStoreClosesKeepsTheTime()
{
    // Builds its own file-backed store instead of the fixture, so the store can be closed and
    // reopened to see what truly reached the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tavrel.sqlite"_s);
    FixedClock clock(at(2026, 3, 12));
    QString id;
    {
        AppDatabase database(path);
        Providers providers(&database, clock);
        id = waitForTask(providers.taskRepository()->createInBacklog({ .title = u"Plan trip"_s }));
        waitForTask(providers.taskRepository()->moveToToday(id));
        // The counter lives in this scope, so the controller that captures it by reference is
        // deleted inside the scope.
        qint64 monotonic = 0;
        auto *controller = new FocusController;
        controller->setTimeSource([&monotonic] { return monotonic; });
        controller->setProviders(&providers);
        QTRY_COMPARE(controller->currentTaskId(), id);
        monotonic += 7 * 60'000;
        // Deleting the controller after 7 minutes must start the booking, and the store's teardown
        // at the closing brace must still carry it to the file.
        delete controller;
        // No event loop runs from here until the store has closed.
    }
    // A fresh store on the same file proves the 7 minutes were persisted, not only held in memory.
    AppDatabase reopened(path);
    const auto minutes = waitForTask(reopened.read([id](SqlConnection &c) {
        return c.select(u"SELECT actual_minutes FROM tasks WHERE id = ?"_s, { id }).first().at(0).toInt();
    }));
    QCOMPARE(minutes, 7);
}

// Closing the last window quits the event loop; the controller books before anything is torn down.
void TestFocusController::quittingTheAppBooksTheTime()
{
    FocusFixture f;
    const QString id = f.todayTask(u"Plan trip"_s);
    FocusController controller;
    f.attach(controller);
    f.advanceMinutes(12);
    // The zero timer quits the loop right after exec starts. The controller must react by stopping
    // the stopwatch and booking the 12 minutes, which may land after exec returns.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!controller.running());
    QTRY_COMPARE(actualMinutesOf(f, id), std::optional(12));
}

void TestFocusController::laterMovesTheTaskBehindTheLast()
{
    FocusFixture f;
    f.todayTask(u"One"_s, {}, true);
    const QString second = f.todayTask(u"Two"_s);
    const QString third = f.todayTask(u"Three"_s);
    f.todayTask(u"Four"_s);
    f.todayTask(u"Five"_s);
    FocusController controller;
    f.attach(controller);
    QCOMPARE(controller.currentTaskId(), second);
    QVERIFY(controller.postponeOffered());

    // Waits for Two's start event, so the postpone event is written after it and the expected
    // order holds.
    QTRY_COMPARE(focusEvents(f, second).size(), 1);
    f.advanceMinutes(6);
    // Two is current because One is already done; later() books 6 minutes and moves Two behind the
    // last task.
    controller.later();
    QTRY_COMPARE(controller.currentTaskId(), third);
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(f.todayTitles(), (QStringList { u"One"_s, u"Three"_s, u"Four"_s, u"Five"_s, u"Two"_s }));
    QCOMPARE(actualMinutesOf(f, second), std::optional(6));
    // The rank is counted over the whole list, done task included: Two goes from place 2 to place
    // 5.
    QCOMPARE(focusEvents(f, second),
        (QStringList { u"focusStarted||2026-03-12"_s, u"focusPostponed|2 → 5|2026-03-12"_s }));
}

void TestFocusController::noLaterWithOneOpenTask()
{
    FocusFixture f;
    f.todayTask(u"Done already"_s, {}, true);
    const QString last = f.todayTask(u"Last one"_s);
    FocusController controller;
    f.attach(controller);
    QCOMPARE(controller.currentTaskId(), last);
    QVERIFY(!controller.postponeOffered());
    // Read before later(), so the test can show that later() left the position unchanged.
    const std::optional<double> position = f.data.task(last)->dayPosition;
    // Only one task is open, so later() is not offered and must neither move the task nor write a
    // postpone event.
    controller.later();
    QCOMPARE(f.data.task(last)->dayPosition, position);
    QTRY_COMPARE(focusEvents(f, last), QStringList { u"focusStarted||2026-03-12"_s });
}

void TestFocusController::allDoneShowsTheDayComplete()
{
    FocusFixture f;
    f.todayTask(u"First"_s);
    f.todayTask(u"Second"_s);
    FocusController controller;
    f.attach(controller);
    QVERIFY(!controller.dayComplete());
    controller.done();
    QTRY_VERIFY(!controller.busy());
    // doneCount is awaited too, because it follows the store's answer to done().
    QTRY_COMPARE(controller.doneCount(), 1);
    controller.done();
    QTRY_VERIFY(controller.dayComplete());
    QCOMPARE(controller.doneCount(), 2);
    QCOMPARE(controller.totalCount(), 2);
    QCOMPARE(controller.currentTaskId(), QString());
}

void TestFocusController::doneCountIncludesEarlierDoneTasks()
{
    FocusFixture f;
    f.todayTask(u"A"_s, {}, true);
    f.todayTask(u"B"_s);
    f.todayTask(u"C"_s, {}, true);
    f.todayTask(u"D"_s);
    FocusController controller;
    f.attach(controller);
    // Tasks ticked off before attaching count as done; the current task is the first open one in
    // list order, B.
    QCOMPARE(controller.doneCount(), 2);
    QCOMPARE(controller.totalCount(), 4);
    QCOMPARE(controller.openCount(), 2);
    QCOMPARE(controller.title(), u"B"_s);
}

void TestFocusController::emptyListIsNotADayComplete()
{
    FocusFixture f;
    FocusController controller;
    f.attach(controller);
    QCOMPARE(controller.totalCount(), 0);
    QVERIFY(!controller.dayComplete());
    QVERIFY(!controller.running());
    // On an empty day, done() and finish() must write no status event and book nothing.
    controller.done(); // nothing to tick off
    f.run(controller.finish());
    QCOMPARE(f.data.events(u"type = 'status'"_s), QStringList());
}

void TestFocusController::focusStartedOncePerTaskAndDay()
{
    FocusFixture f;
    const QString first = f.todayTask(u"First"_s);
    const QString second = f.todayTask(u"Second"_s);
    {
        FocusController controller;
        f.attach(controller);
        // Waiting for the first start event keeps it from being written after the second visit
        // begins.
        QTRY_COMPARE(focusEvents(f, first).size(), 1);
        f.run(controller.finish());
    }
    {
        // A second visit the same day notes nothing new for the same task.
        FocusController controller;
        f.attach(controller);
        // Each later() moves the current task behind the other one in this two-task list, so First
        // and Second swap twice.
        controller.later();
        QTRY_COMPARE(controller.currentTaskId(), second);
        QTRY_COMPARE(focusEvents(f, second), QStringList { u"focusStarted||2026-03-12"_s });
        controller.later(); // back to the first task within the same visit
        QTRY_COMPARE(controller.currentTaskId(), first);
        QTRY_VERIFY(!controller.busy());
        f.run(controller.finish());
    }
    // Each task keeps a single start event for the day. Each postpone moved the current task from
    // place 1 to place 2 of two.
    QCOMPARE(focusEvents(f, first),
        (QStringList { u"focusStarted||2026-03-12"_s, u"focusPostponed|1 → 2|2026-03-12"_s }));
    QCOMPARE(focusEvents(f, second),
        (QStringList { u"focusStarted||2026-03-12"_s, u"focusPostponed|1 → 2|2026-03-12"_s }));
}

void TestFocusController::currentTaskFields()
{
    FocusFixture f;
    const QString id = f.todayTask(
        u"Call the bank"_s, { .note = u"About the card"_s, .estimatedMinutes = 30, .important = true });
    // Priority is set through the repository before attaching, so the controller must show it on
    // its first load.
    f.run(f.tasks().setPriorityLevel(id, 2));
    FocusController controller;
    f.attach(controller);
    QCOMPARE(controller.title(), u"Call the bank"_s);
    QCOMPARE(controller.note(), u"About the card"_s);
    QVERIFY(controller.important());
    QVERIFY(!controller.urgent());
    QCOMPARE(controller.priorityLevel(), QVariant(2));
    QCOMPARE(controller.estimateText(), u"/ 30 min"_s);
    // The setters write back through the store asynchronously, hence the waits; an empty QVariant
    // clears the priority.
    controller.setUrgent(true);
    QTRY_VERIFY(controller.urgent());
    controller.setPriorityLevel(QVariant());
    QTRY_VERIFY(controller.priorityLevel().isNull());
}

QTEST_MAIN(TestFocusController)
#include "tst_focus_controller.moc"
