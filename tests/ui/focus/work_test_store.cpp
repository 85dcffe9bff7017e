/*
 * Backs the focus and done screens' QML tests with a store that TestStoreBase builds at s_now.
 * Each write first moves the shared m_clock on by one second and then blocks in waitForTask until
 * the repository request has finished. Successive writes therefore happen a second apart on the
 * test clock. Reads skip the repositories and query the tasks and task_events tables through
 * m_database. clear() wipes the database and puts the clock back to s_now.
 */
#include "work_test_store.h"

#include "data/local/record_mapping.h"
#include "data/local/tables.h"
#include "wait_for.h"

using namespace Qt::StringLiterals;

WorkTestStore::WorkTestStore()
    : TestStoreBase(s_now)
{ }

WorkTestStore::~WorkTestStore() = default;

QString WorkTestStore::createTask(const QVariantMap &fields)
{
    // Missing keys give an empty title and false flags. Note and estimatedMinutes are assigned
    // only when their key is present, so an absent key is not the same as 0 or an empty string.
    NewTask task { .title = fields.value(u"title"_s).toString(),
        .important = fields.value(u"important"_s).toBool(),
        .urgent = fields.value(u"urgent"_s).toBool() };
    if (fields.contains(u"note"_s))
        task.note = fields.value(u"note"_s).toString();
    if (fields.contains(u"estimatedMinutes"_s))
        task.estimatedMinutes = fields.value(u"estimatedMinutes"_s).toInt();
    m_clock.advanceMs(1000);
    return waitForTask(m_providers->taskRepository()->createInBacklog(std::move(task)));
}

QString WorkTestStore::todayTask(const QString &title, bool done)
{
    // Up to three writes, each a second later on the clock: create, move to today, and tick off
    // when done.
    const QString id = createTask({ { u"title"_s, title } });
    moveToToday(id);
    if (done)
        setDone(id, true);
    return id;
}

void WorkTestStore::moveToToday(const QString &taskId)
{
    m_clock.advanceMs(1000);
    waitForTask(m_providers->taskRepository()->moveToToday(taskId));
}

void WorkTestStore::setDone(const QString &taskId, bool done)
{
    m_clock.advanceMs(1000);
    waitForTask(m_providers->taskRepository()->setDone(taskId, done));
}

QVariantMap WorkTestStore::task(const QString &taskId)
{
    // An id with no row reads as nullopt, which the next check turns into an empty map.
    const auto found = waitForTask(m_database->read([taskId](SqlConnection &c) -> std::optional<Task> {
        const auto rows = c.select(u"SELECT * FROM tasks WHERE id = ?"_s, { taskId });
        return rows.isEmpty() ? std::nullopt : std::optional(recordFromRow<Task>(rows.first()));
    }));
    if (!found)
        return {};
    // actualMinutes is 0 when the column holds nothing, so a test cannot tell none from zero.
    return { { u"title"_s, found->title }, { u"status"_s, enumName(found->status) },
        { u"actualMinutes"_s, found->actualMinutes.value_or(0) } };
}

QStringList WorkTestStore::events(const QString &taskId)
{
    // Sorted by rowid, so events come back in the order the table assigned them.
    const auto rows = waitForTask(m_database->read([taskId](SqlConnection &c) {
        return recordsFromRows<TaskEvent>(
            c.select(u"SELECT * FROM task_events WHERE task_id = ? ORDER BY rowid"_s, { taskId }));
    }));
    QStringList result;
    for (const TaskEvent &event : rows)
        result.append(enumName(event.type) + u'|' + event.body);
    return result;
}

QStringList WorkTestStore::backlogTitles()
{
    QStringList titles;
    // A backlog without a value yet counts as an empty list.
    for (const Task &task : m_providers->taskLists().backlogTasks().value_or(QList<Task>()))
        titles.append(task.title);
    return titles;
}

void WorkTestStore::clear()
{
    waitForTask(m_database->wipe());
    // Resetting the clock lets the next test start from the same moment as the first.
    m_clock.set(s_now);
}
