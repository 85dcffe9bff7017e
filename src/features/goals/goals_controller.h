#pragma once

#include "data/providers.h"
#include "features/shared/screen_controller.h"
#include "goal_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The goals screen: every goal with what feeds it, and the actions on goals (create, status,
// delete) and on the links from projects to goals. Rows follow the goals, the active projects and
// the planned tasks; actions write through the goal repository and report a failure through `failed`.
class GoalsController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(GoalListModel *goals READ goals CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY loadStateChanged)
    // The goal whose projects are being assigned; empty while the sheet is closed.
    Q_PROPERTY(QString assigningGoalId READ assigningGoalId WRITE setAssigningGoalId NOTIFY assignmentChanged)
    Q_PROPERTY(QString assigningGoalName READ assigningGoalName NOTIFY assignmentChanged)
    // The active projects for that goal, each {projectId, name, assigned, otherGoal}: assigned when the
    // project feeds this goal, otherGoal when it feeds another one.
    Q_PROPERTY(QVariantList assignableProjects READ assignableProjects NOTIFY assignmentChanged)

public:
    explicit GoalsController(QObject *parent = nullptr);
    ~GoalsController() override;

    GoalListModel *goals() { return &m_model; }
    bool loading() const;
    QString errorText() const;

    QString assigningGoalId() const { return m_assigningGoalId; }
    void setAssigningGoalId(const QString &goalId);
    QString assigningGoalName() const;
    QVariantList assignableProjects() const;

    // A name that is blank after trimming creates nothing.
    Q_INVOKABLE void createGoal(const QString &name);
    // `status`: "active", "paused" or "achieved"; anything else is ignored.
    Q_INVOKABLE void setStatus(const QString &goalId, const QString &status);
    // Soft delete; projects and tasks keep pointing at the goal.
    Q_INVOKABLE void deleteGoal(const QString &goalId);
    // Ticking gives the project to the goal (taking it from any other goal); unticking frees it.
    Q_INVOKABLE void setProjectAssigned(const QString &projectId, const QString &goalId, bool assigned);

Q_SIGNALS:
    void loadStateChanged();
    void assignmentChanged();

private:
    void followProviders() override;
    void follow(LiveSource *source);
    void rebuild();

    ConnectionGroup m_sourceConnections;
    QList<Goal> m_goalList;
    QList<Project> m_projects;
    GoalListModel m_model;
    QString m_assigningGoalId;
};
