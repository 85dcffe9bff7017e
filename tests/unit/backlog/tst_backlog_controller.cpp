/*
 * Tests BacklogController over a ScreenFixture: search, due-only and project filters, the due
 * count, the new-day check, grouped headings, when rows may be reordered, moves, the limit
 * question on pulling to today, failed writes, projects and reveal. The controller loads
 * asynchronously after setProviders, so each test waits with QTRY on the row count or on the
 * loading state before acting. Writes through the repository likewise reach the controller later,
 * which is why most checks after an action use QTRY.
 */
#include "data/store_error.h"
#include "features/backlog/backlog_controller.h"
#include "l10n/language.h"
#include "screen_fixture.h"
#include "settle_store.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The titles in the order the controller's model shows them.
QStringList shownTitles(BacklogController &controller)
{
    QStringList titles;
    for (const BacklogRow &row : controller.tasks()->rows())
        titles.append(row.task.title);
    return titles;
}

QStringList sections(BacklogController &controller)
{
    QStringList headings;
    for (const BacklogRow &row : controller.tasks()->rows()) {
        if (headings.isEmpty() || headings.last() != row.section)
            headings.append(row.section);
    }
    return headings;
}

// Midnight at the start of the day that many days from s_now; 0 gives today's start.
QDateTime dayFromNow(int days)
{
    return ScreenFixture::s_now.date().addDays(days).startOfDay();
}

} // namespace

class TestBacklogController : public QObject
{
    Q_OBJECT

