#pragma once

#include "data/local/app_database.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

// What the crash test compares of one task: the fields its operations change, how many history
// events of each kind it has ("created", "status:done", "daySelected", …) and its live steps.
struct TaskState
{
    QString title;
    std::optional<QString> note;
    QString status;
    bool deleted = false;
    bool recurring = false;
    QString parent;
    bool hasDay = false;
    bool hasDoneAt = false;
    QMap<QString, int> events;
    int steps = 0;
    int stepsDone = 0;

    bool operator==(const TaskState &) const = default;

    int eventCount(const QString &key) const { return events.value(key); }
    void addEvent(const QString &key) { ++events[key]; }

    QJsonObject toJson() const;
    static TaskState fromJson(const QJsonObject &json);
    // One line for a failure message.
    QString describe() const;
};

// The part of a store the crash test looks at.
struct StoreState
{
    QMap<QString, TaskState> tasks;
    // Absent while there is no settings row.
    std::optional<int> dailyLimit;
    // Day positions of the tasks that have one: a moved task must stand after those moved before.
    QMap<QString, double> dayPositions;

    bool operator==(const StoreState &) const = default;
};

// Reads the whole state through the store's own connection.
QCoro::Task<StoreState> readStoreState(AppDatabase &database);
