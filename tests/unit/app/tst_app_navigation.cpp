#include "app_fixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

// Moving through the planner in the real window: tabs, top-bar pages, the duel's hand-over and
// settings that apply at once.
class TestAppNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(u"Material"_s);
        // As on a desktop: controls take hover (the offscreen platform turns it off).
        QGuiApplication::styleHints()->setUseHoverEffects(true);
    }
    void topBarButtonsOpenTheirPages_data();
    void topBarButtonsOpenTheirPages();
    void duelHandsOverToFocus();
    void settingsChangeLanguageAndAppearanceAtOnce();
    void addButtonAndBacklogIconFollowTheirState();
    void captureSaysWhereTheTaskWent_data();
    void captureSaysWhereTheTaskWent();
};

void TestAppNavigation::topBarButtonsOpenTheirPages_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("tabPage");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::newRow("duel") << u"destination0"_s << u"todayPage"_s << u"duelButton"_s << u"duelPage"_s;
    QTest::newRow("focus") << u"destination0"_s << u"todayPage"_s << u"focusButton"_s << u"focusPage"_s;
    QTest::newRow("done") << u"destination0"_s << u"todayPage"_s << u"doneButton"_s << u"donePage"_s;
    QTest::newRow("settings") << u"destination0"_s << u"todayPage"_s << u"settingsButton"_s
                              << u"settingsPage"_s;
    QTest::newRow("rapid sort") << u"destination1"_s << u"backlogPage"_s << u"triageButton"_s
                                << u"triagePage"_s;
    QTest::newRow("goals") << u"destination1"_s << u"backlogPage"_s << u"goalsButton"_s << u"goalsPage"_s;
}

void TestAppNavigation::topBarButtonsOpenTheirPages()
{
    QFETCH(QString, tab);
    QFETCH(QString, tabPage);
    QFETCH(QString, button);
    QFETCH(QString, page);
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    showTab(f, tab, tabPage);
    QTRY_VERIFY(f.find(button) && f.find(button)->isVisible());
    QCOMPARE(titlesOffTheTheme(f, f.find(tabPage)).join(u'|'), QString());
    click(f, f.find(button));
    QTRY_VERIFY(topPage(f));
    QCOMPARE(topPage(f)->objectName(), page);
    QCOMPARE(titlesOffTheTheme(f, topPage(f)).join(u'|'), QString());
    QTRY_VERIFY(f.find(u"taskPages"_s)->hasActiveFocus() || topPage(f)->hasActiveFocus()
        || (f.window()->activeFocusItem() && topPage(f)->isAncestorOf(f.window()->activeFocusItem())));
    QTest::keyClick(f.window(), Qt::Key_Escape);
    QTRY_COMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 0);

    // The emptied page stack gives the pointer back to the shell: hover, and so tooltips, work.
    QTRY_VERIFY(!f.find(u"taskPages"_s)->isVisible());
    QQuickItem *opener = f.find(button);
    QTest::mouseMove(f.window(), QPoint(f.window()->width() / 2, f.window()->height() / 2));
    QTest::mouseMove(f.window(), opener->mapToScene(opener->boundingRect().center()).toPoint());
    QTRY_VERIFY(opener->property("hovered").toBool());
}

void TestAppNavigation::duelHandsOverToFocus()
{
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_VERIFY(f.find(u"duelButton"_s) && f.find(u"duelButton"_s)->isVisible());
    click(f, f.find(u"duelButton"_s));
    QTRY_VERIFY(topPage(f) && topPage(f)->objectName() == u"duelPage"_s);
    QMetaObject::invokeMethod(topPage(f), "focusRequested");
    QTRY_COMPARE(topPage(f)->objectName(), u"focusPage"_s);
    QCOMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 1);
}

void TestAppNavigation::settingsChangeLanguageAndAppearanceAtOnce()
{
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'de')"_s);
    f.app->theme().setProperty("animationDuration", 0);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_VERIFY(f.find(u"settingsButton"_s) && f.find(u"settingsButton"_s)->isVisible());
    click(f, f.find(u"settingsButton"_s));
    QTRY_VERIFY(topPage(f) && topPage(f)->objectName() == u"settingsPage"_s);
    QCOMPARE(f.find(u"destination0"_s)->property("label").toString(), u"Heute"_s);
    // The date line is made in C++: it follows the switch as well as the QML texts do.
    const auto dateLine = [&f] { return f.find(u"todayDate"_s)->property("text").toString(); };
    const QString germanDate = dateLine();
    QCOMPARE(germanDate,
        QLocale(QLocale::German, QLocale::Germany).toString(QDate::currentDate(), QLocale::LongFormat));
    QObject *settings = topPage(f)->property("controller").value<QObject *>();
    QVERIFY(settings);

    QMetaObject::invokeMethod(settings, "chooseLocale", Q_ARG(QString, u"en"_s));
    QTRY_COMPARE(f.find(u"destination0"_s)->property("label").toString(), u"Today"_s);
    QTRY_COMPARE(dateLine(),
        QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate::currentDate(), QLocale::LongFormat));
    QMetaObject::invokeMethod(settings, "chooseAppearance", Q_ARG(QString, u"edel"_s));
    QTRY_VERIFY(f.app->theme().property("dark").toBool());
    QTRY_COMPARE(f.window()->color(), QColor(0xFF14181C));
    QCOMPARE(topPage(f)->objectName(), u"settingsPage"_s); // the page stays open through both
}

