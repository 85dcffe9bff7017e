/*
 * Tests `TaskDetailController` against a `ScreenFixture` store. A page loads its task
 * asynchronously and becomes Ready, or Missing when the task is unknown or deleted. It emits
 * titleReplaced and noteReplaced only when stored text should overwrite the fields, and writes
 * trimmed text on saveText or when it is destroyed. Goal, due date, recurrence, draft and steps
 * are written through the store and read back. Most checks use QTRY because answers arrive from
 * the store's worker.
 */
#include "features/task_detail/task_detail_controller.h"
#include "l10n/language.h"
#include "screen_fixture.h"
#include "settle_store.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Providers are set before the task id. The page is returned as a `unique_ptr` so a test can
// destroy it with reset, which is when pending text gets saved.
std::unique_ptr<TaskDetailController> openPage(ScreenFixture &store, const QString &taskId)
{
    auto controller = std::make_unique<TaskDetailController>();
    controller->setProviders(store.providers());
    controller->setTaskId(taskId);
    return controller;
}

} // namespace

class TestTaskDetailController : public QObject
{
    Q_OBJECT

    // English unless a test switches; the texts are the source texts then.
    LanguageSwitcher m_language;

private Q_SLOTS:
    void init() { m_language.apply(Language::english); }
    void showsStoredTextOnce()
    {
        ScreenFixture store;
        const QString id = store.create(u"Steuer"_s, { .note = u"Belege"_s });
        auto page = openPage(store, id);
        // The spies attach before the page is Ready, so the initial fill counts: exactly one title
        // replacement, carrying the stored text.
        QSignalSpy titles(page.get(), &TaskDetailController::titleReplaced);
        QSignalSpy notes(page.get(), &TaskDetailController::noteReplaced);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first().first().toString(), u"Steuer"_s);
        QCOMPARE(notes.first().first().toString(), u"Belege"_s);
    }

    void typingSurvivesAnOutsideChange()
    {
        ScreenFixture store;
        const QString id = store.create(u"Steuer"_s);
        auto page = openPage(store, id);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        QSignalSpy titles(page.get(), &TaskDetailController::titleReplaced);

        // The typed title is not saved yet; an outside change to another field must not overwrite
        // it.
        page->editTitle(u"Steuererklärung"_s);
        store.run(store.tasks().updateDetails(id, { .important = true })); // changed elsewhere
        // Waits until the outside change has reached the page, so the zero count below means
        // something.
        QTRY_VERIFY(page->important());
        QCOMPARE(titles.size(), 0);

        page->saveText();
        QTRY_COMPARE(store.task(id)->title, u"Steuererklärung"_s);
        // Lets any echo of the save arrive before checking that it did not replace the field.
        settleStore(*store.providers()->database());
        QCOMPARE(titles.size(), 0); // our own save does not come back into the field
    }

    void outsideRenameShowsWhileNotEditing()
    {
        ScreenFixture store;
        const QString id = store.create(u"alt"_s);
        auto page = openPage(store, id);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        QSignalSpy titles(page.get(), &TaskDetailController::titleReplaced);

        // With no local edits, a rename made elsewhere replaces the title field.
        store.run(store.tasks().updateDetails(id, { .title = u"neu"_s }));

        QTRY_COMPARE(titles.size(), 1);
        QCOMPARE(titles.first().first().toString(), u"neu"_s);
    }

    void leavingSavesTheNote()
    {
        ScreenFixture store;
        const QString id = store.create(u"Steuer"_s);
        auto page = openPage(store, id);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        page->editNote(u"  Belege sammeln \n"_s);
        // Destroying the page saves the edited note, trimmed.
        page.reset();
        QTRY_COMPARE(store.task(id)->note, std::optional(u"Belege sammeln"_s));
    }

    void unchangedTextIsNotWritten()
    {
        ScreenFixture store;
        const QString id = store.create(u"Steuer"_s, { .note = u"Belege"_s });
        const QDateTime written = store.task(id)->updatedAt;
        auto page = openPage(store, id);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        // The clock moves on by a minute, so any write would change updatedAt.
        store.clock().advanceMs(60'000);
        page->saveText();
        page.reset();
        settleStore(*store.providers()->database());
        QCOMPARE(store.task(id)->updatedAt, written);
    }

    void missingOrDeletedTask()
    {
        ScreenFixture store;
        auto nowhere = openPage(store, u"no-such-task"_s);
        // Both an unknown id and a soft-deleted task end in Missing.
        QTRY_COMPARE(nowhere->state(), TaskDetailController::State::Missing);

        const QString id = store.create(u"weg"_s);
        store.run(store.tasks().softDelete(id));
        auto deleted = openPage(store, id);
        QTRY_COMPARE(deleted->state(), TaskDetailController::State::Missing);
    }

    void deleteRemovesTheTask()
    {
        ScreenFixture store;
        const QString id = store.create(u"weg"_s);
        auto page = openPage(store, id);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        page->editTitle(u"changed just before"_s);
        // `deleteTask` sets Missing at once, with no QTRY. The title edited just before is
        // discarded: the stored title stays "weg".
        page->deleteTask();
        QCOMPARE(page->state(), TaskDetailController::State::Missing);
        page.reset(); // leaving after deleting writes nothing more
        QTRY_VERIFY(store.task(id)->deletedAt.has_value());
        QCOMPARE(store.task(id)->title, u"weg"_s);
    }

    void draftIntoTheNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty note") << QString() << u"Schritt eins"_s;
        QTest::newRow("with note") << u" Vorher "_s << u"Vorher\n\nSchritt eins"_s;
    }

    void draftIntoTheNote()
    {
        QFETCH(QString, note);
        QFETCH(QString, expected);
        ScreenFixture store;
        // An empty note column means the task is created with no note.
        const QString id
            = store.create(u"t"_s, { .note = note.isEmpty() ? std::nullopt : std::optional(note) });
        TaskDetails draft;
        draft.draft = std::optional(u"  Schritt eins  "_s);
        store.run(store.tasks().updateDetails(id, draft));
        auto page = openPage(store, id);
        // The draft is shown untrimmed, as stored.
        QTRY_COMPARE(page->draft(), u"  Schritt eins  "_s);

        // The draft is joined into the note as `noteWithDraft` does (trimmed, after a blank line),
        // and the draft is then cleared.
        page->moveDraftIntoNote();

        QTRY_COMPARE(store.task(id)->note, std::optional(expected));
        QVERIFY(!store.task(id)->draft.has_value());
    }

    void goalThroughTheProject()
    {
        ScreenFixture store;
        Providers *providers = store.providers();
        const QString health = waitForTask(providers->goalRepository()->create(u"Gesundheit"_s));
        const QString career = waitForTask(providers->goalRepository()->create(u"Beruf"_s));
        const QString project = waitForTask(providers->projectRepository()->create(u"Laufen"_s));
        store.run(providers->goalRepository()->setProjectGoal(project, health));
        const QString id = store.create(u"Schuhe kaufen"_s, { .projectId = project });

        auto page = openPage(store, id);
        // Three choices are expected; the first is the goal that comes through the project, named
        // together with that project.
        QTRY_COMPARE(page->goalChoices().size(), 3);
        QVERIFY(page->goalFieldVisible());
        QCOMPARE(page->goalChoices().first().toMap().value(u"name"_s).toString(),
            u"Gesundheit — via project Laufen"_s);

        // Choosing a goal on the task overrides the project's one, so the goal context of the task
        // reports career.
        page->setGoalId(career);
        QTRY_COMPARE(page->goalId(), career);
        QCOMPARE(providers->goalsAndProjects().goalContextOf(*store.task(id)).goalId, std::optional(career));
    }

    void dueDateAndRecurrence()
    {
        ScreenFixture store;
        const QString id = store.create(u"t"_s);
        auto page = openPage(store, id);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        // The picker starts on the fixture's today and can pick dates from 1 January 2025 to 1
        // January 2031.
        QCOMPARE(page->pickerDate().date(), ScreenFixture::s_now.date());
        QCOMPARE(page->firstPickableDate().date(), QDate(2025, 1, 1));
        QCOMPARE(page->lastPickableDate().date(), QDate(2031, 1, 1));

        // A time of 15:00 is given, but the due date is stored at the start of that day.
        page->setDueDate(QDate(2026, 4, 2).startOfDay().addSecs(15 * 3600));
        QTRY_VERIFY(page->hasDueDate());
        QCOMPARE(store.task(id)->dueDate, std::optional(QDate(2026, 4, 2).startOfDay()));
        QCOMPARE(page->dueDateText(), u"Apr 2, 2026"_s);
        page->clearDueDate();
        QTRY_VERIFY(!page->hasDueDate());

        // A custom recurrence keeps its interval of 10; the weekly one drops the interval to null
        // even though 10 is passed.
        page->setRecurrence(u"custom"_s, 10);
        QTRY_COMPARE(page->recurrence().toString(), u"custom"_s);
        QCOMPARE(page->recurrenceInterval().toInt(), 10);
        page->setRecurrence(u"weekly"_s, 10);
        QTRY_COMPARE(page->recurrence().toString(), u"weekly"_s);
        QVERIFY(page->recurrenceInterval().isNull());
    }

    void stepsFollowTheStore()
    {
        ScreenFixture store;
        const QString id = store.create(u"t"_s);
        auto page = openPage(store, id);
        QTRY_COMPARE(page->state(), TaskDetailController::State::Ready);
        // The step title is trimmed to "eins".
        page->addStep(u" eins "_s);
        QTRY_COMPARE(page->steps().size(), 1);
        page->addStep(u"zwei"_s);
        QTRY_COMPARE(page->steps().size(), 2);
        // Each step map carries id, title and position; the id and the position are used for the
        // move below.
        const QVariantMap first = page->steps().at(0).toMap();
        const QVariantMap second = page->steps().at(1).toMap();
        QCOMPARE(first.value(u"title"_s).toString(), u"eins"_s);

        // Second above first: no step above it, the first one below.
        page->moveStep(second.value(u"id"_s).toString(), QVariant(), first.value(u"position"_s));
        QTRY_COMPARE(page->steps().at(0).toMap().value(u"title"_s).toString(), u"zwei"_s);
    }
};

QTEST_GUILESS_MAIN(TestTaskDetailController)
#include "tst_task_detail_controller.moc"
