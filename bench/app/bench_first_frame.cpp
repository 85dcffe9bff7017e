// Starts the whole app on an empty store in a temporary folder and quits on the first frame
// shown. Prints the time from entering main() to that frame; time the whole process from outside
// to include loading the program and its libraries. With `--screenshot FILE` it instead waits a
// moment for the window to settle and saves it as a PNG (TAVREL_DATA_DIR picks the store).
#include "app/tavrel_application.h"
#include "core/theme/theme_fonts.h"
#include "platform/local_time_zone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadFonts(appFontFiles());

    const QStringList args = QCoreApplication::arguments();
    const qsizetype screenshotArg = args.indexOf(QStringLiteral("--screenshot"));
    const QString screenshot = screenshotArg > 0 ? args.value(screenshotArg + 1) : QString();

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
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&] {
            std::printf("first frame after %.1f ms\n", sinceMain.nsecsElapsed() / 1e6);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return QGuiApplication::exec();
}
