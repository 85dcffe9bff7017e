/*
 * Runs the app at chosen window widths and checks the layout each width selects. It covers the
 * bottom bar or the rail, one list or today and backlog side by side, the detail pane or a pushed
 * page, carrying rows between lists, and the window title. The helpers plan a day and a backlog
 * through the repository, resize the window and wait until the rail matches the new width. They
 * find rows by invoking the list view's indexAt and itemAtIndex. Each test builds its own
 * AppFixture, so no state carries over between tests.
 */
#include "app_fixture.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStyleHints>

using Page = StartupGateController::Page;

namespace {

// The app with two tasks planned for today and `backlogSize` in the backlog.
void planDayAndBacklog(AppFixture &f, int backlogSize = 3)
{
    // Tasks are planned only once the gate has reached the shell.
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    TaskRepository &tasks = *f.app->providers().taskRepository();
    // Tasks are created one at a time, and each creation is awaited. With the default of 3 the
    // backlog holds "Backlog task 1" to "Backlog task 3".
    for (int i = 1; i <= backlogSize; ++i)
        waitForTask(tasks.createInBacklog({ .title = u"Backlog task %1"_s.arg(i) }));
    // Waiting on both list views' counts ensures their rows exist before any test looks for them.
    QTRY_COMPARE(f.find(u"backlogList"_s)->property("count").toInt(), backlogSize);
    QTRY_COMPARE(f.find(u"todayList"_s)->property("count").toInt(), 2);
}

// The height stays at 900. The rail must be visible exactly when the width is 840 or more, so 800
// leaves the bar and 840 shows the rail.
void resize(AppFixture &f, int width)
{
    f.window()->resize(width, 900);
    QTRY_COMPARE(f.find(u"navigationRail"_s)->isVisible(), width >= 840);
}

QQuickItem *paneTask(AppFixture &f)
{
    // Returns null while the pane is hidden, so callers can use the result as a yes-or-no check.
    QQuickItem *pane = f.find(u"detailPane"_s);
    return pane->isVisible() ? AppFixture::findIn(pane, u"taskDetailPage"_s) : nullptr;
}

int topRowOf(QQuickItem *list)
{
    // The list is asked for the row at x 20, one pixel below contentY, which is the row at the
    // viewport's top edge. The result stays -1 if no row is found there.
    int index = -1;
    QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 20),
        Q_ARG(qreal, list->property("contentY").toReal() + 1));
    return index;
}

// Returns null for a row whose delegate does not exist, which is why callers retry or check the
// result.
QQuickItem *rowOf(QQuickItem *list, int index)
{
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

// A long press on `row`, carried in steps to the middle of `onto`, and let go there.
void carry(AppFixture &f, QQuickItem *row, QQuickItem *onto)
{
    const QPoint from = row->mapToScene(row->boundingRect().center()).toPoint();
    const QPoint to = onto->mapToScene(onto->boundingRect().center()).toPoint();
    QTest::mousePress(f.window(), Qt::LeftButton, {}, from);
    // Holding for one second before moving turns the press into a long press.
    QTest::qWait(1000);
    // Ten moves with a 20 ms delay each, stepping in whole pixels. For example, going from (100,
    // 200) to (600, 200), step 3 reaches (100, 200) + (1500, 0) / 10 = (250, 200).
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(f.window(), from + (to - from) * step / 10, 20);
    // The release happens only after the carried task's item shows, so the drop takes place while
    // the row is being carried.
    QTRY_VERIFY(f.find(u"carriedTask"_s)->isVisible());
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, to);
}

} // namespace

