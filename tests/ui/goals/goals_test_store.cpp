/*
 * Backs the goals QML tests with a store from TestStoreBase at a fixed moment. Writes go through
 * the goal and project repositories and block until done. Reads query the projects and goals
 * tables directly. No method here advances the clock, and clear() only wipes the database.
 */
#include "goals_test_store.h"

#include "data/local/record_mapping.h"
#include "wait_for.h"

using namespace Qt::StringLiterals;

GoalsTestStore::GoalsTestStore()
    : TestStoreBase(QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
{ }

GoalsTestStore::~GoalsTestStore() = default;

QString GoalsTestStore::createGoal(const QString &name)
{
    return waitForTask(m_providers->goalRepository()->create(name));
}

QString GoalsTestStore::createProject(const QString &name, const QString &goalId)
{
    const QString id = waitForTask(m_providers->projectRepository()->create(name));
    // The project is created without a goal and linked in a second request only when goalId is
    // non-empty.
    if (!goalId.isEmpty())
        waitForTask(m_providers->goalRepository()->setProjectGoal(id, goalId));
    return id;
}

QString GoalsTestStore::goalOfProject(const QString &projectId)
{
    return waitForTask(m_database->read([projectId](SqlConnection &c) -> QString {
        const auto rows = c.select(u"SELECT * FROM projects WHERE id = ?"_s, { projectId });
        // An unknown project and a project without a goal both give an empty string.
        return rows.isEmpty() ? QString() : recordFromRow<Project>(rows.first()).goalId.value_or(QString());
    }));
}

QStringList GoalsTestStore::goalNames()
{
    QStringList names;
    // Goals with deleted_at set are left out, and the names come back sorted.
    const QList<Goal> goals = waitForTask(m_database->read([](SqlConnection &c) {
        return recordsFromRows<Goal>(
            c.select(u"SELECT * FROM goals WHERE deleted_at IS NULL ORDER BY name"_s));
    }));
    for (const Goal &goal : goals)
        names.append(goal.name);
    return names;
}

void GoalsTestStore::clear()
{
    waitForTask(m_database->wipe());
}
