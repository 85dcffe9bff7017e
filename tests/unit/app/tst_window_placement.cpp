/*
 * Tests where the main window opens and how that is kept across starts. `storedWindowRect` parses
 * the four stored values, which may be absent or unreadable. The pure `placeWindow` fits the
 * result onto a list of screen rectangles, the first taken as primary. `WindowPlacement` applies
 * this to a real `QQuickWindow` through `Preferences` and writes the geometry and maximised state
 * back to the same file. Geometry writes are deferred while the window runs, but are flushed when
 * the placement or the window ends.
 */
#include "app/window_geometry.h"
#include "app/window_placement.h"
#include "platform/preferences.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The app window's own sizes.
constexpr QSize appMinimum(360, 560);
// Minimum and default handed to `placeWindow` directly. The `Start` helper instead uses the
// window's own sizes below.
constexpr QSize appDefault(480, 860);

// A laptop's screen less its panel, and a larger monitor to its right.
constexpr QRect laptop(0, 0, 1920, 1050);
// The monitor begins where the laptop ends at x 1920, so a rectangle can span both.
constexpr QRect monitor(1920, 0, 2560, 1410);

// Sizes set on the test window itself. `WindowPlacement` takes its minimum and default from the
// window, not from the constants above.
constexpr QSize windowMinimum(200, 150);
constexpr QSize windowDefault(320, 240);

// Centres `size` on the primary screen's available area. For a 320x240 window on a 1920x1050 area
// this gives (800, 405).
QRect centredOnPrimary(QSize size)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return { screen.x() + (screen.width() - size.width()) / 2,
        screen.y() + (screen.height() - size.height()) / 2, size.width(), size.height() };
}

// Reads the file back through a separate `Preferences` instance, so the test sees what was written
// rather than the placement's in-memory values.
std::optional<QRect> storedGeometry(const QString &file)
{
    const Preferences preferences(file);
    return storedWindowRect(preferences.value(u"window/x"_s), preferences.value(u"window/y"_s),
        preferences.value(u"window/width"_s), preferences.value(u"window/height"_s));
}

bool storedMaximized(const QString &file)
{
    return Preferences(file).value(u"window/maximized"_s).toBool();
}

// One start of the app: its window shows (as the QML window does on loading), then the placement
// attaches to it.
struct Start
{
    // The window is resized and shown before the placement is created, so the placement has to
    // move an already visible window.
    explicit Start(const QString &preferencesFile)
        : preferences(preferencesFile)
    {
        window->setMinimumSize(windowMinimum);
        window->resize(windowDefault);
        window->show();
        placement = std::make_unique<WindowPlacement>(window.get(), preferences);
    }

    Preferences preferences;
    // Members are destroyed in reverse order, so by default the placement ends before the window,
    // and the window before `preferences`.
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<WindowPlacement> placement;
};

} // namespace

// Where the main window opens: worked out from the stored values and the screens, and kept in the
// preferences file from one start to the next.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesTheWindow_data();
    void placesTheWindow();
    void opensWhereTheFileSays_data();
    void opensWhereTheFileSays();
    void movedAndResizedWindowComesBackAfterARestart();
    void maximisedWindowComesBackAndRestoresToItsNormalGeometry();
    void changeIsSavedAtOnceWhenTheWindowOrPlacementEnds_data();
    void changeIsSavedAtOnceWhenTheWindowOrPlacementEnds();

private:
    QTemporaryDir m_dir;
};

