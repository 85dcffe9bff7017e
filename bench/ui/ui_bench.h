#pragma once

// What both screen benchmarks share: a store with 10,000 backlog tasks and 20 planned for today,
// the provider graph and the theme injected, an app-sized window, and a probe for the first frame
// that shows a change.
#include "core/theme/qml_theme.h"
#include "core/theme/theme_fonts.h"
#include "data/providers.h"
#include "fixed_clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace uibench {

using namespace Qt::Literals::StringLiterals;

inline const QDateTime now(QDate(2026, 3, 12), QTime(10, 0));
constexpr int backlogCount = 10'000;
constexpr int todayCount = 20;

inline QString todayId(int row)
{
    return u"d%1"_s.arg(row);
}

inline void seed(AppDatabase &database)
{
    auto work = [](SqlConnection &c) {
        auto insert = [&c](const QString &id, int i, const QString &status, const QVariant &day) {
            c.execute(
                u"INSERT INTO tasks (id, user_id, title, status, day_date, day_position, backlog_position, "
                u"priority_level, estimated_minutes, project_id, important) "
                u"VALUES (?, 'local-user', ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                { id, u"Task number %1 of the benchmark"_s.arg(i), status, day, double(i), double(-i),
                    i % 5 == 0 ? QVariant() : QVariant(i % 4 + 1), 15 + i % 90, u"p%1"_s.arg(i % 8), i % 2 });
        };
        for (int i = 0; i < backlogCount; ++i)
            insert(u"b%1"_s.arg(i), i, u"backlog"_s, QVariant());
        for (int i = 0; i < todayCount; ++i)
            insert(todayId(i), i, u"today"_s, QDateTime(now.date(), QTime(0, 0)));
    };
    QEventLoop loop;
    auto task = database.write(std::move(work));
    std::move(task).then([&loop] { loop.quit(); });
    loop.exec();
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time of the whole process (UI, render and store threads) in milliseconds. On a busy machine
// this is closer to the unloaded wall time than the wall time itself.
inline double processCpuMs()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

inline double maximum(const QList<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

// Runs the event loop until `done` holds, looking every millisecond. It does not spin: a busy loop
// would take a core from the store and render threads.
inline void spinUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(30'000, &loop, [] { qFatal("benchmark timed out"); });
    poll.start(1);
    if (!done())
        loop.exec();
}

// Finds the frame that includes a change: after arm(), the next scene-graph sync reads the changed
// items (the GUI thread is blocked meanwhile under the threaded render loop) and the swap after that
// puts them on screen. Both signals may come from the render thread.
class FrameProbe
{
public:
    explicit FrameProbe(QQuickWindow *window)
    {
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [this] {
                int expected = Armed;
                m_state.compare_exchange_strong(expected, Synced);
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                int expected = Synced;
                if (m_state.compare_exchange_strong(expected, Shown))
                    m_shownNs = m_clock.nsecsElapsed();
            },
            Qt::DirectConnection);
        m_clock.start();
    }

    qint64 nsecs() const { return m_clock.nsecsElapsed(); }
    void reset() { m_state = Idle; }
    // Only the first call after reset() counts.
    void arm()
    {
        int expected = Idle;
        m_state.compare_exchange_strong(expected, Armed);
    }
    bool shown() const { return m_state == Shown; }
    // When the frame with the change was swapped, on the clock of nsecs().
    qint64 shownNs() const { return m_shownNs; }

private:
    enum
    {
        Idle,
        Armed,
        Synced,
        Shown
    };
    QElapsedTimer m_clock;
    std::atomic<int> m_state { Idle };
    std::atomic<qint64> m_shownNs { 0 };
};

// The app's style, fonts and theme, the store, the provider graph, and an empty app-sized window
// for the screens to go into.
struct Harness
{
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    FixedClock clock { now };
    std::unique_ptr<Providers> providers;
    QmlTheme theme { Appearance::Frisch };
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    Harness()
    {
        QQuickStyle::setStyle(u"Material"_s);
        loadFonts(appFontFiles());
        database = std::make_unique<AppDatabase>(dir.filePath(u"tavrel.sqlite"_s));
        seed(*database);
        providers = std::make_unique<Providers>(database.get(), clock);
        QmlTheme::inject(&theme);
        Providers::inject(providers.get());
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent shell(&engine);
        shell.setData("import QtQuick.Controls\nApplicationWindow { width: 480; height: 860; visible: true }",
            QUrl(u"bench_window.qml"_s));
        window.reset(qobject_cast<QQuickWindow *>(shell.create()));
        if (!window || !QTest::qWaitForWindowExposed(window.get()))
            qFatal("no window: %s", qPrintable(shell.errorString()));
        // The graph loads every list at start in the app too; screens find them loaded.
        spinUntil([this] {
            const TaskLists &lists = providers->taskLists();
            return lists.backlogTasks() && lists.backlogTasks()->size() == backlogCount && lists.todayTasks()
                && lists.todayTasks()->size() == todayCount && providers->goalsAndProjects().projects()
                && !providers->settingValues().settingsProvider()->isLoading();
        });
    }

    ~Harness()
    {
        window.reset();
        Providers::inject(nullptr);
        QmlTheme::inject(nullptr);
    }

    // A new instance of the prepared screen, filling the window.
    std::unique_ptr<QQuickItem> create(QQmlComponent &component)
    {
        std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem *>(component.create()));
        if (!screen)
            qFatal("%s", qPrintable(component.errorString()));
        screen->setParentItem(window->contentItem());
        screen->setSize(window->contentItem()->size());
        return screen;
    }

    // Compiles `type` of `module` once, so that create() times only the screen's own creation.
    void prepare(QQmlComponent &component, const char *module, const char *type)
    {
        component.setData(QByteArray("import ") + module + "\n" + type + " {}", QUrl(u"bench_screen.qml"_s));
        if (component.isError())
            qFatal("%s", qPrintable(component.errorString()));
    }

    void printPlatform() const
    {
        const bool software = window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        std::printf("platform %s, %s renderer\n", qPrintable(QGuiApplication::platformName()),
            software ? "software" : "hardware-accelerated");
    }
};

} // namespace uibench
