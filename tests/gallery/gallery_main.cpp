#include "app/startup_gate_controller.h"
#include "core/theme/qml_theme.h"
#include "core/theme/theme_fonts.h"
#include "data/auth/account_deletion_service.h"
#include "data/auth/auth_repository.h"
#include "data/providers.h"
#include "fake_transport.h"
#include "fixed_clock.h"
#include "gallery_renderer.h"
#include "gallery_seed.h"
#include "l10n/language.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/functions_client.h"
#include "platform/supabase/rest_client.h"
#include "platform/supabase/secret_store.h"
#include "platform/url_opener.h"
#include "wait_for.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class NoBrowser : public UrlOpener
{
public:
    bool open(const QUrl &) override { return false; }
};

// A backend for the account's pictures: the first sign-in works (the account screen's user); after
// it a sign-up stays busy, a password is always wrong, and the deletion finds no server.
void scriptSignInServer(FakeTransport &network, bool english)
{
    const QJsonObject user { { "id"_L1, "5b3c1f3e-0000-4000-8000-000000000001"_L1 },
        { "email"_L1, english ? "ada@example.org"_L1 : "ada@beispiel.de"_L1 },
        { "last_sign_in_at"_L1, "2026-03-10T07:42:00Z"_L1 },
        { "user_metadata"_L1, QJsonObject { { "display_name"_L1, "Ada"_L1 } } } };
    network.answerJson(u"POST /auth/v1/token?grant_type=password"_s, 200,
        QJsonObject { { "access_token"_L1, "a1"_L1 }, { "refresh_token"_L1, "r1"_L1 },
            { "expires_in"_L1, 3600 }, { "user"_L1, user } });
    network.hold(u"POST /auth/v1/signup"_s);
    for (int shot = 0; shot < 16; ++shot)
        network.answer(u"POST /auth/v1/token?grant_type=password"_s, 400,
            R"({"code":"invalid_credentials","message":"Invalid login credentials"})");
}

} // namespace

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
        FakeTransport network;
        scriptSignInServer(network, code == Language::english);
        MemorySecretStore secrets;
        NoBrowser browser;
        const auto backend = std::get<BackendConfig>(BackendConfig::parse(
            u"http://127.0.0.1:9"_s, u"sb_publishable_gallerygallerygallerygallery012"_s));
        AuthClient auth(backend, network, secrets, clock);
        waitForTask(auth.signInWithPassword(u"ada@example.org"_s, u"-"_s));
        FunctionsClient functions(backend, network, auth);
        AccountDeletionService deletion(functions, u"hilfe@tavrel.app"_s);
        AuthRepository account(auth, browser, database);
        providers.setAccount(&account, &deletion);
        // Signed in, with a sync that finds no server: the today screen offers "Sync now".
        RestClient rest(backend, network, auth);
        providers.setSyncBackend(&rest, nullptr);
        providers.setCurrentUserId(auth.currentUser()->id);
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
        // The sign-up left waiting ends while the client that sent it still exists.
        network.release();
        providers.setSyncBackend(nullptr, nullptr);
        StartupGateController::inject(nullptr);
        Providers::inject(nullptr);
    }
    QmlTheme::inject(nullptr);
    return failures == 0 ? 0 : 1;
}
