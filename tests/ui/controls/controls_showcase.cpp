#include "core/theme/qml_theme.h"
#include "core/theme/theme_fonts.h"
#include "features/shared/task_format.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

// Renders the controls showcase to a PNG: one page, one appearance, one language.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ u"appearance"_s, u"warm, frisch or edel"_s, u"name"_s, u"frisch"_s });
    parser.addOption({ u"language"_s, u"de or en"_s, u"code"_s, u"de"_s });
    parser.addOption({ u"page"_s, u"controls, overlays or menus"_s, u"page"_s, u"controls"_s });
    parser.addOption({ u"out"_s, u"PNG file to write"_s, u"path"_s });
    parser.process(app);

    QQuickStyle::setStyle(u"Material"_s);
    loadFonts(appFontFiles());
    QmlTheme theme(Appearance::Frisch);
    theme.setAnimationDuration(0);
    theme.setAppearance(parser.value(u"appearance"_s));
    QmlTheme::inject(&theme);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    const int formatType = qmlTypeId("Tavrel.Controls", 1, 0, "TaskFormat");
    engine.singletonInstance<TaskFormat *>(formatType)->setLanguage(parser.value(u"language"_s));
    engine.setInitialProperties({ { u"page"_s, parser.value(u"page"_s) } });
    engine.load(QUrl(u"qrc:/qt/qml/Tavrel/ControlsShowcase/ControlsShowcase.qml"_s));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const QString out = parser.value(u"out"_s);
    int status = 2;
    QObject::connect(window, SIGNAL(ready()), &app, SLOT(quit()));
    QTimer::singleShot(10000, &app, [&app] { app.exit(3); });
    if (app.exec() == 0) {
        // Let the opening transitions settle before grabbing.
        QTimer::singleShot(600, &app, &QCoreApplication::quit);
        app.exec();
        status = window->grabWindow().save(out) ? 0 : 4;
    }
    return status;
}
