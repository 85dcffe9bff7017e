/*
 * Screen tests for the Today list and the quick capture sheet: each test builds a UiFixture, seeds
 * tasks through the fixture's data, loads one screen as inline QML in a 480 × 860 window and
 * drives it with mouse and key events or direct controller calls. Checks read item properties
 * found by object name and, for saved results, the tasks in the temporary database. Screen results
 * arrive asynchronously, so most checks after an action use QTRY_ to wait for the model and the
 * view to settle. The anonymous helpers turn rows and menus into string lists so that a whole
 * state compares in one step.
 */
#include "features/capture/quick_capture_controller.h"
#include "features/today/today_controller.h"
#include "l10n/language.h"
#include "ui_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each screen is loaded with its own module import and one body line; UiFixture::show wraps them
// in an ApplicationWindow.
const QString todayImports = u"import Tavrel.Today"_s;
const QString todayBody = u"TodayScreen { objectName: \"screen\"; anchors.fill: parent }"_s;
const QString captureImports = u"import Tavrel.Capture"_s;
// The sheet opens itself on completion, so a test can wait for its "opened" property without any
// click.
const QString captureBody = u"QuickCaptureSheet { id: sheet; Component.onCompleted: open() }"_s;

// The screen exposes its TodayController as a "controller" property; tests use it to change state
// without going through the UI.
TodayController *controllerOf(UiFixture &f)
{
    return f.find<QQuickItem>(u"screen"_s)->property("controller").value<TodayController *>();
}

// Titles of the rows whose start marker is shown, in visual-tree order; every row carries a marker
// item, so the count of markers alone says nothing.
QStringList visibleMarkers(UiFixture &f)
{
    QStringList titles;
    for (QQuickItem *marker : f.all(u"startMarker"_s)) {
        // The title is looked up among the QObject children of the marker's parent, so the marker
        // and the title have to share that row item.
        if (marker->isVisible())
            titles.append(
                marker->parentItem()->findChild<QQuickItem *>(u"taskTitle"_s)->property("text").toString());
    }
    return titles;
}

// An open menu's entries in order: the text, " (off)" when disabled, "-" for a divider.
QStringList entriesOf(QObject *menu)
{
    QStringList entries;
    // Menu entries are reached through the QML itemAt method, one call per index up to the menu's
    // count.
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        // Separators are told apart by class name, since they have no text to show.
        if (item->inherits("QQuickMenuSeparator"))
            entries.append(u"-"_s);
        else
            entries.append(item->property("text").toString() + (item->isEnabled() ? u""_s : u" (off)"_s));
    }
    return entries;
}

// Clicks the entry with that text in an open menu.
bool choose(UiFixture &f, QObject *menu, const QString &text)
{
    // The same lookup as entriesOf; the first entry whose text matches exactly is clicked at its
    // centre in scene coordinates.
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        if (item->property("text").toString() == text) {
            QTest::mouseClick(
                f.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
            return true;
        }
    }
    // False when no entry has that text, so the caller can report which entry was missing.
    return false;
}

// Today's list as "title[ done][ important]", in order.
QString dayOf(TodayController *controller)
{
    QStringList rows;
    // Reads the controller's model rather than the view, so the order is the saved one, e.g. "A
    // important, B" after A was marked important.
    for (const Task &task : controller->tasks()->tasks())
        rows.append(task.title + (task.status == TaskStatus::Done ? u" done"_s : u""_s)
            + (task.important ? u" important"_s : u""_s));
    return rows.join(u", "_s);
}

} // namespace

class TestTodayUi : public QObject
{
    Q_OBJECT

    LanguageSwitcher m_language;

private Q_SLOTS:
    // The style is set once, before any engine exists, so every fixture loads the controls in the
    // same style.
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    // Each test starts in English, since germanTitleLines and longDatesFitBesideTheButtons switch
    // the language.
    void init() { m_language.apply(Language::english); }
    void startMarkerOnTheFirstOpenTask();
    void duelButtonFollowsTheOpenTasks();
    void capacityLineTurnsToTheErrorColour();
    void germanTitleLines();
    void longDatesFitBesideTheButtons_data();
    void longDatesFitBesideTheButtons();
    void longTitlesStayInTheirRow_data();
    void longTitlesStayInTheirRow();
    void dismissButtonShowsTheNextCard();
    void emptyDayOffersTheBacklog();
    void keyboardTicksAndReorders();
    void contextMenuOffersTheRowsActions_data();
    void contextMenuOffersTheRowsActions();
    void droppingBetweenRowsLandsThere_data();
    void droppingBetweenRowsLandsThere();
    void enterSavesAndKeepsTheSheetOpen();
    void pastedTitleStopsAtTheLimitAndSaysWhy();
    void detailsToggleAndDot();
    void escapeClosesTheSheet();
    void captureFieldsWearTheThemeFieldStyle();
};

