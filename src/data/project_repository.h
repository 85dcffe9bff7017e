#pragma once

#include "data/live_value.h"
#include "data/local/app_database.h"
#include "domain/records.h"

#include <QCoroTask>
#include <memory>

// Creates projects and lists the active ones. Archiving and deleting arrive only by sync.
class ProjectRepository
{
public:
    ProjectRepository(AppDatabase *database, QString userId);

    // Yields the new project's id.
    QCoro::Task<QString> create(QString name);
    // Projects neither archived nor deleted, by name (plain text order: upper case first).
    std::unique_ptr<LiveValue<QList<Project>>> watchActive() const;

private:
    AppDatabase *m_database;
    QString m_userId;
};
