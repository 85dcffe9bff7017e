#pragma once

#include "data/connection_group.h"
#include "data/providers.h"
#include "goal_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The goals screen: every goal with what feeds it, and the actions on goals (create, status,
// delete) and on the links from projects to goals. Rows follow the goals, the active projects and
// the planned tasks; actions write through the goal repository and report a failure through `failed`.
class GoalsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)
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

    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);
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
    void providersChanged();
    void loadStateChanged();
    void assignmentChanged();
    void failed(const QString &message);

private:
    void followProviders();
    void follow(LiveQueryBase *source);
    void rebuild();
    QCoro::Task<void> run(QCoro::Task<void> task);

    QPointer<Providers> m_providers;
    ConnectionGroup m_providerConnections;
    ConnectionGroup m_sourceConnections;
    QList<Goal> m_goalList;
    QList<Project> m_projects;
    GoalListModel m_model;
    QString m_assigningGoalId;
};
