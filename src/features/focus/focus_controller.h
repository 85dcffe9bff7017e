#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "domain/records.h"
#include "features/shared/screen_controller.h"
#include "focus_rules.h"
#include "stopwatch.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The focus screen's state: today's list reduced to its first open task, the stopwatch that measures
// work on it, and the actions Done and Later. Measured time is booked to the task it was spent on
// (the accruing task) whenever that task is left: on Done, on Later, when the current task changes,
// and when the screen closes (finish(), or at the latest the destructor). Each booking posts its
// store request at once, so a request made while the app shuts down still runs before the store
// closes.
class FocusController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY stateChanged)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY stateChanged)
    Q_PROPERTY(int openCount READ openCount NOTIFY stateChanged)
    // Loaded, today's list is not empty and nothing in it is open.
    Q_PROPERTY(bool dayComplete READ dayComplete NOTIFY stateChanged)
    Q_PROPERTY(bool postponeOffered READ postponeOffered NOTIFY stateChanged)
    Q_PROPERTY(QString currentTaskId READ currentTaskId NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString note READ note NOTIFY stateChanged)
    Q_PROPERTY(bool important READ important NOTIFY stateChanged)
    Q_PROPERTY(bool urgent READ urgent NOTIFY stateChanged)
    // 1 to 4, or null.
    Q_PROPERTY(QVariant priorityLevel READ priorityLevel NOTIFY stateChanged)
    // "/ 30 min" when the task has an estimate, else empty.
    Q_PROPERTY(QString estimateText READ estimateText NOTIFY stateChanged)
    Q_PROPERTY(bool running READ running NOTIFY elapsedChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedChanged)
    // An action of the screen is being written.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit FocusController(QObject *parent = nullptr);
    ~FocusController() override;

    // Replaces the stopwatch's monotonic clock (tests).
    void setTimeSource(Stopwatch::Source source);

    bool loading() const;
    bool loaded() const;
    QString errorText() const;
    int totalCount() const { return m_day.total; }
    int doneCount() const { return m_day.doneCount; }
    int openCount() const { return int(m_day.open.size()); }
    bool dayComplete() const { return loaded() && m_day.total > 0 && m_day.open.isEmpty(); }
    bool postponeOffered() const { return m_day.postponeOffered(); }
    QString currentTaskId() const;
    QString title() const;
    QString note() const;
    bool important() const;
    bool urgent() const;
    QVariant priorityLevel() const;
    QString estimateText() const;
    bool running() const { return m_stopwatch.isRunning(); }
    qint64 elapsedMs() const { return m_stopwatch.elapsedMs(); }
    QString elapsedText() const { return formatElapsed(m_stopwatch.elapsedMs()); }
    bool busy() const { return m_busy; }
    const FocusDay &day() const { return m_day; }

    Q_INVOKABLE void togglePause();
    // Books the time, then ticks the task off.
    Q_INVOKABLE void done();
    // Books the time, then puts the task at the end of the day; only while postponing is offered.
    Q_INVOKABLE void later();
    // Closing: stops the ticker and books the remaining time; the screen is finished after it.
    Q_INVOKABLE void close();
    // The same as an awaitable, resumed once the booking is written.
    QCoro::Task<void> finish();

    Q_INVOKABLE void setImportant(bool important);
    Q_INVOKABLE void setUrgent(bool urgent);
    Q_INVOKABLE void setPriorityLevel(const QVariant &level);
    Q_INVOKABLE void addStep(const QString &title);
    Q_INVOKABLE void setStepDone(const QString &stepId, bool done);
    Q_INVOKABLE void renameStep(const QString &stepId, const QString &title);
    Q_INVOKABLE void deleteStep(const QString &stepId);
    Q_INVOKABLE void moveStep(const QString &stepId, const QVariant &above, const QVariant &below);

Q_SIGNALS:
    void stateChanged();
    void elapsedChanged();
    void busyChanged();

private:
    void followProviders() override;
    void readToday();
    void followCurrent();
    // Takes the measured minutes and starts the stopwatch again from zero.
    int takeMinutes();
    // Books `minutes` to `taskId`; the request is posted before this returns.
    QCoro::Task<void> book(QString taskId, int minutes);
    QCoro::Task<void> noteStart(QString taskId, QDateTime day);
    QCoro::Task<void> doneFlow(QString taskId, int minutes);
    QCoro::Task<void> laterFlow(QString taskId, int minutes, PostponePlan plan);
    QCoro::Task<void> whileBusy(QCoro::Task<void> booking, QCoro::Task<void> step);
    void setBusy(bool busy);

    QPointer<LiveValue<QList<Task>>> m_today;
    QMetaObject::Connection m_todayConnection;

    QList<Task> m_list;
    FocusDay m_day;
    Stopwatch m_stopwatch;
    QTimer m_ticker;
    QString m_accruingId;
    QSet<QString> m_startNoted;
    bool m_bodyShown = false;
    bool m_finished = false;
    bool m_busy = false;
};
