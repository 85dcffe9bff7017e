#include "app/tavrel_application.h"
#include "core/theme/theme_fonts.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tavrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("tavrel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TAVREL_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // A missing font is reported and start-up goes on with the system's fonts.
    for (const QString &failure : loadFonts(appFontFiles()))
        std::fprintf(stderr, "tavrel: %s\n", qPrintable(failure));

    TavrelApplication tavrel(AppConfig::fromBuildAndEnvironment(), AppDatabase::defaultFilePath());
    QQmlApplicationEngine engine;
    if (!tavrel.load(engine))
        return 1;
    return QGuiApplication::exec();
}
