#pragma once

#include "data/live_value.h"
#include "domain/records.h"
#include "platform/injected_singleton.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

// Decides what the window shows first: sign-in, a loading or error page, onboarding, or the
// planner. It hands rows written before sign-in to a newly signed-in user and starts the day
// rollover the first time the planner is shown, and again when a new day begins while it runs.
class StartupGateController : public QObject, public InjectedSingleton<StartupGateController>
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Gate)
    QML_SINGLETON
    Q_PROPERTY(Page page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY pageChanged)
    Q_PROPERTY(int todayTaskCount READ todayTaskCount NOTIFY todayTaskCountChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    enum class Page
    {
        Login,
        Loading,
        Error,
        Onboarding,
        Shell
    };
    Q_ENUM(Page)

    struct Hooks
    {
        std::function<void(const QString &userId)> adoptLocalRows;
        // Its failure is swallowed: the screens show whatever the store holds.
        std::function<QCoro::Task<void>(CarryOverMode mode)> applyDayRollover;
    };

    explicit StartupGateController(Hooks hooks, QObject *parent = nullptr);

    Page page() const { return m_page; }
    QString errorText() const { return m_errorText; }
    // Number of today's tasks; -1 while the list is not known yet, which includes the time from
    // scheduling a day rollover until the list has been read after it.
    int todayTaskCount() const { return m_todayTaskCount; }

    // The signed-in user's id; empty when nobody is signed in.
    void setSignedInUser(const QString &userId);
    // While a session kept from the last run is read, nobody is known yet: the loading page, not
    // the sign-in page.
    void setRestoringSession(bool restoring);
    // The app cannot start as configured: the error page with this text, whatever else holds.
    void showStartProblem(const QString &text);
    // Something the user should hear once, over whichever page is shown (a message bar).
    QString notice() const { return m_notice; }
    void tell(const QString &notice);
    void setSettingsSource(LiveValue<std::optional<Setting>> *source);
    void setTodayTasksSource(LiveValue<QList<Task>> *source);

    // The local date moved on while the app runs: the day begins as on a fresh start, with its
    // rollover (now, or when the planner is next shown).
    void startNewDay();

Q_SIGNALS:
    void pageChanged();
    void todayTaskCountChanged();
    void noticeChanged();

private:
    void rebuild();
    void updateTodayCount();
    void show(Page page, const QString &errorText = {});
    void startRolloverOnce(CarryOverMode mode);
    QCoro::Task<void> rollOver(CarryOverMode mode);

    // Where the day's start stands: the rollover runs, then today's list is read once more.
    enum class DayStart
    {
        Settled,
        RollingOver,
        Rereading
    };

    Hooks m_hooks;
    QString m_userId;
    bool m_restoringSession = false;
    QString m_startProblem;
    QString m_notice;
    std::optional<QString> m_lastUserHandled;
    bool m_rolloverDone = false;
    DayStart m_dayStart = DayStart::Settled;
    QPointer<LiveValue<std::optional<Setting>>> m_settings;
    QPointer<LiveValue<QList<Task>>> m_todayTasks;
    QMetaObject::Connection m_settingsConnection;
    QMetaObject::Connection m_todayConnection;
    Page m_page = Page::Loading;
    QString m_errorText;
    int m_todayTaskCount = -1;
};
