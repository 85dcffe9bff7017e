/*
 * Tests how task events become history rows. `historyEntryOf` gives each event type a label, a
 * body line, an icon and a caption with date and time in a given locale, and `historyBody` shows
 * day events as a date. `TaskHistoryModel` follows a store's event log, adding rows as events are
 * written and rewording them when the language changes. Each test starts in English, so labels
 * compare with source texts.
 */
#include "features/task_detail/history_entry.h"
#include "features/task_detail/task_history_model.h"
#include "l10n/language.h"
#include "screen_fixture.h"
#include "settle_store.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The id, the task id and the creation time (10 March 2026, 14:05) are fixed, so captions and
// bodies can be compared exactly.
TaskEvent eventOf(TaskEventType type, const QString &body, std::optional<QDateTime> day = {})
{
    TaskEvent e;
    e.id = u"e"_s;
    e.taskId = u"t"_s;
    e.type = type;
    e.body = body;
    e.dayDate = std::move(day);
    e.createdAt = QDateTime(QDate(2026, 3, 10), QTime(14, 5));
    return e;
}

// Locales are passed explicitly, so date formats do not depend on the machine's locale.
const QLocale s_english(QLocale::English, QLocale::UnitedStates);
const QLocale s_german(QLocale::German, QLocale::Germany);

} // namespace

class TestHistoryEntry : public QObject
{
    Q_OBJECT

    // English unless a test switches; the texts are the source texts then.
    LanguageSwitcher m_language;

private Q_SLOTS:
    // Runs before each test function, undoing the switch to German made by the rewording test.
    void init() { m_language.apply(Language::english); }
    void labelsAndBodies_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");

