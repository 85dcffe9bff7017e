#pragma once

#include "domain/records.h"
#include "features/shared/synced_list_model.h"

#include <QtQml/qqmlregistration.h>

// The choices of the project drop-down: "No project" first, then the active projects in the given
// order. Updated row by row, never reset, so an open drop-down keeps its place.
class ProjectChoiceModel : public SyncedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by QuickCaptureController")

public:
    enum Role
    {
        ProjectIdRole = Qt::UserRole + 1, // empty for "No project"
        NameRole,
    };
    Q_ENUM(Role)

    explicit ProjectChoiceModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setProjects(const QList<Project> &projects);
    // The row of the project; 0 ("No project") for an empty or unknown id.
    Q_INVOKABLE int rowOf(const QString &projectId) const;

private:
    QList<Project> m_projects;
};
