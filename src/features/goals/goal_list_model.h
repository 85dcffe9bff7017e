#pragma once

#include "features/shared/synced_list_model.h"

#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One goal as its row shows it.
struct GoalRow
{
    QString goalId;
    QString name;
    QString status; // "active", "paused" or "achieved"
    QString contextLine;
    QStringList alignmentLines;

    bool operator==(const GoalRow &) const = default;
};

// The goals screen's rows. A new list is applied in place (removals, moves, insertions and changed
// rows), so the list keeps its scroll position while goals change underneath it.
class GoalListModel : public SyncedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by GoalsController")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        GoalIdRole = Qt::UserRole + 1,
        NameRole,
        StatusRole,
        ContextLineRole,
        AlignmentLinesRole, // a list of texts, possibly empty
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<GoalRow> &rows() const { return m_rows; }
    void setRows(const QList<GoalRow> &rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<GoalRow> m_rows;
};
