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
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("detailWidth");
        QTest::addColumn<int>("pageWidth");

        QTest::newRow("phone") << 480 << false << false << false << 0 << 480;
        // A pane is never asked for without the rail; were it, the narrow frame ignores it.
        QTest::newRow("phone, task open") << 480 << true << false << false << 0 << 480;
        QTest::newRow("medium stays one list") << 839 << false << false << false << 0 << 760;
        QTest::newRow("expanded") << 840 << false << true << true << 0 << 760;
        // 760 - 360 leaves one readable list beside the detail.
        QTest::newRow("expanded, task open") << 840 << true << true << false << 360 << 760;
        QTest::newRow("laptop, task open") << 1024 << true << true << false << 360 << 760;
        QTest::newRow("desktop, task open") << 1280 << true << true << true << 432 << 760;
        QTest::newRow("wide screen caps the pane") << 2560 << true << true << true << 480 << 760;
    }

    void theWidthDecidesTheFrame()
    {
        QFETCH(int, width);
        QFETCH(bool, taskInPane);
        const ShellLayout layout = ShellLayout::forWidth(width, taskInPane);
        QTEST(layout.rail, "rail");
        QTEST(layout.listsSideBySide, "sideBySide");
        QTEST(layout.detailWidth, "detailWidth");
        QTEST(layout.pageWidth, "pageWidth");
        if (layout.listsSideBySide) {
            const int lists = width - ShellLayout::railWidth - layout.detailWidth;
            QVERIFY(lists / 2 >= ShellLayout::minListWidth);
        }
    }

    void theControllerFollowsWidthAndPane()
    {
        HomeShellController controller;
        QSignalSpy changed(&controller, &HomeShellController::layoutChanged);
        QSignalSpy railChanged(&controller, &HomeShellController::railChanged);
        controller.setWidth(1280);
        QVERIFY(controller.rail());
        QVERIFY(controller.listsSideBySide());
        controller.setTaskInPane(true);
        QCOMPARE(controller.detailWidth(), 432);
        controller.setWidth(900);
        QVERIFY(!controller.listsSideBySide());
        controller.setWidth(900);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(railChanged.count(), 1);
    }

    void theTitleNamesScreenAndProgress_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("title");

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
