#include "home_shell_controller.h"

#include <QTimer>

void HomeShellController::setCurrentTab(int tab)
{
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    Q_EMIT currentTabChanged();
}

void HomeShellController::setTodayTaskCount(int count)
{
    if (count == m_todayTaskCount)
        return;
    m_todayTaskCount = count;
    Q_EMIT todayTaskCountChanged();
    if (count < 0) {
        m_initialTabDecided = false;
        return;
    }
    if (m_initialTabDecided)
        return;
    m_initialTabDecided = true;
    const bool newDay = m_anyDayDecided;
    m_anyDayDecided = true;
    // After the current frame, and only while this shell still exists. A day that begins while the
    // shell is open shows like a fresh start: on Today, unless there is nothing in it.
    if (count == 0)
        QTimer::singleShot(0, this, [this] { setCurrentTab(backlogTab); });
    else if (newDay)
        QTimer::singleShot(0, this, [this] { setCurrentTab(todayTab); });
}
