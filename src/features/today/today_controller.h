#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "domain/capacity.h"
#include "domain/enums.h"
#include "domain/records.h"
#include "features/shared/screen_controller.h"
#include "today_hint.h"
#include "today_task_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <functional>

class Clock;

class TaskRepository;

// The today screen's state and decisions: the list, the title lines, which top-bar actions show, the
// hint card and its dismissals, and every action of the screen. The inputs come from the provider
// graph (or, in tests, through the seams below); actions write through the repositories and report a
// failure through `failed`. The screen never reorders locally: the list follows the store.
class TodayController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(TodayTaskModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadStateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY loadStateChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY textsChanged)
    Q_PROPERTY(QString compactDateText READ compactDateText NOTIFY textsChanged)
    // Empty until the list has loaded.
    Q_PROPERTY(QString statusText READ statusText NOTIFY textsChanged)
    Q_PROPERTY(bool capacityVisible READ capacityVisible NOTIFY textsChanged)
    Q_PROPERTY(QString capacityText READ capacityText NOTIFY textsChanged)
    Q_PROPERTY(bool capacityOver READ capacityOver NOTIFY textsChanged)
    Q_PROPERTY(bool duelVisible READ duelVisible NOTIFY textsChanged)
    Q_PROPERTY(bool syncVisible READ syncVisible NOTIFY syncVisibleChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    // "", "loadTooMuch", "loadSpareTime", "dominant", "goal" or "project".
    Q_PROPERTY(TodayHintKinds::Kind hintKind READ hintKind NOTIFY hintChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hintChanged)
    Q_PROPERTY(bool gamificationEnabled READ gamificationEnabled NOTIFY progressChanged)
    Q_PROPERTY(int streak READ streak NOTIFY progressChanged)
    Q_PROPERTY(int totalPoints READ totalPoints NOTIFY progressChanged)
    Q_PROPERTY(bool holiday READ holiday NOTIFY progressChanged)

public:
    struct Planning
    {
        PlanningMode mode = PlanningMode::Count;
        int dailyBudgetMinutes = 120;
        std::optional<int> dailyLimit; // 5 while it is not known
    };

    struct Progress
    {
        bool gamificationEnabled = true;
        int streak = 0;
        int totalPoints = 0;
        bool holiday = false;
    };

    // Writes and runs that go beyond the task repository.
    struct Actions
    {
        std::function<QCoro::Task<void>(int)> setDailyLimit;
        std::function<QCoro::Task<void>()> syncNow; // empty while sync is not active
    };

    explicit TodayController(QObject *parent = nullptr);
    ~TodayController() override;

    // The seams the provider graph fills; tests set them directly.
    void setTodaySource(LiveValue<QList<Task>> *source);
    void setPlanning(const Planning &planning);
    void setCapacity(const DayCapacity &capacity);
    void setHintMaterial(const TodayHintMaterial &material);
    void setProgress(const Progress &progress);
    void setTaskRepository(TaskRepository *repository) { m_taskRepository = repository; }
    void setActions(Actions actions);

    TodayTaskModel *tasks() { return &m_model; }
    bool loading() const;
    bool loaded() const;
    QString errorText() const;
    QString dateText() const;
    // For a top bar too narrow for the long date.
    QString compactDateText() const;
    QString statusText() const;
    bool capacityVisible() const { return m_capacity.availableMinutes.has_value(); }
    QString capacityText() const;
    bool capacityOver() const { return m_capacity.isOver(); }
    bool duelVisible() const { return m_model.openCount() > 1; }
    bool syncVisible() const { return bool(m_actions.syncNow); }
    // A sync the user asked for is running.
    bool syncing() const { return m_syncing; }
    TodayHintKind hintKind() const { return m_hint.kind; }
    QString hintText() const;
    const TodayHint &hint() const { return m_hint; }
    bool gamificationEnabled() const { return m_progress.gamificationEnabled; }
    int streak() const { return m_progress.streak; }
    int totalPoints() const { return m_progress.totalPoints; }
    bool holiday() const { return m_progress.holiday; }

    Q_INVOKABLE void setDone(const QString &taskId, bool done);
    Q_INVOKABLE void moveToBacklog(const QString &taskId);
    // The soft delete the task page's Delete does.
    Q_INVOKABLE void deleteTask(const QString &taskId);
    // The row at `from` was dropped so that it now stands at `to`.
    Q_INVOKABLE void moveTask(int from, int to);
    Q_INVOKABLE void setImportant(const QString &taskId, bool important);
    Q_INVOKABLE void setUrgent(const QString &taskId, bool urgent);
    Q_INVOKABLE void setPriorityLevel(const QString &taskId, const QVariant &level);
    // "It's fine": the card goes away for as long as the screen lives.
    Q_INVOKABLE void dismissHint();
    // "Apply" on the load card: saves the suggested limit and dismisses the card.
    Q_INVOKABLE void applyHint();
    Q_INVOKABLE void syncNow();

Q_SIGNALS:
    void loadStateChanged();
    void textsChanged();
    void syncVisibleChanged();
    void syncingChanged();
    void hintChanged();
    void progressChanged();
    void syncFailed(const QString &message);

private:
    void answerProviders();
    void followProviders() override;
    void clockChanged() override { Q_EMIT textsChanged(); }
    void readProviders();
    void readToday();
    void updateHint();
    QCoro::Task<void> runSync(QCoro::Task<void> task);

    ConnectionGroup m_queryConnections;
    QPointer<LiveValue<QList<Task>>> m_today;
    QMetaObject::Connection m_todayConnection;
    TaskRepository *m_taskRepository = nullptr;
    Actions m_actions;
    bool m_syncing = false;

    TodayTaskModel m_model;
    Planning m_planning;
    DayCapacity m_capacity;
    TodayHintMaterial m_hintMaterial;
    QSet<QString> m_dismissed;
    TodayHint m_hint;
    Progress m_progress;
};
