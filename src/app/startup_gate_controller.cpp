#include "startup_gate_controller.h"

#include <QTimer>

StartupGateController::StartupGateController(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

void StartupGateController::setSignedInUser(const QString &userId)
{
    m_userId = userId;
    rebuild();
}

void StartupGateController::setSettingsSource(LiveQuery<std::optional<Setting>> *source)
{
    disconnect(m_settingsConnection);
    m_settings = source;
    if (source)
        m_settingsConnection = connect(source, &LiveQueryBase::updated, this, &StartupGateController::rebuild);
    rebuild();
}

void StartupGateController::setTodayTasksSource(LiveQuery<QList<Task>> *source)
{
    disconnect(m_todayConnection);
    m_todayTasks = source;
    if (source)
        m_todayConnection = connect(source, &LiveQueryBase::updated, this, &StartupGateController::updateTodayCount);
    updateTodayCount();
}

void StartupGateController::rebuild()
{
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
    show(Page::Shell);
    startRolloverOnce(row->carryOverMode);
}

void StartupGateController::startRolloverOnce(CarryOverMode mode)
{
    if (m_rolloverDone)
        return;
    m_rolloverDone = true;
    QTimer::singleShot(0, this, [this, mode] {
        if (m_hooks.applyDayRollover)
            m_hooks.applyDayRollover(mode);
    });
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
    if (m_todayTasks && m_todayTasks->value())
        count = int(m_todayTasks->value()->size());
    if (count == m_todayTaskCount)
        return;
    m_todayTaskCount = count;
    Q_EMIT todayTaskCountChanged();
}
