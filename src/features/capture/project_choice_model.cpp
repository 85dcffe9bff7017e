/*
 * Offers the project drop-down's choices as a list model with a fixed "No project" row 0 ahead of
 * the projects, so each project sits one row past its index in m_projects. setProjects syncs only
 * the project rows, keyed by project id, and a language switch refreshes just row 0's name.
 */
#include "project_choice_model.h"

#include "l10n/language_notifier.h"

#include <QSet>

ProjectChoiceModel::ProjectChoiceModel(QObject *parent)
    : SyncedListModel(parent)
{
    // The "No project" row follows a language switch.
    followLanguage(this, [this] { Q_EMIT dataChanged(index(0), index(0), { NameRole, Qt::DisplayRole }); });
}

int ProjectChoiceModel::rowCount(const QModelIndex &parent) const
{
    // There is always at least one row, even with no projects.
    return parent.isValid() ? 0 : int(m_projects.size()) + 1;
}

QVariant ProjectChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    switch (role) {
    case ProjectIdRole:
        return row == 0 ? QString() : m_projects.at(row - 1).id;
    case Qt::DisplayRole:
    case NameRole:
        return row == 0 ? tr("No project") : m_projects.at(row - 1).name;
    }
    return {};
}

QHash<int, QByteArray> ProjectChoiceModel::roleNames() const
{
    return { { ProjectIdRole, "projectId" }, { NameRole, "name" } };
}

int ProjectChoiceModel::rowOf(const QString &projectId) const
{
    if (projectId.isEmpty())
        return 0;
    for (qsizetype i = 0; i < m_projects.size(); ++i) {
        if (m_projects.at(i).id == projectId)
            return int(i) + 1;
    }
    return 0;
}

void ProjectChoiceModel::setProjects(const QList<Project> &projects)
{
    // Rows 1… hold the projects; row 0 never changes.
    syncRows(
        m_projects, projects, [](const Project &project) { return project.id; }, 1);
}
