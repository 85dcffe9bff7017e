// Starts the whole app on an empty store in a temporary folder and quits on the first frame
// shown. Prints the time from entering main() to that frame; time the whole process from outside
// to include loading the program and its libraries.
#include "app/tavrel_application.h"
#include "core/theme/theme_fonts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadFonts(appFontFiles());

    QTemporaryDir dir;
    TavrelApplication tavrel(AppConfig {}, dir.filePath(QStringLiteral("tavrel.sqlite")));
    QQmlApplicationEngine engine;
    if (!tavrel.load(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        std::printf("first frame after %.1f ms\n", sinceMain.nsecsElapsed() / 1e6);
        QCoreApplication::quit();
    }, Qt::QueuedConnection);
    return QGuiApplication::exec();
}
