/*
 * Starts the whole app with a backend configured and checks which gate page follows from what the
 * secret store holds. Each test builds an AppFixture over a MemorySecretStore, so a kept session
 * is written before the app starts and nothing reaches a real keychain. Most backends here never
 * answer; the sign-in test runs a local ManifestServer that refuses with a canned reply, so the
 * app's request and its handling of the refusal can be checked. Configurations the app refuses
 * leave it without a backend and on the error page.
 */
#include "app_fixture.h"
#include "manifest_server.h"
#include "platform/supabase/secret_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

namespace {

// The id the kept session names; the seed writes the settings row for this same id, so the
// signed-in user has settings and does not go to onboarding.
const QString userId = u"5b3c1f3e-0000-4000-8000-000000000001"_s;
// The secret-store key the kept session is written under; the app has to find the session under
// this key to skip the sign-in screen.
const QString sessionKey = u"sb-127-auth-token"_s;
// The FixedClock's moment; session expiries are counted in seconds from it.
const QDateTime now = QDateTime::fromString(u"2026-12-17T09:00:00Z"_s, Qt::ISODate);

// Nothing listens on the discard port: every request fails at once.
AppConfig connectedConfig(const QString &url = u"http://127.0.0.1:9"_s,
    const QString &key = u"sb_publishable_abcdefghijklmnopqrstuvwxyz01234"_s)
{
    // Fields not named here keep their defaults.
    return AppConfig { .backendUrl = url, .backendKey = key };
}

// expiresAt is in seconds since the epoch, e.g. now plus 3000 for a session that still has 50
// minutes left.
QByteArray keptSession(qint64 expiresAt)
{
    const QJsonObject session { { "access_token"_L1, "a1"_L1 }, { "refresh_token"_L1, "r1"_L1 },
        { "expires_at"_L1, expiresAt }, { "user"_L1, QJsonObject { { "id"_L1, userId } } } };
    return QJsonDocument(session).toJson();
}

// QTest types into widgets only; a window takes one key at a time.
void typeInto(QWindow *window, const QString &text)
{
    // Each character goes as one key click; toLatin1 gives 0 for characters outside Latin-1, so
    // the texts typed here keep to plain letters, digits and spaces.
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

} // namespace

// The app with a backend configured (none answers): what the gate shows for the session it finds.
class TestAppConnected : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set before any window exists, so every control takes this style.
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void aKeptSessionGoesStraightToThePlanner_data();
    void aKeptSessionGoesStraightToThePlanner();
    void withoutASessionTheSignInScreenShows();
    void theSignInScreenSendsWhatWasTypedAndKeepsIt();
    void anUnusableConfigurationSaysWhatToCheck_data();
    void anUnusableConfigurationSaysWhatToCheck();
};

void TestAppConnected::aKeptSessionGoesStraightToThePlanner_data()
{
    QTest::addColumn<qint64>("expiresIn");

    // 3000 seconds ahead of the clock.
    QTest::newRow("fresh") << qint64(3000);
    // The renewal finds no server: the user stays signed in and works on the local rows.
    QTest::newRow("expiring, server away") << qint64(30);
}

void TestAppConnected::aKeptSessionGoesStraightToThePlanner()
{
    QFETCH(qint64, expiresIn);
    MemorySecretStore secrets;
    // Written before the fixture exists, so the session is already stored when the app starts.
    waitForTask(secrets.write(sessionKey, keptSession(now.toSecsSinceEpoch() + expiresIn)));
    FixedClock clock(now);
    const QString seed = u"INSERT INTO settings (user_id) VALUES ('%1');"
                         "INSERT INTO tasks (id, user_id, title, created_at, updated_at) "
                         "VALUES ('t1', 'local-user', 'Written before sign-in', 1, 1);"_s.arg(userId);

    // Collects every page the gate sets after the fixture is built, so a Login page that showed
    // only briefly still fails the test.
    QList<Page> shown;
    AppFixture f(seed, clock, connectedConfig(), &secrets);
    QObject::connect(&f.app->gate(), &StartupGateController::pageChanged, &f.app->gate(),
        [&] { shown.append(f.app->gate().page()); });

    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QVERIFY(!shown.contains(Page::Login));
    // No email field in the visual tree: the sign-in screen was never built.
    QVERIFY(!f.find(u"emailField"_s));
    QCOMPARE(f.app->providers().currentUserId(), userId);
    // The row written before sign-in now belongs to the user.
    const LiveValue<QList<Task>> *backlog = f.app->providers().taskLists().backlogTasksProvider();
    // Retried because the row passes to the user asynchronously; size() == 1 means the local row
    // was taken over and not copied.
    QTRY_VERIFY(
        backlog->value() && backlog->value()->size() == 1 && backlog->value()->first().userId == userId);
}

