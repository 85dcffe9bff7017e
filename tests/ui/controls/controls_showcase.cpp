/*
 * Renders one controls showcase page in the chosen appearance and language, saves a screenshot of
 * its window as a PNG, then exits. The exit code tells what happened: 0 saved, 1 the QML failed to
 * load, 3 the page never became ready within twenty seconds, 4 the image could not be saved.
 */
#include "core/theme/qml_theme.h"
#include "core/theme/theme_fonts.h"
#include "l10n/language.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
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
    // The theme is built with one appearance, then switched to the option's. Animations are set to
    // zero so transitions do not blur the grab.
    QmlTheme theme(Appearance::Frisch);
    theme.setAnimationDuration(0);
    theme.setAppearance(parser.value(u"appearance"_s));
    QmlTheme::inject(&theme);

    LanguageSwitcher language;
    // The language is applied before the engine exists and attached to the engine once it does.
    language.apply(parser.value(u"language"_s));
    QQmlApplicationEngine engine;
    language.setEngine(&engine);
    engine.addImportPath(u"qrc:/qt/qml"_s);
    // Set before load() so the page is known when the root object is created.
    engine.setInitialProperties({ { u"page"_s, parser.value(u"page"_s) } });
    engine.load(QUrl(u"qrc:/qt/qml/Tavrel/ControlsShowcase/ControlsShowcase.qml"_s));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const QString out = parser.value(u"out"_s);
    // Stays 3 unless the grab runs, which is what the twenty-second quit below leaves behind.
    int status = 3;
    // The page sets `ready` once what it opens has finished opening; a short pause lets the last
    // frame of the transition through before the grab.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!window->property("ready").toBool())
            return;
        poll.stop();
        QTimer::singleShot(600, &app, [&] {
            status = window->grabWindow().save(out) ? 0 : 4;
            app.quit();
        });
    });
    // Polls every 50 ms. The timer stops once `ready` is seen, so only one grab is scheduled.
    poll.start(50);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();
    return status;
}
