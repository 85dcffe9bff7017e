/*
 * Tests the responsive shell frame. `ShellLayout::forWidth` is a pure function from window width
 * and a task-pane request to rail, pane, side-by-side lists and widths. `HomeShellController`
 * wraps it as observable state fed by `setWidth` and `setTaskInPane`, and signals only when the
 * resulting layout or pane fit actually changes. It also checks the static window-title formatter.
 */
#include "app/home_shell_controller.h"
#include "app/shell_layout.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestShellLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWidthDecidesTheFrame_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("taskInPane");
        QTest::addColumn<bool>("rail");
        QTest::addColumn<bool>("paneFits");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("detailWidth");
        QTest::addColumn<int>("pageWidth");

        // Columns in order: width, task requested in pane, expected rail, pane fits, lists side by
        // side, detail width, page width.
        QTest::newRow("phone") << 480 << false << false << false << false << 0 << 480;
        // A pane asked for where none fits is not given.
        QTest::newRow("phone, task open") << 480 << true << false << false << false << 0 << 480;
        // From 839 up the page is capped at 760 wide, while the rail only appears at 840.
        QTest::newRow("medium stays one list") << 839 << false << false << false << false << 0 << 760;
        // 760 leaves room for one list only, and none beside a detail.
        QTest::newRow("expanded") << 840 << false << true << false << false << 0 << 760;
        // At 840 a pane is requested but does not fit, so `detailWidth` stays 0, the same as with
        // no request.
        QTest::newRow("expanded, task open") << 840 << true << true << false << false << 0 << 760;
        // From 920 the pane fits and takes 360. Opening a task removes side-by-side lists, which
        // otherwise start at 1040.
        QTest::newRow("first width with a pane") << 920 << true << true << true << false << 360 << 760;
        QTest::newRow("laptop, task open") << 1024 << true << true << true << false << 360 << 760;
        QTest::newRow("first width with both lists") << 1040 << false << true << true << true << 0 << 760;
        QTest::newRow("desktop") << 1280 << false << true << true << true << 0 << 760;
        // The pane grows with the width, to 432 at 1280 and 480 at 1920. At 1920 the lists fit
        // side by side again next to the pane.
        QTest::newRow("desktop, task open") << 1280 << true << true << true << false << 432 << 760;
        QTest::newRow("wide screen, task open") << 1920 << true << true << true << true << 480 << 760;
    }

    void theWidthDecidesTheFrame()
    {
        QFETCH(int, width);
        QFETCH(bool, taskInPane);
        const ShellLayout layout = ShellLayout::forWidth(width, taskInPane);
        QTEST(layout.rail, "rail");
        QTEST(layout.paneFits, "paneFits");
        QTEST(layout.listsSideBySide, "sideBySide");
        QTEST(layout.detailWidth, "detailWidth");
        QTEST(layout.pageWidth, "pageWidth");
        // Whatever is shown, no list is narrower than a phone.
        const int lists = width - (layout.rail ? ShellLayout::railWidth : 0) - layout.detailWidth;
        QVERIFY(lists / (layout.listsSideBySide ? 2 : 1) >= std::min(width, ShellLayout::minListWidth));
    }

    void theControllerFollowsWidthAndPane()
    {
        HomeShellController controller;
        QSignalSpy changed(&controller, &HomeShellController::layoutChanged);
        QSignalSpy paneFitsChanged(&controller, &HomeShellController::paneFitsChanged);
        // `paneFits` goes from false to true here (first emission), and from true to false at 900
        // below (second emission).
        controller.setWidth(1280);
        QVERIFY(controller.rail());
        QVERIFY(controller.listsSideBySide());
        controller.setTaskInPane(true);
        QCOMPARE(controller.detailWidth(), 432);
        QVERIFY(!controller.listsSideBySide());
        controller.setWidth(1920);
        QVERIFY(controller.listsSideBySide());
        // Setting an unchanged width emits nothing. So the three `layoutChanged` emissions are the
        // 1280 width, the pane request and the 1920 width.
        controller.setWidth(1920);
        QCOMPARE(changed.count(), 3);
        controller.setWidth(900);
        QVERIFY(!controller.paneFits());
        QCOMPARE(paneFitsChanged.count(), 2);
    }

    void theTitleNamesScreenAndProgress_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("title");

        // Screen and progress are joined by " · " and followed by " – " and the app name. An empty
        // part is dropped together with its separator.
        QTest::newRow("both") << u"Today"_s << u"2 of 5 done"_s << u"Today · 2 of 5 done – tavrel"_s;
        QTest::newRow("no tasks today") << u"Backlog"_s << QString() << u"Backlog – tavrel"_s;
        QTest::newRow("nothing known yet") << QString() << QString() << u"tavrel"_s;
        QTest::newRow("progress only") << QString() << u"30 / 120 min"_s << u"30 / 120 min – tavrel"_s;
    }

    void theTitleNamesScreenAndProgress()
    {
        QFETCH(QString, screen);
        QFETCH(QString, progress);
        QTEST(HomeShellController::windowTitle(screen, progress), "title");
    }
};

QTEST_GUILESS_MAIN(TestShellLayout)
#include "tst_shell_layout.moc"