        // The event type is stored as an int, the column's type, and cast back in the test.
        const auto row
            = [](const char *name, TaskEventType type, const QString &body, const QString &label,
                  const QString &line) { QTest::newRow(name) << int(type) << body << label << line; };
        row("created", TaskEventType::Created, u"Milch"_s, u"Captured"_s, u"Milch"_s);
        row("renamed", TaskEventType::Renamed, u"a → b"_s, u"Renamed"_s, u"a → b"_s);
        // A stored level of 2 is shown as "B"; an empty or out-of-range value such as 7 shows
        // "none".
        row("priority B", TaskEventType::Priority, u"2"_s, u"Priority"_s, u"B"_s);
        row("priority cleared", TaskEventType::Priority, QString(), u"Priority"_s, u"none"_s);
        row("priority out of range", TaskEventType::Priority, u"7"_s, u"Priority"_s, u"none"_s);
        // 90 minutes is shown as "1 h 30"; an empty or non-numeric body shows "none".
        row("duration 90", TaskEventType::Duration, u"90"_s, u"Duration"_s, u"1 h 30"_s);
        row("duration cleared", TaskEventType::Duration, QString(), u"Duration"_s, u"none"_s);
        row("duration garbage", TaskEventType::Duration, u"abc"_s, u"Duration"_s, u"none"_s);
        // Status events carry their meaning in the label alone: "done", "restored" and "open" each
        // give a different label and an empty body.
        row("done", TaskEventType::Status, u"done"_s, u"Completed"_s, QString());
        row("restored", TaskEventType::Status, u"restored"_s, u"Brought back"_s, QString());
        row("reopened", TaskEventType::Status, u"open"_s, u"Reopened"_s, QString());
        // "auto" marks a day selection as carried over; without it the task was pulled into the
        // day.
        row("carried over", TaskEventType::DaySelected, u"auto"_s, u"Carried over"_s, QString());
        row("pulled", TaskEventType::DaySelected, QString(), u"Pulled into the day"_s, QString());
        row("returned", TaskEventType::DayReturned, QString(), u"Back to the collection"_s, QString());
        row("postponed", TaskEventType::FocusPostponed, u"2 → 5"_s, u"Postponed"_s, u"2 → 5"_s);
        row("started", TaskEventType::FocusStarted, QString(), u"Started"_s, QString());
        // Estimate payloads are colon-separated and the body shows the second field as a duration:
        // "25" as "25 min", "120" as "2 h". A payload without fields, such as "plain", gives an
        // empty body.
        row("suggested", TaskEventType::EstimateShown, u"similarTasks:25:-"_s, u"Duration suggested"_s,
            u"25 min"_s);
        row("taken", TaskEventType::EstimateAccepted, u"plain:120:30"_s, u"Suggestion taken"_s, u"2 h"_s);
        row("declined, broken payload", TaskEventType::EstimateRejected, u"plain"_s, u"Suggestion declined"_s,
            QString());
        // Capacity and unplanned-time bodies are shown exactly as stored.
        row("capacity", TaskEventType::CapacityChanged, u"90"_s, u"Time available for tasks"_s, u"90"_s);
        row("unplanned", TaskEventType::UnplannedTime, u"some:30"_s, u"Something came up"_s, u"some:30"_s);
    }

    void labelsAndBodies()
    {
        QFETCH(int, type);
        QFETCH(QString, body);
        QFETCH(QString, label);
        QFETCH(QString, line);
        const HistoryEntry entry = historyEntryOf(eventOf(TaskEventType(type), body), s_english);
        QCOMPARE(entry.label, label);
        QCOMPARE(entry.body, line);
        QVERIFY(!entry.icon.isEmpty());
        // The caption starts with the label followed by " · "; the date and time come after it.
        QVERIFY2(entry.caption.startsWith(label + u" · "_s), qPrintable(entry.caption));
    }

    void dayEventsShowTheDay()
    {
        const auto day = std::optional(QDate(2026, 3, 9).startOfDay());
        // Day events show their dayDate, not the body, formatted as a date in the given locale.
        QCOMPARE(historyBody(eventOf(TaskEventType::DaySelected, {}, day), s_english), u"Mar 9, 2026"_s);
        QCOMPARE(historyBody(eventOf(TaskEventType::DayReturned, {}, day), s_german), u"9. März 2026"_s);
    }

    void captionHasDateAndTime()
    {
        const HistoryEntry entry = historyEntryOf(eventOf(TaskEventType::Created, u"x"_s), s_german);
        // The German caption holds the short date "10.03.26" and ends with the time of creation.
        QVERIFY2(entry.caption.contains(u"10.03.26"_s), qPrintable(entry.caption));
        QVERIFY2(entry.caption.endsWith(u"14:05"_s), qPrintable(entry.caption));
    }

    void modelFollowsTheLog()
    {
        ScreenFixture store;
        // Creating the task writes one Created event, so the model should end up with one row.
        const QString id = store.create(u"Milch"_s);
        TaskHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setProviders(store.providers());
        model.setTaskId(id);
        // QTRY is needed because the model loads from the store asynchronously.
        QTRY_COMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), TaskHistoryModel::LabelRole).toString(), u"Captured"_s);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        // Setting the priority appends one event, which the model must add as one inserted row
        // without a reset.
        store.run(store.tasks().setPriorityLevel(id, 2));
        QTRY_COMPARE(model.rowCount(), 2);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(resets.size(), 0);
        // The new last row shows priority 2 as "B".
        QCOMPARE(model.data(model.index(1), TaskHistoryModel::BodyRole).toString(), u"B"_s);
    }

    void rowsAreWordedAgainOnALanguageSwitch()
    {
        ScreenFixture store;
        const QString id = store.create(u"Milch"_s);
        TaskHistoryModel model;
        model.setProviders(store.providers());
        model.setTaskId(id);
        QTRY_COMPARE(model.rowCount(), 1);
        const auto caption
            = [&model] { return model.data(model.index(0), TaskHistoryModel::CaptionRole).toString(); };
        // The creation time is the real clock's: only the form of the short date is known.
        const QString english = caption();
        // The English short date uses '/', the German one '.', which is all the test can rely on
        // with a real clock.
        QVERIFY2(english.contains(u'/'), qPrintable(english));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        m_language.apply(Language::german);
        // Switching the language must emit exactly one dataChanged for the existing rows.
        QCOMPARE(changes.count(), 1);
        QVERIFY2(!caption().contains(u'/') && caption().contains(u'.'), qPrintable(caption()));
    }

    void noEventsNoRows()
    {
        ScreenFixture store;
        TaskHistoryModel model;
        model.setProviders(store.providers());
        model.setTaskId(u"no-such-task"_s);
        // Waits until the store has finished its pending work, so a row count of 0 means "no
        // events" and not "not loaded yet".
        settleStore(*store.providers()->database());
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHistoryEntry)
#include "tst_history_entry.moc"
