#pragma once

#include "data/live_value.h"
#include "data/local/app_database.h"
#include "domain/records.h"
#include "platform/clock.h"

#include <QCoroTask>
#include <memory>
#include <optional>

// The fields of a goal edit; unset fields keep their values, a set empty element id clears the link.
struct GoalChange
{
    std::optional<GoalStatus> status;
    std::optional<std::optional<QString>> compassElementId;
};

// Goals, and the links from goals to projects and to compass elements.
class GoalRepository
{
public:
    GoalRepository(AppDatabase *database, QString userId, const Clock &clock);

    // Yields the new goal's id; the goal starts active.
    QCoro::Task<QString> create(QString name, std::optional<QString> compassElementId = {});
    QCoro::Task<void> update(QString goalId, GoalChange change);
    QCoro::Task<void> setCompassElement(QString goalId, std::optional<QString> compassElementId);
    // Links a project to a goal, or unlinks it with none.
    QCoro::Task<void> setProjectGoal(QString projectId, std::optional<QString> goalId);
    // Projects and tasks that point to the goal keep their link.
    QCoro::Task<void> softDelete(QString goalId);

    // Active goals by name.
    std::unique_ptr<LiveValue<QList<Goal>>> watchActive() const;
    // Every live goal by stored status name (achieved, active, paused), then name.
    std::unique_ptr<LiveValue<QList<Goal>>> watchAll() const;

private:
    AppDatabase *m_database;
    QString m_userId;
    const Clock &m_clock;
};
