/*
 * Drives DoneController and ProgressController against the database of a DataFixture, reached
 * through Providers, with a test clock the fixture moves to place each completion at a chosen
 * moment. The controllers load after setProviders and update when the store changes, so results
 * are awaited with the QTRY macros. The tests cover the day headers of the done list (one task has
 * its done time cleared in SQL), bringing a task back to the top of the backlog with its message
 * and recorded event, the loading and empty states, and the points, streak and day goals the
 * progress sheet derives from completions.
 */
#include "data/providers.h"
#include "data_fixture.h"
#include "features/done/done_controller.h"
#include "features/done/progress_controller.h"
#include "l10n/language.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct DoneFixture
{
    DataFixture data;
    Providers providers { data.database(), data.clock() };

    // Blocks until the coroutine finishes and returns its value, so repository calls can be
    // written in sequence.
    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    TaskRepository &tasks() { return *providers.taskRepository(); }

    // Advancing the clock one second after each creation gives every task its own creation time,
    // so orders that depend on it are fixed.
    QString backlogTask(const QString &title)
    {
        const QString id = run(tasks().createInBacklog({ .title = title }));
        data.clock().advanceMs(1000);
        return id;
    }

    // Ticked off at `moment`; the clock returns to the test's "now" afterwards.
    QString doneAt(const QString &title, const QDateTime &moment)
    {
        const QDateTime now = data.clock().now();
        const QString id = backlogTask(title);
        data.clock().set(moment);
        run(tasks().moveToToday(id));
        run(tasks().setDone(id, true));
        // One second after the saved reading is where backlogTask left the clock, so the next
        // task's creation time still follows this one's.
        data.clock().set(now.addSecs(1));
        return id;
    }
};

// Each row as "label (count)" for headers and the title for tasks.
QStringList shown(DoneController &controller)
{
    QStringList result;
    for (const DoneRow &row : controller.rows()->rows())
        result.append(
            row.kind == DoneRow::Kind::Header ? u"%1 (%2)"_s.arg(row.label).arg(row.count) : row.title);
    return result;
}

} // namespace

class TestDoneController : public QObject
{
    Q_OBJECT

    // English unless a test switches; the texts are the source texts then.
    LanguageSwitcher m_language;

private Q_SLOTS:
    // Every test starts in English, since one test switches to German halfway.
    void init() { m_language.apply(Language::english); }
    void groupsTheStoresDoneListByDay();
    void bringBackPutsTheTaskOnTopOfTheBacklog();
    void emptyDoneList();
    void progressFollowsTheGraph();
};

void TestDoneController::groupsTheStoresDoneListByDay()
{
    DoneFixture f;
    f.doneAt(u"Two days ago"_s, at(2026, 3, 10, 9));
    f.doneAt(u"Yesterday evening"_s, at(2026, 3, 11, 22, 30));
    f.doneAt(u"After midnight"_s, at(2026, 3, 12, 0, 5));
    f.doneAt(u"This morning"_s, at(2026, 3, 12, 9));
    const QString undated = f.doneAt(u"Undated"_s, at(2026, 3, 12, 9, 30));
    // Clearing done_at in SQL gives a done task without a date, which is expected under No date,
    // last.
    f.data.sql([undated](SqlConnection &c) {
        c.execute(u"UPDATE tasks SET done_at = NULL WHERE id = ?"_s, { undated });
    });

    DoneController controller;
    controller.setProviders(&f.providers);
    // The count of 5 includes the undated task.
    QTRY_COMPARE(controller.taskCount(), 5);
    // Today lists the later completion first; 0:05 on the 12th counts as today, not as yesterday.
    QTRY_COMPARE(shown(controller),
        (QStringList { u"Today (2)"_s, u"This morning"_s, u"After midnight"_s, u"Yesterday (1)"_s,
            u"Yesterday evening"_s, u"Tuesday, March 10, 2026 (1)"_s, u"Two days ago"_s, u"No date (1)"_s,
            u"Undated"_s }));
    // The header is already German at the next read, with no wait, and the full date takes the
    // German form.
    m_language.apply(Language::german);
    QCOMPARE(shown(controller).at(5), u"Dienstag, 10. März 2026 (1)"_s);
}

void TestDoneController::bringBackPutsTheTaskOnTopOfTheBacklog()
{
    DoneFixture f;
    f.backlogTask(u"Older"_s);
    f.backlogTask(u"Newer"_s);
    const QString id = f.doneAt(u"Pay rent"_s, at(2026, 3, 12, 9));
    f.doneAt(u"Stays done"_s, at(2026, 3, 12, 9, 30));

    DoneController controller;
    controller.setProviders(&f.providers);
    QTRY_COMPARE(controller.taskCount(), 2);
    QSignalSpy messages(&controller, &DoneController::broughtBack);
    controller.bringBack(id);
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.first().first().toString(), u"\"Pay rent\" is back in your backlog"_s);
    // Only Stays done is left in the list.
    QTRY_COMPARE(shown(controller), (QStringList { u"Today (1)"_s, u"Stays done"_s }));
    // Pay rent goes back to the top of the manual backlog order, ahead of the two tasks that never
    // left it.
    QCOMPARE(titlesOf(firstValue(f.tasks().watchBacklog(BacklogSort::Manual))),
        (QStringList { u"Pay rent"_s, u"Newer"_s, u"Older"_s }));
    // The last event recorded for the task is the status change back from done.
    QCOMPARE(f.data.eventsOf(id).last(), u"status|restored|-"_s);
}

void TestDoneController::emptyDoneList()
{
    DoneFixture f;
    f.backlogTask(u"Open"_s);
    DoneController controller;
    // Before providers are set, the controller reports that it is loading.
    QVERIFY(controller.loading());
    controller.setProviders(&f.providers);
    QTRY_VERIFY(controller.loaded());
    // The open backlog task is not counted: no rows, no headers and no error text.
    QCOMPARE(controller.taskCount(), 0);
    QCOMPARE(controller.rows()->count(), 0);
    QCOMPARE(controller.errorText(), QString());
}

void TestDoneController::progressFollowsTheGraph()
{
    DoneFixture f;
    ProgressController progress;
    progress.setProviders(&f.providers);
    QVERIFY(!progress.hasProgress());
    // Yesterday fully done: 2 + 10 (start task first) + 20 (full day) = 32 points, a streak of 1.
    f.doneAt(u"Yesterday's task"_s, at(2026, 3, 11, 9));
    QTRY_VERIFY(progress.hasProgress());
    // The streak is read from the planning values first, then as text; each is awaited because
    // updates arrive later.
    QTRY_COMPARE(f.providers.planningValues().streak(), 1);
    QTRY_COMPARE(progress.streakText(), ProgressTexts::streakText(1));
    QCOMPARE(progress.pointsText(), u"32 points"_s);
    // Level 1 ends at 100 points, so 32 points give 0.32.
    QCOMPARE(progress.levelProgress(), 0.32);
    QCOMPARE(progress.dayGoalsText(), ProgressTexts::dayGoalsText(1));
    // Nothing is planned for today yet; moving a new task to today makes today open.
    QVERIFY(!progress.todayOpen());
    const QString open = f.backlogTask(u"Today's task"_s);
    f.run(f.tasks().moveToToday(open));
    QTRY_VERIFY(progress.todayOpen());
}

QTEST_MAIN(TestDoneController)
#include "tst_done_controller.moc"
