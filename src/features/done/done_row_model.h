#pragma once

#include "features/shared/synced_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the done list: a day's header or one of its tasks.
struct DoneRow
{
    enum class Kind
    {
        Header,
        Task
    };
    Kind kind = Kind::Task;
    QString key; // the task id, or "day:" and the ISO date ("day:none" without a date)
    QString label; // header: the day's label
    int count = 0; // header: tasks in the group
    QString taskId;
    QString title;
    bool important = false;
    bool urgent = false;
    bool operator==(const DoneRow &) const = default;
};

// The done list flattened into headers and task rows. Updates happen in place (remove, move,
// insert, change), so the list keeps its scroll position when a task is brought back.
class DoneRowModel : public SyncedListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        KindRole = Qt::UserRole + 1, // "header" or "task"
        KeyRole,
        LabelRole,
        CountRole,
        TaskIdRole,
        TitleRole,
        ImportantRole,
        UrgentRole,
    };

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<DoneRow> &rows() const { return m_rows; }
    void setRows(const QList<DoneRow> &rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<DoneRow> m_rows;
};