void TestWindowPlacement::placesTheWindow_data()
{
    QTest::addColumn<QVariant>("x");
    QTest::addColumn<QVariant>("y");
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("expected");

    const QList<QRect> laptopOnly { laptop };
    const QList<QRect> both { laptop, monitor };
    // The 480x860 default centred on the 1920x1050 laptop: x = (1920 - 480) / 2 = 720, y = (1050 -
    // 860) / 2 = 95.
    const QRect defaultOnLaptop(720, 95, 480, 860);

    QTest::newRow("on the primary screen") << QVariant(u"100"_s) << QVariant(u"80"_s) << QVariant(u"600"_s)
                                           << QVariant(u"900"_s) << both << QRect(100, 80, 600, 900);
    QTest::newRow("on the second screen") << QVariant(u"2200"_s) << QVariant(u"100"_s) << QVariant(u"700"_s)
                                          << QVariant(u"1000"_s) << both << QRect(2200, 100, 700, 1000);
    // x 2200 lies on no remaining screen, so the stored 700x1000 is centred on the laptop: (1920 -
    // 700) / 2 = 610, (1050 - 1000) / 2 = 25.
    QTest::newRow("on a screen that is gone: centred on the primary")
        << QVariant(u"2200"_s) << QVariant(u"100"_s) << QVariant(u"700"_s) << QVariant(u"1000"_s)
        << laptopOnly << QRect(610, 25, 700, 1000);
    // From x -200 to 400, 400 of the 600-wide title bar is on screen, so the window stays where it
    // is.
    QTest::newRow("partly off the left edge, title bar mostly on screen")
        << QVariant(u"-200"_s) << QVariant(u"100"_s) << QVariant(u"600"_s) << QVariant(u"900"_s) << laptopOnly
        << QRect(-200, 100, 600, 900);
    // Only 100 of 600 is on screen, so it is centred at (1920 - 600) / 2 = 660 and (1050 - 900) /
    // 2 = 75. A negative y puts the title bar above the screen and gets the same result.
    QTest::newRow("mostly off the left edge: centred")
        << QVariant(u"-500"_s) << QVariant(u"100"_s) << QVariant(u"600"_s) << QVariant(u"900"_s) << laptopOnly
        << QRect(660, 75, 600, 900);
    QTest::newRow("title bar above the screen: centred")
        << QVariant(u"100"_s) << QVariant(u"-100"_s) << QVariant(u"600"_s) << QVariant(u"900"_s) << laptopOnly
        << QRect(660, 75, 600, 900);
    // The title bar runs from 1600 to 2400: 320 of it on the laptop and 480 on the monitor. The
    // window is held to the monitor, whose 1410 height fits the 1300, so nothing moves.
    QTest::newRow("across two screens: held to the one with more of its title bar")
        << QVariant(u"1600"_s) << QVariant(u"100"_s) << QVariant(u"800"_s) << QVariant(u"1300"_s) << both
        << QRect(1600, 100, 800, 1300);
    // 2500x1400 is clamped to the laptop's 1920x1050 and moved to its origin.
    QTest::newRow("larger than its screen: shrunk and moved onto it")
        << QVariant(u"50"_s) << QVariant(u"40"_s) << QVariant(u"2500"_s) << QVariant(u"1400"_s) << laptopOnly
        << laptop;
    // 200x300 is raised to the 360x560 app minimum while keeping its position.
    QTest::newRow("below the minimum: raised to it")
        << QVariant(u"100"_s) << QVariant(u"100"_s) << QVariant(u"200"_s) << QVariant(u"300"_s) << laptopOnly
        << QRect(100, 100, 360, 560);
    QTest::newRow("nothing stored: default size centred")
        << QVariant() << QVariant() << QVariant() << QVariant() << both << defaultOnLaptop;
    // The 860 default height does not fit 738, so it is cut to 738 at y 0, and x = (1366 - 480) /
    // 2 = 443.
    QTest::newRow("nothing stored, small screen: default held to it")
        << QVariant() << QVariant() << QVariant() << QVariant() << QList<QRect> { QRect(0, 0, 1366, 738) }
        << QRect(443, 0, 480, 738);
    // The first rectangle counts as primary even though it lies to the right: 1920 + (2560 - 480)
    // / 2 = 2960 and (1410 - 860) / 2 = 275.
    QTest::newRow("nothing stored, primary screen right of the other")
        << QVariant() << QVariant() << QVariant() << QVariant() << QList<QRect> { monitor, laptop }
        << QRect(2960, 275, 480, 860);
    // With an empty screen list there is nothing to check against, so the parsed rectangle is
    // returned unchanged.
    QTest::newRow("no screens known: stored geometry as it is")
        << QVariant(u"100"_s) << QVariant(u"80"_s) << QVariant(u"600"_s) << QVariant(u"900"_s)
        << QList<QRect> {} << QRect(100, 80, 600, 900);

    // Each unreadable form makes `storedWindowRect` give no rectangle. The window then gets the
    // default centred, exactly as if nothing were stored.
    const struct
    {
        const char *name;
        QVariant x, y, width, height;
    } unusable[] = {
        { "a value missing", u"100"_s, QVariant(), u"600"_s, u"900"_s },
        { "not a number", u"100"_s, u"80"_s, u"wide"_s, u"900"_s },
        { "a fraction", u"100"_s, u"80"_s, u"600.5"_s, u"900"_s },
        { "zero width", u"100"_s, u"80"_s, u"0"_s, u"900"_s },
        { "negative height", u"100"_s, u"80"_s, u"600"_s, u"-900"_s },
        { "far beyond any desktop", u"2147483000"_s, u"80"_s, u"600"_s, u"900"_s },
        { "beyond a whole number", u"100"_s, u"80"_s, u"99999999999"_s, u"900"_s },
    };
    for (const auto &row : unusable) {
        QTest::addRow("unusable, %s: default size centred", row.name)
            << row.x << row.y << row.width << row.height << both << defaultOnLaptop;
    }
}

