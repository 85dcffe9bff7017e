/*
 * Tests the quick capture form. Its controller is wired to a fixture's providers and its fields
 * are set as the UI would set them. save() is checked both for what it returns at once and for
 * what later lands in the store. Writes finish asynchronously, so results are awaited with QTRY or
 * settleStore. Other tests cover the details dot and expanded flag, the due date label and bounds,
 * the project choices, logged dictation, and how a refused write is reported in the current
 * language.
 */
#include "data/store_error.h"
#include "failing_disk.h"
#include "features/capture/quick_capture_controller.h"
#include "l10n/language.h"
#include "settle_store.h"
#include "today_fixture.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

// The controller on a fresh fixture, reset so each test starts from an empty form.
struct Capture
{
    TodayFixture f;
    QuickCaptureController capture;

    Capture()
    {
        capture.setProviders(&f.providers);
        capture.reset();
    }

    // Reads backlog tasks straight from the store, so a check does not depend on what the
    // controller reports.
    QList<Task> backlog() { return f.data.tasks(u"status = 'backlog'"_s); }
};

} // namespace

class TestQuickCapture : public QObject
{
    Q_OBJECT

    // English unless a test switches; the texts are the source texts then.
    LanguageSwitcher m_language;

private Q_SLOTS:
    void init() { m_language.apply(Language::english); }
    void blankTitleSavesNothingAndKeepsTheFields();
    void savingTwoInARowKeepsTheDetails();
    void dotShowsHiddenDetails_data();
    void dotShowsHiddenDetails();
    void detailsFlagOutlivesTheSheet();
    void clearedDueDateIsNotSaved();
    void dictationIsKeptOnlyWhenItAddsSomething_data();
    void dictationIsKeptOnlyWhenItAddsSomething();
    void captureInFlightOutlivesAUserChange();
    void refusedSaveKeepsTheTextAndSaysWhy_data();
    void refusedSaveKeepsTheTextAndSaysWhy();
    void dateBoundsAndLabel();
    void projectChoicesFollowTheActiveProjects();
};

void TestQuickCapture::blankTitleSavesNothingAndKeepsTheFields()
{
    Capture c;
    // A title of only spaces counts as blank, so save() refuses and leaves every field as typed.
    c.capture.setTitle(u"   "_s);
    c.capture.setNote(u"a note"_s);
    QVERIFY(!c.capture.save());
    QCOMPARE(c.capture.title(), u"   "_s);
    QCOMPARE(c.capture.note(), u"a note"_s);
    // Letting pending store work finish first means the zero below shows nothing was written, not
    // merely that a write had yet to land.
    settleStore(*c.f.data.database());
    QCOMPARE(c.backlog().size(), 0);
}

void TestQuickCapture::savingTwoInARowKeepsTheDetails()
{
    Capture c;
    c.capture.setImportant(true);
    c.capture.setEstimatedMinutes(30);
    c.capture.setTitle(u"  Buy milk "_s);
    c.capture.setNote(u"  "_s);
    // save() returns true once the write is started and the row appears later, hence the QTRY
    // checks; title and note are cleared for the next entry while importance and estimate stay.
    QVERIFY(c.capture.save());
    QCOMPARE(c.capture.title(), QString());
    QCOMPARE(c.capture.note(), QString());
    QVERIFY(c.capture.important()); // stays for the next task
    QCOMPARE(c.capture.estimatedMinutes(), QVariant(30));
    QTRY_COMPARE(c.backlog().size(), 1);
    // A second between the saves gives the two tasks different times.
    c.f.data.clock().advanceMs(1000);
    c.capture.setTitle(u"Call Anna"_s);
    c.capture.setNote(u" before noon "_s);
    QVERIFY(c.capture.save());
    QTRY_COMPARE(c.backlog().size(), 2);
    const QList<Task> saved = c.backlog();
    // Titles are trimmed before saving, as "  Buy milk " shows.
    QCOMPARE(titlesOf(saved), (QStringList { u"Buy milk"_s, u"Call Anna"_s }));
    for (const Task &task : saved) {
        QVERIFY(task.important);
        QVERIFY(!task.urgent);
        QCOMPARE(task.estimatedMinutes, std::optional(30));
    }
    QCOMPARE(saved[0].note, std::nullopt); // a blank note counts as none
    QCOMPARE(saved[1].note, std::optional(u"before noon"_s));
    // The newer task stands above the older one in the backlog's manual order.
    QVERIFY(*saved[1].backlogPosition < *saved[0].backlogPosition);
}