    // English unless a test switches; the texts are the source texts then.
    LanguageSwitcher m_language;

private Q_SLOTS:
    void init() { m_language.apply(Language::english); }
    void filtersSearchAndDueBar()
    {
        ScreenFixture store;
        const QString project = waitForTask(store.providers()->projectRepository()->create(u"Haus"_s));
        store.create(u"Milch kaufen"_s, { .dueDate = dayFromNow(-2) });
        store.create(u"Anrufen"_s, { .note = u"Zahnarzt wegen Termin"_s, .dueDate = dayFromNow(-1) });
        store.create(u"Keller"_s, { .projectId = project, .dueDate = dayFromNow(0) });
        store.create(u"Steuer"_s, { .dueDate = dayFromNow(1) });

        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), 4);
        // Tasks due two days ago, yesterday and today count as due; the one due tomorrow does not.
        QCOMPARE(controller.dueCount(), 3);
        QVERIFY(controller.filterOpen());

        // The query is trimmed and matched without regard to case, and it also searches notes.
        controller.setQuery(u"  ZAHNARZT "_s); // matches only the note
        QCOMPARE(shownTitles(controller), QStringList { u"Anrufen"_s });
        QVERIFY(!controller.filterOpen());

        controller.setQuery({});
        controller.setDueOnly(true);
        QStringList due = shownTitles(controller);
        due.sort();
        // Sorted first, because only the set of due tasks is checked, not their order.
        QCOMPARE(due, (QStringList { u"Anrufen"_s, u"Keller"_s, u"Milch kaufen"_s }));

        controller.setQuery(u"nothing like this"_s);
        QCOMPARE(controller.tasks()->rowCount(), 0);
        QVERIFY(!controller.filterOpen()); // "Nothing found", not the empty backlog

        controller.setQuery({});
        controller.setDueOnly(false);
        controller.setProjectFilter(project);
        QCOMPARE(shownTitles(controller), QStringList { u"Keller"_s });
        QCOMPARE(controller.tasks()->rows().first().projectName, u"Haus"_s);
        QCOMPARE(controller.dueCount(), 3); // counted over the whole backlog
    }

    // The due bar and the rows' due chips move on at midnight, with nothing written.
    void aNewDayJudgesTheDueDatesAgain()
    {
        ScreenFixture store;
        store.create(u"Steuer"_s, { .dueDate = dayFromNow(1) });
        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), 1);
        QCOMPARE(controller.dueCount(), 0);
        QCOMPARE(controller.judgedAt().date(), ScreenFixture::s_now.date());

        // Moving the clock to 00:01 on the next day does nothing alone. checkDay makes the
        // controller judge again, so the task due that day becomes due and judgedAt moves to the
        // new date.
        store.clock().set(dayFromNow(1).addSecs(60));
        store.providers()->checkDay();
        QCOMPARE(controller.dueCount(), 1);
        QCOMPARE(controller.judgedAt().date(), dayFromNow(1).date());
    }

    void groupedHeadings()
    {
        ScreenFixture store;
        store.create(u"both"_s, { .important = true, .urgent = true });
        store.create(u"imp1"_s, { .important = true });
        store.create(u"imp2"_s, { .important = true });
        store.create(u"rest"_s);

        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), 4);
        QVERIFY(controller.canReorder());

        controller.setGrouped(true);
        QVERIFY(!controller.canReorder());
        // The groups are the urgent-and-important task, the two important ones and the rest. The
        // count is appended after two spaces, as in "  (2)".
        const QStringList headings = sections(controller);
        QCOMPARE(headings.size(), 3); // no urgent-only task, no urgent heading
        QVERIFY2(headings[1].endsWith(u"  (2)"_s), qPrintable(headings[1]));
        QCOMPARE(shownTitles(controller).first(), u"both"_s);

        controller.setGrouped(false);
        QCOMPARE(sections(controller), QStringList { QString() });
    }

    void reorderOnlyInManualSort()
    {
        ScreenFixture store;
        store.create(u"a"_s);
        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), 1);
        QCOMPARE(controller.sort(), u"manual"_s);
        QVERIFY(controller.canReorder());

        // chooseSort writes the setting, so sort() changes only once the store reports back, hence
        // QTRY.
        controller.chooseSort(u"newest"_s);
        QTRY_COMPARE(controller.sort(), u"newest"_s);
        QVERIFY(!controller.canReorder());
        controller.chooseSort(u"priority"_s);
        QTRY_COMPARE(controller.sort(), u"priority"_s);
        QVERIFY(!controller.canReorder());
    }

    void moveUsesNeighboursOfTheShownList_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");

        // New tasks go on top, so the backlog reads d, c, b, a.
        QTest::newRow("top to bottom")
            << QString() << 0 << 3 << QStringList { u"c"_s, u"b"_s, u"a"_s, u"d"_s };
        QTest::newRow("bottom to top")
            << QString() << 3 << 0 << QStringList { u"a"_s, u"d"_s, u"c"_s, u"b"_s };
        // c moves from index 1 to 2, which places it below b: d, b, c, a.
        QTest::newRow("one down") << QString() << 1 << 2 << QStringList { u"d"_s, u"b"_s, u"c"_s, u"a"_s };
        // Filtered to d and a ("x" in their notes): a moves above d, i.e. to the very top.
        QTest::newRow("filtered") << u"x"_s << 1 << 0 << QStringList { u"a"_s, u"d"_s, u"c"_s, u"b"_s };
    }

    void moveUsesNeighboursOfTheShownList()
    {
        QFETCH(QString, query);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);

        ScreenFixture store;
        for (const QString &title : { u"a"_s, u"b"_s, u"c"_s, u"d"_s }) {
            // Advancing the clock one second gives each task a distinct creation time, so the
            // newest-first order is fixed.
            store.clock().advanceMs(1000);
            const bool marked = title == u"a"_s || title == u"d"_s;
            store.create(title, { .note = marked ? std::optional(u"x"_s) : std::nullopt });
        }
        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), 4);
        QCOMPARE(shownTitles(controller), (QStringList { u"d"_s, u"c"_s, u"b"_s, u"a"_s }));

        controller.setQuery(query);
        controller.moveRow(from, to);
        // The search is cleared before comparing, so the whole order is checked.
        controller.setQuery({});
        QTRY_COMPARE(shownTitles(controller), expected);
    }

    void pullToTodayAsksAtTheLimit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<int>>("today"); // estimates of today's tasks; -1 for none
        QTest::addColumn<int>("doneCount"); // how many of them are ticked off
        QTest::addColumn<int>("estimate"); // of the pulled task; -1 for none
        QTest::addColumn<QString>("question");

        // Count rows: four tasks on today ask nothing, while five ask even when two of them are
        // done. Time rows: 60+40+30 is 130 and asks, 60+30+30 is 120 and does not, and a task with
        // no estimate never asks.
        const QString limit = u"Your limit is reached — add it anyway?"_s;
        const QString budget = u"You've hit your time budget — add anyway?"_s;
        QTest::newRow("count: below the limit")
            << u"count"_s << QList<int> { -1, -1, -1, -1 } << 0 << -1 << QString();
        QTest::newRow("count: 3 open and 2 done")
            << u"count"_s << QList<int> { -1, -1, -1, -1, -1 } << 2 << -1 << limit;
        QTest::newRow("time: nothing planned") << u"time"_s << QList<int> {} << 0 << 240 << QString();
        QTest::newRow("time: over the budget") << u"time"_s << QList<int> { 60, 40 } << 0 << 30 << budget;
        QTest::newRow("time: done ones count") << u"time"_s << QList<int> { 60, 40 } << 2 << 30 << budget;
        QTest::newRow("time: no estimate") << u"time"_s << QList<int> { 60, 40 } << 0 << -1 << QString();
        QTest::newRow("time: exactly the budget")
            << u"time"_s << QList<int> { 60, 30 } << 0 << 30 << QString();
    }

    void pullToTodayAsksAtTheLimit()
    {
        QFETCH(QString, mode);
        QFETCH(QList<int>, today);
        QFETCH(int, doneCount);
        QFETCH(int, estimate);
        QFETCH(QString, question);

        ScreenFixture store;
        if (mode == u"time"_s)
            store.run(store.providers()->settingsRepository()->setPlanningMode(PlanningMode::Time));
        for (qsizetype i = 0; i < today.size(); ++i) {
            // -1 in the table stands for a task with no estimate.
            const auto minutes = today[i] < 0 ? std::nullopt : std::optional(today[i]);
            const QString id = store.create(u"today %1"_s.arg(i), { .estimatedMinutes = minutes });
            store.run(store.tasks().moveToToday(id));
            if (i < doneCount)
                store.run(store.tasks().setDone(id, true));
        }
        const QString pulled = store.create(
            u"pulled"_s, { .estimatedMinutes = estimate < 0 ? std::nullopt : std::optional(estimate) });

        BacklogController controller;
        controller.setProviders(store.providers());
        // Waits until the backlog, today's list and the planning mode have all reached the
        // providers, because pullToToday judges from them.
        QTRY_COMPARE(shownTitles(controller), QStringList { u"pulled"_s });
        QTRY_COMPARE(
            store.providers()->taskLists().todayTasks().value_or(QList<Task>()).size(), today.size());
        QTRY_COMPARE(store.providers()->settingValues().planningMode(), mode);
        QSignalSpy asked(&controller, &BacklogController::pullConfirmationNeeded);

        controller.pullToToday(pulled);

        if (question.isEmpty()) {
            QCOMPARE(asked.size(), 0);
            QTRY_COMPARE(store.task(pulled)->status, TaskStatus::Today);
            return;
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(0).toString(), pulled);
        QCOMPARE(asked.first().at(1).toString(), question);
        // Lets pending writes finish, so the Backlog status shows that nothing was written, not
        // that the write had not yet happened.
        settleStore(*store.providers()->database());
        QCOMPARE(store.task(pulled)->status, TaskStatus::Backlog); // nothing moves before the answer

        // Confirming moves the task without asking a second time.
        controller.confirmPullToToday(pulled);
        QTRY_COMPARE(store.task(pulled)->status, TaskStatus::Today);
    }

    void failedWriteIsToldInWordsAndLogged()
    {
        BacklogController controller;
        // The co_return makes the lambda a coroutine, so the StoreError is thrown inside the
        // returned task and not at the moment of the call.
        controller.setWriters({ .setBacklogSort = [](BacklogSort) -> QCoro::Task<void> {
            throw StoreError(u"disk I/O error"_s);
            co_return;
        } });
        QSignalSpy failures(&controller, &BacklogController::failed);
        // The raw error must reach the log as a warning. The text shown to the user begins with a
        // fixed sentence and does not contain it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"disk I/O error"_s));
        controller.chooseSort(u"priority"_s);
        QTRY_COMPARE(failures.size(), 1);
        const QString shown = failures.first().first().toString();
        QVERIFY2(shown.startsWith(u"Your change could not be saved."_s), qPrintable(shown));
        QVERIFY(!shown.contains(u"disk"_s));
    }

    void projectsAndNewProject()
    {
        ScreenFixture store;
        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_VERIFY(!controller.loading());

        // A blank name creates nothing, and the second name is stored trimmed, so exactly one
        // project named Garten results.
        controller.createProject(u"   "_s);
        controller.createProject(u"  Garten  "_s);
        QTRY_COMPARE(controller.projects().size(), 1);
        QCOMPARE(controller.projects().first().toMap().value(u"name"_s).toString(), u"Garten"_s);
    }

    void deletedProjectLeavesNoName()
    {
        ScreenFixture store;
        // The task points at a project id that does not exist, so its row shows an empty project
        // name.
        store.create(u"orphan"_s, { .projectId = u"gone"_s });
        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), 1);
        QCOMPARE(controller.tasks()->rows().first().projectName, QString());
    }

    void tickingOffLeavesTheBacklog()
    {
        ScreenFixture store;
        const QString id = store.create(u"done soon"_s);
        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), 1);
        // Completing sets the status to Done and takes the row out of the backlog.
        controller.complete(id);
        QTRY_COMPARE(controller.tasks()->rowCount(), 0);
        QCOMPARE(store.task(id)->status, TaskStatus::Done);
    }

    void revealShowsTheTasksRow_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("arrivesLater"); // just captured: the store has not handed it over yet
        QTest::addColumn<QString>("queryAfter");
        QTest::newRow("shown by the search") << u"stamps"_s << false << u"stamps"_s;
        QTest::newRow("searched away") << u"milk"_s << false << QString();
        QTest::newRow("arrives later, searched away") << u"milk"_s << true << QString();
    }

    // The row comes out with its index in the shown list; only a search that hides it is lifted.
    void revealShowsTheTasksRow()
    {
        QFETCH(QString, query);
        QFETCH(bool, arrivesLater);
        QFETCH(QString, queryAfter);
        ScreenFixture store;
        store.create(u"Milk"_s);
        const QString stamps = store.create(u"Stamps"_s);
        store.create(u"Bread"_s);
        // Moving Stamps to today before the controller loads means the backlog shows only Milk and
        // Bread at first.
        if (arrivesLater)
            store.run(store.tasks().moveToToday(stamps));
        BacklogController controller;
        controller.setProviders(store.providers());
        QTRY_COMPARE(controller.tasks()->rowCount(), arrivesLater ? 2 : 3);
        controller.setQuery(query);
        QSignalSpy revealed(&controller, &BacklogController::revealed);

        controller.reveal(stamps);
        // While the task is not in the backlog, reveal emits nothing and keeps the search. It
        // fires once the task comes back.
        if (arrivesLater) {
            QCOMPARE(revealed.count(), 0);
            QCOMPARE(controller.query(), query);
            store.run(store.tasks().moveToBacklog(stamps));
        }
        QTRY_COMPARE(revealed.count(), 1);
        // The emitted index points into the shown rows: it is the search's index when the search
        // keeps Stamps, and the unfiltered index once the search is lifted.
        QCOMPARE(controller.tasks()->rows().value(revealed.first().first().toInt()).task.id, stamps);
        QCOMPARE(controller.query(), queryAfter);

        // A task the backlog never gets is never revealed, and the search stays.
        controller.setQuery(u"b"_s);
        // "b" matches Bread and, once created, Butter, which gives two rows. The pending reveal
        // for an unknown id neither fires nor clears the search.
        controller.reveal(u"no such task"_s);
        store.create(u"Butter"_s);
        QTRY_COMPARE(controller.tasks()->rowCount(), 2); // Butter has come
        QCOMPARE(revealed.count(), 1);
        QCOMPARE(controller.query(), u"b"_s);
    }
};

// Runs with a QCoreApplication, because no widgets or GUI objects are needed.
QTEST_GUILESS_MAIN(TestBacklogController)
#include "tst_backlog_controller.moc"