void TestWindowPlacement::placesTheWindow()
{
    QFETCH(QVariant, x);
    QFETCH(QVariant, y);
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, expected);

    QCOMPARE(placeWindow(storedWindowRect(x, y, width, height), screens, appMinimum, appDefault), expected);
}

void TestWindowPlacement::opensWhereTheFileSays_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("nothing stored: the window's own size, centred")
        << QString() << centredOnPrimary(windowDefault);
    QTest::newRow("stored") << u"400"_s << QRect(40, 30, 400, 500);
    // The stored 100 width is raised to the window's own 200 minimum, not to `appMinimum`.
    QTest::newRow("stored below the window's minimum") << u"100"_s << QRect(40, 30, 200, 500);
    QTest::newRow("unreadable") << u"wide"_s << centredOnPrimary(windowDefault);
}

void TestWindowPlacement::opensWhereTheFileSays()
{
    QFETCH(QString, width);
    QFETCH(QRect, expected);

    // Each data row gets its own file named after its tag, so rows do not see each other's stored
    // values.
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".ini"_s);
    if (!width.isNull()) {
        Preferences preferences(file);
        preferences.setValue(u"window/x"_s, u"40"_s);
        preferences.setValue(u"window/y"_s, u"30"_s);
        preferences.setValue(u"window/width"_s, width);
        preferences.setValue(u"window/height"_s, u"500"_s);
    }
    Start start(file);
    QCOMPARE(start.window->geometry(), expected);
    // Only the geometry is stored here, so the window must not open maximised.
    QVERIFY(!start.window->windowStates().testFlag(Qt::WindowMaximized));
}

void TestWindowPlacement::movedAndResizedWindowComesBackAfterARestart()
{
    const QString file = m_dir.filePath(u"moved.ini"_s);
    const QRect moved(40, 30, 400, 500);
    {
        Start first(file);
        // The first start has nothing stored, so the window is centred at its default. The new
        // geometry therefore differs, and the later comparison proves it was saved.
        QVERIFY(first.window->geometry() != moved);
        first.window->setGeometry(moved);
        QTRY_COMPARE(storedGeometry(file), moved);
    }
    Start second(file);
    QCOMPARE(second.window->geometry(), moved);
}

// The offscreen platform maximises to the screen and restores the geometry the window had before,
// as a desktop's window manager does.
void TestWindowPlacement::maximisedWindowComesBackAndRestoresToItsNormalGeometry()
{
    const QString file = m_dir.filePath(u"maximised.ini"_s);
    const QRect normal(40, 30, 400, 500);
    {
        Start first(file);
        first.window->setGeometry(normal);
        QTRY_COMPARE(storedGeometry(file), normal);
        first.window->showMaximized();
        QTRY_VERIFY(storedMaximized(file));
        // Maximising records the flag but keeps the normal geometry stored, not the maximised one.
        QCOMPARE(storedGeometry(file), normal);
    }
    // Ending the placement while maximised must not overwrite the stored normal geometry.
    QCOMPARE(storedGeometry(file), normal);

    Start second(file);
    QTRY_VERIFY(second.window->windowStates().testFlag(Qt::WindowMaximized));
    // The maximised size only arrives after the platform processes the state change, hence the
    // polling.
    QTRY_VERIFY(second.window->width() > normal.width() && second.window->height() > normal.height());
    second.window->showNormal();
    QTRY_COMPARE(second.window->geometry(), normal);
    QTRY_VERIFY(!storedMaximized(file));
}

// The three ways a session can end, each of which must flush a pending save.
enum class Ending
{
    PlacementFirst,
    WindowCloses,
    WindowFirst
};

void TestWindowPlacement::changeIsSavedAtOnceWhenTheWindowOrPlacementEnds_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("the placement goes first") << Ending::PlacementFirst;
    QTest::newRow("the window closes") << Ending::WindowCloses;
    QTest::newRow("the window goes first") << Ending::WindowFirst;
}

void TestWindowPlacement::changeIsSavedAtOnceWhenTheWindowOrPlacementEnds()
{
    QFETCH(Ending, ending);

    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".ini"_s);
    const QRect moved(40, 30, 400, 500);
    Start start(file);
    start.window->setGeometry(moved);
    QCoreApplication::processEvents();
    // Processing events alone has not written the new geometry yet, so the save is still pending
    // at this point.
    QVERIFY(storedGeometry(file) != moved);

    switch (ending) {
    case Ending::PlacementFirst:
        start.placement.reset();
        break;
    case Ending::WindowCloses:
        start.window->close();
        break;
    case Ending::WindowFirst:
        // Destroying the window first leaves the placement holding a window that is gone. It must
        // still write the last geometry it saw.
        start.window.reset();
        break;
    }
    QCOMPARE(storedGeometry(file), moved);
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
