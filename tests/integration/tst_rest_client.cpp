/*
 * Integration tests of RestClient against the running test server, each run as a freshly signed-up
 * user. signedUp builds a Device whose AuthClient and RestClient share the fixture's HttpClient
 * and fixed clock, and signs it up on the server that confirms at once. Tests then upsert and
 * select rows through waitForTask, which blocks until the task finishes and, as the catch blocks
 * show, throws RestError on failure. Two separate users check that one user's rows stay invisible
 * and unwritable to the other.
 */
#include "fixed_clock.h"
#include "platform/http_client.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/rest_client.h"
#include "platform/supabase/secret_store.h"
#include "test_rows.h"
#include "test_server.h"
#include "wait_for.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The app's table reads and writes against tavrel-server, as one signed-in user.
class TestRestClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void writtenRowsReadBackAndOverwriteWhole();
    void aFilterValueIsTakenLiterally();
    void settingsAreOneRowPerUser();
    void anotherUsersRowsAreNeitherSeenNorWritten();
    void noServerIsAnError();

private:
    // Members are destroyed in reverse order of declaration, so rest goes before auth and auth
    // before secrets; each was built from the member declared above it.
    struct Device
    {
        MemorySecretStore secrets;
        std::unique_ptr<AuthClient> auth;
        std::unique_ptr<RestClient> rest;
        QString userId() const { return auth->currentUser()->id; }
    };
    std::unique_ptr<Device> signedUp(const QString &url = {});

    TestServer m_server;
    HttpClient m_http;
    // One clock for all devices, fixed at the moment the test object is built.
    FixedClock m_clock { QDateTime::currentDateTimeUtc() };
};

void TestRestClient::initTestCase()
{
    QVERIFY2(m_server.isValid(), "the server fixture did not start");
}

std::unique_ptr<TestRestClient::Device> TestRestClient::signedUp(const QString &url)
{
    auto device = std::make_unique<Device>();
    // std::get throws std::bad_variant_access if parse yields anything but a BackendConfig, which
    // fails the test.
    const auto config = std::get<BackendConfig>(BackendConfig::parse(
        url.isEmpty() ? m_server.autoconfirmUrl() : url, QString::fromLatin1(m_server.publishableKey())));
    device->auth = std::make_unique<AuthClient>(config, m_http, device->secrets, m_clock);
    device->rest = std::make_unique<RestClient>(config, m_http, *device->auth);
    // Only the fixture's own server gets a sign-up. A caller-given URL is expected to have no
    // server behind it, so a sign-up there would fail before RestClient is ever reached.
    if (url.isEmpty())
        waitForTask(device->auth->signUp(TestServer::uniqueEmail(u"rest"_s), u"correct horse battery"_s));
    return device;
}

void TestRestClient::writtenRowsReadBackAndOverwriteWhole()
{
    const auto device = signedUp();
    QJsonObject first = rowFor(u"tasks"_s, device->userId(), {});
    const QJsonObject second = rowFor(u"tasks"_s, device->userId(), {});

    // Upserting "first" again with its id kept makes the second call an overwrite, so the table
    // still holds two rows for this user.
    waitForTask(device->rest->upsert(u"tasks"_s, { first, second }));
    first.insert("title"_L1, u"Rewritten"_s);
    first.insert("important"_L1, false);
    waitForTask(device->rest->upsert(u"tasks"_s, { first }));
    const QList<QJsonObject> rows
        = waitForTask(device->rest->select(u"tasks"_s, { { u"user_id"_s, device->userId() } }));

    QCOMPARE(rows.size(), 2);
    const auto stored = std::find_if(rows.cbegin(), rows.cend(),
        [&](const QJsonObject &row) { return row.value("id"_L1) == first.value("id"_L1); });
    QVERIFY(stored != rows.cend());
    // Both changed fields read back, a string and a bool set to false.
    QCOMPARE(stored->value("title"_L1).toString(), u"Rewritten"_s);
    QCOMPARE(stored->value("important"_L1).toBool(), false);
}

void TestRestClient::aFilterValueIsTakenLiterally()
{
    const auto device = signedUp();
    QJsonObject tricky = rowFor(u"tasks"_s, device->userId(), {});
    // "&", "+", "," and "%" carry meaning in a query string. The select finds exactly this one row
    // only if they reach the server as plain text.
    tricky.insert("title"_L1, u"Milk & eggs + 2 bread, 50% off"_s);
    // The second row keeps rowFor's default title and must not match the filter.
    waitForTask(device->rest->upsert(u"tasks"_s, { tricky, rowFor(u"tasks"_s, device->userId(), {}) }));

    const QList<QJsonObject> rows = waitForTask(
        device->rest->select(u"tasks"_s, { { u"title"_s, tricky.value("title"_L1).toString() } }));

    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("id"_L1), tricky.value("id"_L1));
}

void TestRestClient::settingsAreOneRowPerUser()
{
    const auto device = signedUp();
    QJsonObject settings = rowFor(u"settings"_s, device->userId(), {});

    // The third argument names user_id as the conflict column, so the second upsert updates the
    // existing settings row instead of adding one.
    waitForTask(device->rest->upsert(u"settings"_s, { settings }, u"user_id"_s));
    settings.insert("locale"_L1, u"en"_s);
    waitForTask(device->rest->upsert(u"settings"_s, { settings }, u"user_id"_s));

    const QList<QJsonObject> rows
        = waitForTask(device->rest->select(u"settings"_s, { { u"user_id"_s, device->userId() } }));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("locale"_L1).toString(), u"en"_s);
}

void TestRestClient::anotherUsersRowsAreNeitherSeenNorWritten()
{
    const auto owner = signedUp();
    const auto other = signedUp();
    QJsonObject row = rowFor(u"tasks"_s, owner->userId(), {});
    waitForTask(owner->rest->upsert(u"tasks"_s, { row }));

    // The other user's select finds nothing, even when it filters on the owner's id.
    QVERIFY(waitForTask(other->rest->select(u"tasks"_s, { { u"user_id"_s, owner->userId() } })).isEmpty());
    row.insert("title"_L1, u"Taken over"_s);
    try {
        waitForTask(other->rest->upsert(u"tasks"_s, { row }));
        QFAIL("a row of another user must not be written");
    } catch (const RestError &error) {
        // The write fails as Refused with status 403, rather than succeeding with no effect.
        QCOMPARE(error.kind(), RestError::Kind::Refused);
        QCOMPARE(error.status(), 403);
    }
    const QList<QJsonObject> rows = waitForTask(owner->rest->select(u"tasks"_s));
    QCOMPARE(rows.size(), 1);
    // The owner's row keeps the title rowFor gave it, so the refused upsert changed nothing.
    QCOMPARE(rows.first().value("title"_L1).toString(), u"Write report"_s);
}

void TestRestClient::noServerIsAnError()
{
    // With a URL given, no sign-up happens. The select is the first request, and it fails at
    // connection time, giving Unreachable rather than an HTTP status.
    const auto device = signedUp(u"http://127.0.0.1:9"_s);

    try {
        waitForTask(device->rest->select(u"tasks"_s));
        QFAIL("nothing answers there");
    } catch (const RestError &error) {
        QCOMPARE(error.kind(), RestError::Kind::Unreachable);
    }
}

QTEST_GUILESS_MAIN(TestRestClient)
#include "tst_rest_client.moc"
