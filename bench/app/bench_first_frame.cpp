// Starts the whole app and quits once it shows the planner. Prints the time from entering main()
// to the first frame (whatever the start-up gate shows then), to the first frame of the planner
// with its list loaded, and the resident memory at that frame; time the whole process from outside
// to include loading the program and its libraries. TAVREL_DATA_DIR picks the store (an empty one
// in a temporary folder otherwise).
//   bench_first_frame                   measure once
//   bench_first_frame --screenshot FILE wait for the window to settle and save it as a PNG
//   bench_first_frame --make-store DIR  fill DIR with a large store to start on, and quit
#include "app/tavrel_application.h"
#include "core/theme/theme_fonts.h"
#include "large_store.h"
#include "platform/local_time_zone.h"
#include "process_figures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// The list the shell shows has read its rows.
bool plannerShown(QQuickWindow *window)
{
    for (const char *name : { "todayPage", "backlogPage" }) {
        const auto *page = window->findChild<QQuickItem *>(QLatin1StringView(name));
        if (page && page->isVisible()) {
            const auto *controller = page->property("controller").value<QObject *>();
            return controller && !controller->property("loading").toBool();
        }
    }
    return false;
}

int makeStore(const QString &dir)
{
    if (!QDir().mkpath(dir) || QDir(dir).exists(QStringLiteral("tavrel.sqlite"))) {
        std::fprintf(stderr, "%s must be a folder without a store\n", qPrintable(dir));
        return 1;
    }
    AppDatabase database(QDir(dir).filePath(QStringLiteral("tavrel.sqlite")));
    seedLargeStore(database, QDateTime::currentDateTime());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QStringLiteral("--make-store"))
        return makeStore(args.value(2));
    const QString screenshot = args.value(1) == QStringLiteral("--screenshot") ? args.value(2) : QString();

    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadFonts(appFontFiles());
    QTemporaryDir dir;
    const QString dataDir = qEnvironmentVariable("TAVREL_DATA_DIR", dir.path());
    TavrelApplication tavrel(AppConfig {}, QDir(dataDir).filePath(QStringLiteral("tavrel.sqlite")));
    QQmlApplicationEngine engine;
    if (!tavrel.load(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &app, [&] {
            window->grabWindow().save(screenshot);
            QCoreApplication::quit();
        });
        return QGuiApplication::exec();
    }
    double firstFrameMs = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        const double now = sinceMain.nsecsElapsed() / 1e6;
        if (firstFrameMs < 0)
            firstFrameMs = now;
        if (!plannerShown(window))
            return;
        std::printf("app: first frame after %.1f ms, planner shown after %.1f ms, resident %.1f MiB\n",
            firstFrameMs, now, residentMebibytes());
        std::fflush(stdout);
        // Not the app's shutdown, which is no part of its start.
        std::_Exit(0);
    });
    return QGuiApplication::exec();
}
