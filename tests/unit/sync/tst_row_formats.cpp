/*
 * Checks the JSON row formats of every synced table in three ways. Each record type must survive a
 * write and a read unchanged. Each writer must send a fixed set of keys, with null for absent
 * optional values. Each reader's rule for a single altered key is checked as well. Format holds a
 * table's written full and bare rows plus a reread function, so one data-driven test can change a
 * key in the full row, read it back, write it again and look at what the backend would receive.
 * Strict readers throw RowFormatError naming the table and key, while the other readers drop a bad
 * row, which reread reports as an empty object.
 */
#include "data/sync/row_formats.h"
#include "record_fixtures.h"

#include <QHash>
#include <QJsonArray>
#include <QTest>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fallback time given to the lenient readers: noon local in June is 10:00 UTC under UTC+2,
// which is why readingTimeText ends in T10:00:00.000Z.
const QDateTime readingTime = at(6, 1, 12);
// Inserting an undefined QJsonValue into a QJsonObject removes the key, so this value stands for a
// key the server left out.
const QJsonValue absent(QJsonValue::Undefined);
// An explicit JSON null, kept separate from absent so each rule is checked with both.
const QJsonValue null(QJsonValue::Null);

// A table's rows as its writer sends them, and a row read and written again: the reader's result
// as the backend would see it, or an empty object when the reader skipped the row.
struct Format
{
    // The full fixture as its writer sends it; the per-key tests alter one key of this row.
    QJsonObject fullRow;
    // The bare fixture as written, in which every optional key must be present with a null value.
    QJsonObject bareRow;
    // Reads a row and writes the result again; it throws whatever the reader throws, and returns
    // an empty object when the reader drops the row.
    std::function<QJsonObject(const QJsonObject &)> reread;
};

// For readers that return the record itself and throw on a bad row; the lambda copies both
// function pointers.
template <typename Record>
Format strictFormat(const Record &full, const Record &bare, Record (*read)(const QJsonObject &),
    QJsonObject (*write)(const Record &))
{
    return { write(full), write(bare), [=](const QJsonObject &json) { return write(read(json)); } };
}

// For readers that return an optional: an empty result becomes an empty QJsonObject, which
// rowsThatAreSkipped looks for.
template <typename Record>
Format skippingFormat(const Record &full, const Record &bare,
    std::function<std::optional<Record>(const QJsonObject &)> read, QJsonObject (*write)(const Record &))
{
    return { write(full), write(bare), [=](const QJsonObject &json) {
                const std::optional<Record> record = read(json);
                return record ? write(*record) : QJsonObject();
            } };
}

// For readers that also take a fallback time: readingTime is bound here, and the rest works as in
// skippingFormat.
template <typename Record>
Format lenientFormat(const Record &full, const Record &bare,
    std::optional<Record> (*read)(const QJsonObject &, const QDateTime &),
    QJsonObject (*write)(const Record &))
{
    // Record is given explicitly because it cannot be deduced through the std::function parameter
    // from a lambda.
    return skippingFormat<Record>(
        full, bare, [=](const QJsonObject &json) { return read(json, readingTime); }, write);
}

// Returns a table's Format from a static hash that is built once, on the first call, from the
// record fixtures.
const Format &format(const QString &table)
{
    // The task_events entry names skippingFormat<TaskEvent> explicitly, because a function pointer
    // is not matched against a std::function parameter during deduction; its reader needs no
    // reading time.
    static const QHash<QString, Format> formats {
        { u"tasks"_s, strictFormat(fullTask(), bareTask(), taskFromJson, taskToJson) },
        { u"goals"_s, strictFormat(fullGoal(), bareGoal(), goalFromJson, goalToJson) },
        { u"projects"_s, strictFormat(fullProject(), bareProject(), projectFromJson, projectToJson) },
        { u"settings"_s, strictFormat(fullSetting(), bareSetting(), settingFromJson, settingToJson) },
        { u"subtasks"_s, strictFormat(fullSubtask(), bareSubtask(), subtaskFromJson, subtaskToJson) },
        { u"task_events"_s,
            skippingFormat<TaskEvent>(fullTaskEvent(), bareTaskEvent(), taskEventFromJson, taskEventToJson) },
        { u"compass_elements"_s,
            lenientFormat(
                fullCompassElement(), bareCompassElement(), compassElementFromJson, compassElementToJson) },
        { u"compass_relations"_s,
            lenientFormat(fullCompassRelation(), bareCompassRelation(), compassRelationFromJson,
                compassRelationToJson) },
        { u"compass_events"_s,
            lenientFormat(fullCompassEvent(), bareCompassEvent(), compassEventFromJson, compassEventToJson) },
        { u"compass_snapshots"_s,
            lenientFormat(fullCompassSnapshot(), bareCompassSnapshot(), compassSnapshotFromJson,
                compassSnapshotToJson) },
        { u"ai_sessions"_s,
            lenientFormat(fullAiSession(), bareAiSession(), aiSessionFromJson, aiSessionToJson) },
        { u"ai_events"_s, lenientFormat(fullAiEvent(), bareAiEvent(), aiEventFromJson, aiEventToJson) },
    };
    return formats.find(table).value();
}

