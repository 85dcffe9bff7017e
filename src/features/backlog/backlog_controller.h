#pragma once

#include "backlog_filter.h"
#include "backlog_task_model.h"
#include "data/live_value.h"
#include "data/providers.h"
#include "domain/records.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The backlog screen's state and decisions: the in-memory filters, the rows they leave, the due bar,
// whether rows may be dragged, and every action of the screen. The lists come from watched queries;
// actions write through the repositories and report a failure through `failed`.
class BacklogController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    // The id of the only project shown; empty for all.
    Q_PROPERTY(QString projectFilter READ projectFilter WRITE setProjectFilter NOTIFY filterChanged)
    Q_PROPERTY(bool grouped READ grouped WRITE setGrouped NOTIFY filterChanged)
    Q_PROPERTY(bool dueOnly READ dueOnly WRITE setDueOnly NOTIFY filterChanged)
    // True while no filter narrows the list: an empty list then means an empty backlog.
    Q_PROPERTY(bool filterOpen READ filterOpen NOTIFY filterChanged)
    // "manual", "priority" or "newest".
    Q_PROPERTY(QString sort READ sort NOTIFY sortChanged)
    Q_PROPERTY(bool canReorder READ canReorder NOTIFY canReorderChanged)
    Q_PROPERTY(BacklogTaskModel *tasks READ tasks CONSTANT)
    // The active projects in their stored order, each {id, name}.
    Q_PROPERTY(QVariantList projects READ projects NOTIFY projectsChanged)
    // Tasks of the whole backlog that are overdue or due today.
    Q_PROPERTY(int dueCount READ dueCount NOTIFY dueCountChanged)
    // The moment the rows were last judged at (the app's clock); the rows' due chips use it too.
    Q_PROPERTY(QDateTime judgedAt READ judgedAt NOTIFY dueCountChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY loadStateChanged)

public:
    // Writes that go to repositories other than the task repository.
    struct Writers
    {
        using SortWriter = std::function<QCoro::Task<void>(BacklogSort)>;
        using ProjectWriter = std::function<QCoro::Task<void>(QString)>;
        SortWriter setBacklogSort;
        ProjectWriter createProject;
    };

    explicit BacklogController(QObject *parent = nullptr);
    ~BacklogController() override;

    // The seams the provider graph fills; tests set them directly.
    void setBacklogSource(LiveValue<QList<Task>> *source);
    void setProjectsSource(LiveValue<QList<Project>> *source);
    void setTodaySource(LiveValue<QList<Task>> *source);
    void setSettingsSource(LiveValue<std::optional<Setting>> *source);
    void setDailyLimitSource(LiveValue<int> *source);
    void setTaskRepository(TaskRepository *repository);
    void setWriters(Writers writers) { m_writers = std::move(writers); }

    QString query() const { return m_filter.query; }
    void setQuery(const QString &query);
    QString projectFilter() const { return m_filter.projectId.value_or(QString()); }
    void setProjectFilter(const QString &projectId);
    bool grouped() const { return m_grouped; }
    void setGrouped(bool grouped);
    bool dueOnly() const { return m_filter.dueOnly; }
    void setDueOnly(bool dueOnly);
    bool filterOpen() const { return m_filter.isOpen(); }

    QString sort() const { return enumName(m_sort); }
    bool canReorder() const { return m_sort == BacklogSort::Manual && !m_grouped; }
    BacklogTaskModel *tasks() { return &m_model; }
    QVariantList projects() const;
    int dueCount() const { return m_dueCount; }
    QDateTime judgedAt() const { return m_judgedAt; }
    bool loading() const;
    QString errorText() const;

    Q_INVOKABLE void chooseSort(const QString &sort);
    Q_INVOKABLE void applyPriorityOrder();
    // The row shown at `from` was dropped so that it now stands at `to`; only in manual sort.
    Q_INVOKABLE void moveRow(int from, int to);
    Q_INVOKABLE void complete(const QString &taskId);
    // The soft delete the task page's Delete does.
    Q_INVOKABLE void deleteTask(const QString &taskId);
    // Moves the task into today, or asks first through pullConfirmationNeeded when the limit is reached.
    Q_INVOKABLE void pullToToday(const QString &taskId);
    Q_INVOKABLE void confirmPullToToday(const QString &taskId);
    // A blank name creates nothing.
    Q_INVOKABLE void createProject(const QString &name);
    Q_INVOKABLE void setImportant(const QString &taskId, bool important);
    Q_INVOKABLE void setUrgent(const QString &taskId, bool urgent);
    Q_INVOKABLE void setPriorityLevel(const QString &taskId, const QVariant &level);
    // Asks for the row of the task to be shown: lifts the search and filters when they hide it and
    // reports the row through `revealed`, at once or, for a task the backlog does not hold yet (just
    // captured), when it arrives.
    Q_INVOKABLE void reveal(const QString &taskId);

Q_SIGNALS:
    void filterChanged();
    void sortChanged();
    void canReorderChanged();
    void projectsChanged();
    void dueCountChanged();
    void loadStateChanged();
    void pullConfirmationNeeded(const QString &taskId, const QString &question);
    void revealed(int row);

private:
    void followProviders() override;
    void clockChanged() override { rebuildRows(); }
    void rebuildRows();
    void rebuildProjects();
    void updateSort();
    QList<BacklogRow> rowsFor(const QList<Task> &shown) const;
    int shownRowOf(const QString &taskId) const;
    void revealWaiting();

    QPointer<LiveValue<QList<Task>>> m_backlog;
    QPointer<LiveValue<QList<Project>>> m_projectsSource;
    QPointer<LiveValue<QList<Task>>> m_today;
    QPointer<LiveValue<std::optional<Setting>>> m_settings;
    QPointer<LiveValue<int>> m_dailyLimit;
    QMetaObject::Connection m_backlogConnection;
    QMetaObject::Connection m_projectsConnection;
    QMetaObject::Connection m_settingsConnection;
    TaskRepository *m_taskRepository = nullptr;
    Writers m_writers;

    BacklogFilter m_filter;
    bool m_grouped = false;
    BacklogSort m_sort = BacklogSort::Manual;
    QList<Project> m_projects;
    QHash<QString, QString> m_projectNames;
    BacklogTaskModel m_model;
    int m_dueCount = 0;
    QDateTime m_judgedAt;
    // The task a reveal waits for; empty when none does.
    QString m_toReveal;
};
