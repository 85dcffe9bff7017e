/*
 * Builds the whole app on a temporary SQLite store for the tests. AppFixture seeds the store,
 * starts TavrelApplication on it, loads it into a QML engine, and finds items by objectName in the
 * visual tree. The tests cover how the window starts (shell, onboarding, or an error for a damaged
 * file), the theme and locale taken from stored settings, the top bar buttons and the pages they
 * open, the handover from duel to focus, settings changed while open, the navigation icons, and
 * the day rollover under a fixed clock. Shared helpers plan two tasks, click an item's centre,
 * switch tabs and collect top bar titles whose letter spacing strays from the theme.
 */
#include "app/tavrel_application.h"
#include "data/fixed_clock.h"
#include "wait_for.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

// The whole app on a temporary store, in an offscreen window.
class AppFixture
{
public:
    // The seed runs through its own AppDatabase, and the write is awaited before the app opens the
    // same file. That database is destroyed at the end of the block. An empty seed skips this
    // step, so the store starts without settings. The clock defaults to Clock::system().
    explicit AppFixture(const QString &seedSql = {}, const Clock &clock = Clock::system())
    {
        if (!seedSql.isEmpty()) {
            AppDatabase database(path());
            auto seed = [seedSql](SqlConnection &c) { c.executeScript(seedSql); };
            waitForTask(database.write(std::move(seed)));
        }
        app = std::make_unique<TavrelApplication>(AppConfig {}, path(), clock);
        // The result of load is stored instead of asserted, so each test checks it itself.
        loaded = app->load(engine);
    }

    QString path() const { return dir.filePath(u"tavrel.sqlite"_s); }

    // Returns the engine's first root object as a window, or null if there is none or it is not a
    // QQuickWindow.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0)); }

    // Searches the visual tree, which also holds the items that repeaters create.
    QQuickItem *find(const QString &objectName) const
    {
        // Returns null while no window exists.
        return window() ? findIn(window()->contentItem(), objectName) : nullptr;
    }

    // Searches depth first, checking an item before its children. If several items share a name,
    // the first one in child order wins. item must not be null.
    static QQuickItem *findIn(QQuickItem *item, const QString &objectName)
    {
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, objectName))
                return found;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the app goes first, then the engine, and the
    // temporary directory is removed last.
    QTemporaryDir dir;
    QQmlApplicationEngine engine;
    std::unique_ptr<TavrelApplication> app;
    bool loaded = false;
};

class TestAppWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void localModeWithSettingsShowsTheShellOnBacklogWhenTodayIsEmpty();
    void localModeWithoutSettingsShowsOnboarding();
    void damagedStoreShowsTheErrorAndKeepsTheFile();
    void edelIsDarkWithItsSurface();
    void storedEnglishLocaleShowsEnglishTexts_data();
    void storedEnglishLocaleShowsEnglishTexts();
    void topBarButtonsOpenTheirPages_data();
    void topBarButtonsOpenTheirPages();
    void duelHandsOverToFocus();
    void settingsChangeLanguageAndAppearanceAtOnce();
    void addButtonAndBacklogIconFollowTheirState();
    void eachDayStartsWithItsRolloverThenChoosesTheTab_data();
    void eachDayStartsWithItsRolloverThenChoosesTheTab();
};

