#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The planner frame's state: the selected tab, and the switch to the backlog when a day starts
// with nothing planned.
class HomeShellController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(int todayTaskCount READ todayTaskCount WRITE setTodayTaskCount NOTIFY todayTaskCountChanged)

public:
    static constexpr int todayTab = 0;
    static constexpr int backlogTab = 1;

    using QObject::QObject;

    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);

    // Number of today's tasks, -1 while unknown. The first known value decides the initial tab; a
    // return to unknown means a new day began, whose first known value decides again.
    int todayTaskCount() const { return m_todayTaskCount; }
    void setTodayTaskCount(int count);

Q_SIGNALS:
    void currentTabChanged();
    void todayTaskCountChanged();

private:
    int m_currentTab = todayTab;
    int m_todayTaskCount = -1;
    bool m_initialTabDecided = false;
    bool m_anyDayDecided = false;
};
