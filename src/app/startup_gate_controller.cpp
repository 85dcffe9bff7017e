#include "startup_gate_controller.h"

#include "platform/logging.h"

#include <QTimer>

StartupGateController::StartupGateController(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{ }

void StartupGateController::setSignedInUser(const QString &userId)
{
    m_userId = userId;
    rebuild();
}

void StartupGateController::setRestoringSession(bool restoring)
{
    m_restoringSession = restoring;
    rebuild();
}

void StartupGateController::showStartProblem(const QString &text)
{
    m_startProblem = text;
    rebuild();
}

void StartupGateController::tell(const QString &notice)
{
    m_notice = notice;
    Q_EMIT noticeChanged();
}

void StartupGateController::setSettingsSource(LiveValue<std::optional<Setting>> *source)
{
    disconnect(m_settingsConnection);
    m_settings = source;
    if (source)
        m_settingsConnection = connect(source, &LiveSource::updated, this, &StartupGateController::rebuild);
    rebuild();
}

void StartupGateController::setTodayTasksSource(LiveValue<QList<Task>> *source)
{
    disconnect(m_todayConnection);
    m_todayTasks = source;
    if (source)
        m_todayConnection
            = connect(source, &LiveSource::updated, this, &StartupGateController::updateTodayCount);
    updateTodayCount();
}

void StartupGateController::rebuild()
{
    if (!m_startProblem.isEmpty()) {
        show(Page::Error, m_startProblem);
        return;
    }
    if (m_restoringSession) {
        show(Page::Loading);
        return;
    }
    if (m_userId.isEmpty()) {
        show(Page::Login);
        return;
    }
    if (m_lastUserHandled != m_userId) {
        m_lastUserHandled = m_userId;
        // After the current frame, never inside a build; the result is not awaited.
        QTimer::singleShot(0, this, [this, userId = m_userId] {
            if (m_hooks.adoptLocalRows)
                m_hooks.adoptLocalRows(userId);
        });
    }
    if (!m_settings || m_settings->isLoading()) {
        show(Page::Loading);
        return;
    }
    if (m_settings->hasError()) {
        show(Page::Error, m_settings->error());
        return;
    }
    const std::optional<Setting> &row = *m_settings->value();
    if (!row) {
        show(Page::Onboarding);
        return;
    }
    // The rollover is due before the shell appears, so the shell never judges the list it replaces.
    startRolloverOnce(row->carryOverMode);
    show(Page::Shell);
}

void StartupGateController::startNewDay()
{
    m_rolloverDone = false;
    rebuild();
}

void StartupGateController::startRolloverOnce(CarryOverMode mode)
{
    if (m_rolloverDone)
        return;
    m_rolloverDone = true;
    m_dayStart = DayStart::RollingOver;
    updateTodayCount();
    // After the current frame, never inside a build.
    QTimer::singleShot(0, this, [this, mode] { rollOver(mode); });
}

QCoro::Task<void> StartupGateController::rollOver(CarryOverMode mode)
{
    QPointer<StartupGateController> self(this);
    if (m_hooks.applyDayRollover) {
        try {
            co_await m_hooks.applyDayRollover(mode);
        } catch (const std::exception &error) {
            // The planner shows whatever the store holds; the next start or new day tries again.
            qCWarning(lcApp) << "the day's roll-over failed:" << error.what();
        }
    }
    if (!self)
        co_return;
    m_dayStart = DayStart::Rereading;
    updateTodayCount();
}

void StartupGateController::show(Page page, const QString &errorText)
{
    if (page == m_page && errorText == m_errorText)
        return;
    m_page = page;
    m_errorText = errorText;
    Q_EMIT pageChanged();
}

void StartupGateController::updateTodayCount()
{
    int count = -1;
    const bool known = m_todayTasks && m_todayTasks->value();
    // The store announces the rollover's writes before the rollover returns, so once no read is
    // pending the list shows the rolled-over day.
    if (m_dayStart == DayStart::Rereading && known && !m_todayTasks->hasPendingRead())
        m_dayStart = DayStart::Settled;
    if (m_dayStart == DayStart::Settled && known)
        count = int(m_todayTasks->value()->size());
    if (count == m_todayTaskCount)
        return;
    m_todayTaskCount = count;
    Q_EMIT todayTaskCountChanged();
}