void TestAppWindow::localModeWithSettingsShowsTheShellOnBacklogWhenTodayIsEmpty()
{
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QVERIFY(f.loaded);
    QCOMPARE(f.window()->title(), u"tavrel"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QTRY_VERIFY(f.find(u"backlogPage"_s) && f.find(u"backlogPage"_s)->isVisible());
    QVERIFY(!f.find(u"todayPage"_s)->isVisible());
}

void TestAppWindow::localModeWithoutSettingsShowsOnboarding()
{
    AppFixture f;
    QVERIFY(f.loaded);
    QTRY_COMPARE(f.app->gate().page(), Page::Onboarding);
    QVERIFY(!f.find(u"todayPage"_s));
}

void TestAppWindow::damagedStoreShowsTheErrorAndKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tavrel.sqlite"_s);
    // The file holds 4096 bytes of '#', which SQLite cannot read as a database.
    const QByteArray garbage(4096, '#');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    {
        QQmlApplicationEngine engine;
        TavrelApplication app(AppConfig {}, path);
        QVERIFY(app.load(engine));
        QTRY_COMPARE(app.gate().page(), Page::Error);
        // If the check fails, QVERIFY2 prints the actual error text.
        QVERIFY2(app.gate().errorText().contains(u"not a database"_s), qPrintable(app.gate().errorText()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must be unchanged byte for byte: the app reports the error and leaves the file
    // alone.
    QCOMPARE(file.readAll(), garbage);
}

void TestAppWindow::edelIsDarkWithItsSurface()
{
    AppFixture f(u"INSERT INTO settings (user_id, appearance) VALUES ('local-user', 'edel')"_s);
    f.app->theme().setProperty("animationDuration", 0);
    QTRY_VERIFY(f.app->theme().property("dark").toBool());
    QTRY_COMPARE(f.window()->color(), QColor(0xFF14181C));
}

void TestAppWindow::storedEnglishLocaleShowsEnglishTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("todayLabel");
    // The locale values include their SQL quotes because they are pasted straight into the INSERT.
    QTest::newRow("en") << u"'en'"_s << u"Today"_s;
    QTest::newRow("de") << u"'de'"_s << u"Heute"_s;
}

void TestAppWindow::storedEnglishLocaleShowsEnglishTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, todayLabel);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', "_s + locale + u')');
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    // The translator for the stored locale must be installed, so the NavigationBar context returns
    // the label in that language.
    QTRY_COMPARE(QCoreApplication::translate("NavigationBar", "Today"), todayLabel);
    QTRY_VERIFY(f.find(u"destination0"_s));
    QTRY_COMPARE(f.find(u"destination0"_s)->property("label").toString(), todayLabel);
}

namespace {

// Two open tasks in today's list, so that the duel button shows.
void planTwoTasks(AppFixture &f)
{
    // Each title is created in the backlog and then moved to today, and every step is awaited.
    // "Write the offer" is planned first.
    TaskRepository &tasks = *f.app->providers().taskRepository();
    for (const QString &title : { u"Write the offer"_s, u"Call the bank"_s })
        waitForTask(tasks.moveToToday(waitForTask(tasks.createInBacklog({ .title = title }))));
}

QQuickItem *topPage(AppFixture &f)
{
    // The stack's currentItem, which can be null. Callers wait on it with QTRY.
    return f.find(u"taskPages"_s)->property("currentItem").value<QQuickItem *>();
}

void click(AppFixture &f, QQuickItem *item)
{
    // Clicks at the item's centre, mapped into scene coordinates.
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

// Switches to the tab of that navigation destination. A click can land while the bar is still
// settling into place, so it is repeated until the tab's page shows. The shell picks its first tab
// once the day's list is known after the rollover, so clicks wait for that choice.
void showTab(AppFixture &f, const QString &destination, const QString &page)
{
    // Waits until todayTaskCount is no longer negative, then pauses 20 ms before clicking.
    QTRY_VERIFY(f.app->gate().todayTaskCount() >= 0);
    QTest::qWait(20);
    QTRY_VERIFY(f.find(destination) && f.find(page));
    // The comma expression clicks first and then tests visibility, so every retry clicks again.
    QTRY_VERIFY((click(f, f.find(destination)), f.find(page)->isVisible()));
}

// The texts in the top bar of `page` set in the title size whose letter spacing is not the theme's.
QStringList titlesOffTheTheme(AppFixture &f, QQuickItem *page, QQuickItem *item = nullptr)
{
    // page stays fixed while item walks down the tree. The first call starts at page itself.
    item = item ? item : page;
    QStringList off;
    const QmlTheme &theme = f.app->theme();
    // Only visible text items count, and only those whose top edge lies within topBarHeight of the
    // page's top.
    if (item->inherits("QQuickText") && item->isVisible()
        && item->mapToItem(page, QPointF()).y() < theme.property("topBarHeight").toInt()) {
        const QFont font = item->property("font").value<QFont>();
        // The font keeps letter spacing in 1/64 pixel steps.
        if (font.family() == theme.property("fontFamily").toString()
            && font.pixelSize() == theme.property("topBarTitleSize").toInt()
            && qAbs(font.letterSpacing() - theme.property("topBarTitleLetterSpacing").toReal()) > 0.02)
            off.append(item->property("text").toString());
    }
    // Children are searched whether or not their parent is a text item.
    for (QQuickItem *child : item->childItems())
        off += titlesOffTheTheme(f, page, child);
    return off;
}

} // namespace

// Each row names the tab destination, the page that tab shows, the button on it and the page the
// button opens.
void TestAppWindow::topBarButtonsOpenTheirPages_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("tabPage");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::newRow("duel") << u"destination0"_s << u"todayPage"_s << u"duelButton"_s << u"duelPage"_s;
    QTest::newRow("focus") << u"destination0"_s << u"todayPage"_s << u"focusButton"_s << u"focusPage"_s;
    QTest::newRow("done") << u"destination0"_s << u"todayPage"_s << u"doneButton"_s << u"donePage"_s;
    QTest::newRow("settings") << u"destination0"_s << u"todayPage"_s << u"settingsButton"_s << u"settingsPage"_s;
    QTest::newRow("rapid sort") << u"destination1"_s << u"backlogPage"_s << u"triageButton"_s << u"triagePage"_s;
    QTest::newRow("goals") << u"destination1"_s << u"backlogPage"_s << u"goalsButton"_s << u"goalsPage"_s;
}

