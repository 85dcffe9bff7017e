#pragma once

#include "crash_state.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

// Follows what the crash writer says it did and tells whether a reopened store holds exactly that:
// every operation it reported as committed, and the one it had begun either whole or not at all.
//
// The writer prints two lines per operation, each a JSON object: {"begin": n, …} before it calls
// the repository, with the state every task it touches must have afterwards ("tasks"), the task it
// creates ("new", a state without an id), the daily limit it saves ("dailyLimit"), the task it
// puts at the end of today's list ("moved") or beside another ("orderAfter"); and {"done": n,
// "ids": [the new task's id], "us": …} once the write's co_await has returned.
class CrashCheck
{
public:
    // The state the writer starts from (what the last check found).
    void startFrom(const StoreState &verified) { m_expected = verified; }

    // One whole line of the writer's output; false (with `problem`) for a line it cannot follow.
    bool take(const QByteArray &line, QString *problem);

    // Empty when `actual` holds every committed operation and the one in flight whole or not at
    // all; otherwise what is wrong. On success `actual` becomes the state the next round starts from.
    QString verify(const StoreState &actual);

    int committedThisRound() const { return m_committed; }
    // Microseconds from each committed write's call to the return of its co_await.
    const QList<qint64> &commitMicros() const { return m_commitMicros; }

private:
    struct Operation
    {
        int number = -1;
        QString name;
        QMap<QString, TaskState> tasks;
        std::optional<TaskState> created;
        std::optional<int> dailyLimit;
        QString moved;
        QString orderAfter;
    };

    StoreState after(const Operation &operation) const;
    void applyOrder(const Operation &operation, const QString &newId);
    // What differs between an expected and the actual state; `created` may match one unknown task,
    // whose id goes to `createdId`.
    QStringList differences(const StoreState &expected, const StoreState &actual,
        const std::optional<TaskState> &created, QString *createdId) const;
    QStringList orderProblems(const StoreState &actual) const;

    StoreState m_expected;
    std::optional<Operation> m_inFlight;
    // Tasks in the order they last came onto today's list; day positions must rise along it.
    QStringList m_dayOrder;
    int m_committed = 0;
    QList<qint64> m_commitMicros;
};