// The row with `key` set to `value`; an undefined value removes the key.
QJsonObject withValue(QJsonObject row, const QString &key, const QJsonValue &value)
{
    // The row arrives by value, so this change leaves the shared rows held by format() untouched.
    row.insert(key, value);
    return row;
}

} // namespace

// QTEST_APPLESS_MAIN below creates no application object, which these tests do not need since they
// wait on no events.
class TestRowFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void taskRoundTrip_data()
    {
        QTest::addColumn<Task>("task");
        QTest::newRow("every optional set") << fullTask();
        QTest::newRow("every optional absent") << bareTask();
    }

    void taskRoundTrip()
    {
        QFETCH(Task, task);
        // Whole records are compared, so any field lost or altered on the way through JSON fails;
        // the data rows run both the full and the bare fixture.
        QCOMPARE(taskFromJson(taskToJson(task)), task);
    }

    void goalRoundTrip_data()
    {
        QTest::addColumn<Goal>("goal");
        QTest::newRow("every optional set") << fullGoal();
        QTest::newRow("every optional absent") << bareGoal();
    }

    void goalRoundTrip()
    {
        QFETCH(Goal, goal);
        QCOMPARE(goalFromJson(goalToJson(goal)), goal);
    }

    void projectRoundTrip_data()
    {
        QTest::addColumn<Project>("project");
        QTest::newRow("every optional set") << fullProject();
        QTest::newRow("every optional absent") << bareProject();
    }

    void projectRoundTrip()
    {
        QFETCH(Project, project);
        QCOMPARE(projectFromJson(projectToJson(project)), project);
    }

    void settingRoundTrip_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::newRow("every optional set") << fullSetting();
        QTest::newRow("every optional absent") << bareSetting();
    }

    void settingRoundTrip()
    {
        QFETCH(Setting, setting);
        // fullSetting's themeSeed lies beyond the int range, so this round trip also checks that
        // such a large value comes back unchanged.
        QCOMPARE(settingFromJson(settingToJson(setting)), setting);
    }

    void subtaskRoundTrip_data()
    {
        QTest::addColumn<Subtask>("subtask");
        QTest::newRow("every optional set") << fullSubtask();
        QTest::newRow("every optional absent") << bareSubtask();
    }

    void subtaskRoundTrip()
    {
        QFETCH(Subtask, subtask);
        QCOMPARE(subtaskFromJson(subtaskToJson(subtask)), subtask);
    }

    void taskEventRoundTrip_data()
    {
        QTest::addColumn<TaskEvent>("event");
        QTest::newRow("every optional set") << fullTaskEvent();
        QTest::newRow("every optional absent") << bareTaskEvent();
    }

    void taskEventRoundTrip()
    {
        QFETCH(TaskEvent, event);
        // The task event reader returns an optional, so comparing it with the record also fails if
        // the event was dropped.
        QCOMPARE(taskEventFromJson(taskEventToJson(event)), event);
    }

    void compassElementRoundTrip_data()
    {
        QTest::addColumn<CompassEntry>("element");
        QTest::newRow("every optional set") << fullCompassElement();
        QTest::newRow("every optional absent") << bareCompassElement();
    }

    void compassElementRoundTrip()
    {
        QFETCH(CompassEntry, element);
        // readingTime is only a fallback here; the fixtures set every time to something else, so a
        // round trip that used it would not compare equal.
        QCOMPARE(compassElementFromJson(compassElementToJson(element), readingTime), element);
    }

    void compassRelationRoundTrip_data()
    {
        QTest::addColumn<CompassLink>("relation");
        QTest::newRow("every optional set") << fullCompassRelation();
        QTest::newRow("every optional absent") << bareCompassRelation();
    }

    void compassRelationRoundTrip()
    {
        QFETCH(CompassLink, relation);
        QCOMPARE(compassRelationFromJson(compassRelationToJson(relation), readingTime), relation);
    }

    void compassEventRoundTrip_data()
    {
        QTest::addColumn<CompassEvent>("event");
        QTest::newRow("every optional set") << fullCompassEvent();
        QTest::newRow("every optional absent") << bareCompassEvent();
    }

    void compassEventRoundTrip()
    {
        QFETCH(CompassEvent, event);
        QCOMPARE(compassEventFromJson(compassEventToJson(event), readingTime), event);
    }

    void compassSnapshotRoundTrip_data()
    {
        QTest::addColumn<CompassSnapshot>("snapshot");
        QTest::newRow("every optional set") << fullCompassSnapshot();
        QTest::newRow("every optional absent") << bareCompassSnapshot();
    }

    void compassSnapshotRoundTrip()
    {
        QFETCH(CompassSnapshot, snapshot);
        QCOMPARE(compassSnapshotFromJson(compassSnapshotToJson(snapshot), readingTime), snapshot);
    }

    void aiSessionRoundTrip_data()
    {
        QTest::addColumn<AiSession>("session");
        QTest::newRow("every optional set") << fullAiSession();
        QTest::newRow("every optional absent") << bareAiSession();
    }

    void aiSessionRoundTrip()
    {
        QFETCH(AiSession, session);
        QCOMPARE(aiSessionFromJson(aiSessionToJson(session), readingTime), session);
    }

    void aiEventRoundTrip_data()
    {
        QTest::addColumn<AiEvent>("event");
        QTest::newRow("every optional set") << fullAiEvent();
        QTest::newRow("every optional absent") << bareAiEvent();
    }

    void aiEventRoundTrip()
    {
        QFETCH(AiEvent, event);
        QCOMPARE(aiEventFromJson(aiEventToJson(event), readingTime), event);
    }

    // Required keys must be non-null even in the bare row, while optional keys must be non-null in
    // the full row and null in the bare one. The key sets are compared exactly, so a field added
    // to a writer must be listed here.
    void writersSendEveryKeyWithNullForAbsent_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("requiredKeys");
        QTest::addColumn<QStringList>("optionalKeys");

        // important is required although bareTask never sets it, so the writer must send a value
        // for it rather than null.
        QTest::newRow("tasks") << u"tasks"_s
                               << QStringList { u"id"_s, u"user_id"_s, u"title"_s, u"important"_s,
                                      u"urgent"_s, u"status"_s, u"created_at"_s, u"updated_at"_s }
                               << QStringList { u"project_id"_s, u"goal_id"_s, u"note"_s, u"draft"_s,
                                      u"priority_level"_s, u"due_date"_s, u"done_at"_s, u"day_date"_s,
                                      u"day_position"_s, u"backlog_position"_s, u"estimated_minutes"_s,
                                      u"actual_minutes"_s, u"recurrence"_s, u"recurrence_interval"_s,
                                      u"recurrence_parent"_s, u"deleted_at"_s };
        QTest::newRow("goals") << u"goals"_s
                               << QStringList { u"id"_s, u"user_id"_s, u"name"_s, u"status"_s,
                                      u"created_at"_s, u"updated_at"_s }
                               << QStringList { u"description"_s, u"time_horizon"_s, u"compass_element_id"_s,
                                      u"deleted_at"_s };
        QTest::newRow("projects") << u"projects"_s
                                  << QStringList { u"id"_s, u"user_id"_s, u"name"_s, u"archived"_s,
                                         u"created_at"_s, u"updated_at"_s }
                                  << QStringList { u"color"_s, u"goal_id"_s, u"deleted_at"_s };
        // settings has no id key; user_id is its only identifying key.
        QTest::newRow("settings") << u"settings"_s
                                  << QStringList { u"user_id"_s, u"daily_limit"_s, u"planning_mode"_s,
                                         u"daily_budget_minutes"_s, u"backlog_sort"_s,
                                         u"gamification_enabled"_s, u"carry_over_mode"_s, u"buffer_minutes"_s,
                                         u"created_at"_s, u"updated_at"_s }
                                  << QStringList { u"paused_until"_s, u"locale"_s, u"theme_seed"_s,
                                         u"available_weekly"_s, u"available_override_day"_s,
                                         u"available_override_minutes"_s, u"appearance"_s,
                                         u"compass_review_interval"_s, u"compass_review_days"_s,
                                         u"compass_last_review"_s, u"compass_setup_at"_s,
                                         u"compass_offered_at"_s, u"ai_withheld_context"_s };
        // subtasks is the one table here without a user_id key.
        QTest::newRow("subtasks") << u"subtasks"_s
                                  << QStringList { u"id"_s, u"task_id"_s, u"title"_s, u"done"_s,
                                         u"created_at"_s, u"updated_at"_s }
                                  << QStringList { u"position"_s, u"deleted_at"_s };
        QTest::newRow("task_events") << u"task_events"_s
                                     << QStringList { u"id"_s, u"user_id"_s, u"type"_s, u"body"_s,
                                            u"created_at"_s }
                                     << QStringList { u"task_id"_s, u"day_date"_s };
        QTest::newRow("compass_elements")
            << u"compass_elements"_s
            << QStringList { u"id"_s, u"user_id"_s, u"type"_s, u"label"_s, u"orientation"_s, u"importance"_s,
                   u"status"_s, u"created_at"_s, u"updated_at"_s }
            << QStringList { u"description"_s, u"parent_id"_s, u"position_x"_s, u"position_y"_s,
                   u"archived_at"_s, u"deleted_at"_s };
        QTest::newRow("compass_relations") << u"compass_relations"_s
                                           << QStringList { u"id"_s, u"user_id"_s, u"from_id"_s, u"to_id"_s,
                                                  u"type"_s, u"created_at"_s, u"updated_at"_s }
                                           << QStringList { u"deleted_at"_s };
        QTest::newRow("compass_events")
            << u"compass_events"_s
            << QStringList { u"id"_s, u"user_id"_s, u"type"_s, u"body"_s, u"created_at"_s }
            << QStringList { u"session_id"_s, u"element_id"_s };
        QTest::newRow("compass_snapshots")
            << u"compass_snapshots"_s
            << QStringList { u"id"_s, u"user_id"_s, u"payload"_s, u"taken_at"_s, u"created_at"_s }
            << QStringList { u"session_id"_s };
        QTest::newRow("ai_sessions") << u"ai_sessions"_s
                                     << QStringList { u"id"_s, u"user_id"_s, u"task_id"_s, u"skill_id"_s,
                                            u"skill_version"_s, u"assistance_mode"_s, u"started_at"_s,
                                            u"result_status"_s, u"created_at"_s, u"updated_at"_s }
                                     << QStringList { u"finished_at"_s, u"estimated_duration_before"_s,
                                            u"actual_duration"_s, u"feedback"_s };
        QTest::newRow("ai_events") << u"ai_events"_s
                                   << QStringList { u"id"_s, u"user_id"_s, u"type"_s, u"body"_s,
                                          u"created_at"_s }
                                   << QStringList { u"session_id"_s, u"task_id"_s };
    }

    void writersSendEveryKeyWithNullForAbsent()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, requiredKeys);
        QFETCH(QStringList, optionalKeys);
        // QJsonObject::keys returns its keys sorted, so the expected list is sorted before the
        // exact compare.
        QStringList allKeys = requiredKeys + optionalKeys;
        allKeys.sort();

        const Format &rows = format(table);
        // Both rows must carry every key, absent optional values included; this is what makes the
        // null checks below mean something, because value() of a missing key is undefined, not
        // null.
        QCOMPARE(rows.fullRow.keys(), allKeys);
        QCOMPARE(rows.bareRow.keys(), allKeys);
        for (const QString &key : requiredKeys)
            QVERIFY2(!rows.bareRow.value(key).isNull(), qPrintable(key));
        for (const QString &key : optionalKeys) {
            QVERIFY2(!rows.fullRow.value(key).isNull(), qPrintable(key));
            QVERIFY2(rows.bareRow.value(key).isNull(), qPrintable(key));
        }
    }

    void taskDaysAreWrittenAsLocalCalendarDates_data()
    {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QString>("written");

        // Local midnight of 1 May is still 30 April in UTC.
        QTest::newRow("local midnight in summer time") << dayOf(5, 1) << u"2026-05-01"_s;
        // Any time within the local day, from 00:30 to 23:59, gives that day's date.
        QTest::newRow("just after local midnight") << at(5, 1, 0, 30) << u"2026-05-01"_s;
        QTest::newRow("late in the evening") << at(5, 1, 23, 59) << u"2026-05-01"_s;
        QTest::newRow("local midnight in winter time") << dayOf(1, 1) << u"2026-01-01"_s;
        // Local midnight expressed in UTC is 22:00 on the previous day, yet the writer must
        // convert it back to local time and send the local date.
        QTest::newRow("given in UTC") << dayOf(5, 1).toUTC() << u"2026-05-01"_s;
    }

    void taskDaysAreWrittenAsLocalCalendarDates()
    {
        QFETCH(QDateTime, day);
        QFETCH(QString, written);
        Task task = bareTask();
        task.dueDate = day;
        task.dayDate = day;
        const QJsonObject json = taskToJson(task);
        // Due and day dates follow the same rule, so both keys are checked with the same value.
        QCOMPARE(json.value(u"due_date"_s).toString(), written);
        QCOMPARE(json.value(u"day_date"_s).toString(), written);
    }

    void instantsAreWrittenInUtcWithMilliseconds()
    {
        Task task = fullTask();
        task.dueDate = dayOf(5, 1);
        task.updatedAt = at(5, 1, 10, 30);
        task.doneAt = at(1, 15, 8, 0, 9);
        const QJsonObject json = taskToJson(task);
        QCOMPARE(json.value(u"due_date"_s).toString(), u"2026-05-01"_s);
        // May is UTC+2, so 10:30 local is sent as 08:30 with a Z and three fraction digits, even
        // though the fraction is zero.
        QCOMPARE(json.value(u"updated_at"_s).toString(), u"2026-05-01T08:30:00.000Z"_s);
        // January is UTC+1, so 08:00:09 local becomes 07:00:09Z, with the seconds kept.
        QCOMPARE(json.value(u"done_at"_s).toString(), u"2026-01-15T07:00:09.000Z"_s);
    }

    // Unlike task days, an event's day and the override day are sent as full UTC instants: local
    // midnight in May comes out as 22:00Z on the previous day.
    void eventDayAndOverrideDayAreWrittenAsInstants()
    {
        TaskEvent event = fullTaskEvent();
        event.dayDate = dayOf(5, 1);
        QCOMPARE(taskEventToJson(event).value(u"day_date"_s).toString(), u"2026-04-30T22:00:00.000Z"_s);
        Setting setting = fullSetting();
        setting.availableOverrideDay = dayOf(5, 2);
        QCOMPARE(settingToJson(setting).value(u"available_override_day"_s).toString(),
            u"2026-05-01T22:00:00.000Z"_s);
    }

    void instantsAreReadAsLocalTime_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QDateTime>("read");

        // Up to the row on zero microseconds, every row names this same instant, 10:30 local in
        // May, in a different notation.
        const QDateTime instant = at(5, 1, 10, 30);
        QTest::newRow("as written") << u"2026-05-01T08:30:00.000Z"_s << instant;
        QTest::newRow("Z without fraction") << u"2026-05-01T08:30:00Z"_s << instant;
        QTest::newRow("offset +00:00") << u"2026-05-01T08:30:00+00:00"_s << instant;
        QTest::newRow("offset +02:00") << u"2026-05-01T10:30:00+02:00"_s << instant;
        // 03:30 at -05:00 is 08:30 UTC, which is 10:30 local under UTC+2.
        QTest::newRow("offset -05:00") << u"2026-05-01T03:30:00-05:00"_s << instant;
        QTest::newRow("space and short offset") << u"2026-05-01 08:30:00+00"_s << instant;
        // Text without an offset is taken as local time, not as UTC.
        QTest::newRow("no offset is local") << u"2026-05-01T10:30:00"_s << instant;
        QTest::newRow("zero microseconds") << u"2026-05-01T08:30:00.000000+00:00"_s << instant;
        QTest::newRow("milliseconds are kept") << u"2026-05-01T08:30:00.250Z"_s << instant.addMSecs(250);
        // .123456 becomes .123, so the extra digits are cut, not rounded.
        QTest::newRow("microseconds are cut to milliseconds")
            << u"2026-05-01T08:30:00.123456+00:00"_s << instant.addMSecs(123);
        // 21:59:59.999999Z is 23:59:59.999999 local; rounding up would reach the next local day,
        // so the reader must cut the value to .999.
        QTest::newRow("microseconds never reach the next day")
            << u"2026-05-01T21:59:59.999999Z"_s << at(5, 1, 23, 59, 59).addMSecs(999);
        // 07:00Z in January is 08:00 local under UTC+1.
        QTest::newRow("winter time") << u"2026-01-15T07:00:00Z"_s << at(1, 15, 8);
    }

    void instantsAreReadAsLocalTime()
    {
        QFETCH(QString, sent);
        QFETCH(QDateTime, read);
        // Only updated_at is replaced in an otherwise valid written task, so the timestamp's
        // parsing alone decides the result.
        const Task task = taskFromJson(withValue(taskToJson(bareTask()), u"updated_at"_s, sent));
        QCOMPARE(task.updatedAt, read);
        // QDateTime equality compares instants only, so a UTC result would pass the first compare;
        // the time spec and the wall-clock time show that the reader converted to local time.
        QCOMPARE(task.updatedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(task.updatedAt.time(), read.time());
    }

    void taskDaysAreReadAsLocalMidnight_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QDate>("day");

        QTest::newRow("bare date") << u"2026-05-01"_s << QDate(2026, 5, 1);
        QTest::newRow("winter date") << u"2026-01-01"_s << QDate(2026, 1, 1);
        QTest::newRow("date with local time") << u"2026-05-01T15:00:00"_s << QDate(2026, 5, 1);
        // 23:30Z is already 01:30 local on the next day, but the reader keeps the calendar date as
        // written, not the instant.
        QTest::newRow("date with UTC time of the next local day")
            << u"2026-05-01T23:30:00Z"_s << QDate(2026, 5, 1);
        // 00:30 at +05:00 falls on the previous local day, yet the written date is still the one
        // kept.
        QTest::newRow("date with an offset") << u"2026-05-01T00:30:00+05:00"_s << QDate(2026, 5, 1);
    }

    void taskDaysAreReadAsLocalMidnight()
    {
        QFETCH(QString, sent);
        QFETCH(QDate, day);
        QJsonObject json = taskToJson(bareTask());
        json.insert(u"due_date"_s, sent);
        json.insert(u"day_date"_s, sent);
        const Task task = taskFromJson(json);
        QCOMPARE(task.dueDate, day.startOfDay());
        QCOMPARE(task.dayDate, day.startOfDay());
        // The day fields are optionals, hence the dereference; each must hold local midnight, not
        // an instant shifted to UTC.
        QCOMPARE(task.dueDate->timeSpec(), Qt::LocalTime);
        QCOMPARE(task.dueDate->time(), QTime(0, 0));
    }

    // A row changed in one key, read and written again; what the backend would see of that key.
    void valuesReadWithTheirRules_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QJsonValue>("written");

        // The written form of readingTime, expected wherever a lenient reader fell back to it.
        const QString readingTimeText = u"2026-06-01T10:00:00.000Z"_s;

        // Fractions in whole-number task fields are truncated toward zero, so 12.9 gives 12 and
        // -1.5 gives -1, whereas a fraction in priority_level fails the whole row.
        QTest::newRow("actual minutes truncated")
            << u"tasks"_s << u"actual_minutes"_s << QJsonValue(12.9) << QJsonValue(12);
        QTest::newRow("negative actual minutes truncated towards zero")
            << u"tasks"_s << u"actual_minutes"_s << QJsonValue(-1.5) << QJsonValue(-1);
        QTest::newRow("recurrence interval truncated")
            << u"tasks"_s << u"recurrence_interval"_s << QJsonValue(2.99) << QJsonValue(2);
        QTest::newRow("priority level written as a whole number")
            << u"tasks"_s << u"priority_level"_s << QJsonValue(3.0) << QJsonValue(3);
        // An unknown recurrence name, or one in another case, reads as no recurrence and is
        // written back as null instead of failing the row.
        QTest::newRow("unknown recurrence is none")
            << u"tasks"_s << u"recurrence"_s << QJsonValue(u"hourly"_s) << null;
        QTest::newRow("recurrence names are case-sensitive")
            << u"tasks"_s << u"recurrence"_s << QJsonValue(u"Weekly"_s) << null;
        QTest::newRow("task optional absent is null") << u"tasks"_s << u"note"_s << absent << null;
        QTest::newRow("task optional null is null") << u"tasks"_s << u"note"_s << null << null;
        // An empty string is kept apart from null, so the note comes back empty rather than
        // missing.
        QTest::newRow("empty note stays empty")
            << u"tasks"_s << u"note"_s << QJsonValue(QString()) << QJsonValue(QString());

        // Goal status falls back to active on null, missing or unknown text; a status that is not
        // text fails the row instead.
        QTest::newRow("goal status null is active")
            << u"goals"_s << u"status"_s << null << QJsonValue(u"active"_s);
        QTest::newRow("goal status absent is active")
            << u"goals"_s << u"status"_s << absent << QJsonValue(u"active"_s);
        QTest::newRow("unknown goal status is active")
            << u"goals"_s << u"status"_s << QJsonValue(u"archived"_s) << QJsonValue(u"active"_s);

        // Settings fields with a default take it when missing or null: planning_mode becomes count
        // and daily_budget_minutes becomes 120.
        QTest::newRow("planning mode absent is count")
            << u"settings"_s << u"planning_mode"_s << absent << QJsonValue(u"count"_s);
        QTest::newRow("daily budget absent is 120")
            << u"settings"_s << u"daily_budget_minutes"_s << absent << QJsonValue(120);
        QTest::newRow("daily budget null is 120")
            << u"settings"_s << u"daily_budget_minutes"_s << null << QJsonValue(120);
        QTest::newRow("backlog sort null is manual")
            << u"settings"_s << u"backlog_sort"_s << null << QJsonValue(u"manual"_s);
        QTest::newRow("gamification absent is on")
            << u"settings"_s << u"gamification_enabled"_s << absent << QJsonValue(true);
        QTest::newRow("buffer absent is 0")
            << u"settings"_s << u"buffer_minutes"_s << absent << QJsonValue(0);
        // 4294967295 does not fit in an int, and the reread must still give the same whole number
        // as a 64-bit integer.
        QTest::newRow("theme seed beyond int")
            << u"settings"_s << u"theme_seed"_s << QJsonValue(4294967295.0) << QJsonValue(qint64(4294967295));
        // Midnight at +02:00 is 22:00Z on the previous day, and the override day is written back
        // in that UTC form.
        QTest::newRow("override day sent with an offset")
            << u"settings"_s << u"available_override_day"_s << QJsonValue(u"2026-05-02T00:00:00+02:00"_s)
            << QJsonValue(u"2026-05-01T22:00:00.000Z"_s);

        // A task event day that is not readable text becomes null, and the event itself is kept.
        QTest::newRow("event day not text is null")
            << u"task_events"_s << u"day_date"_s << QJsonValue(20260501) << null;
        QTest::newRow("event day unreadable text is null")
            << u"task_events"_s << u"day_date"_s << QJsonValue(u"someday"_s) << null;

        // Compass elements are read leniently: wrong-typed or unknown values fall back to a
        // default or to null instead of failing.
        QTest::newRow("unknown orientation is none") << u"compass_elements"_s << u"orientation"_s
                                                     << QJsonValue(u"sideways"_s) << QJsonValue(u"none"_s);
        QTest::newRow("orientation not text is none")
            << u"compass_elements"_s << u"orientation"_s << QJsonValue(1) << QJsonValue(u"none"_s);
        QTest::newRow("unknown importance is unspecified")
            << u"compass_elements"_s << u"importance"_s << QJsonValue(u"vital"_s)
            << QJsonValue(u"unspecified"_s);
        QTest::newRow("status absent is active")
            << u"compass_elements"_s << u"status"_s << absent << QJsonValue(u"active"_s);
        QTest::newRow("description not text is null")
            << u"compass_elements"_s << u"description"_s << QJsonValue(true) << null;
        QTest::newRow("position not a number is null")
            << u"compass_elements"_s << u"position_x"_s << QJsonValue(u"0.5"_s) << null;
        QTest::newRow("archived time not text is null")
            << u"compass_elements"_s << u"archived_at"_s << QJsonValue(0) << null;
        // Required times that are missing, null, mistyped or unreadable are replaced by
        // readingTime, so the row is kept and written back with readingTimeText.
        QTest::newRow("element created time not text is the reading time")
            << u"compass_elements"_s << u"created_at"_s << QJsonValue(0) << QJsonValue(readingTimeText);
        QTest::newRow("element change time absent is the reading time")
            << u"compass_elements"_s << u"updated_at"_s << absent << QJsonValue(readingTimeText);
        QTest::newRow("element change time unreadable is the reading time")
            << u"compass_elements"_s << u"updated_at"_s << QJsonValue(u"yesterday"_s)
            << QJsonValue(readingTimeText);
        QTest::newRow("relation created time null is the reading time")
            << u"compass_relations"_s << u"created_at"_s << null << QJsonValue(readingTimeText);
        QTest::newRow("relation deletion not text is null")
            << u"compass_relations"_s << u"deleted_at"_s << QJsonValue(false) << null;
        QTest::newRow("compass event created time absent is the reading time")
            << u"compass_events"_s << u"created_at"_s << absent << QJsonValue(readingTimeText);
        QTest::newRow("snapshot taken time not text is the reading time")
            << u"compass_snapshots"_s << u"taken_at"_s << QJsonValue(1) << QJsonValue(readingTimeText);

        // skill_version falls back to 1 when it is null or missing, and 2.7 is truncated to 2.
        QTest::newRow("skill version null is 1")
            << u"ai_sessions"_s << u"skill_version"_s << null << QJsonValue(1);
        QTest::newRow("skill version absent is 1")
            << u"ai_sessions"_s << u"skill_version"_s << absent << QJsonValue(1);
        QTest::newRow("skill version truncated")
            << u"ai_sessions"_s << u"skill_version"_s << QJsonValue(2.7) << QJsonValue(2);
        // An unknown result status reads as open, while unknown feedback reads as null because
        // feedback is optional.
        QTest::newRow("unknown result status is open")
            << u"ai_sessions"_s << u"result_status"_s << QJsonValue(u"done"_s) << QJsonValue(u"open"_s);
        QTest::newRow("unknown feedback is null")
            << u"ai_sessions"_s << u"feedback"_s << QJsonValue(u"meh"_s) << null;
        QTest::newRow("actual duration truncated")
            << u"ai_sessions"_s << u"actual_duration"_s << QJsonValue(19.8) << QJsonValue(19);
        QTest::newRow("session start not text is the reading time")
            << u"ai_sessions"_s << u"started_at"_s << QJsonValue(5) << QJsonValue(readingTimeText);
        // finished_at is optional, so a bad value becomes null, whereas the required started_at
        // above takes the reading time.
        QTest::newRow("session finish not text is null")
            << u"ai_sessions"_s << u"finished_at"_s << QJsonValue(5) << null;
        // A null AI event body becomes an empty string, not null.
        QTest::newRow("AI event body null is empty")
            << u"ai_events"_s << u"body"_s << null << QJsonValue(QString());
        QTest::newRow("AI event created time not text is the reading time")
            << u"ai_events"_s << u"created_at"_s << QJsonValue(true) << QJsonValue(readingTimeText);
    }

    void valuesReadWithTheirRules()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QJsonValue, sent);
        QFETCH(QJsonValue, written);
        const Format &rows = format(table);
        // Starting from the full row keeps every other key valid, so only the changed key can
        // trigger a fallback or a drop.
        const QJsonObject reread = rows.reread(withValue(rows.fullRow, key, sent));
        // Only the changed key is compared; the other keys are not checked here.
        QCOMPARE(reread.value(key), written);
    }

    void rowsThatFailTheirTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("sent");

        // Task status must match a known name exactly, so an unknown name or a different case
        // fails the row, unlike recurrence, which falls back.
        QTest::newRow("unknown task status") << u"tasks"_s << u"status"_s << QJsonValue(u"archived"_s);
        QTest::newRow("task status in another case") << u"tasks"_s << u"status"_s << QJsonValue(u"Done"_s);
        QTest::newRow("task id absent") << u"tasks"_s << u"id"_s << absent;
        QTest::newRow("task title null") << u"tasks"_s << u"title"_s << null;
        // Booleans must be JSON booleans: the text true and the number 1 both fail.
        QTest::newRow("text where a bool is required")
            << u"tasks"_s << u"important"_s << QJsonValue(u"true"_s);
        QTest::newRow("number where a bool is required") << u"tasks"_s << u"urgent"_s << QJsonValue(1);
        // priority_level and estimated_minutes reject fractions, unlike actual_minutes, which is
        // truncated.
        QTest::newRow("priority level with a fraction")
            << u"tasks"_s << u"priority_level"_s << QJsonValue(2.5);
        QTest::newRow("estimate with a fraction") << u"tasks"_s << u"estimated_minutes"_s << QJsonValue(30.5);
        QTest::newRow("priority level as text") << u"tasks"_s << u"priority_level"_s << QJsonValue(u"2"_s);
        QTest::newRow("optional text of the wrong type") << u"tasks"_s << u"note"_s << QJsonValue(7);
        QTest::newRow("recurrence of the wrong type") << u"tasks"_s << u"recurrence"_s << QJsonValue(1);
        // 3.0e9 lies beyond the int range, so actual_minutes fails here even though its fractions
        // are only truncated.
        QTest::newRow("actual minutes beyond int") << u"tasks"_s << u"actual_minutes"_s << QJsonValue(3.0e9);
        QTest::newRow("due date unreadable") << u"tasks"_s << u"due_date"_s << QJsonValue(u"01.05.2026"_s);
        // A timestamp given as a number fails the row; it must be text.
        QTest::newRow("timestamp as a number") << u"tasks"_s << u"updated_at"_s << QJsonValue(1777624200);
        QTest::newRow("timestamp unreadable") << u"tasks"_s << u"created_at"_s << QJsonValue(u"now"_s);
        // Month 13 makes even an optional timestamp fail in a strict table, whereas the lenient
        // tables would read it as null.
        QTest::newRow("optional timestamp unreadable")
            << u"tasks"_s << u"deleted_at"_s << QJsonValue(u"2026-13-01T00:00:00Z"_s);

        // A goal status that is not text fails, although null, missing and unknown text all fall
        // back to active.
        QTest::newRow("goal status of the wrong type") << u"goals"_s << u"status"_s << QJsonValue(0);
        QTest::newRow("goal name absent") << u"goals"_s << u"name"_s << absent;

        QTest::newRow("project archived absent") << u"projects"_s << u"archived"_s << absent;
        QTest::newRow("project archived as text") << u"projects"_s << u"archived"_s << QJsonValue(u"false"_s);

        // Settings fields without a default, carry_over_mode and daily_limit, fail when missing;
        // fields that do have a default still fail on an unknown name, as the rows for
        // planning_mode, backlog_sort, appearance and the review interval show.
        QTest::newRow("carry-over mode absent") << u"settings"_s << u"carry_over_mode"_s << absent;
        QTest::newRow("unknown carry-over mode")
            << u"settings"_s << u"carry_over_mode"_s << QJsonValue(u"never"_s);
        QTest::newRow("unknown planning mode")
            << u"settings"_s << u"planning_mode"_s << QJsonValue(u"mixed"_s);
        QTest::newRow("unknown backlog sort")
            << u"settings"_s << u"backlog_sort"_s << QJsonValue(u"oldest"_s);
        QTest::newRow("unknown appearance") << u"settings"_s << u"appearance"_s << QJsonValue(u"dark"_s);
        QTest::newRow("unknown review interval")
            << u"settings"_s << u"compass_review_interval"_s << QJsonValue(u"weekly"_s);
        QTest::newRow("daily limit with a fraction") << u"settings"_s << u"daily_limit"_s << QJsonValue(4.5);
        QTest::newRow("daily limit absent") << u"settings"_s << u"daily_limit"_s << absent;
        QTest::newRow("gamification as text")
            << u"settings"_s << u"gamification_enabled"_s << QJsonValue(u"yes"_s);

        QTest::newRow("subtask done absent") << u"subtasks"_s << u"done"_s << absent;
        QTest::newRow("subtask position as text") << u"subtasks"_s << u"position"_s << QJsonValue(u"1"_s);

        // Task events fail on a missing body or a numeric created_at, although a bad day only
        // becomes null.
        QTest::newRow("task event body absent") << u"task_events"_s << u"body"_s << absent;
        QTest::newRow("task event created time as a number")
            << u"task_events"_s << u"created_at"_s << QJsonValue(0);

        // Even the lenient readers throw on a missing id, a null body or a missing skill, rather
        // than skipping the row.
        QTest::newRow("compass element without id") << u"compass_elements"_s << u"id"_s << absent;
        QTest::newRow("compass event without body") << u"compass_events"_s << u"body"_s << null;
        QTest::newRow("AI session without skill") << u"ai_sessions"_s << u"skill_id"_s << absent;
    }

    void rowsThatFailTheirTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QJsonValue, sent);
        const Format &rows = format(table);
        try {
            rows.reread(withValue(rows.fullRow, key, sent));
            // Reaching this line means the reader accepted the altered row.
            QFAIL("the row was read");
        } catch (const RowFormatError &error) {
            const QString message = QString::fromUtf8(error.what());
            // The message must begin with the table, a dot, the key and a colon, as in
            // tasks.status:, which names where the bad value was found.
            QVERIFY2(message.startsWith(table + u'.' + key + u':'), error.what());
        }
    }

    void rowsThatAreSkipped_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("sent");

        // Readers that return an optional drop a row whose type is unknown, missing or in another
        // case, instead of throwing.
        QTest::newRow("unknown task event type") << u"task_events"_s << u"type"_s << QJsonValue(u"moved"_s);
        QTest::newRow("task event type absent") << u"task_events"_s << u"type"_s << absent;
        QTest::newRow("task event type in another case")
            << u"task_events"_s << u"type"_s << QJsonValue(u"DaySelected"_s);
        QTest::newRow("unknown compass element type")
            << u"compass_elements"_s << u"type"_s << QJsonValue(u"planet"_s);
        QTest::newRow("compass element type not text") << u"compass_elements"_s << u"type"_s << QJsonValue(2);
        QTest::newRow("unknown relation type")
            << u"compass_relations"_s << u"type"_s << QJsonValue(u"blocks"_s);
        QTest::newRow("compass event type null") << u"compass_events"_s << u"type"_s << null;
        // A snapshot payload that is a JSON object rather than text makes the row skipped.
        QTest::newRow("snapshot payload not text")
            << u"compass_snapshots"_s << u"payload"_s
            << QJsonValue(QJsonObject { { u"elements"_s, QJsonArray() } });
        QTest::newRow("unknown assistance mode")
            << u"ai_sessions"_s << u"assistance_mode"_s << QJsonValue(u"robot"_s);
        QTest::newRow("unknown AI event type") << u"ai_events"_s << u"type"_s << QJsonValue(u"opened"_s);
    }

    void rowsThatAreSkipped()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QJsonValue, sent);
        const Format &rows = format(table);
        // The unaltered full row must read, so an empty result on the next line comes from the one
        // changed key.
        QVERIFY(!rows.reread(rows.fullRow).isEmpty());
        QVERIFY(rows.reread(withValue(rows.fullRow, key, sent)).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestRowFormats)
#include "tst_row_formats.moc"
