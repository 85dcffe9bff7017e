/*
 * Each test drives one change on the today screen through the page's controller and checks the
 * snack bar's text and its action button. It then takes the change back and redoes it, either with
 * Ctrl+Z and Ctrl+Shift+Z or by clicking that same button. A second test deletes a task and
 * restores it from the trash page. planState turns the repository's today list and backlog into
 * one string, so the states before, after, undone and redone can be compared as plain strings.
 * PlannedDay sets up the shared start: the shell is shown, two tasks are planned and the first
 * snapshot is taken.
 */
#include "app_fixture.h"
#include "live_values.h"

#include <QQuickStyle>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

namespace {

// What today's list shows of its tasks: "title:status" in list order, then the backlog's titles.
QString planState(AppFixture &f)
{
    // The state comes from the repository, not from the screen. Today's list is read with
    // watchToday at the current time and the backlog with watchBacklog, each through firstValue.
    TaskRepository &tasks = *f.app->providers().taskRepository();
    QStringList parts;
    for (const Task &task : firstValue(tasks.watchToday(QDateTime::currentDateTime())))
        parts.append(task.title + u':' + enumName(task.status)
            + (task.priorityLevel ? u":p"_s + QString::number(*task.priorityLevel) : QString()));
    // The bar separates today's part from the backlog's part. A task moved to the backlog
    // therefore leaves the part before "|" and shows up after it, so the string changes even
    // though the title stays the same. A priority of 1 adds ":p1" to the task's entry, and a task
    // with no priority adds nothing.
    parts.append(u"|"_s);
    for (const Task &task : firstValue(tasks.watchBacklog()))
        parts.append(task.title);
    return parts.join(u' ');
}

// One of the today screen's actions on the task.
void perform(QObject *today, const QString &action, const QString &taskId)
{
    // The action names match the first comma section of the data tags. Any other name falls
    // through to setting priority level 1, which is how the "priority" row is handled.
    if (action == u"tick"_s)
        QMetaObject::invokeMethod(today, "setDone", Q_ARG(QString, taskId), Q_ARG(bool, true));
    else if (action == u"to the backlog"_s)
        QMetaObject::invokeMethod(today, "moveToBacklog", Q_ARG(QString, taskId));
    else
        QMetaObject::invokeMethod(
            today, "setPriorityLevel", Q_ARG(QString, taskId), Q_ARG(QVariant, QVariant(1)));
}

// The app in English on the shell, with "Write the offer" and "Call the bank" planned for today.
struct PlannedDay
{
    // The seed stores the English locale, so the snack bar can be compared with English labels.
    AppFixture f { u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s };
    QString before;
    QString firstTaskId;

    PlannedDay()
    {
        // Planning waits until the gate has reached the shell page.
        QTRY_COMPARE(f.app->gate().page(), Page::Shell);
        planTwoTasks(f);
        // The snapshot is taken after both tasks are planned. firstTaskId is the first task in
        // today's list. The data labels name "Write the offer", so the test relies on that task
        // coming first.
        before = planState(f);
        firstTaskId
            = firstValue(f.app->providers().taskRepository()->watchToday(QDateTime::currentDateTime()))
                  .first()
                  .id;
    }
};

// Returns an empty string when the item is missing or hidden, so a hidden snack bar compares as
// empty instead of showing stale text.
QString snackBarText(AppFixture &f)
{
    const QQuickItem *text = f.find(u"snackBarText"_s);
    return text && text->isVisible() ? text->property("text").toString() : QString();
}

// Same rule as snackBarText: a missing or hidden action button reads as an empty string.
QString snackBarAction(AppFixture &f)
{
    const QQuickItem *action = f.find(u"snackBarAction"_s);
    return action && action->isVisible() ? action->property("text").toString() : QString();
}

} // namespace

// Taking steps back in the real window: the snack bar that offers it, the keys, and the trash.
class TestAppUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The Material style is set before any fixture loads a window.
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void everyStepOnTodayCanBeTakenBackAndRedone_data();
    void everyStepOnTodayCanBeTakenBackAndRedone();
    void aDeletedTaskComesBackFromTheTrash();
};