// The planner in a wide window: the rail, both lists side by side, the detail pane, carrying a task
// across, and a narrowing window that keeps what the user had open.
class TestAppWide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(u"Material"_s);
        // Hover effects are switched on for these tests.
        QGuiApplication::styleHints()->setUseHoverEffects(true);
    }

    void theWidthChoosesBarOrRail_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        QTest::addColumn<bool>("sideBySide");
        // At 480 and 800 the bar shows. At 840 the rail shows but only one list fits. At 1280 the
        // rail shows and both lists sit side by side.
        QTest::newRow("phone") << 480 << false << false;
        QTest::newRow("medium") << 800 << false << false;
        QTest::newRow("expanded") << 840 << true << false;
        QTest::newRow("desktop") << 1280 << true << true;
    }

    void theWidthChoosesBarOrRail()
    {
        QFETCH(int, width);
        QFETCH(bool, rail);
        QFETCH(bool, sideBySide);
        AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
        planDayAndBacklog(f);
        resize(f, width);
        QQuickItem *today = f.find(u"todayPage"_s);
        QQuickItem *backlog = f.find(u"backlogPage"_s);
        QTRY_COMPARE(today->isVisible() && backlog->isVisible(), sideBySide);
        QCOMPARE(f.find(u"destination0"_s)->isVisible(), !rail);
        QCOMPARE(f.find(u"addButton"_s)->isVisible(), !rail);
        QCOMPARE(f.find(u"railAddButton"_s)->isVisible(), rail);
        QQuickItem *shown = today->isVisible() ? today : backlog;
        // Whichever list page shows starts at x 80 in the scene when the rail is there, and at 0
        // when it is not.
        QCOMPARE(shown->mapToScene({}).x(), rail ? 80 : 0);
        if (sideBySide)
            QVERIFY(backlog->mapToScene({}).x() >= today->mapToScene({}).x() + today->width());
    }

    void theOpenTaskAndScrollOutliveANarrowWindow()
    {
        AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
        // Long enough to scroll.
        planDayAndBacklog(f, 40);
        resize(f, 1280);
        QQuickItem *list = f.find(u"backlogList"_s);
        QQuickItem *row = rowOf(list, 2);
        QVERIFY(row);
        const QString taskId = row->property("taskId").toString();
        click(f, row);
        QTRY_VERIFY(paneTask(f));
        QCOMPARE(paneTask(f)->property("taskId").toString(), taskId);
        // In the wide window a clicked row opens in the pane, and nothing is pushed on the page
        // stack.
        QCOMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 0);
        list->setProperty("contentY", 900);
        const int topRow = topRowOf(list);
        // A top row past 5 shows that the scroll actually moved the list.
        QVERIFY(topRow > 5);

        // When the window narrows, the open task moves out of the pane onto the stack as its
        // single page.
        resize(f, 480);
        QTRY_COMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 1);
        QCOMPARE(topPage(f)->property("taskId").toString(), taskId);
        QVERIFY(!paneTask(f));

        // Widening again returns the task to the pane, empties the stack and keeps the backlog
        // scrolled to the same top row.
        resize(f, 1280);
        QTRY_VERIFY(paneTask(f));
        QCOMPARE(paneTask(f)->property("taskId").toString(), taskId);
        QTRY_COMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 0);
        QCOMPARE(topRowOf(list), topRow);

        // Escape closes the pane; the lists have the whole width again.
        QTest::keyClick(f.window(), Qt::Key_Escape);
        QTRY_VERIFY(!paneTask(f));
    }

    void aCarriedRowChangesList_data()
    {
        QTest::addColumn<QString>("fromList");
        QTest::addColumn<QString>("ontoList");
        // The status the task must have once it has been dropped onto the other list.
        QTest::addColumn<TaskStatus>("status");
        QTest::newRow("today to backlog") << u"todayList"_s << u"backlogList"_s << TaskStatus::Backlog;
        QTest::newRow("backlog to today") << u"backlogList"_s << u"todayList"_s << TaskStatus::Today;
    }

    void aCarriedRowChangesList()
    {
        QFETCH(QString, fromList);
        QFETCH(QString, ontoList);
        QFETCH(TaskStatus, status);
        AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
        planDayAndBacklog(f);
        resize(f, 1280);
        // The first row's delegate must exist before it can be picked up.
        QTRY_VERIFY(rowOf(f.find(fromList), 0));
        QQuickItem *row = rowOf(f.find(fromList), 0);
        const QString taskId = row->property("taskId").toString();
        carry(f, row, f.find(ontoList));
        TaskRepository &tasks = *f.app->providers().taskRepository();
        // Each retry calls find again, so the comparison waits until the stored status has
        // changed.
        QTRY_COMPARE(waitForTask(tasks.find(taskId))->status, status);
        // The carried item must hide after the drop.
        QVERIFY(!f.find(u"carriedTask"_s)->isVisible());
    }

    void aRowLetGoInItsOwnListStaysThere()
    {
        AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
        planDayAndBacklog(f);
        resize(f, 1280);
        QQuickItem *list = f.find(u"todayList"_s);
        // Waiting for row 1 ensures both planned rows are in place before row 0 is carried.
        QTRY_VERIFY(rowOf(list, 1));
        QQuickItem *row = rowOf(list, 0);
        const QString taskId = row->property("taskId").toString();
        const QPoint from = row->mapToScene(row->boundingRect().center()).toPoint();
        QTest::mousePress(f.window(), Qt::LeftButton, {}, from);
        QTest::qWait(1000);
        // A move of 40 by 10 pixels keeps the pointer inside today's list.
        QTest::mouseMove(f.window(), from + QPoint(40, 10), 20);
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, from + QPoint(40, 10));
        // After a short pause the task must still have Today status, meaning a drop on its own
        // list changes nothing.
        QTest::qWait(200);
        TaskRepository &tasks = *f.app->providers().taskRepository();
        QCOMPARE(waitForTask(tasks.find(taskId))->status, TaskStatus::Today);
    }

    void theTitleNamesScreenAndProgress()
    {
        AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
        planDayAndBacklog(f);
        // The seed stores no locale, so the expected texts follow whichever language the app
        // picked.
        const bool german = f.app->language() == u"de"_s;
        const QString progress = german ? u"0 von 2 erledigt"_s : u"0 of 2 done"_s;
        // The day was empty at start, so the planner opened on the backlog.
        QTRY_COMPARE(f.window()->title(), u"Backlog · "_s + progress + u" – tavrel"_s);
        // Ctrl+Comma opens settings. The title changes its screen name and keeps the progress
        // part.
        QTest::keyClick(f.window(), Qt::Key_Comma, Qt::ControlModifier);
        QTRY_COMPARE(f.window()->title(),
            (german ? u"Einstellungen · "_s : u"Settings · "_s) + progress + u" – tavrel"_s);
    }
};

QTEST_MAIN(TestAppWide)
#include "tst_app_wide.moc"