void TestAppNavigation::addButtonAndBacklogIconFollowTheirState()
{
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QQuickItem *add = f.find(u"addButton"_s);
    QVERIFY(add);
    // Resting at elevation 1: a shadow shows under the button.
    QCOMPARE(add->property("elevation").toInt(), 1);
    QQuickItem *shadow = AppFixture::findIn(add, u"ambientShadow"_s);
    QVERIFY(shadow && shadow->isVisible() && shadow->opacity() > 0);
    QVERIFY(shadow->mapRectToItem(add, shadow->boundingRect()).bottom() > add->height());

    // The Backlog icon: outlined while another tab is selected, filled when selected. The empty
    // day opens on Backlog first.
    QTRY_COMPARE(f.app->gate().todayTaskCount(), 0);
    QTRY_VERIFY(f.find(u"backlogPage"_s)->isVisible());
    QQuickItem *backlog = f.find(u"destination1"_s);
    const auto look = [&] {
        QQuickItem *glyph = AppFixture::findIn(backlog, u"destinationGlyph"_s);
        QQuickItem *outline = AppFixture::findIn(backlog, u"destinationOutline"_s);
        const bool outlined = outline->property("item").value<QQuickItem *>() != nullptr;
        return glyph->isVisible() ? glyph->property("text").toString() : outlined ? u"outline"_s : QString();
    };
    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_COMPARE(look(), u"outline"_s);
    showTab(f, u"destination1"_s, u"backlogPage"_s);
    QTRY_COMPARE(look(), u"\ue156"_s);
}

void TestAppNavigation::captureSaysWhereTheTaskWent_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("backlogSearch");
    QTest::addColumn<bool>("announced");
    QTest::newRow("from today") << u"destination0"_s << u"todayPage"_s << QString() << true;
    // The search would hide the new row: showing it lifts the search.
    QTest::newRow("from today, backlog searched") << u"destination0"_s << u"todayPage"_s << u"bank"_s << true;
    // The backlog is in sight: its new row says it all.
    QTest::newRow("from the backlog") << u"destination1"_s << u"backlogPage"_s << QString() << false;
}

// Capturing where the backlog is out of sight says where the task went, and its button shows it
// there: the backlog tab, the sheet closed, the new row current and in view.
void TestAppNavigation::captureSaysWhereTheTaskWent()
{
    QFETCH(QString, destination);
    QFETCH(QString, page);
    QFETCH(QString, backlogSearch);
    QFETCH(bool, announced);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    TaskRepository &tasks = *f.app->providers().taskRepository();
    for (int i = 0; i < 30; ++i)
        waitForTask(tasks.createInBacklog({ .title = u"Waiting %1"_s.arg(i) }));
    QObject *backlog = f.find(u"backlogPage"_s)->property("controller").value<QObject *>();
    backlog->setProperty("query", backlogSearch);
    backlog->setProperty("projectFilter", QString());
    // Scrolled to the end, so the new row at the top is out of view until it is shown.
    QQuickItem *list = f.find(u"backlogList"_s);
    QTRY_COMPARE(list->property("count").toInt(), backlogSearch.isEmpty() ? 30 : 0);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    showTab(f, destination, page);

    click(f, f.find(u"addButton"_s));
    // A popup, not an item of the visual tree.
    QObject *sheet = f.window()->findChild<QObject *>(u"quickCaptureSheet"_s);
    QVERIFY(sheet);
    QTRY_VERIFY(f.find(u"captureTitle"_s) && f.find(u"captureTitle"_s)->hasActiveFocus());
    for (QChar c : u"Buy stamps"_s)
        QTest::keyClick(f.window(), c.toLatin1());
    QTest::keyClick(f.window(), Qt::Key_Return);

    // A closed popup leaves the visual tree.
    const auto snackBarShown = [&f] {
        const QQuickItem *text = f.find(u"snackBarText"_s);
        return text && text->isVisible();
    };
    if (!announced) {
        QTRY_COMPARE(list->property("count").toInt(), 31);
        QTest::qWait(100);
        QVERIFY(!snackBarShown());
        return;
    }
    QTRY_VERIFY(snackBarShown());
    QCOMPARE(f.find(u"snackBarText"_s)->property("text").toString(), u"“Buy stamps” added to your backlog"_s);
    QQuickItem *action = f.find(u"snackBarAction"_s);
    QVERIFY(action && action->isVisible());
    // Above the open sheet, not over its title field.
    QQuickItem *field = f.find(u"captureTitle"_s);
    QVERIFY(action->mapToScene(QPointF(0, action->height())).y() <= field->mapToScene(QPointF()).y());
    QCOMPARE(action->property("text").toString(), u"Show"_s);

    click(f, action);
    QTRY_VERIFY(f.find(u"backlogPage"_s)->isVisible());
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(backlog->property("query").toString(), QString());
    QTRY_VERIFY(list->hasActiveFocus());
    QQuickItem *current = list->property("currentItem").value<QQuickItem *>();
    QVERIFY(current);
    QCOMPARE(current->property("title").toString(), u"Buy stamps"_s);
    const QRectF shown = current->mapRectToItem(list, current->boundingRect());
    QVERIFY(QRectF(0, 0, list->width(), list->height()).contains(shown));
    // Its message ended; the bar may still be fading out.
    QTRY_VERIFY(!snackBarShown());
}

QTEST_MAIN(TestAppNavigation)
#include "tst_app_navigation.moc"
