#include "app_fixture.h"
#include "live_values.h"

#include <QQuickStyle>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

namespace {

// What today's list shows of its tasks: "title:status" in list order, then the backlog's titles.
QString planState(AppFixture &f)
{
    TaskRepository &tasks = *f.app->providers().taskRepository();
    QStringList parts;
    for (const Task &task : firstValue(tasks.watchToday(QDateTime::currentDateTime())))
        parts.append(task.title + u':' + enumName(task.status)
            + (task.priorityLevel ? u":p"_s + QString::number(*task.priorityLevel) : QString()));
    parts.append(u"|"_s);
    for (const Task &task : firstValue(tasks.watchBacklog()))
        parts.append(task.title);
    return parts.join(u' ');
}

// One of the today screen's actions on the task.
void perform(QObject *today, const QString &action, const QString &taskId)
{
    if (action == u"tick"_s)
        QMetaObject::invokeMethod(today, "setDone", Q_ARG(QString, taskId), Q_ARG(bool, true));
    else if (action == u"to the backlog"_s)
        QMetaObject::invokeMethod(today, "moveToBacklog", Q_ARG(QString, taskId));
    else
        QMetaObject::invokeMethod(
            today, "setPriorityLevel", Q_ARG(QString, taskId), Q_ARG(QVariant, QVariant(1)));
}

QString snackBarText(AppFixture &f)
{
    const QQuickItem *text = f.find(u"snackBarText"_s);
    return text && text->isVisible() ? text->property("text").toString() : QString();
}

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
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void everyStepOnTodayCanBeTakenBackAndRedone_data();
    void everyStepOnTodayCanBeTakenBackAndRedone();
    void theSnackBarsButtonUndoesToo();
    void aDeletedTaskComesBackFromTheTrash();
};

void TestAppUndo::everyStepOnTodayCanBeTakenBackAndRedone_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("tick") << u"“Write the offer” ticked off"_s;
    QTest::newRow("to the backlog") << u"“Write the offer” moved to the backlog"_s;
    QTest::newRow("priority") << u"Priority of “Write the offer” changed"_s;
}

void TestAppUndo::everyStepOnTodayCanBeTakenBackAndRedone()
{
    QFETCH(QString, label);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    const QString before = planState(f);
    const QString taskId
        = firstValue(f.app->providers().taskRepository()->watchToday(QDateTime::currentDateTime()))
              .first()
              .id;
    QObject *today = f.find(u"todayPage"_s)->property("controller").value<QObject *>();

    perform(today, QString::fromUtf8(QTest::currentDataTag()), taskId);
    QTRY_COMPARE(snackBarText(f), label);
    QCOMPARE(snackBarAction(f), u"Undo"_s);
    const QString after = planState(f);
    QVERIFY(after != before);

    QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(planState(f), before);
    QTRY_COMPARE(snackBarText(f), u"Undone: "_s + label);
    QCOMPARE(snackBarAction(f), u"Redo"_s);

    QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(planState(f), after);
    QTRY_COMPARE(snackBarText(f), label);
}

void TestAppUndo::theSnackBarsButtonUndoesToo()
{
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    const QString before = planState(f);
    QObject *today = f.find(u"todayPage"_s)->property("controller").value<QObject *>();
    const QString taskId
        = firstValue(f.app->providers().taskRepository()->watchToday(QDateTime::currentDateTime())).last().id;
    perform(today, u"tick"_s, taskId);
    QTRY_COMPARE(snackBarAction(f), u"Undo"_s);
    QVERIFY(planState(f) != before);
    click(f, f.find(u"snackBarAction"_s));
    QTRY_COMPARE(planState(f), before);
}

void TestAppUndo::aDeletedTaskComesBackFromTheTrash()
{
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', 'en')"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    planTwoTasks(f);
    const QString before = planState(f);
    TaskRepository &tasks = *f.app->providers().taskRepository();
    const QString taskId = firstValue(tasks.watchToday(QDateTime::currentDateTime())).first().id;
    waitForTask(tasks.softDelete(taskId));
    QTRY_VERIFY(planState(f) != before);

    showTab(f, u"destination0"_s, u"todayPage"_s);
    QTRY_VERIFY(f.find(u"doneButton"_s) && f.find(u"doneButton"_s)->isVisible());
    click(f, f.find(u"doneButton"_s));
    QTRY_VERIFY(f.find(u"trashButton"_s) && f.find(u"trashButton"_s)->isVisible());
    click(f, f.find(u"trashButton"_s));
    QTRY_VERIFY(f.find(u"trashPage"_s) && f.find(u"restoreButton"_s));
    // Clicked where it stands once the page has slid in.
    QTRY_VERIFY(!f.find(u"taskPages"_s)->property("busy").toBool());
    QTRY_COMPARE(f.find(u"trashTitle"_s)->property("text").toString(), u"Write the offer"_s);
    click(f, f.find(u"restoreButton"_s));
    QTRY_COMPARE(snackBarText(f), u"“Write the offer” restored"_s);
    QTRY_COMPARE(planState(f), before);
    QTRY_VERIFY(f.find(u"trashEmpty"_s) && f.find(u"trashEmpty"_s)->isVisible());
}

QTEST_MAIN(TestAppUndo)
#include "tst_app_undo.moc"