void TestTodayUi::startMarkerOnTheFirstOpenTask()
{
    UiFixture f;
    // The third argument marks the task done; germanTitleLines seeds two of five that way and
    // expects "2 von 5 erledigt".
    f.todayTask(u"Done 1"_s, {}, true);
    f.todayTask(u"Done 2"_s, {}, true);
    f.todayTask(u"Done 3"_s, {}, true);
    const QString open = f.todayTask(u"Last but open"_s);
    QVERIFY(f.show(todayImports, todayBody));
    // One marker per row exists even though only one is shown.
    QTRY_COMPARE(f.all(u"startMarker"_s).size(), 4);
    QTRY_COMPARE(visibleMarkers(f), QStringList { u"Last but open"_s });
    // Rows are named "reorder-" plus the task id, which the other tests rely on to pick a row.
    QCOMPARE(f.find(u"reorder-"_s + open)->objectName(), u"reorder-"_s + open);
    controllerOf(f)->setDone(open, true);
    // With no open task left, no row shows the marker.
    QTRY_COMPARE(visibleMarkers(f), QStringList());
}

void TestTodayUi::duelButtonFollowsTheOpenTasks()
{
    // The duel button stays hidden with a single open task and shows from two, tracking later
    // changes in either direction.
    UiFixture f;
    f.todayTask(u"Done"_s, {}, true);
    const QString first = f.todayTask(u"Open"_s);
    QVERIFY(f.show(todayImports, todayBody));
    QQuickItem *duel = f.find(u"duelButton"_s);
    // Checking the button before loading ends could pass merely because the list is still empty.
    QTRY_VERIFY(controllerOf(f)->loaded());
    QVERIFY(!duel->isVisible());
    // Added after the screen is shown, so the button must follow the data and not just the first
    // load.
    f.todayTask(u"Second open"_s);
    QTRY_VERIFY(duel->isVisible());
    controllerOf(f)->setDone(first, true);
    QTRY_VERIFY(!duel->isVisible());
    QVERIFY(f.find(u"focusButton"_s)->isVisible());
    QVERIFY(!f.find(u"syncButton"_s)->isVisible()); // local mode: no sync
}

void TestTodayUi::capacityLineTurnsToTheErrorColour()
{
    // The capacity line is hidden until an available time is set. Here 480 minutes available minus
    // a 60 minute buffer leaves 7 h plannable; one 240 minute task (4 h) keeps the normal colour,
    // and a second makes 8 h planned, above the 7 h, which turns the line to the error colour.
    UiFixture f;
    QVERIFY(f.show(todayImports, todayBody));
    QQuickItem *line = f.find(u"todayCapacity"_s);
    QTRY_VERIFY(controllerOf(f)->loaded());
    QVERIFY(!line->isVisible()); // nothing available set
    f.run(f.settings().setAvailableOverride(f.data.clock().now(), 480));
    f.run(f.settings().setBufferMinutes(60));
    f.todayTask(u"Long"_s, TodayFixture::minutes(240));
    QTRY_VERIFY(line->isVisible());
    QCOMPARE(line->property("color").value<QColor>(), f.theme.onSurfaceVariant());
    f.todayTask(u"Longer"_s, TodayFixture::minutes(240));
    QTRY_COMPARE(line->property("text").toString(), u"planned 8 h / plannable 7 h"_s);
    QCOMPARE(line->property("color").value<QColor>(), f.theme.error());
}

