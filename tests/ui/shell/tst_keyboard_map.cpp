/*
 * Drives the real app window through AppFixture with key chords and typing, then checks where the
 * keyboard focus lands and what the database holds. Each test builds a fresh fixture whose
 * settings row has the locale en. It seeds two tasks for today and two for the backlog, and waits
 * in startOnToday until the shell shows today's list with focus. The helpers press chords, read
 * the shown titles from a list's delegates, and read task rows straight from the database. Most
 * checks use QTRY_ so sliding pages and store writes have time to settle.
 */
#include "app_fixture.h"
#include "data/local/record_mapping.h"
#include "features/shared/key_chords.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

namespace {

// Two tasks planned for today and two in the backlog, their ids by title.
QHash<QString, QString> planDayAndBacklog(AppFixture &f)
{
    QHash<QString, QString> ids;
    TaskRepository &tasks = *f.app->providers().taskRepository();
    // Each task is created in the backlog, and only these two are then moved to today, in this
    // order.
    for (const QString &title : { u"Write the offer"_s, u"Call the bank"_s }) {
        ids.insert(title, waitForTask(tasks.createInBacklog({ .title = title })));
        waitForTask(tasks.moveToToday(ids.value(title)));
    }
    for (const QString &title : { u"Fix the bike"_s, u"Paint the hall"_s })
        ids.insert(title, waitForTask(tasks.createInBacklog({ .title = title })));
    // Keyed by title, so the four titles must all differ.
    return ids;
}

std::optional<Task> stored(AppFixture &f, const QString &id)
{
    // Gives nullopt for an unknown id. A deleted task keeps its row with deletedAt set, which is
    // why callers can dereference the result after Delete.
    return waitForTask(f.app->providers().database()->write([id](SqlConnection &c) -> std::optional<Task> {
        const auto rows = c.select(u"SELECT * FROM tasks WHERE id = ?"_s, { id });
        return rows.isEmpty() ? std::nullopt : std::optional(recordFromRow<Task>(rows.first()));
    }));
}

void press(AppFixture &f, const QString &chord)
{
    // PortableText parses chords such as "Ctrl+Shift+Down" the same way on every platform.
    QTest::keySequence(f.window(), QKeySequence(chord, QKeySequence::PortableText));
}

void type(AppFixture &f, const QString &text)
{
    // Each character becomes one key click through toLatin1, so only Latin-1 text is typed as
    // written.
    for (QChar c : text)
        QTest::keyClick(f.window(), c.toLatin1());
}

QQuickItem *listOn(AppFixture &f, const QString &tab)
{
    // Any tab other than "today" maps to the backlog list.
    return f.find(tab == u"today"_s ? u"todayList"_s : u"backlogList"_s);
}

// The titles of the rows a list shows, in order.
QStringList titlesIn(QQuickItem *list)
{
    QStringList titles;
    // count is the number of model rows. itemAtIndex gives null for a row whose delegate does not
    // exist yet, and such a row is recorded as an empty title that callers wait to disappear.
    for (int i = 0; i < list->property("count").toInt(); ++i) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
        titles.append(row ? row->property("title").toString() : QString());
    }
    return titles;
}

void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    // Depth first with the parent before its children, so found keeps the order of the item tree.
    if (item->objectName() == objectName)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, objectName, found);
}

// The planner on its Today tab with the keyboard on the day's list, as it starts.
void startOnToday(AppFixture &f)
{
    // Waits in turn for the gate to reach the shell, for today to have tasks, for today's list to
    // hold focus and for every row to have its delegate.
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QTRY_VERIFY(f.app->gate().todayTaskCount() > 0);
    QTRY_VERIFY(f.find(u"todayList"_s) && f.find(u"todayList"_s)->hasActiveFocus());
    QTRY_VERIFY(!titlesIn(f.find(u"todayList"_s)).contains(QString()));
}

// Ctrl+1 or Ctrl+2, then the list of that tab holds the keyboard with its first row current.
void goToList(AppFixture &f, const QString &tab)
{
    press(f, tab == u"today"_s ? u"Ctrl+1"_s : u"Ctrl+2"_s);
    QQuickItem *list = listOn(f, tab);
    QTRY_VERIFY(list->isVisible() && list->hasActiveFocus());
    QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
    // At least two rows, because the reorder cases compare the first two.
    QTRY_VERIFY(list->property("count").toInt() >= 2 && !titlesIn(list).contains(QString()));
}

