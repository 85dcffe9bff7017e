#pragma once

#include "app/shell_layout.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The planner frame's state: the selected tab, the switch to the backlog when a day starts with
// nothing planned, and how the frame divides the window's width.
class HomeShellController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(int todayTaskCount READ todayTaskCount WRITE setTodayTaskCount NOTIFY todayTaskCountChanged)
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool taskInPane READ taskInPane WRITE setTaskInPane NOTIFY taskInPaneChanged)
    Q_PROPERTY(bool rail READ rail NOTIFY layoutChanged)
    Q_PROPERTY(bool paneFits READ paneFits NOTIFY paneFitsChanged)
    Q_PROPERTY(bool listsSideBySide READ listsSideBySide NOTIFY layoutChanged)
    Q_PROPERTY(int railWidth READ railWidth CONSTANT)
    Q_PROPERTY(int detailWidth READ detailWidth NOTIFY layoutChanged)
    Q_PROPERTY(int pageWidth READ pageWidth NOTIFY layoutChanged)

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

    int width() const { return m_width; }
    void setWidth(int width);
    bool taskInPane() const { return m_taskInPane; }
    void setTaskInPane(bool taskInPane);
    bool rail() const { return m_layout.rail; }
    bool paneFits() const { return m_layout.paneFits; }
    bool listsSideBySide() const { return m_layout.listsSideBySide; }
    int railWidth() const { return ShellLayout::railWidth; }
    int detailWidth() const { return m_layout.detailWidth; }
    int pageWidth() const { return m_layout.pageWidth; }

    // The window's title: where the user is, how far the day has come, and the app's name.
    Q_INVOKABLE static QString windowTitle(const QString &screen, const QString &progress);

Q_SIGNALS:
    void currentTabChanged();
    void todayTaskCountChanged();
    void widthChanged();
    void taskInPaneChanged();
    // On its own signal: the shell answers it by moving an open task between page and pane, which
    // changes the rest of the layout.
    void paneFitsChanged();
    void layoutChanged();

private:
    int m_currentTab = todayTab;
    int m_todayTaskCount = -1;
    bool m_initialTabDecided = false;
    bool m_anyDayDecided = false;
    int m_width = 0;
    bool m_taskInPane = false;
    ShellLayout m_layout;

    void updateLayout();
};
