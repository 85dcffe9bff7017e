#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "data/task_fields.h"
#include "detail_text_sync.h"
#include "domain/records.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The task page's state and decisions for one task: the stored fields, the title and note being
// edited (saved when editing ends and when the page goes away), the project and goal choices, the
// steps, and every write of the page.
class TaskDetailController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(State state READ state NOTIFY taskChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY taskChanged)
    Q_PROPERTY(QString draft READ draft NOTIFY taskChanged)
    Q_PROPERTY(bool important READ important NOTIFY taskChanged)
    Q_PROPERTY(bool urgent READ urgent NOTIFY taskChanged)
    Q_PROPERTY(QVariant priorityLevel READ priorityLevel NOTIFY taskChanged)
    Q_PROPERTY(QVariant estimatedMinutes READ estimatedMinutes NOTIFY taskChanged)
    // Empty for none.
    Q_PROPERTY(QString projectId READ projectId NOTIFY taskChanged)
    Q_PROPERTY(QString goalId READ goalId NOTIFY taskChanged)
    Q_PROPERTY(bool hasDueDate READ hasDueDate NOTIFY taskChanged)
    Q_PROPERTY(QString dueDateText READ dueDateText NOTIFY taskChanged)
    // The date the picker opens on: the due date, else today.
    Q_PROPERTY(QDateTime pickerDate READ pickerDate NOTIFY taskChanged)
    Q_PROPERTY(QDateTime firstPickableDate READ firstPickableDate CONSTANT)
    Q_PROPERTY(QDateTime lastPickableDate READ lastPickableDate CONSTANT)
    Q_PROPERTY(QVariant recurrence READ recurrence NOTIFY taskChanged)
    Q_PROPERTY(QVariant recurrenceInterval READ recurrenceInterval NOTIFY taskChanged)
    // "No project" first, then the active projects: each {id, name}, id empty for none.
    Q_PROPERTY(QVariantList projectChoices READ projectChoices NOTIFY choicesChanged)
    Q_PROPERTY(bool goalFieldVisible READ goalFieldVisible NOTIFY choicesChanged)
    // The "no goal of its own" entry first, then the goals: each {id, name}, id empty for the first.
    Q_PROPERTY(QVariantList goalChoices READ goalChoices NOTIFY choicesChanged)
    // Each {id, title, done, position}, in the stored order.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY stepsChanged)

public:
    // Missing: no such task, or it was deleted.
    enum class State
    {
        Loading,
        Error,
        Missing,
        Ready,
    };
    Q_ENUM(State)

    explicit TaskDetailController(QObject *parent = nullptr);
    // Saves the edited title and note: leaving the page destroys it.
    ~TaskDetailController() override;

    QString taskId() const { return m_taskId; }
    void setTaskId(const QString &taskId);

    // The seams the provider graph fills; tests set them directly.
    void setTaskSource(LiveValue<std::optional<Task>> *source);
    void setProjectsSource(LiveValue<QList<Project>> *source);
    void setActiveGoalsSource(LiveValue<QList<Goal>> *source);
    void setAllGoalsSource(LiveValue<QList<Goal>> *source);
    void setStepsSource(LiveValue<QList<Subtask>> *source);
    void setRepositories(TaskRepository *tasks, SubtaskRepository *subtasks);

    State state() const;
    QString errorText() const;
    QString draft() const;
    bool important() const { return m_task && m_task->important; }
    bool urgent() const { return m_task && m_task->urgent; }
    QVariant priorityLevel() const;
    QVariant estimatedMinutes() const;
    QString projectId() const;
    QString goalId() const;
    bool hasDueDate() const { return m_task && m_task->dueDate; }
    QString dueDateText() const;
    // Local midnights: a QDate would reach QML as UTC midnight, a day early west of Greenwich.
    QDateTime pickerDate() const;
    QDateTime firstPickableDate() const;
    QDateTime lastPickableDate() const;
    QVariant recurrence() const;
    QVariant recurrenceInterval() const;
    QVariantList projectChoices() const;
    bool goalFieldVisible() const;
    QVariantList goalChoices() const;
    QVariantList steps() const;

    // What the fields hold now; the page reports every edit.
    Q_INVOKABLE void editTitle(const QString &text) { m_titleField = text; }
    Q_INVOKABLE void editNote(const QString &text) { m_noteField = text; }
    // Writes the edited title and note, when they differ from the stored ones.
    Q_INVOKABLE void saveText();

    Q_INVOKABLE void setImportant(bool important);
    Q_INVOKABLE void setUrgent(bool urgent);
    Q_INVOKABLE void setPriorityLevel(const QVariant &level);
    Q_INVOKABLE void setEstimatedMinutes(const QVariant &minutes);
    Q_INVOKABLE void setProjectId(const QString &projectId);
    Q_INVOKABLE void setGoalId(const QString &goalId);
    // The local date of `day` becomes the due date.
    Q_INVOKABLE void setDueDate(const QDateTime &day);
    Q_INVOKABLE void clearDueDate();
    // `rule` is the stored name or null; `interval` counts only for "custom".
    Q_INVOKABLE void setRecurrence(const QVariant &rule, const QVariant &interval);
    Q_INVOKABLE void discardDraft();
    Q_INVOKABLE void moveDraftIntoNote();
    Q_INVOKABLE void deleteTask();

    Q_INVOKABLE void addStep(const QString &title);
    Q_INVOKABLE void setStepDone(const QString &stepId, bool done);
    Q_INVOKABLE void renameStep(const QString &stepId, const QString &title);
    Q_INVOKABLE void deleteStep(const QString &stepId);
    Q_INVOKABLE void moveStep(const QString &stepId, const QVariant &above, const QVariant &below);

Q_SIGNALS:
    void taskIdChanged();
    void taskChanged();
    void choicesChanged();
    void stepsChanged();
    // The stored title or note changed: the field shows this text now, with the cursor at its end.
    void titleReplaced(const QString &text);
    void noteReplaced(const QString &text);

private:
    void followProviders() override;
    void followChoices();
    void watchTask();
    void showTask();
    void update(TaskDetails details);
    // The writes the user can take back.
    void changePriority(TaskDetails details);
    void changeDueDate(std::optional<QDateTime> day);
    std::optional<TaskDetails> textToSave();
    QHash<QString, Project> activeProjects() const;

    QString m_taskId;
    TaskRepository *m_tasks = nullptr;
    SubtaskRepository *m_subtasks = nullptr;

    // Queries this page made for its task; the shared lists belong to the provider graph.
    std::unique_ptr<LiveValue<std::optional<Task>>> m_ownTask;
    std::unique_ptr<LiveValue<QList<Subtask>>> m_ownSteps;
    QPointer<LiveValue<std::optional<Task>>> m_taskSource;
    QPointer<LiveValue<QList<Project>>> m_projects;
    QPointer<LiveValue<QList<Goal>>> m_activeGoals;
    QPointer<LiveValue<QList<Goal>>> m_allGoals;
    QPointer<LiveValue<QList<Subtask>>> m_steps;
    QMetaObject::Connection m_taskConnection;
    QMetaObject::Connection m_projectsConnection;
    QMetaObject::Connection m_activeGoalsConnection;
    QMetaObject::Connection m_allGoalsConnection;
    QMetaObject::Connection m_stepsConnection;

    std::optional<Task> m_task;
    DetailTextSync m_textSync;
    QString m_titleField;
    QString m_noteField;
    bool m_deleted = false;
};
