/*
 * Converts TaskState to and from the JSON the writer prints, formats it for failure messages, and
 * reads a whole StoreState from the database. readAll builds one TaskState per tasks row, then
 * adds per-kind event counts and live step counts from grouped queries, and the daily limit from
 * settings. The writer and the test both read through readStoreState, so each side compares the
 * same fields.
 */
#include "crash_state.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::StringLiterals;

QJsonObject TaskState::toJson() const
{
    QJsonObject eventCounts;
    for (auto it = events.cbegin(); it != events.cend(); ++it)
        eventCounts.insert(it.key(), it.value());
    QJsonObject json { { u"title"_s, title }, { u"status"_s, status }, { u"deleted"_s, deleted },
        { u"recurring"_s, recurring }, { u"parent"_s, parent }, { u"hasDay"_s, hasDay },
        { u"hasDoneAt"_s, hasDoneAt }, { u"events"_s, eventCounts }, { u"steps"_s, steps },
        { u"stepsDone"_s, stepsDone } };
    // The note is written only when set, so fromJson tells an absent note from an empty one by
    // whether the key is there.
    if (note)
        json.insert(u"note"_s, *note);
    return json;
}

TaskState TaskState::fromJson(const QJsonObject &json)
{
    TaskState state;
    state.title = json.value(u"title"_s).toString();
    // No key keeps note empty, matching a task whose note column is NULL.
    if (json.contains(u"note"_s))
        state.note = json.value(u"note"_s).toString();
    state.status = json.value(u"status"_s).toString();
    state.deleted = json.value(u"deleted"_s).toBool();
    state.recurring = json.value(u"recurring"_s).toBool();
    state.parent = json.value(u"parent"_s).toString();
    state.hasDay = json.value(u"hasDay"_s).toBool();
    state.hasDoneAt = json.value(u"hasDoneAt"_s).toBool();
    const QJsonObject eventCounts = json.value(u"events"_s).toObject();
    for (auto it = eventCounts.constBegin(); it != eventCounts.constEnd(); ++it)
        state.events.insert(it.key(), it.value().toInt());
    state.steps = json.value(u"steps"_s).toInt();
    state.stepsDone = json.value(u"stepsDone"_s).toInt();
    return state;
}

QString TaskState::describe() const
{
    QStringList eventTexts;
    for (auto it = events.cbegin(); it != events.cend(); ++it)
        eventTexts.append(it.key() + u'×' + QString::number(it.value()));
    // Steps print as done over total, for example steps=2/3.
    return u"\"%1\" note=%2 %3%4%5 parent=%6 day=%7 doneAt=%8 steps=%9/%10 events{%11}"_s
        .arg(title, note ? u'"' + *note + u'"' : u"none"_s, status, deleted ? u" deleted"_s : QString(),
            recurring ? u" recurring"_s : QString(), parent.isEmpty() ? u"-"_s : parent)
        .arg(hasDay)
        .arg(hasDoneAt)
        .arg(stepsDone)
        .arg(steps)
        .arg(eventTexts.join(u", "_s));
}

namespace {

// The IS NOT NULL columns reduce deletion, recurrence, day and done times to flags, so only their
// presence is compared.
StoreState readAll(SqlConnection &c)
{
    StoreState state;
    const QList<SqlRow> tasks
        = c.select(u"SELECT id, title, note, status, deleted_at IS NOT NULL, recurrence IS "
                   u"NOT NULL, recurrence_parent, day_date IS NOT NULL, done_at IS NOT "
                   u"NULL, day_position FROM tasks"_s);
    for (const SqlRow &row : tasks) {
        TaskState task;
        task.title = row.at(1).toString();
        // A NULL note stays absent, as in fromJson.
        if (!row.at(2).isNull())
            task.note = row.at(2).toString();
        task.status = row.at(3).toString();
        task.deleted = row.at(4).toBool();
        task.recurring = row.at(5).toBool();
        task.parent = row.at(6).toString();
        task.hasDay = row.at(7).toBool();
        task.hasDoneAt = row.at(8).toBool();
        const QString id = row.at(0).toString();
        // Only rows with a day_position enter dayPositions; orderProblems reports a task on
        // today's list that has none.
        if (!row.at(9).isNull())
            state.dayPositions.insert(id, row.at(9).toDouble());
        state.tasks.insert(id, task);
    }
    // Status events count per body, so a status event with body done counts under status:done;
    // other types count under their type name.
    const QList<SqlRow> events
        = c.select(u"SELECT task_id, CASE type WHEN 'status' THEN 'status:' || body ELSE "
                   u"type END, count(*) FROM task_events GROUP BY 1, 2"_s);
    for (const SqlRow &row : events) {
        // An event of a task that is not there counts under the missing id, so it shows as a
        // task of its own.
        state.tasks[row.at(0).toString()].events.insert(row.at(1).toString(), row.at(2).toInt());
    }
    // Only live steps count. total(done) sums the done flags, so 3 live steps with 2 done give
    // steps=3 and stepsDone=2; a task without steps keeps 0 and 0.
    const QList<SqlRow> steps = c.select(
        u"SELECT task_id, count(*), total(done) FROM subtasks WHERE deleted_at IS NULL GROUP BY task_id"_s);
    for (const SqlRow &row : steps) {
        // As with events, a step of an absent task creates a task entry of its own.
        TaskState &task = state.tasks[row.at(0).toString()];
        task.steps = row.at(1).toInt();
        task.stepsDone = row.at(2).toInt();
    }
    // With no settings row dailyLimit stays empty; with several rows the first one returned is
    // used.
    const QList<SqlRow> settings = c.select(u"SELECT daily_limit FROM settings"_s);
    if (!settings.isEmpty())
        state.dailyLimit = settings.first().at(0).toInt();
    return state;
}

} // namespace

QCoro::Task<StoreState> readStoreState(AppDatabase &database)
{
    return database.read([](SqlConnection &c) { return readAll(c); });
}
