#include "home_shell_controller.h"

#include <QStringList>
#include <QTimer>

using namespace Qt::StringLiterals;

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

void HomeShellController::setWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT widthChanged();
    updateLayout();
}

void HomeShellController::setTaskInPane(bool taskInPane)
{
    if (taskInPane == m_taskInPane)
        return;
    m_taskInPane = taskInPane;
    Q_EMIT taskInPaneChanged();
    updateLayout();
}

void HomeShellController::updateLayout()
{
    const ShellLayout layout = ShellLayout::forWidth(m_width, m_taskInPane);
    if (layout == m_layout)
        return;
    const bool paneFitsChanged = layout.paneFits != m_layout.paneFits;
    m_layout = layout;
    Q_EMIT layoutChanged();
    if (paneFitsChanged)
        Q_EMIT this->paneFitsChanged();
}

QString HomeShellController::windowTitle(const QString &screen, const QString &progress)
{
    QStringList parts;
    for (const QString &part : { screen, progress }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    // The app's name comes last, so that a narrow task bar still shows the part that changes.
    const QString where = parts.join(u" · "_s);
    return where.isEmpty() ? u"tavrel"_s : where + u" – tavrel"_s;
}
