#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Rows for the twelve tables, as the app would send them.
QString newId();
const QStringList &allTables();
// A minimal valid row of a table for a user; subtasks (and rows that name a task) use taskId,
// or a fresh id when it is empty.
QJsonObject rowFor(const QString &table, const QString &userId, QString taskId);
// The text column each table's update tries to change.
QString mutableColumn(const QString &table);
