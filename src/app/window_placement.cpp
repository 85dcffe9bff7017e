#include "app/window_placement.h"

#include "app/window_geometry.h"
#include "platform/preferences.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace {

// Moving or resizing sends a change for every step; the file is written once the window rests.
constexpr int saveDelayMs = 500;

const QString xKey = u"window/x"_s;
const QString yKey = u"window/y"_s;
const QString widthKey = u"window/width"_s;
const QString heightKey = u"window/height"_s;
const QString maximizedKey = u"window/maximized"_s;

// The available geometries, the primary screen's first.
QList<QRect> availableScreens()
{
    QList<QRect> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append(screen->availableGeometry());
    }
    return screens;
}

} // namespace

WindowPlacement::WindowPlacement(QWindow *window, Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_preferences(preferences)
{
    restore();

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &WindowPlacement::saveNow);
    const auto later = [this] { m_saveTimer.start(); };
    connect(window, &QWindow::xChanged, this, later);
    connect(window, &QWindow::yChanged, this, later);
    connect(window, &QWindow::widthChanged, this, later);
    connect(window, &QWindow::heightChanged, this, later);
    connect(window, &QWindow::windowStateChanged, this, later);
    connect(window, &QWindow::visibilityChanged, this, later);
    // Closing hides the window; a window on its way out hides too, while it can still be asked.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            saveNow();
    });
}

// Always, not only while the timer runs: a change whose signal is still queued at quit counts too.
WindowPlacement::~WindowPlacement()
{
    saveNow();
}

void WindowPlacement::restore()
{
    const auto saved = storedWindowRect(m_preferences.value(xKey), m_preferences.value(yKey),
        m_preferences.value(widthKey), m_preferences.value(heightKey));
    m_normalGeometry = placeWindow(saved, availableScreens(), m_window->minimumSize(), m_window->size());
    m_maximized = m_preferences.value(maximizedKey).toString() == u"true"_s;
    if (saved)
        m_storedGeometry = *saved;
    m_storedMaximized = m_maximized;
    m_window->setGeometry(m_normalGeometry);
    if (m_maximized)
        m_window->setWindowState(Qt::WindowMaximized);
}

// Read when the window rests rather than on each change: while it is being maximised, its geometry
// may change before its state says so, and that geometry is not the normal one.
void WindowPlacement::takeFromWindow()
{
    const Qt::WindowStates states = m_window->windowStates();
    // A minimised or full-screen window says nothing about how the user wants it next time.
    if (states & (Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    m_maximized = states.testFlag(Qt::WindowMaximized);
    if (!m_maximized)
        m_normalGeometry = m_window->geometry();
}

void WindowPlacement::saveNow()
{
    m_saveTimer.stop();
    if (m_window)
        takeFromWindow();
    if (m_normalGeometry == m_storedGeometry && m_maximized == m_storedMaximized)
        return;
    m_storedGeometry = m_normalGeometry;
    m_storedMaximized = m_maximized;
    m_preferences.setValue(xKey, m_normalGeometry.x());
    m_preferences.setValue(yKey, m_normalGeometry.y());
    m_preferences.setValue(widthKey, m_normalGeometry.width());
    m_preferences.setValue(heightKey, m_normalGeometry.height());
    m_preferences.setValue(maximizedKey, m_maximized);
}
