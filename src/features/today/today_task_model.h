#pragma once

#include "domain/records.h"
#include "features/shared/synced_list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// Today's tasks in the day's order, done ones included. A new list from the store is applied row by
// row (remove, move, insert, change), never as a reset, so the view keeps its scroll position and
// animates. The start task is the first one not done.
class TodayTaskModel : public SyncedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TodayController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int openCount READ openCount NOTIFY countChanged)

public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        DoneRole,
        ImportantRole,
        UrgentRole,
        PriorityLevelRole, // 1 to 4, or null
        EstimatedMinutesRole, // 0 when there is no estimate
        IsStartRole,
        ReorderKeyRole, // "reorder-" + id: the row's identity while it is dragged
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTasks(const QList<Task> &tasks);
    const QList<Task> &tasks() const { return m_tasks; }

    int count() const { return int(m_tasks.size()); }
    // Tasks not done yet.
    int openCount() const;
    int doneCount() const { return count() - openCount(); }
    // Row of the start task; -1 when every task is done.
    int startRow() const;

Q_SIGNALS:
    void countChanged();

private:
    void markStartRow(const QString &previousStart);
    qsizetype rowOf(const QString &id, qsizetype from) const;

    QList<Task> m_tasks;
};