void TestTodayUi::germanTitleLines()
{
    // Applied before the fixture is built, so the screen loads with German texts and date formats.
    m_language.apply(Language::german);
    UiFixture f;
    for (int i = 0; i < 5; ++i)
        f.todayTask(u"Aufgabe %1"_s.arg(i), {}, i < 2);
    QVERIFY(f.show(todayImports, todayBody));
    QTRY_COMPARE(f.find(u"todayStatus"_s)->property("text").toString(), u"2 von 5 erledigt"_s);
    // The date comes from the fixture's fixed clock.
    QCOMPARE(f.find(u"todayDate"_s)->property("text").toString(), u"Donnerstag, 12. März 2026"_s);
    QTRY_COMPARE(visibleMarkers(f).size(), 1);
    // find returns the first marker in the tree, which need not be the visible one; only its text
    // is compared.
    QCOMPARE(f.find(u"startMarker"_s)->property("text").toString(), u"STARTAUFGABE"_s);
}

void TestTodayUi::longDatesFitBesideTheButtons_data()
{
    // Each row gives a day whose long German date is too wide at 480 pixels, and the short form
    // the screen should fall back to.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("compact");
    QTest::newRow("Mittwoch, 16. Dezember") << QDate(2026, 12, 16) << u"Mi., 16. Dez. 2026"_s;
    QTest::newRow("Donnerstag, 24. September") << QDate(2026, 9, 24) << u"Do., 24. Sept. 2026"_s;
}

// With the streak chip and every button shown, a long German date takes the short names rather
// than losing its year; a wider window has room for the long date again.
void TestTodayUi::longDatesFitBesideTheButtons()
{
    QFETCH(QDate, day);
    QFETCH(QString, compact);
    m_language.apply(Language::german);
    UiFixture f;
    // The clock moves to 9:00 on the row's day and checkDay is called after it, before any task is
    // seeded.
    f.data.clock().set(QDateTime(day, QTime(9, 0)));
    f.providers.checkDay();
    // Three open tasks, so the duel button is shown and takes its space in the header.
    for (int i = 0; i < 3; ++i)
        f.todayTask(u"Aufgabe %1"_s.arg(i));
    QVERIFY(f.show(todayImports, todayBody));
    TodayController *controller = controllerOf(f);
    QTRY_VERIFY(controller->loaded());
    QTRY_VERIFY(f.find(u"duelButton"_s)->isVisible());
    // Turning gamification on with a streak adds the streak chip, leaving the date the least room.
    controller->setProgress({ .gamificationEnabled = true, .streak = 12, .totalPoints = 480 });
    QQuickItem *date = f.find(u"todayDate"_s);
    QTRY_COMPARE(date->property("text").toString(), compact);
    QVERIFY(!date->property("truncated").toBool());

    // At 900 pixels the long form fits again and must come back, matching QLocale's long format
    // for the current language.
    f.window()->setWidth(900);
    QTRY_COMPARE(date->property("text").toString(), QLocale().toString(day, QLocale::LongFormat));
    QVERIFY(!date->property("truncated").toBool());
}

void TestTodayUi::longTitlesStayInTheirRow_data()
{
    // Both rows are exactly 500 characters: the first repeats a 36-character word-and-space 14
    // times (504) and cuts to 500; the second has no break point at all.
    QTest::addColumn<QString>("title");
    QTest::newRow("long words") << u"Donaudampfschifffahrtskapitänsmütze "_s.repeated(14).first(500);
    QTest::newRow("one unbroken word") << QString(500, u'W');
}

// A title at the length limit takes its few lines; the tick box and the priority stay in the row.
void TestTodayUi::longTitlesStayInTheirRow()
{
    QFETCH(QString, title);
    UiFixture f;
    // A short second task keeps the long row from being the only one in the list.
    const QString id = f.todayTask(title, TodayFixture::minutes(30));
    f.todayTask(u"Short"_s);
    QVERIFY(f.show(todayImports, todayBody));
    QTRY_VERIFY(f.find(u"reorder-"_s + id));
    QQuickItem *row = f.find(u"reorder-"_s + id);
    // The row must lie within the window's content item, with the one pixel of slack fitsInside
    // allows.
    QVERIFY(UiFixture::fitsInside(row, f.window()->contentItem()));
    // One title does not take over the list.
    QVERIFY2(row->height() <= f.window()->height() / 4, qPrintable(QString::number(row->height())));
    // The three parts are searched only inside this row, so items of other rows cannot stand in
    // for them.
    for (const QString &name : { u"doneBox"_s, u"taskTitle"_s, u"rowPriority"_s }) {
        QList<QQuickItem *> found;
        UiFixture::collect(row, name, found);
        QVERIFY2(UiFixture::fitsInside(found.value(0), row), qPrintable(name));
    }
    QList<QQuickItem *> box;
    UiFixture::collect(row, u"doneBox"_s, box);
    // The tick box keeps its natural width; a long title must not squeeze it.
    QCOMPARE(box.value(0)->width(), box.value(0)->implicitWidth());
}

