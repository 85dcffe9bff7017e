#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "data/task_fields.h"
#include "domain/records.h"
#include "features/shared/screen_controller.h"
#include "project_choice_model.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Clock;

class TaskRepository;

// The quick capture sheet's fields and its saving rule. Every task lands in the backlog. After a save
// the title and note are empty again while flags, project, due date and duration stay for the next
// task; a save the store refuses puts its title and note back, unless a new title was typed meanwhile.
// Whether the details section is expanded is one flag for the whole process.
class QuickCaptureController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY detailsChanged)
    Q_PROPERTY(bool important READ important WRITE setImportant NOTIFY detailsChanged)
    Q_PROPERTY(bool urgent READ urgent WRITE setUrgent NOTIFY detailsChanged)
    // Empty for none.
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY detailsChanged)
    // A date, or null.
    Q_PROPERTY(QVariant dueDate READ dueDate WRITE setDueDate NOTIFY detailsChanged)
    // Minutes, or null.
    Q_PROPERTY(
        QVariant estimatedMinutes READ estimatedMinutes WRITE setEstimatedMinutes NOTIFY detailsChanged)
    // The last final dictation, stored as a detail of the next task unless it equals its title or note.
    Q_PROPERTY(QString dictatedText READ dictatedText WRITE setDictatedText NOTIFY titleChanged)
    Q_PROPERTY(
        bool detailsExpanded READ detailsExpanded WRITE setDetailsExpanded NOTIFY detailsExpandedChanged)
    // A hidden detail is set while the details are collapsed.
    Q_PROPERTY(bool detailsDot READ detailsDot NOTIFY detailsDotChanged)
    // The chosen due date in the medium format; empty while none is chosen.
    Q_PROPERTY(QString dueDateText READ dueDateText NOTIFY dueDateTextChanged)
    Q_PROPERTY(QDate minimumDate READ minimumDate NOTIFY boundsChanged)
    Q_PROPERTY(QDate maximumDate READ maximumDate NOTIFY boundsChanged)
    Q_PROPERTY(ProjectChoiceModel *projects READ projects CONSTANT)

public:
    explicit QuickCaptureController(QObject *parent = nullptr);
    ~QuickCaptureController() override;

    // The seams the provider graph fills; tests set them directly.
    void setProjectsSource(LiveValue<QList<Project>> *source);
    void setTaskRepository(TaskRepository *repository) { m_taskRepository = repository; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString note() const { return m_note; }
    void setNote(const QString &note);
    bool important() const { return m_important; }
    void setImportant(bool important);
    bool urgent() const { return m_urgent; }
    void setUrgent(bool urgent);
    QString projectId() const { return m_projectId; }
    void setProjectId(const QString &projectId);
    QVariant dueDate() const;
    void setDueDate(const QVariant &date);
    QVariant estimatedMinutes() const;
    void setEstimatedMinutes(const QVariant &minutes);
    QString dictatedText() const { return m_dictatedText; }
    void setDictatedText(const QString &text);
    bool detailsExpanded() const;
    void setDetailsExpanded(bool expanded);
    bool detailsDot() const;
    QString dueDateText() const;
    QDate minimumDate() const;
    QDate maximumDate() const;
    ProjectChoiceModel *projects() { return &m_projects; }

    // The sheet opens: every field starts empty (the details flag stays as it is).
    Q_INVOKABLE void reset();
    // Creates the task in the background; false when the trimmed title is empty and nothing happened.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void toggleDetails() { setDetailsExpanded(!detailsExpanded()); }

Q_SIGNALS:
    void titleChanged();
    void detailsChanged();
    void detailsExpandedChanged();
    void detailsDotChanged();
    void dueDateTextChanged();
    void boundsChanged();
    // The store holds the new task.
    void saved(const QString &taskId, const QString &title);

private:
    QCoro::Task<void> create(NewTask task);
    void putBackUnsaved(const NewTask &task);
    void followProviders() override;
    void readProjects();
    void changed();
    void clockChanged() override { Q_EMIT boundsChanged(); }

    QPointer<LiveValue<QList<Project>>> m_projectsSource;
    QMetaObject::Connection m_projectsConnection;
    TaskRepository *m_taskRepository = nullptr;

    QString m_title;
    QString m_note;
    bool m_important = false;
    bool m_urgent = false;
    QString m_projectId;
    std::optional<QDate> m_dueDate;
    std::optional<int> m_estimatedMinutes;
    QString m_dictatedText;
    bool m_lastDot = false;
    ProjectChoiceModel m_projects;
};
