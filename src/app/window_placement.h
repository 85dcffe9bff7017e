#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>

class Preferences;

// Keeps a window where the user left it, in the device's preferences: on attaching, it restores the
// stored size, position and maximised state; it stores them again shortly after each change, when
// the window closes and when it goes away. Only the normal (not maximised) geometry is stored, so a
// window maximised at quit still returns to its own size when the user restores it after a restart.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // The window's size on attaching is the size for a first start. `preferences` must outlive this.
    WindowPlacement(QWindow *window, Preferences &preferences, QObject *parent = nullptr);
    ~WindowPlacement() override;

private:
    void restore();
    void takeFromWindow();
    void saveNow();

    QPointer<QWindow> m_window;
    Preferences &m_preferences;
    QTimer m_saveTimer;
    QRect m_normalGeometry;
    bool m_maximized = false;
    // What the file holds, so that a rest without a change (and the second save at quit) writes
    // nothing: each value written is a rewrite of the file.
    QRect m_storedGeometry;
    bool m_storedMaximized = false;
};