void TestTodayUi::dismissButtonShowsTheNextCard()
{
    // The hint card exists from the start but stays hidden until both a daily limit and hint
    // material are set.
    UiFixture f;
    f.todayTask(u"Task"_s);
    QVERIFY(f.show(todayImports, todayBody));
    TodayController *controller = controllerOf(f);
    QTRY_VERIFY(controller->loaded());
    QTRY_VERIFY(f.find(u"hintCard"_s));
    QVERIFY(!f.find(u"hintCard"_s)->isVisible());
    controller->setPlanning({ .dailyLimit = 5 });
    // SpareTime advice shows the card without an apply button.
    controller->setHintMaterial({ .advice = LoadAdvice::SpareTime });
    QTRY_VERIFY(f.find(u"hintCard"_s)->isVisible());
    QVERIFY(!f.find(u"hintApply"_s)->isVisible()); // a note only
    QQuickItem *dismiss = f.find(u"hintDismiss"_s);
    QTest::mouseClick(
        f.window(), Qt::LeftButton, {}, dismiss->mapToScene(dismiss->boundingRect().center()).toPoint());
    QTRY_VERIFY(!f.find(u"hintCard"_s)->isVisible());
}

void TestTodayUi::emptyDayOffersTheBacklog()
{
    // With no tasks the empty state shows, and its button asks the screen to switch to the
    // backlog.
    UiFixture f;
    QVERIFY(f.show(todayImports, todayBody));
    QQuickItem *empty = f.find(u"todayEmpty"_s);
    QTRY_VERIFY(empty->isVisible());
    QSignalSpy toBacklog(f.find(u"screen"_s), SIGNAL(switchToBacklog()));
    // The button's signal is invoked directly on the empty-state item; the check is that the
    // screen passes it on exactly once.
    QMetaObject::invokeMethod(empty, "buttonClicked");
    QCOMPARE(toBacklog.count(), 1);
}

