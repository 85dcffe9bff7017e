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
    if (m_initialTabDecided || count < 0)
        return;
    m_initialTabDecided = true;
    // After the current frame, and only while this shell still exists.
    if (count == 0)
        QTimer::singleShot(0, this, [this] { setCurrentTab(backlogTab); });
}
