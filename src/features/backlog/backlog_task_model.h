#pragma once

#include "backlog_row.h"
#include "features/shared/synced_list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The rows the backlog list shows. A new list is applied in place (removals, moves, insertions and
// changed rows) so the view keeps its scroll position; only a large reordering resets the model.
class BacklogTaskModel : public SyncedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by BacklogController")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        TaskIdRole = Qt::UserRole + 1,
        TitleRole,
        ImportantRole,
        UrgentRole,
        PriorityLevelRole, // 1 to 4, or null
        DueDateRole, // a date, or null
        EstimatedMinutesRole, // minutes, or null
        ProjectNameRole,
        SectionRole,
        BacklogPositionRole, // a real, or null
    };
    Q_ENUM(Role)

    // Beyond this many rows out of place, a reset is cheaper than moving them one by one.
    static constexpr int s_maxMoves = 50;

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<BacklogRow> &rows() const { return m_rows; }
    void setRows(const QList<BacklogRow> &rows);

Q_SIGNALS:
    void countChanged();

private:
    bool needsReset(const QList<BacklogRow> &rows) const;

    QList<BacklogRow> m_rows;
};