void TestTodayUi::keyboardTicksAndReorders()
{
    // Ctrl+Shift+Down moves the current row down: A, B becomes B, A, and the current index follows
    // A to row 1.
    UiFixture f;
    f.todayTask(u"A"_s);
    f.todayTask(u"B"_s);
    QVERIFY(f.show(todayImports, todayBody));
    TodayController *controller = controllerOf(f);
    QTRY_COMPARE(controller->tasks()->count(), 2);
    QQuickItem *list = f.find(u"todayList"_s);
    list->forceActiveFocus();
    QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
    QTest::keyClick(f.window(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(titlesOf(controller->tasks()->tasks()), (QStringList { u"B"_s, u"A"_s }));
    // The view takes in model changes when it next lays out, not when the model signals.
    QTRY_COMPARE(list->property("currentIndex").toInt(), 1);
    // Space ticks the current row, A, so B becomes the first open row and the start row is 0.
    QTest::keyClick(f.window(), Qt::Key_Space);
    QTRY_COMPARE(controller->tasks()->doneCount(), 1);
    QCOMPARE(controller->tasks()->startRow(), 0);
    QSignalSpy opened(f.find(u"screen"_s), SIGNAL(openTaskRequested(QString)));
    // Return asks to open the current row's task, whose id is at index 1 after the move; the
    // signal is spied on the screen.
    QTest::keyClick(f.window(), Qt::Key_Return);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toString(), controller->tasks()->tasks().at(1).id);
}

void TestTodayUi::contextMenuOffersTheRowsActions_data()
{
    // Each row picks how the menu opens, the entries chosen (a submenu entry follows its parent),
    // and the expected result.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("path"); // the entries chosen, through a submenu
    QTest::addColumn<QString>("after"); // today's list afterwards, or "opened" + the task opened
    QTest::newRow("right click, open") << u"right click"_s << QStringList { u"Open"_s } << u"opened A"_s;
    QTest::newRow("Menu key, done") << u"Menu"_s << QStringList { u"Mark as done"_s } << u"A done, B"_s;
    QTest::newRow("Shift+F10, to the backlog")
        << u"Shift+F10"_s << QStringList { u"Move to backlog"_s } << u"B"_s;
    QTest::newRow("right click, move down")
        << u"right click"_s << QStringList { u"Move down"_s } << u"B, A"_s;
    QTest::newRow("right click, priority")
        << u"right click"_s << QStringList { u"Priority"_s, u"Important"_s } << u"A important, B"_s;
    QTest::newRow("Menu key, delete") << u"Menu"_s << QStringList { u"Delete"_s } << u"B"_s;
}

// A right click on a row, or the menu keys on the current row, offer the row's actions; a choice
// acts on that row's task.
void TestTodayUi::contextMenuOffersTheRowsActions()
{
    QFETCH(QString, opener);
    QFETCH(QStringList, path);
    QFETCH(QString, after);
    UiFixture f;
    const QString first = f.todayTask(u"A"_s);
    f.todayTask(u"B"_s);
    QVERIFY(f.show(todayImports, todayBody));
    TodayController *controller = controllerOf(f);
    QTRY_COMPARE(controller->tasks()->count(), 2);
    QQuickItem *row = nullptr;
    // A row can exist before it is laid out; the right click lands 20 pixels into it, so its
    // height has to be real first.
    QTRY_VERIFY((row = f.find(u"reorder-"_s + first)) && row->height() > 0);
    QSignalSpy opened(f.find(u"screen"_s), SIGNAL(openTaskRequested(QString)));

    if (opener == u"right click"_s) {
        QTest::mouseClick(
            f.window(), Qt::RightButton, {}, row->mapToScene(QPointF(row->width() / 2, 20)).toPoint());
    } else {
        // The keyboard openers act on the current row, so the list takes focus and row 0 (A)
        // becomes current first.
        f.find(u"todayList"_s)->forceActiveFocus();
        QTRY_COMPARE(f.find(u"todayList"_s)->property("currentIndex").toInt(), 0);
        if (opener == u"Menu"_s)
            QTest::keyClick(f.window(), Qt::Key_Menu);
        else
            QTest::keyClick(f.window(), Qt::Key_F10, Qt::ShiftModifier);
    }
    QObject *menu = f.find<QObject>(u"taskRowMenu"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->property("opened").toBool());
    // A is the first row, so "Move up" is disabled, and "Priority" opens a submenu rather than
    // acting.
    QCOMPARE(entriesOf(menu),
        (QStringList { u"Open"_s, u"Mark as done"_s, u"Move to backlog"_s, u"Move up (off)"_s, u"Move down"_s,
            u"-"_s, u"Priority"_s, u"-"_s, u"Delete"_s }));

    QObject *shown = menu;
    for (const QString &entry : path) {
        QVERIFY2(choose(f, shown, entry), qPrintable(entry));
        // Choosing Priority opens the submenu named "menuPriority"; its entries are sought there
        // once it reports opened.
        if (entry == u"Priority"_s) {
            shown = f.find<QObject>(u"menuPriority"_s);
            QTRY_VERIFY(shown->property("opened").toBool());
        }
    }
    // Only the Open path emits openTaskRequested, with A's id; every other path must change the
    // list without opening anything.
    if (after.startsWith(u"opened "_s)) {
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), first);
    } else {
        QTRY_COMPARE(dayOf(controller), after);
        QCOMPARE(opened.count(), 0);
    }
    // Deleted, not just moved off the day.
    if (path == QStringList { u"Delete"_s })
        QCOMPARE(titlesOf(f.data.tasks(u"deleted_at IS NOT NULL"_s)), QStringList { u"A"_s });
    // The menu closes after any choice, including one made in the submenu.
    QTRY_VERIFY(!menu->property("visible").toBool());
}

