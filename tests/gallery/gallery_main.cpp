#include "app/startup_gate_controller.h"
#include "core/theme/qml_theme.h"
#include "core/theme/theme_fonts.h"
#include "data/providers.h"
#include "fixed_clock.h"
#include "gallery_renderer.h"
#include "gallery_seed.h"
#include "l10n/language.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

// Renders every gallery shot in both languages and all three appearances over a sample store.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ u"out"_s, u"folder for the PNG files"_s, u"path"_s, u"gallery"_s });
    parser.addOption({ u"only"_s, u"render only shots whose name contains this"_s, u"text"_s });
    parser.process(app);

    QQuickStyle::setStyle(u"Material"_s);
    for (const QString &failure : loadFonts(appFontFiles()))
        std::fprintf(stderr, "gallery: %s\n", qPrintable(failure));
    QmlTheme theme(Appearance::Frisch);
    theme.setAnimationDuration(0);
    QmlTheme::inject(&theme);
    GalleryRenderer renderer(parser.value(u"out"_s), theme);
    LanguageSwitcher language;

    int failures = 0;
    for (const QString &code : { Language::german, Language::english }) {
        // A store of its own per language, so the sample titles are in that language.
        QTemporaryDir dataDir;
        qputenv("TAVREL_DATA_DIR", dataDir.path().toLocal8Bit());
        FixedClock clock(galleryNow());
        AppDatabase database(dataDir.filePath(u"tavrel.sqlite"_s));
        Providers providers(&database, clock);
        Providers::inject(&providers);
        // The shell reads today's count from the gate; nothing is adopted or rolled over here.
        StartupGateController gate({});
        gate.setTodayTasksSource(providers.taskLists().todayTasksProvider());
        StartupGateController::inject(&gate);
        seedGalleryStore(
            providers, code == Language::english, [&clock](QDateTime moment) { clock.set(moment); });
        language.apply(code);
        for (const QString &appearance : theme.appearances()) {
            for (const GalleryShot &shot : galleryShots()) {
                if (parser.isSet(u"only"_s) && !shot.name.contains(parser.value(u"only"_s)))
                    continue;
                if (!renderer.render(shot, appearance, code))
                    ++failures;
            }
        }
        StartupGateController::inject(nullptr);
        Providers::inject(nullptr);
    }
    QmlTheme::inject(nullptr);
    return failures == 0 ? 0 : 1;
}