void TestAppConnected::withoutASessionTheSignInScreenShows()
{
    MemorySecretStore secrets;
    // An empty store: no session to find.
    AppFixture f({}, Clock::system(), connectedConfig(), &secrets);

    QTRY_COMPARE(f.app->gate().page(), Page::Login);
    QTRY_VERIFY(f.find(u"emailField"_s) && f.find(u"emailField"_s)->hasActiveFocus());
    QVERIFY(f.find(u"googleButton"_s));
    // Without a session the providers keep working as the local user.
    QCOMPARE(f.app->providers().currentUserId(), u"local-user"_s);
}

void TestAppConnected::theSignInScreenSendsWhatWasTypedAndKeepsIt()
{
    ManifestServer server;
    // The server answers every request with this refusal, so the first request already fails.
    server.answer(400, R"({"code":"weak_password","message":"Password should be at least 6 characters."})");
    MemorySecretStore secrets;
    AppFixture f(
        {}, Clock::system(), connectedConfig(u"http://127.0.0.1:%1"_s.arg(server.url().port())), &secrets);
    QTRY_VERIFY(f.find(u"emailField"_s) && f.find(u"emailField"_s)->hasActiveFocus());
    QQuickItem *email = f.find(u"emailField"_s);
    QQuickItem *password = f.find(u"passwordField"_s);

    // The spaces around the address are typed on purpose: the checks below show the field keeps
    // them as typed.
    typeInto(f.window(), u"  ada@example.org "_s);
    QTest::keyClick(f.window(), Qt::Key_Tab);
    QVERIFY(password->hasActiveFocus());
    typeInto(f.window(), u"short"_s);
    QQuickItem *mode = f.find(u"modeButton"_s);
    // Clicked at the button's centre to switch into create-account mode, which makes Enter send a
    // signup request.
    QTest::mouseClick(f.window(), Qt::LeftButton, {},
        mode->mapToScene(QPointF(mode->width() / 2, mode->height() / 2)).toPoint());
    // The click took focus away, so Enter has to reach the password field again.
    password->forceActiveFocus();
    QTest::keyClick(f.window(), Qt::Key_Return);

    // Enter in create-account mode registers; the refusal is shown and nothing typed is lost.
    QTRY_COMPARE(server.requestCount(), 1);
    QVERIFY(server.lastRequestLine().startsWith("POST /auth/v1/signup "));
    // The fields turn enabled again once the request has been answered.
    QTRY_VERIFY(email->isEnabled());
    QCOMPARE(email->property("text").toString(), u"  ada@example.org "_s);
    QCOMPARE(password->property("text").toString(), u"short"_s);
    const auto snackBarText = [&f] {
        const QQuickItem *text = f.find(u"snackBarText"_s);
        return text ? text->property("text").toString() : QString();
    };
    // In German, the language of a system that is neither German nor English.
    QTRY_COMPARE(snackBarText(), u"Dieses Passwort ist zu schwach. Wähle ein längeres."_s);
}

void TestAppConnected::anUnusableConfigurationSaysWhatToCheck_data()
{
    QTest::addColumn<AppConfig>("config");
    QTest::addColumn<QString>("named");

    // An address without a scheme.
    QTest::newRow("address") << connectedConfig(u"127.0.0.1:54321"_s) << u"TAVREL_BACKEND_URL"_s;
    // A valid address with a key of the secret kind, which the app refuses to use.
    QTest::newRow("secret key") << connectedConfig(u"http://127.0.0.1:54321"_s, u"sb_secret_0123456789"_s)
                                << u"TAVREL_BACKEND_KEY"_s;
}

void TestAppConnected::anUnusableConfigurationSaysWhatToCheck()
{
    QFETCH(AppConfig, config);
    QFETCH(QString, named);

    // No secret store is passed: the configuration is refused before any session is read.
    AppFixture f({}, Clock::system(), config);

    QVERIFY(f.loaded);
    // Compared at once rather than retried: the refusal is already decided when load() returns.
    QCOMPARE(f.app->gate().page(), Page::Error);
    QVERIFY2(f.app->gate().errorText().contains(named), qPrintable(f.app->gate().errorText()));
    // A refused configuration builds no backend.
    QVERIFY(!f.app->backend());
}

QTEST_MAIN(TestAppConnected)
#include "tst_app_connected.moc"