void TestTodayUi::droppingBetweenRowsLandsThere_data()
{
    QTest::addColumn<QString>("lifted");
    QTest::addColumn<QString>("gapAbove"); // the row under the gap the lifted row's centre is dropped in
    QTest::addColumn<QStringList>("order");
    // Dropping A into the gap above C puts it between B and C; dropping D into the gap above B
    // puts it between A and B.
    QTest::newRow("down") << u"A"_s << u"C"_s << QStringList { u"B"_s, u"A"_s, u"C"_s, u"D"_s };
    QTest::newRow("up") << u"D"_s << u"B"_s << QStringList { u"A"_s, u"D"_s, u"B"_s, u"C"_s };
}

// A long press lifts a row; released with its centre in the gap above another row, it lands there.
void TestTodayUi::droppingBetweenRowsLandsThere()
{
    QFETCH(QString, lifted);
    QFETCH(QString, gapAbove);
    QFETCH(QStringList, order);
    UiFixture f;
    QHash<QString, QString> ids;
    for (const QString &title : { u"A"_s, u"B"_s, u"C"_s, u"D"_s })
        ids.insert(title, f.todayTask(title));
    QVERIFY(f.show(todayImports, todayBody));
    TodayController *controller = controllerOf(f);
    QTRY_COMPARE(controller->tasks()->count(), 4);
    QQuickItem *row = nullptr;
    QQuickItem *below = nullptr;
    QTRY_VERIFY(
        (row = f.find(u"reorder-"_s + ids[lifted])) && (below = f.find(u"reorder-"_s + ids[gapAbove])));
    // Waits for layout so the target row's position in the scene is final before the drag is
    // computed.
    QTRY_VERIFY(row->height() > 0 && below->y() > 0);

    const QPoint start = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    // The centre of the lifted row goes one pixel above the top of the row below the gap.
    const QPoint end = below->mapToScene(QPointF(below->width() / 2, -1)).toPoint();
    QTest::mousePress(f.window(), Qt::LeftButton, {}, start);
    QTest::qWait(700); // past the long press
    // The drag goes in ten even steps with 20 ms between them, so the view sees a move rather than
    // a jump.
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(f.window(), start + (end - start) * i / steps, 20);
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, end);
    QTRY_COMPARE(titlesOf(controller->tasks()->tasks()), order);
}

void TestTodayUi::enterSavesAndKeepsTheSheetOpen()
{
    // Return and Enter both save the typed title as a backlog task; the field then empties and
    // keeps focus for the next one.
    UiFixture f;
    QVERIFY(f.show(captureImports, captureBody));
    QObject *sheet = f.find<QObject>(u"quickCaptureSheet"_s);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QQuickItem *title = f.find(u"captureTitle"_s);
    QTRY_VERIFY(title->hasActiveFocus());
    f.type(u"Buy milk"_s);
    QTest::keyClick(f.window(), Qt::Key_Return);
    f.type(u"Call Anna"_s);
    QTest::keyClick(f.window(), Qt::Key_Enter);
    // A title of a single space is neither saved nor cleared, which the final text check shows.
    QTest::keyClick(f.window(), Qt::Key_Space);
    QTest::keyClick(f.window(), Qt::Key_Return); // only spaces: nothing
    QTRY_COMPARE(f.data.tasks(u"status = 'backlog'"_s).size(), 2);
    // Tasks come back in the order they were saved.
    QCOMPARE(titlesOf(f.data.tasks()), (QStringList { u"Buy milk"_s, u"Call Anna"_s }));
    QVERIFY(sheet->property("opened").toBool());
    QVERIFY(title->hasActiveFocus());
    QCOMPARE(title->property("text").toString(), u" "_s);
}

// A pasted page fills the title up to the limit and the sheet says why it stops; what is saved is
// what the field shows.
void TestTodayUi::pastedTitleStopsAtTheLimitAndSaysWhy()
{
    UiFixture f;
    QVERIFY(f.show(captureImports, captureBody));
    QTRY_VERIFY(f.find<QObject>(u"quickCaptureSheet"_s)->property("opened").toBool());
    QQuickItem *title = f.find(u"captureTitle"_s);
    QTRY_VERIFY(title->hasActiveFocus());
    QQuickItem *hint = f.find(u"titleLimitHint"_s);
    QVERIFY(hint && !hint->isVisible());
    // 50 copies of a 14-character word and space make 700 characters, more than the field takes.
    QGuiApplication::clipboard()->setText(u"Umzugskartons "_s.repeated(50));
    QMetaObject::invokeMethod(title, "paste");
    // The field keeps the first 500, and the hint tells why the paste stopped.
    QCOMPARE(title->property("length").toInt(), 500);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->property("text").toString(), u"Titles are limited to 500 characters"_s);
    // One Backspace brings the length to 499, below the limit, which hides the hint again.
    QTest::keyClick(f.window(), Qt::Key_Backspace);
    QVERIFY(!hint->isVisible());
    QTest::keyClick(f.window(), Qt::Key_Return);
    QTRY_COMPARE(f.data.tasks().size(), 1);
    // The saved title is the 499 characters left in the field, not the clipboard text.
    QCOMPARE(f.data.tasks().first().title, u"Umzugskartons "_s.repeated(50).first(499));
}

