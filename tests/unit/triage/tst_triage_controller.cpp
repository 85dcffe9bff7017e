/*
 * Tests TriageController over a real store reached through the fixture's providers. Each test
 * creates tasks, passes the providers to a controller with setProviders, and waits until the
 * loaded backlog matches the store. It then checks the start screen (counts per level, whether
 * fine sort is offered) or starts a runner and checks its queue and the positions it writes.
 * startAssigning emits runnerStarted at once, while startFineSort is awaited with a wait on the
 * spy. One case covers a store that changed after the start screen last loaded.
 */
#include "features/triage/triage_controller.h"
#include "triage_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Waits until the controller shows the backlog as the store holds it.
void waitForBacklog(TriageController &controller, int size)
{
    // loading turning false is not enough on its own, because the count can still lag behind. Both
    // conditions are polled.
    QTRY_VERIFY(!controller.loading());
    QTRY_COMPARE(controller.backlogCount(), size);
}

// Reads each task's stored backlogPosition after the run's writes; -1 marks a task with no
// position.
QList<double> positionsOf(TriageFixture &f, const QStringList &ids)
{
    QList<double> positions;
    for (const QString &id : ids)
        positions.append(f.stored(id).backlogPosition.value_or(-1));
    return positions;
}

} // namespace

// The start screen over the provider graph: level counts, the two ways into the runner, and a
// complete fine-sort run.
class TestTriageController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each level is listed once, in ascending order, with its letter (1 is A, 3 is C) and its
    // count. The unlevelled task counts toward backlogCount but toward no level.
    void countsLevelsInAscendingOrder()
    {
        TriageFixture f;
        f.levelled(u"c1"_s, 3);
        f.levelled(u"a1"_s, 1);
        f.levelled(u"c2"_s, 3);
        f.levelled(u"none"_s, std::nullopt);
        TriageController controller;
        controller.setProviders(&f.providers);
        waitForBacklog(controller, 4);
        // Fine sort is offered here, where levelled tasks exist; noLevelNoFineSort shows the
        // unlevelled case.
        QVERIFY(controller.fineSortAvailable());
        const QVariantList levels = controller.levels();
        QCOMPARE(levels.size(), 2);
        QCOMPARE(levels[0].toMap(),
            (QVariantMap { { u"level"_s, 1 }, { u"letter"_s, u"A"_s }, { u"count"_s, 1 } }));
        QCOMPARE(levels[1].toMap(),
            (QVariantMap { { u"level"_s, 3 }, { u"letter"_s, u"C"_s }, { u"count"_s, 2 } }));
    }

    void noLevelNoFineSort()
    {
        TriageFixture f;
        f.levelled(u"a"_s, std::nullopt);
        TriageController controller;
        controller.setProviders(&f.providers);
        waitForBacklog(controller, 1);
        QVERIFY(!controller.fineSortAvailable());
        QVERIFY(controller.levels().isEmpty());
    }

    void emptyBacklogStartsNothing()
    {
        TriageFixture f;
        TriageController controller;
        controller.setProviders(&f.providers);
        QTRY_VERIFY(!controller.loading());
        QSignalSpy starts(&controller, &TriageController::runnerStarted);
        // With an empty backlog, startAssigning emits no runnerStarted.
        controller.startAssigning();
        QCOMPARE(starts.size(), 0);
    }

    void assigningTakesTheBacklogInItsShownOrder()
    {
        TriageFixture f;
        f.levelled(u"older"_s, std::nullopt);
        // The important and urgent task does not jump ahead. Under the Newest sort, the queue
        // below follows creation order, newest first, as the backlog shows it.
        f.levelled(u"pressing"_s, std::nullopt, { .important = true, .urgent = true });
        f.levelled(u"newest"_s, std::nullopt);
        f.run(f.settings().setBacklogSort(BacklogSort::Newest));
        TriageController controller;
        controller.setProviders(&f.providers);
        waitForBacklog(controller, 3);
        QSignalSpy starts(&controller, &TriageController::runnerStarted);
        controller.startAssigning();
        QCOMPARE(starts.size(), 1);
        TriageRunnerController *runner = controller.runner();
        // A runner started by startAssigning is not in fine-sort mode.
        QVERIFY(!runner->fineSort());
        QCOMPARE(titlesOf(runner->queue()), (QStringList { u"newest"_s, u"pressing"_s, u"older"_s }));
    }

    void fineSortFiveTasks()
    {
        TriageFixture f;
        QStringList ids;
        for (const QString &title : { u"t5"_s, u"t4"_s, u"t3"_s, u"t2"_s, u"t1"_s })
            ids.prepend(f.levelled(title, 2));
        // The level-3 task and the unlevelled task count toward the 7 but stay out of the level-2
        // queue.
        f.levelled(u"other level"_s, 3);
        f.levelled(u"no level"_s, std::nullopt);
        TriageController controller;
        controller.setProviders(&f.providers);
        waitForBacklog(controller, 7);

        QSignalSpy starts(&controller, &TriageController::runnerStarted);
        // The level number is the argument, and the runner starts asynchronously.
        controller.startFineSort(2);
        QVERIFY(starts.wait());
        TriageRunnerController *runner = controller.runner();
        QVERIFY(runner->fineSort());
        QCOMPARE(runner->levelLetter(), u"B"_s);
        QCOMPARE(titlesOf(runner->queue()), (QStringList { u"t1"_s, u"t2"_s, u"t3"_s, u"t4"_s, u"t5"_s }));

        // low, high, high, middle, low
        for (int key : { Qt::Key_3, Qt::Key_1, Qt::Key_1, Qt::Key_2, Qt::Key_3 })
            QVERIFY(runner->handleKey(key));
        QVERIFY(runner->finished());
        // Keys 3, 1, 1, 2, 3 put t1 and t5 in the low bucket, t2 and t3 in the high one and t4 in
        // the middle one. The expected values fit the bucket base (0, 1'000'000 or 2'000'000) plus
        // the number of cards placed before it. For example, t4 is the fourth placed, so it gets
        // 1'000'000 + 3.
        QCOMPARE(positionsOf(f, ids), (QList<double> { 2'000'000, 1, 2, 1'000'003, 2'000'004 }));
        QStringList order = titlesOf(f.backlog());
        // Tasks of other levels share the backlog, so only the t-titled tasks are kept.
        order.removeIf([](const QString &title) { return !title.startsWith(u't'); });
        // Sorted by the new positions: t2 at 1, t3 at 2, t4 at 1'000'003, t1 at 2'000'000 and t5
        // at 2'000'004.
        QCOMPARE(order, (QStringList { u"t2"_s, u"t3"_s, u"t4"_s, u"t1"_s, u"t5"_s }));
    }

    void skippedTasksKeepTheirPlaceInFineSort()
    {
        TriageFixture f;
        const QString second = f.levelled(u"second"_s, 1);
        const QString first = f.levelled(u"first"_s, 1);
        // The position "second" held before the run, used to show that a skip writes nothing.
        const double kept = *f.stored(second).backlogPosition;
        TriageController controller;
        controller.setProviders(&f.providers);
        waitForBacklog(controller, 2);
        QSignalSpy starts(&controller, &TriageController::runnerStarted);
        controller.startFineSort(1);
        QVERIFY(starts.wait());
        // Key 2 places "first", the first card and first placed, in the middle bucket at
        // 1'000'000. The following Space skips "second".
        QVERIFY(controller.runner()->handleKey(Qt::Key_2));
        QVERIFY(controller.runner()->handleKey(Qt::Key_Space));
        QCOMPARE(f.stored(first).backlogPosition, std::optional(1'000'000.0));
        QCOMPARE(f.stored(second).backlogPosition, std::optional(kept));
    }

    void levelChangedMeanwhileOpensNothing()
    {
        TriageFixture f;
        const QString a = f.levelled(u"a"_s, 4);
        const QString b = f.levelled(u"b"_s, 4);
        TriageController controller;
        controller.setProviders(&f.providers);
        waitForBacklog(controller, 2);
        QCOMPARE(controller.levels().size(), 1);

        // Changed elsewhere while the sheet is open: the writes are queued in the store, the start
        // screen has not caught up with them when the level is chosen.
        QCoro::Task<void> relevel = f.tasks().setPriorityLevel(a, 1);
        QCoro::Task<void> tickOff = f.tasks().setDone(b, true);
        // The start screen still shows letter D, because it has not seen the queued writes.
        QCOMPARE(controller.levels().first().toMap().value(u"letter"_s), u"D"_s);

        QSignalSpy starts(&controller, &TriageController::runnerStarted);
        QSignalSpy busy(&controller, &TriageController::busyChanged);
        // startFineSort turns busy, finds no task left at level 4 once the queued writes apply,
        // and clears busy without starting a runner. That gives two busyChanged signals and no
        // runnerStarted.
        controller.startFineSort(4);
        QVERIFY(controller.busy());
        QTRY_VERIFY(!controller.busy());
        QCOMPARE(busy.size(), 2);
        QCOMPARE(starts.size(), 0);
        // Completing the writes afterwards leaves the runner empty.
        f.run(std::move(relevel));
        f.run(std::move(tickOff));
        QCOMPARE(controller.runner()->count(), 0);
    }

    void projectNameOnlyForActiveProjects()
    {
        TriageFixture f;
        ProjectRepository &projects = *f.providers.projectRepository();
        const QString active = f.run(projects.create(u"Garden"_s));
        const QString archived = f.run(projects.create(u"Old"_s));
        // Archiving arrives only by sync; written here as the sync would.
        f.data.sql([archived](SqlConnection &c) {
            c.execute(u"UPDATE projects SET archived = 1 WHERE id = ?"_s, { archived });
        });
        f.levelled(u"archived"_s, std::nullopt, { .projectId = archived });
        f.levelled(u"in garden"_s, std::nullopt, { .projectId = active });
        TriageController controller;
        controller.setProviders(&f.providers);
        waitForBacklog(controller, 2);
        // Waits until the project list holds only the active project, so the runner can look up
        // names.
        QTRY_VERIFY(f.providers.goalsAndProjects().projects()
            && f.providers.goalsAndProjects().projects()->size() == 1);
        controller.startAssigning();
        TriageRunnerController *runner = controller.runner();
        // "in garden" is newest and comes first, so it shows Garden. The archived project's task
        // then shows no project name.
        QCOMPARE(runner->card().value(u"projectName"_s).toString(), u"Garden"_s);
        runner->skip();
        QCOMPARE(runner->card().value(u"projectName"_s).toString(), QString());
    }
};

QTEST_GUILESS_MAIN(TestTriageController)
#include "tst_triage_controller.moc"