QObject *captureSheet(AppFixture &f)
{
    // Found by object name among the window's QObject descendants. Callers read its properties
    // directly.
    return f.window()->findChild<QObject *>(u"quickCaptureSheet"_s);
}

} // namespace

// The planner's keys in the real window: they reach the right screen and act on the current row.
class TestKeyboardMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style is set once, before any fixture creates the window.
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void tabKeysMoveTheKeyboard_data();
    void tabKeysMoveTheKeyboard();
    void listKeysActOnTheCurrentRow_data();
    void listKeysActOnTheCurrentRow();
    void enterOpensAndEscapeComesBackToTheRow_data();
    void enterOpensAndEscapeComesBackToTheRow();
    void escapeLiftsTheSearchFromTheList();
    void typingStartsANewTask_data();
    void typingStartsANewTask();
    void shortcutSheetListsTheScreensKeys_data();
    void shortcutSheetListsTheScreensKeys();
};

void TestKeyboardMap::tabKeysMoveTheKeyboard_data()
{
    // Each row gives the chords pressed in order, the page that must then be visible, and the item
    // that must hold focus. An empty focused value skips the focus check.
    QTest::addColumn<QStringList>("chords");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Ctrl+2") << QStringList { u"Ctrl+2"_s } << u"backlogPage"_s << u"backlogList"_s;
    QTest::newRow("Ctrl+2, Ctrl+1") << QStringList { u"Ctrl+2"_s, u"Ctrl+1"_s } << u"todayPage"_s
                                    << u"todayList"_s;
    // Ctrl+F from today switches to the backlog page and puts the keyboard in the search field.
    QTest::newRow("Ctrl+F from Today") << QStringList { u"Ctrl+F"_s } << u"backlogPage"_s << u"searchInput"_s;
    QTest::newRow("Ctrl+F, Ctrl+1") << QStringList { u"Ctrl+F"_s, u"Ctrl+1"_s } << u"todayPage"_s
                                    << u"todayList"_s;
    QTest::newRow("Ctrl+, opens settings") << QStringList { u"Ctrl+,"_s } << u"settingsPage"_s << QString();
    // Closing the page gives the keyboard back to the list it was on.
    QTest::newRow("Ctrl+2, Ctrl+, Esc")
        << QStringList { u"Ctrl+2"_s, u"Ctrl+,"_s, u"Esc"_s } << u"backlogPage"_s << u"backlogList"_s;
}

void TestKeyboardMap::tabKeysMoveTheKeyboard()
{
    QFETCH(QStringList, chords);
    QFETCH(QString, page);
    QFETCH(QString, focused);
    // The settings row with locale en makes the app start in English.
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    planDayAndBacklog(f);
    startOnToday(f);
    for (const QString &chord : chords) {
        press(f, chord);
        // A page slides in and out; the next key waits for it to stand.
        QTRY_VERIFY(!f.find(u"taskPages"_s)->property("busy").toBool());
    }
    // When the focus check fails, its message names the item that holds focus instead, or "none".
    QTRY_VERIFY(f.find(page) && f.find(page)->isVisible());
    if (!focused.isEmpty())
        QTRY_VERIFY2(f.find(focused)->hasActiveFocus(),
            qPrintable(
                f.window()->activeFocusItem() ? f.window()->activeFocusItem()->objectName() : u"none"_s));
}

void TestKeyboardMap::listKeysActOnTheCurrentRow_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("chord");
    QTest::addColumn<QString>("outcome");
    // Four outcomes per tab. In the moved case the first two rows swap. In the kept case,
    // Ctrl+Shift+Up on the top row leaves the order as it was.
    for (const QString &tab : { u"today"_s, u"backlog"_s }) {
        QTest::addRow("%s: Space ticks off", qPrintable(tab)) << tab << u"Space"_s << u"done"_s;
        QTest::addRow("%s: Delete deletes", qPrintable(tab)) << tab << u"Del"_s << u"deleted"_s;
        QTest::addRow("%s: the reorder chord moves down", qPrintable(tab))
            << tab << u"Ctrl+Shift+Down"_s << u"moved"_s;
        QTest::addRow("%s: up from the top stays", qPrintable(tab)) << tab << u"Ctrl+Shift+Up"_s << u"kept"_s;
    }
}

