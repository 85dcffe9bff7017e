#include "app/tavrel_application.h"
#include "core/theme/theme_fonts.h"
#include "platform/local_time_zone.h"
#include "platform/single_instance.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

namespace {

// The returning sign-in links the desktop started this program with ("tavrel %u").
QList<QUrl> linksAmong(const QStringList &arguments)
{
    QList<QUrl> links;
    for (const QString &argument : arguments.mid(1)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.scheme() == QStringLiteral("tavrel"))
            links.append(url);
    }
    return links;
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tavrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("tavrel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TAVREL_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // A missing font is reported and start-up goes on with the system's fonts.
    for (const QString &failure : loadFonts(appFontFiles()))
        std::fprintf(stderr, "tavrel: %s\n", qPrintable(failure));

    // One app per data folder: a second start hands its link to the first and ends.
    const QString databasePath = AppDatabase::defaultFilePath();
    const QList<QUrl> links = linksAmong(QGuiApplication::arguments());
    SingleInstance instance(QFileInfo(databasePath).absolutePath());
    if (!instance.claim(links))
        return 0;

    TavrelApplication tavrel(AppConfig::fromBuildAndEnvironment(), databasePath);
    QQmlApplicationEngine engine;
    if (!tavrel.load(engine))
        return 1;
    QObject::connect(&instance, &SingleInstance::activated, &tavrel, [&tavrel, &engine](const QUrl &link) {
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
            window->show();
            window->raise();
            window->requestActivate();
        }
        if (!link.isEmpty())
            tavrel.openLink(link);
    });
    for (const QUrl &link : links)
        tavrel.openLink(link);
    return QGuiApplication::exec();
}
