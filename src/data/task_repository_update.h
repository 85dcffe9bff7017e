#pragma once

#include "data/task_repository.h"

// Edits of one task, as the task page makes them; the title is edited through the repository.
// The repository must outlive this object.
class TaskRepositoryUpdate
{
public:
    TaskRepositoryUpdate(TaskRepository &repository, QString taskId)
        : m_repository(repository)
        , m_taskId(std::move(taskId))
    { }

    // Forwards every given field except the title to updateDetails.
    QCoro::Task<void> update(TaskDetails details)
    {
        details.title.reset();
        return m_repository.updateDetails(m_taskId, std::move(details));
    }

    const QString &taskId() const { return m_taskId; }

private:
    TaskRepository &m_repository;
    QString m_taskId;
};