// Each row names one detail property, a value that counts as set and a value that counts as empty
// again; for the note, whitespace counts as empty.
void TestQuickCapture::dotShowsHiddenDetails_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("cleared");

    QTest::newRow("note") << u"note"_s << QVariant(u"x"_s) << QVariant(u"  "_s);
    QTest::newRow("important") << u"important"_s << QVariant(true) << QVariant(false);
    QTest::newRow("urgent") << u"urgent"_s << QVariant(true) << QVariant(false);
    QTest::newRow("project") << u"projectId"_s << QVariant(u"p1"_s) << QVariant(QString());
    QTest::newRow("due date") << u"dueDate"_s << QVariant(QDate(2026, 4, 1)) << QVariant::fromValue(nullptr);
    QTest::newRow("duration") << u"estimatedMinutes"_s << QVariant(60) << QVariant::fromValue(nullptr);
}

void TestQuickCapture::dotShowsHiddenDetails()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, cleared);
    QuickCaptureController capture;
    capture.setDetailsExpanded(false);
    QSignalSpy dots(&capture, &QuickCaptureController::detailsDotChanged);
    QVERIFY(!capture.detailsDot());
    // Goes through the Qt property system, so each row's field must be a property name of the
    // controller.
    capture.setProperty(field.toLatin1(), value);
    QVERIFY(capture.detailsDot());
    capture.setDetailsExpanded(true); // shown details need no dot
    QVERIFY(!capture.detailsDot());
    capture.setDetailsExpanded(false);
    capture.setProperty(field.toLatin1(), cleared);
    QVERIFY(!capture.detailsDot());
    // Four changes: setting while collapsed turns the dot on, expanding turns it off, collapsing
    // turns it on again, clearing turns it off.
    QCOMPARE(dots.count(), 4);
}

void TestQuickCapture::detailsFlagOutlivesTheSheet()
{
    {
        QuickCaptureController first;
        first.setDetailsExpanded(false);
        first.toggleDetails();
        QVERIFY(first.detailsExpanded());
        first.reset();
        QVERIFY(first.detailsExpanded()); // a new opening keeps it
    }
    // The new controller starts expanded because the first one left it so; the flag is kept
    // outside any one instance.
    QuickCaptureController later;
    QVERIFY(later.detailsExpanded());
    later.toggleDetails();
}

