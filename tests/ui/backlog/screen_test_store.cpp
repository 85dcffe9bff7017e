/*
 * QML-callable helpers that arrange and check store contents for the screen tests. Writes go
 * through the provider graph's repositories, and each one is waited on to completion. task() reads
 * the tasks table directly.
 */
#include "screen_test_store.h"

#include "data/local/record_mapping.h"
#include "wait_for.h"

using namespace Qt::StringLiterals;

ScreenTestStore::ScreenTestStore()
    : TestStoreBase(s_now)
{ }

ScreenTestStore::~ScreenTestStore() = default;

QString ScreenTestStore::createTask(const QVariantMap &fields)
{
    NewTask task { .title = fields.value(u"title"_s).toString(),
        .important = fields.value(u"important"_s).toBool(),
        .urgent = fields.value(u"urgent"_s).toBool() };
    if (fields.contains(u"note"_s))
        task.note = fields.value(u"note"_s).toString();
    if (fields.contains(u"estimatedMinutes"_s))
        task.estimatedMinutes = fields.value(u"estimatedMinutes"_s).toInt();
    // Counted from s_now's date, not from the clock that createTask moves forward, at the start of
    // that day. So dueInDays 2 is midnight two days after s_now, however many tasks came before.
    if (fields.contains(u"dueInDays"_s))
        task.dueDate = s_now.date().addDays(fields.value(u"dueInDays"_s).toInt()).startOfDay();
    // Each task a second later, so "newest first" has a defined order.
    m_clock.advanceMs(1000);
    // The clock has already moved on, so this task is stamped one second after the one created
    // before it.
    return waitForTask(m_providers->taskRepository()->createInBacklog(std::move(task)));
}

void ScreenTestStore::moveToToday(const QString &taskId)
{
    waitForTask(m_providers->taskRepository()->moveToToday(taskId));
}

void ScreenTestStore::rename(const QString &taskId, const QString &title)
{
    waitForTask(m_providers->taskRepository()->updateDetails(taskId, { .title = title }));
}

void ScreenTestStore::setImportant(const QString &taskId, bool important)
{
    waitForTask(m_providers->taskRepository()->updateDetails(taskId, { .important = important }));
}

void ScreenTestStore::setPlanningMode(const QString &mode)
{
    // A name that is not a PlanningMode leaves the setting unchanged, with no error.
    const auto value = enumFromName<PlanningMode>(mode);
    if (value)
        waitForTask(m_providers->settingsRepository()->setPlanningMode(*value));
}

QVariantMap ScreenTestStore::task(const QString &taskId)
{
    // Reads the row straight from the database, so it sees what the screen stored, deleted tasks
    // included.
    const auto found = waitForTask(m_database->read([taskId](SqlConnection &c) -> std::optional<Task> {
        const auto rows = c.select(u"SELECT * FROM tasks WHERE id = ?"_s, { taskId });
        return rows.isEmpty() ? std::nullopt : std::optional(recordFromRow<Task>(rows.first()));
    }));
    if (!found)
        return {};
    // A task with no note reports an empty string. "deleted" is true whenever deletedAt is set.
    return { { u"title"_s, found->title }, { u"note"_s, found->note.value_or(QString()) },
        { u"status"_s, enumName(found->status) }, { u"deleted"_s, found->deletedAt.has_value() } };
}

QStringList ScreenTestStore::projectNames()
{
    QStringList names;
    // If the projects are not loaded yet, this gives an empty list rather than waiting.
    for (const Project &project : m_providers->goalsAndProjects().projects().value_or(QList<Project>()))
        names.append(project.name);
    return names;
}

void ScreenTestStore::clear()
{
    waitForTask(m_database->wipe());
}