void TestKeyboardMap::listKeysActOnTheCurrentRow()
{
    QFETCH(QString, tab);
    QFETCH(QString, chord);
    QFETCH(QString, outcome);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    const QHash<QString, QString> ids = planDayAndBacklog(f);
    startOnToday(f);
    goToList(f, tab);
    QQuickItem *list = listOn(f, tab);
    const QStringList before = titlesIn(list);
    // goToList made the first row current, so the chord acts on the task with this title.
    const QString id = ids.value(before.first());

    press(f, chord);
    if (outcome == u"done"_s) {
        QTRY_COMPARE(stored(f, id)->status, TaskStatus::Done);
    } else if (outcome == u"deleted"_s) {
        QTRY_VERIFY(stored(f, id)->deletedAt.has_value());
        QTRY_VERIFY(!titlesIn(list).contains(before.first()));
    } else if (outcome == u"moved"_s) {
        // Each list holds exactly two tasks, so moving the top one down reverses the whole list,
        // e.g. [A, B] becomes [B, A].
        QTRY_COMPARE(titlesIn(list), (QStringList { before.at(1), before.at(0) }));
    } else {
        // When nothing should change there is nothing to wait for, so a short pause lets a wrong
        // reaction show before the comparison.
        QTest::qWait(100);
        QCOMPARE(titlesIn(list), before);
    }
    // The list took the key: no new task started with it.
    QVERIFY(!captureSheet(f)->property("visible").toBool());
    // Depth 0 means the key did not open a task page either.
    QCOMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 0);
}

void TestKeyboardMap::enterOpensAndEscapeComesBackToTheRow_data()
{
    QTest::addColumn<QString>("tab");
    QTest::newRow("today") << u"today"_s;
    QTest::newRow("backlog") << u"backlog"_s;
}

void TestKeyboardMap::enterOpensAndEscapeComesBackToTheRow()
{
    QFETCH(QString, tab);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    const QHash<QString, QString> ids = planDayAndBacklog(f);
    startOnToday(f);
    goToList(f, tab);
    QQuickItem *list = listOn(f, tab);
    // Moving down first shows that Enter opens the current row and not just the first one.
    press(f, u"Down"_s);
    QTRY_COMPARE(list->property("currentIndex").toInt(), 1);
    const QString second = titlesIn(list).at(1);

    press(f, u"Return"_s);
    QTRY_VERIFY(topPage(f));
    QCOMPARE(topPage(f)->property("taskId").toString(), ids.value(second));
    // The list gives up focus while the task page is open.
    QTRY_VERIFY(!list->hasActiveFocus());
    press(f, u"Esc"_s);
    QTRY_COMPARE(f.find(u"taskPages"_s)->property("depth").toInt(), 0);
    QTRY_VERIFY(list->hasActiveFocus());
    // The current row survives opening and closing the page.
    QCOMPARE(list->property("currentIndex").toInt(), 1);
    // The keys go on where they left off.
    press(f, u"Up"_s);
    QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
}

// Escape in the list clears a search first; the search field follows.
void TestKeyboardMap::escapeLiftsTheSearchFromTheList()
{
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    planDayAndBacklog(f);
    startOnToday(f);
    press(f, u"Ctrl+F"_s);
    QTRY_VERIFY(f.find(u"searchInput"_s)->hasActiveFocus());
    type(f, u"bike"_s);
    QQuickItem *list = listOn(f, u"backlog"_s);
    // The search narrows the backlog list to its one match.
    QTRY_COMPARE(titlesIn(list), QStringList { u"Fix the bike"_s });
    press(f, u"Ctrl+2"_s);
    QTRY_VERIFY(list->hasActiveFocus());

    press(f, u"Esc"_s);
    // A single Esc in the list brings both backlog tasks back, empties the search field and leaves
    // the backlog page shown.
    QTRY_COMPARE(list->property("count").toInt(), 2);
    QCOMPARE(f.find(u"searchInput"_s)->property("text").toString(), QString());
    QVERIFY(f.find(u"backlogPage"_s)->isVisible());
}

void TestKeyboardMap::typingStartsANewTask_data()
{
    QTest::addColumn<QStringList>("chords"); // pressed before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("captured"); // the new task's title field; empty while the sheet stays shut
    QTest::newRow("on Today's list") << QStringList() << u"Buy stamps"_s << u"Buy stamps"_s;
    QTest::newRow("on the backlog's list") << QStringList { u"Ctrl+2"_s } << u"x"_s << u"x"_s;
    // In the search field the letters go to the search and the sheet stays shut.
    QTest::newRow("in the search field") << QStringList { u"Ctrl+F"_s } << u"bank"_s << QString();
}