// The tag chooses the action through its first comma section. The label is the snack bar's text
// after that action.
void TestAppUndo::everyStepOnTodayCanBeTakenBackAndRedone_data()
{
    QTest::addColumn<QString>("label");
    // Through the snack bar's buttons instead of the keys.
    QTest::addColumn<bool>("byButton");
    // The tag "tick, buttons" has "tick" as its first section, so it performs the same tick but
    // undoes and redoes through the snack bar button.
    QTest::newRow("tick") << u"“Write the offer” ticked off"_s << false;
    QTest::newRow("to the backlog") << u"“Write the offer” moved to the backlog"_s << false;
    QTest::newRow("priority") << u"Priority of “Write the offer” changed"_s << false;
    QTest::newRow("tick, buttons") << u"“Write the offer” ticked off"_s << true;
}

void TestAppUndo::everyStepOnTodayCanBeTakenBackAndRedone()
{
    QFETCH(QString, label);
    QFETCH(bool, byButton);
    PlannedDay day;
    AppFixture &f = day.f;
    // The today page exposes its controller as a property, and actions are invoked on that
    // controller by name.
    QObject *today = f.find(u"todayPage"_s)->property("controller").value<QObject *>();
    perform(today, QString::fromUtf8(QTest::currentDataTag()).section(u',', 0, 0), day.firstTaskId);
    QTRY_COMPARE(snackBarText(f), label);
    QCOMPARE(snackBarAction(f), u"Undo"_s);
    const QString after = planState(f);
    // The change must be visible in planState; if it were not, the undo check below would pass
    // without anything having happened.
    QVERIFY(after != day.before);

    // The same button reads "Undo" first and "Redo" after undoing, so two clicks on it undo and
    // then redo.
    if (byButton)
        click(f, f.find(u"snackBarAction"_s));
    else
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(planState(f), day.before);
    // After undoing, the label is repeated with the prefix "Undone: ".
    QTRY_COMPARE(snackBarText(f), u"Undone: "_s + label);
    QCOMPARE(snackBarAction(f), u"Redo"_s);

    if (byButton)
        click(f, f.find(u"snackBarAction"_s));
    else
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Redo must bring back exactly the state after the action, and the snack bar must show the
    // label again without the prefix.
    QTRY_COMPARE(planState(f), after);
    QTRY_COMPARE(snackBarText(f), label);
}

void TestAppUndo::aDeletedTaskComesBackFromTheTrash()
{
    PlannedDay day;
    AppFixture &f = day.f;
    // The task is deleted through the repository rather than the screen. The next line waits until
    // the change reaches today's list.
    waitForTask(f.app->providers().taskRepository()->softDelete(day.firstTaskId));
    QTRY_VERIFY(planState(f) != day.before);

    // The trash is reached through the today tab, then the done page, then its trash button.
    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_VERIFY(f.find(u"doneButton"_s) && f.find(u"doneButton"_s)->isVisible());
    click(f, f.find(u"doneButton"_s));
    QTRY_VERIFY(f.find(u"trashButton"_s) && f.find(u"trashButton"_s)->isVisible());
    // The click waits until the page stack is no longer busy, so it lands on the button where it
    // finally stands.
    QTRY_VERIFY(!f.find(u"taskPages"_s)->property("busy").toBool());
    click(f, f.find(u"trashButton"_s));
    QTRY_VERIFY(f.find(u"trashPage"_s) && f.find(u"restoreButton"_s));
    // Clicked where it stands once the page has slid in.
    QTRY_VERIFY(!f.find(u"taskPages"_s)->property("busy").toBool());
    QTRY_COMPARE(f.find(u"trashTitle"_s)->property("text").toString(), u"Write the offer"_s);
    click(f, f.find(u"restoreButton"_s));
    QTRY_COMPARE(snackBarText(f), u"“Write the offer” restored"_s);
    // The result must equal the snapshot string, including order and status, so the restored task
    // is back in today's list where it was before.
    QTRY_COMPARE(planState(f), day.before);
    // With its only task restored, the trash page shows its empty state.
    QTRY_VERIFY(f.find(u"trashEmpty"_s) && f.find(u"trashEmpty"_s)->isVisible());
}

QTEST_MAIN(TestAppUndo)
#include "tst_app_undo.moc"