void TestQuickCapture::clearedDueDateIsNotSaved()
{
    Capture c;
    c.capture.setDueDate(QDate(2026, 3, 20));
    QVERIFY(!c.capture.dueDateText().isEmpty());
    // A null QVariant clears the date, and the label goes empty with it.
    c.capture.setDueDate(QVariant::fromValue(nullptr));
    QCOMPARE(c.capture.dueDateText(), QString());
    c.capture.setTitle(u"No deadline"_s);
    QVERIFY(c.capture.save());
    QTRY_COMPARE(c.backlog().size(), 1);
    QCOMPARE(c.backlog().first().dueDate, std::nullopt);

    c.capture.setDueDate(QDateTime(QDate(2026, 3, 20), QTime(15, 30))); // as QML hands it over
    c.capture.setTitle(u"Deadline"_s);
    QVERIFY(c.capture.save());
    QTRY_COMPARE(c.backlog().size(), 2);
    // Only the day is kept: 15:30 on 20 March is stored as midnight of that day.
    QCOMPARE(c.backlog().last().dueDate, QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
}

// Dictated text is compared with title and note after trimming: " Call Anna " matches the title
// and "about the trip " matches the note, so neither is logged; the third adds words and is logged
// once as a detail event carrying the text.
void TestQuickCapture::dictationIsKeptOnlyWhenItAddsSomething_data()
{
    QTest::addColumn<QString>("dictated");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("details");

    QTest::newRow("equals the title") << u" Call Anna "_s << u"Call Anna"_s << QString() << QStringList {};
    QTest::newRow("equals the note") << u"about the trip"_s << u"Call Anna"_s << u"about the trip "_s
                                     << QStringList {};
    QTest::newRow("adds something") << u"call anna tomorrow about the trip"_s << u"Call Anna"_s << QString()
                                    << QStringList { u"detail|call anna tomorrow about the trip|-"_s };
}

void TestQuickCapture::dictationIsKeptOnlyWhenItAddsSomething()
{
    QFETCH(QString, dictated);
    QFETCH(QString, title);
    QFETCH(QString, note);
    QFETCH(QStringList, details);
    Capture c;
    c.capture.setDictatedText(dictated);
    c.capture.setTitle(title);
    c.capture.setNote(note);
    QVERIFY(c.capture.save());
    // The dictated text is cleared after the save, whether or not it was logged.
    QCOMPARE(c.capture.dictatedText(), QString());
    QTRY_COMPARE(c.backlog().size(), 1);
    const QString id = c.backlog().first().id;
    // Waits for at least one event plus the expected details, then settles so a late extra detail
    // would also show up.
    QTRY_VERIFY(c.f.data.eventsOf(id).size() >= 1 + details.size());
    settleStore(*c.f.data.database());
    QStringList logged = c.f.data.eventsOf(id);
    logged.removeIf([](const QString &event) { return !event.startsWith(u"detail|"_s); });
    QCOMPARE(logged, details);
}

// Signing in replaces every repository; a capture saved just before must still be written whole,
// without touching the repository it started with.
void TestQuickCapture::captureInFlightOutlivesAUserChange()
{
    Capture c;
    c.capture.setTitle(u"Call Anna"_s);
    c.capture.setDictatedText(u"call anna tomorrow about the trip"_s);
    QVERIFY(c.capture.save());
    // The user changes right after save() returns, while the write may still be pending.
    c.f.providers.setCurrentUserId(u"someone-else"_s);

    QTRY_COMPARE(c.backlog().size(), 1);
    const QString id = c.backlog().first().id;
    // The detail event must still be written, along with the one other event the task gets.
    QTRY_COMPARE(c.f.data.eventsOf(id).size(), 2);
    QVERIFY(c.f.data.eventsOf(id).contains(u"detail|call anna tomorrow about the trip|-"_s));
}

void TestQuickCapture::refusedSaveKeepsTheTextAndSaysWhy_data()
{
    // Each row pairs a disk failure and a language with the exact text the failed signal must
    // carry.
    QTest::addColumn<FailingDisk::Failure>("failure");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("disk full, German")
        << FailingDisk::Failure::NoSpace << Language::german
        << u"Der Speicher ist voll, deshalb wurde deine Änderung nicht gespeichert. Gib etwas Platz frei "
           u"und versuch es noch einmal; alles bisher Gespeicherte ist noch da."_s;
    QTest::newRow("read-only folder, English")
        << FailingDisk::Failure::ReadOnlyFileSystem << Language::english
        << u"Tavrel cannot write to its data folder, so your change was not saved. Make sure the folder "
           u"can be written to and try again; everything saved before is still there."_s;
}

void TestQuickCapture::refusedSaveKeepsTheTextAndSaysWhy()
{
    QFETCH(FailingDisk::Failure, failure);
    QFETCH(QString, language);
    QFETCH(QString, message);
    m_language.apply(language);
    Capture c;
    // Writes from setting up finish before the disk starts failing, so only the capture's write
    // meets the failure.
    settleStore(*c.f.data.database());
    QSignalSpy failed(&c.capture, &ScreenController::failed);
    QSignalSpy saved(&c.capture, &QuickCaptureController::saved);
    // Held in an optional so reset() can end the failure partway through the test.
    std::optional<FailingDisk> disk(std::in_place, failure);
    // The refused write logs a warning matching this pattern; declaring it first tells the test to
    // expect it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Action failed"_s));
    c.capture.setTitle(u"Call the plumber"_s);
    c.capture.setNote(u"before Friday"_s);
    // save() still returns true because it only starts the write; the refusal comes later through
    // failed.
    QVERIFY(c.capture.save());
    QTRY_COMPARE(failed.count(), 1);
    disk.reset();

    // The first argument of the first emission is the message shown to the user.
    QCOMPARE(failed.first().first().toString(), message);
    QCOMPARE(c.capture.title(), u"Call the plumber"_s);
    QCOMPARE(c.capture.note(), u"before Friday"_s);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(c.backlog().size(), 0);
    // With the disk back, the same text saves without a new start.
    QVERIFY(c.capture.save());
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(c.backlog().value(0).title, u"Call the plumber"_s);
    QCOMPARE(c.backlog().value(0).note, std::optional(u"before Friday"_s));
}

void TestQuickCapture::dateBoundsAndLabel()
{
    TodayFixture f;
    QuickCaptureController capture;
    capture.setClock(&f.data.clock());
    // With the fixture's clock in March 2026, the picker spans 1 January 2025 to 1 January 2031.
    QCOMPARE(capture.minimumDate(), QDate(2025, 1, 1));
    QCOMPARE(capture.maximumDate(), QDate(2031, 1, 1));
    capture.setDueDate(QDate(2026, 12, 3));
    m_language.apply(Language::german);
    QCOMPARE(capture.dueDateText(), u"3. Dez. 2026"_s);
    // Created after the switch to German, so it counts only the change back to English.
    QSignalSpy label(&capture, &QuickCaptureController::dueDateTextChanged);
    m_language.apply(Language::english);
    QVERIFY(label.count() >= 1);
    QCOMPARE(capture.dueDateText(), u"Dec 3, 2026"_s);
}

void TestQuickCapture::projectChoicesFollowTheActiveProjects()
{
    Capture c;
    ProjectChoiceModel *choices = c.capture.projects();
    // Checks the model's signals and row bookkeeping on every change and reports problems as
    // QtTest failures.
    QAbstractItemModelTester tester(choices, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(choices->rowCount(), 1);
    // Row 0 is the no-project choice, present even when there are no projects.
    QCOMPARE(choices->data(choices->index(0), ProjectChoiceModel::NameRole).toString(), u"No project"_s);
    const QString work = c.f.run(c.f.providers.projectRepository()->create(u"Work"_s));
    const QString home = c.f.run(c.f.providers.projectRepository()->create(u"Home"_s));
    QTRY_COMPARE(choices->rowCount(), 3);
    // Projects follow row 0 sorted by name, so Home comes before Work; an unknown id maps to row
    // 0.
    QCOMPARE(choices->rowOf(home), 1); // by name
    QCOMPARE(choices->rowOf(work), 2);
    QCOMPARE(choices->rowOf(u"unknown"_s), 0);
    c.capture.setProjectId(work);
    c.capture.setTitle(u"Report"_s);
    QVERIFY(c.capture.save());
    QTRY_COMPARE(c.backlog().size(), 1);
    QCOMPARE(c.backlog().first().projectId, std::optional(work));
}

QTEST_MAIN(TestQuickCapture)
#include "tst_quick_capture.moc"