// The first letter opens the sheet with itself typed; the letters after it follow into the field
// even while the sheet is still opening.
void TestKeyboardMap::typingStartsANewTask()
{
    QFETCH(QStringList, chords);
    QFETCH(QString, typed);
    QFETCH(QString, captured);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    planDayAndBacklog(f);
    startOnToday(f);
    for (const QString &chord : chords)
        press(f, chord);
    // A short pause lets the chords' page changes settle before typing starts.
    QTest::qWait(50);
    type(f, typed);

    QObject *sheet = captureSheet(f);
    // An empty captured value means the text must end up in the search field while the sheet stays
    // closed.
    if (captured.isEmpty()) {
        QTest::qWait(100);
        QVERIFY(!sheet->property("visible").toBool());
        QCOMPARE(f.find(u"searchInput"_s)->property("text").toString(), typed);
        return;
    }
    QTRY_VERIFY(sheet->property("opened").toBool());
    QQuickItem *title = f.find(u"captureTitle"_s);
    QTRY_VERIFY(title->hasActiveFocus());
    QCOMPARE(title->property("text").toString(), captured);
    // The cursor sits after the last letter, e.g. at 10 after "Buy stamps".
    QCOMPARE(title->property("cursorPosition").toInt(), captured.size());
    // Nothing is saved until Enter.
    QCOMPARE(f.find(u"todayList"_s)->property("count").toInt(), 2);
}

void TestKeyboardMap::shortcutSheetListsTheScreensKeys_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("screensOwn"); // a row only that screen lists
    // Each screensOwn value is "chord = action", which the test splits at " = ".
    QTest::newRow("Today, F1") << u"today"_s << u"F1"_s << u"Space = Mark as done or not done"_s;
    QTest::newRow("backlog, ?") << u"backlog"_s << u"?"_s << u"Ctrl+T = Move to today"_s;
}

void TestKeyboardMap::shortcutSheetListsTheScreensKeys()
{
    QFETCH(QString, tab);
    QFETCH(QString, opener);
    QFETCH(QString, screensOwn);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    planDayAndBacklog(f);
    startOnToday(f);
    goToList(f, tab);
    // "?" is sent as a single key click instead of a parsed chord.
    if (opener == u"?"_s)
        QTest::keyClick(f.window(), '?');
    else
        press(f, opener);
    QObject *sheet = f.window()->findChild<QObject *>(u"shortcutSheet"_s);
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    // The opener key showed the shortcut sheet and did not start a new task.
    QVERIFY(!captureSheet(f)->property("visible").toBool());

    QList<QQuickItem *> rows;
    // Every shortcutRow in the window gives the text of its first shortcutKeys item and its first
    // shortcutAction item, joined as "keys = action".
    collect(f.window()->contentItem(), u"shortcutRow"_s, rows);
    QStringList listed;
    for (QQuickItem *row : rows) {
        QList<QQuickItem *> keys;
        QList<QQuickItem *> action;
        collect(row, u"shortcutKeys"_s, keys);
        collect(row, u"shortcutAction"_s, action);
        listed.append(keys.value(0)->property("text").toString() + u" = "_s
            + action.value(0)->property("text").toString());
    }
    // The chords as the platform writes them in the language Qt's own texts are in.
    const auto row = [](const QString &chord, const QString &action) -> QString {
        return KeyChords::nativeText(chord) + u" = "_s + action;
    };
    // Both screens must list Undo and Redo, plus the row only that screen has. section(" = ", 1)
    // keeps everything after the first separator, e.g. "Move to today".
    const QStringList expected { row(u"Ctrl+Z"_s, u"Undo"_s), row(u"Ctrl+Shift+Z"_s, u"Redo"_s),
        row(screensOwn.section(u" = "_s, 0, 0), screensOwn.section(u" = "_s, 1)) };
    for (const QString &one : expected)
        QVERIFY2(listed.contains(one), qPrintable(one + u" in "_s + listed.join(u" | "_s)));

    press(f, u"Esc"_s);
    // Esc closes the sheet and gives focus back to the list it was opened from.
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QTRY_VERIFY(listOn(f, tab)->hasActiveFocus());
}

// QTEST_MAIN creates the application object and runs each private slot as a test.
QTEST_MAIN(TestKeyboardMap)
#include "tst_keyboard_map.moc"