void TestAppWindow::topBarButtonsOpenTheirPages()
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
    // An empty join means no title strays from the theme. On failure the offending texts appear
    // joined by "|".
    QCOMPARE(titlesOffTheTheme(f, f.find(tabPage)).join(u'|'), QString());
    click(f, f.find(button));
    QTRY_VERIFY(topPage(f));
    QCOMPARE(topPage(f)->objectName(), page);
    QCOMPARE(titlesOffTheTheme(f, topPage(f)).join(u'|'), QString());
    // Focus must be on the stack, on the page, or inside the page, so that keys such as Escape
    // reach it.
    QTRY_VERIFY(f.find(u"taskPages"_s)->hasActiveFocus() || topPage(f)->hasActiveFocus()
        || (f.window()->activeFocusItem() && topPage(f)->isAncestorOf(f.window()->activeFocusItem())));
    // Escape must take the stack back to depth 0.
    QTest::keyClick(f.window(), Qt::Key_Escape);
    QTRY_COMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 0);
}

void TestAppWindow::duelHandsOverToFocus()
{
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_VERIFY(f.find(u"duelButton"_s) && f.find(u"duelButton"_s)->isVisible());
    click(f, f.find(u"duelButton"_s));
    QTRY_VERIFY(topPage(f) && topPage(f)->objectName() == u"duelPage"_s);
    // Invokes focusRequested on the duel page. The focus page must then take the duel page's
    // place, keeping the stack at depth 1.
    QMetaObject::invokeMethod(topPage(f), "focusRequested");
    QTRY_COMPARE(topPage(f)->objectName(), u"focusPage"_s);
    QCOMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 1);
}

void TestAppWindow::settingsChangeLanguageAndAppearanceAtOnce()
{
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'de')"_s);
    f.app->theme().setProperty("animationDuration", 0);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_VERIFY(f.find(u"settingsButton"_s) && f.find(u"settingsButton"_s)->isVisible());
    click(f, f.find(u"settingsButton"_s));
    QTRY_VERIFY(topPage(f) && topPage(f)->objectName() == u"settingsPage"_s);
    // The seed stores German, so the label starts as "Heute".
    QCOMPARE(f.find(u"destination0"_s)->property("label").toString(), u"Heute"_s);
    QObject *settings = topPage(f)->property("controller").value<QObject *>();
    QVERIFY(settings);

    // Both choices are made through the settings page's controller while the page stays open. The
    // labels must switch live.
    QMetaObject::invokeMethod(settings, "chooseLocale", Q_ARG(QString, u"en"_s));
    QTRY_COMPARE(f.find(u"destination0"_s)->property("label").toString(), u"Today"_s);
    QMetaObject::invokeMethod(settings, "chooseAppearance", Q_ARG(QString, u"edel"_s));
    QTRY_VERIFY(f.app->theme().property("dark").toBool());
    QTRY_COMPARE(f.window()->color(), QColor(0xFF14181C));
    QCOMPARE(topPage(f)->objectName(), u"settingsPage"_s); // the page stays open through both
}