void TestTodayUi::detailsToggleAndDot()
{
    UiFixture f;
    QVERIFY(f.show(captureImports, captureBody));
    QTRY_VERIFY(f.find<QObject>(u"quickCaptureSheet"_s)->property("opened").toBool());
    auto *controller = f.find<QuickCaptureController>(u"quickCaptureController"_s);
    // Collapsed first, so the test starts from a known state of the details section.
    controller->setDetailsExpanded(false);
    QQuickItem *details = f.find(u"captureDetails"_s);
    QQuickItem *dot = f.find(u"detailsDot"_s);
    QVERIFY(!details->isVisible());
    // A note set while collapsed is signalled by the dot next to the toggle.
    controller->setNote(u"Bring the receipt"_s);
    QVERIFY(dot->isVisible());
    QQuickItem *toggle = f.find(u"detailsToggle"_s);
    // Expanding the details hides the dot, since the note itself is then in view.
    QTest::mouseClick(
        f.window(), Qt::LeftButton, {}, toggle->mapToScene(toggle->boundingRect().center()).toPoint());
    QTRY_VERIFY(details->isVisible());
    QVERIFY(!dot->isVisible());
    QCOMPARE(f.find(u"noteArea"_s)->property("text").toString(), u"Bring the receipt"_s);
    // Without a due date the button shows its placeholder and the clear button is hidden; setting
    // a date shows it in the English short format.
    QCOMPARE(f.find(u"dueButton"_s)->property("text").toString(), u"Due date"_s);
    QVERIFY(!f.find(u"clearDue"_s)->isVisible());
    controller->setDueDate(QDate(2026, 3, 20));
    QTRY_COMPARE(f.find(u"dueButton"_s)->property("text").toString(), u"Mar 20, 2026"_s);
    QVERIFY(f.find(u"clearDue"_s)->isVisible());
    controller->setDetailsExpanded(false);
}

void TestTodayUi::escapeClosesTheSheet()
{
    // Escape closes the open sheet.
    UiFixture f;
    QVERIFY(f.show(captureImports, captureBody));
    QObject *sheet = f.find<QObject>(u"quickCaptureSheet"_s);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTest::keyClick(f.window(), Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("visible").toBool());
}

void TestTodayUi::captureFieldsWearTheThemeFieldStyle()
{
    // The focused title field and the unfocused note share the background colour; focus changes
    // the border to the primary colour at 2 pixels, against outlineVariant at 1 pixel.
    UiFixture f;
    QVERIFY(f.show(captureImports, captureBody));
    QQuickItem *title = f.find(u"captureTitle"_s);
    QTRY_VERIFY(title->hasActiveFocus());
    const auto background
        = [](QQuickItem *field) { return field->property("background").value<QQuickItem *>(); };
    const auto border
        = [&](QQuickItem *field) { return background(field)->property("border").value<QObject *>(); };
    QCOMPARE(background(title)->property("color").value<QColor>(), f.theme.surfaceContainerLow());
    QCOMPARE(border(title)->property("color").value<QColor>(), f.theme.primary());
    QCOMPARE(border(title)->property("width").toReal(), 2.0);
    QQuickItem *note = f.find(u"noteArea"_s);
    QVERIFY(note);
    QCOMPARE(background(note)->property("color").value<QColor>(), f.theme.surfaceContainerLow());
    QCOMPARE(border(note)->property("color").value<QColor>(), f.theme.outlineVariant());
    QCOMPARE(border(note)->property("width").toReal(), 1.0);
}

QTEST_MAIN(TestTodayUi)
#include "tst_today_ui.moc"
