#include "project_choice_model.h"

#include "l10n/language_notifier.h"

#include <QSet>

ProjectChoiceModel::ProjectChoiceModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // The "No project" row follows a language switch.
    followLanguage(this, [this] { Q_EMIT dataChanged(index(0), index(0), { NameRole, Qt::DisplayRole }); });
}

int ProjectChoiceModel::rowCount(const QModelIndex &parent) const
{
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
    QSet<QString> incoming;
    for (const Project &project : projects)
        incoming.insert(project.id);
    for (qsizetype i = m_projects.size() - 1; i >= 0; --i) {
        if (incoming.contains(m_projects.at(i).id))
            continue;
        beginRemoveRows({}, int(i) + 1, int(i) + 1);
        m_projects.removeAt(i);
        endRemoveRows();
    }
    for (qsizetype target = 0; target < projects.size(); ++target) {
        const Project &project = projects.at(target);
        qsizetype found = -1;
        for (qsizetype i = target; i < m_projects.size() && found < 0; ++i) {
            if (m_projects.at(i).id == project.id)
                found = i;
        }
        if (found < 0) {
            beginInsertRows({}, int(target) + 1, int(target) + 1);
            m_projects.insert(target, project);
            endInsertRows();
            continue;
        }
        if (found > target) {
            beginMoveRows({}, int(found) + 1, int(found) + 1, {}, int(target) + 1);
            m_projects.move(found, target);
            endMoveRows();
        }
        if (!(m_projects.at(target) == project)) {
            m_projects[target] = project;
            Q_EMIT dataChanged(index(int(target) + 1), index(int(target) + 1));
        }
    }
}