void TestAppWindow::addButtonAndBacklogIconFollowTheirState()
{
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QQuickItem *add = f.find(u"addButton"_s);
    QVERIFY(add);
    // Resting at elevation 1: a shadow shows under the button.
    QCOMPARE(add->property("elevation").toInt(), 1);
    QQuickItem *shadow = f.find(u"ambientShadow"_s);
    QVERIFY(shadow && shadow->isVisible() && shadow->opacity() > 0);
    // The shadow's rectangle, mapped into the button's coordinates, reaches below the button's
    // bottom edge.
    QVERIFY(shadow->mapRectToItem(add, shadow->boundingRect()).bottom() > add->height());

    // The Backlog icon: outlined while another tab is selected, filled when selected. The empty
    // day opens on Backlog first.
    QTRY_COMPARE(f.app->gate().todayTaskCount(), 0);
    QTRY_VERIFY(f.find(u"backlogPage"_s)->isVisible());
    QQuickItem *backlog = f.find(u"destination1"_s);
    // Returns the glyph's text when the glyph shows, "outline" when the outline has an item, and
    // an empty string otherwise.
    const auto look = [&] {
        QQuickItem *glyph = AppFixture::findIn(backlog, u"destinationGlyph"_s);
        QQuickItem *outline = AppFixture::findIn(backlog, u"destinationOutline"_s);
        const bool outlined = outline->property("item").value<QQuickItem *>() != nullptr;
        return glyph->isVisible() ? glyph->property("text").toString() : outlined ? u"outline"_s : QString();
    };
    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_COMPARE(look(), u"outline"_s);
    showTab(f, u"destination1"_s, u"backlogPage"_s);
    // Once selected, the filled glyph shows, compared by its exact text.
    QTRY_COMPARE(look(), u"\ue156"_s);
}

void TestAppWindow::eachDayStartsWithItsRolloverThenChoosesTheTab_data()
{
    QTest::addColumn<QString>("carryOver");
    QTest::addColumn<QString>("page"); // the tab shown at the start of both days
    QTest::addColumn<int>("todayCount"); // today's tasks after each day's rollover
    // With auto, yesterday's open task rolls into today, so the count is 1 and the app opens on
    // the today page. With manual, today stays empty and the app opens on the backlog.
    QTest::newRow("auto") << u"auto"_s << u"todayPage"_s << 1;
    QTest::newRow("manual") << u"manual"_s << u"backlogPage"_s << 0;
}

// A task left open yesterday; the app starts on the 12th and stays open past midnight.
void TestAppWindow::eachDayStartsWithItsRolloverThenChoosesTheTab()
{
    QFETCH(QString, carryOver);
    QFETCH(QString, page);
    QFETCH(int, todayCount);
    // Midnight at the start of day d of the month.
    const auto day = [](int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0)); };
    FixedClock clock(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
    // The task is stored with status 'today' and a day_date of midnight on the 11th in seconds
    // since the epoch. carry_over_mode takes the row's value.
    AppFixture f(u"INSERT INTO settings (user_id, carry_over_mode) VALUES ('local-user', '%1');"
                 u"INSERT INTO tasks (id, user_id, title, status, day_date) "
                 u"VALUES ('t', 'local-user', 'Left open', 'today', %2)"_s.arg(carryOver)
                     .arg(day(11).toSecsSinceEpoch()),
        clock);
    // Returns the size of the providers' today list, or 0 while there is no value yet.
    const auto todayTasks = [&f] { return f.app->providers().todayTasks().value_or(QList<Task>()).size(); };
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QTRY_COMPARE(f.app->gate().todayTaskCount(), todayCount);
    QTRY_VERIFY(f.find(page) && f.find(page)->isVisible());
    QTest::qWait(20); // the tab is chosen once and stays
    QVERIFY(f.find(page)->isVisible());

    // Plan a task for the 12th and look at the other tab, then midnight passes.
    TaskRepository &tasks = *f.app->providers().taskRepository();
    waitForTask(tasks.moveToToday(waitForTask(tasks.createInBacklog({ .title = u"Planned"_s }))));
    // Planning one more task raises the count to one above the rollover's result.
    QTRY_COMPARE(todayTasks(), qsizetype(todayCount + 1));
    const QString other = page == u"todayPage"_s ? u"backlogPage"_s : u"todayPage"_s;
    // Switching to the other tab lets the check after midnight prove the tab was chosen again.
    showTab(f, other == u"todayPage"_s ? u"destination0"_s : u"destination1"_s, other);
    // The clock moves two seconds past midnight on the 13th, and checkDay is called so the app
    // sees the new day now.
    clock.set(QDateTime(QDate(2026, 3, 13), QTime(0, 0, 2)));
    f.app->providers().checkDay();

    // The 13th begins as a fresh start would: its rollover, then the tab.
    QTRY_COMPARE(f.app->gate().todayTaskCount(), todayCount == 0 ? 0 : todayCount + 1);
    QTRY_VERIFY(f.find(page)->isVisible());
    QTRY_COMPARE(todayTasks(), qsizetype(todayCount == 0 ? 0 : todayCount + 1));
    // Every task in today's list must carry midnight on the 13th as its day.
    for (const Task &task : f.app->providers().todayTasks().value_or(QList<Task>()))
        QCOMPARE(task.dayDate, std::optional(day(13)));
}

QTEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
