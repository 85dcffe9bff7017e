#pragma once

#include "data/live_value.h"
#include "data/local/app_database.h"
#include "data/local/row_values.h"
#include "domain/records.h"
#include "platform/clock.h"

#include <QCoroTask>
#include <memory>
#include <optional>

// A task's checklist of steps. Subtasks carry no user id: they belong to their task's owner.
class SubtaskRepository
{
public:
    SubtaskRepository(AppDatabase *database, const Clock &clock);

    // Appends a step at the end of the task's list.
    QCoro::Task<void> add(QString taskId, QString title);
    QCoro::Task<void> rename(QString subtaskId, QString title);
    QCoro::Task<void> setDone(QString subtaskId, bool done);
    // `above`/`below`: positions of the steps that will stand directly before and after it.
    QCoro::Task<void> reorder(QString subtaskId, std::optional<double> above, std::optional<double> below);
    QCoro::Task<void> softDelete(QString subtaskId);

    // The task's live steps by position (absent first), then creation time.
    std::unique_ptr<LiveValue<QList<Subtask>>> watchForTask(QString taskId) const;

private:
    QCoro::Task<void> updateColumns(QString subtaskId, RowValues values);

    AppDatabase *m_database;
    const Clock &m_clock;
};
