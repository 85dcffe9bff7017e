#pragma once

#include "data/live_value.h"
#include "data/local/app_database.h"
#include "domain/records.h"
#include "domain/unplanned_load.h"

#include <QCoroTask>
#include <QDate>
#include <QSet>
#include <memory>
#include <optional>

// One event as a repository appends it; id, user and creation time are added by the append.
struct NewTaskEvent
{
    std::optional<QString> taskId;
    TaskEventType type = TaskEventType::Created;
    QString body;
    std::optional<QDateTime> day; // cut to local midnight by the append
};

// The append-only log of what happened to tasks and days. Writes no other table.
class TaskEventRepository
{
public:
    TaskEventRepository(AppDatabase *database, QString userId);

    QCoro::Task<void> log(
        QString taskId, TaskEventType type, QString body, std::optional<QDateTime> day = {});
    // An event about a day rather than a task; the day is the moment's local date.
    QCoro::Task<void> logForDay(TaskEventType type, QString body, QDateTime moment);
    // capacitySet for the day's first entry, capacityChanged for every later one.
    QCoro::Task<void> logCapacity(QDateTime moment, int minutes);
    QCoro::Task<void> logUnplanned(QDateTime moment, UnplannedLoad load, std::optional<int> minutes);

    // Whether the task already has a focusStarted event for the moment's day.
    QCoro::Task<bool> hasEntry(QString taskId, QDateTime moment);
    // The day's last unplannedTime report, or none.
    QCoro::Task<std::optional<UnplannedReport>> unplannedFor(QDateTime moment);

    // The task's events, oldest first.
    std::unique_ptr<LiveValue<QList<TaskEvent>>> watchForTask(QString taskId) const;
    // The days whose latest unplanned report is not "none".
    std::unique_ptr<LiveValue<QSet<QDate>>> watchDisruptedDays() const;

    // The one append of the log, run inside the caller's store request.
    static void append(SqlConnection &connection, const QString &userId, const NewTaskEvent &event);

    const QString &userId() const { return m_userId; }

private:
    QCoro::Task<void> appendOne(NewTaskEvent event);

    AppDatabase *m_database;
    QString m_userId;
};
