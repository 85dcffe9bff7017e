/*
 * Checks how AccountDeletionService turns each answer to the delete-account function call into a
 * DeleteAccountFailure kind and exception text. It also checks how AccountDeletionController acts
 * on success or failure. The service sits on a FunctionsClient built from the fixture's auth
 * config, network and auth objects. The controller receives that service and the fixture's
 * repository through setServices, is started with start(), and is then polled through state().
 */
#include "account_fixture.h"
#include "data/auth/account_deletion_service.h"
#include "features/auth/account_deletion_controller.h"
#include "platform/supabase/functions_client.h"

#include <QTest>

using State = AccountDeletionController::State;
// Registers DeleteAccountFailure with QMetaType so that a QVariant can hold it.
Q_DECLARE_METATYPE(DeleteAccountFailure)

namespace {

// The only request a deletion makes; the success test compares the whole sent list against it.
const QString deleteRequest = u"POST /functions/v1/delete-account"_s;

} // namespace

// What the server's answers to a deletion mean, and what the device does about them.
class TestAccountDeletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersMeanAKindOfFailure_data();
    void answersMeanAKindOfFailure();
    void aDeletedAccountLeavesNothingOnTheDevice();
    void aFailedDeletionKeepsEverythingAndSaysWhom();
};

void TestAccountDeletion::answersMeanAKindOfFailure_data()
{
    QTest::addColumn<int>("status"); // 0: no server
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("failure"); // -1: deleted
    QTest::addColumn<QString>("text");

    // Turns the enum into a plain int, so the failure column can also hold -1 for success.
    const auto kind = [](DeleteAccountFailure failure) { return int(failure); };
    QTest::newRow("deleted") << 200 << R"({"deleted":true})"_ba << -1 << QString();
    // A 200 answer alone does not count as success. Without "deleted":true the result is unknown,
    // and the body appears in the text.
    QTest::newRow("200 without deleted") << 200 << R"({"ok":true})"_ba << kind(DeleteAccountFailure::Unknown)
                                         << uR"(DeleteAccountException(unknown, {"ok":true}))"_s;
    QTest::newRow("signed out meanwhile")
        << 401 << R"({"msg":"Invalid JWT"})"_ba << kind(DeleteAccountFailure::Unauthorized)
        << uR"(DeleteAccountException(unauthorized, {"msg":"Invalid JWT"}))"_s;
    // Both 401 and 403 map to unauthorized.
    QTest::newRow("forbidden") << 403 << "{}"_ba << kind(DeleteAccountFailure::Unauthorized)
                               << u"DeleteAccountException(unauthorized, {})"_s;
    QTest::newRow("no such function") << 404 << "{}"_ba << kind(DeleteAccountFailure::NotConfigured)
                                      << u"DeleteAccountException(notConfigured, {})"_s;
    // For a 500 answer, the text carries the status and the raw body, in the form "HTTP 500:
    // boom".
    QTest::newRow("server failure") << 500 << "boom"_ba << kind(DeleteAccountFailure::Unknown)
                                    << u"DeleteAccountException(unknown, HTTP 500: boom)"_s;
    QTest::newRow("no server") << 0 << QByteArray() << kind(DeleteAccountFailure::Offline)
                               << u"DeleteAccountException(offline, function call failed: no answer)"_s;
}

void TestAccountDeletion::answersMeanAKindOfFailure()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, failure);
    QFETCH(QString, text);
    AccountFixture f;
    // Status 0 scripts no answer, which gives the offline row.
    if (status)
        f.network.answer(deleteRequest, status, body);
    FunctionsClient functions(f.auth.config(), f.network, f.auth);
    AccountDeletionService service(functions, u"help@example.org"_s);

    // Success is only correct for the row marked -1. A DeleteAccountException must carry the row's
    // kind and exact what() text.
    try {
        waitForTask(service.deleteServerSide());
        QCOMPARE(failure, -1);
    } catch (const DeleteAccountException &error) {
        QCOMPARE(int(error.kind()), failure);
        QCOMPARE(QString::fromUtf8(error.what()), text);
    }
    // Every row, the offline one included, records a request at index 0 with the bearer token a1
    // and an empty body.
    QCOMPARE(f.network.headerOf(0, "Authorization"), "Bearer a1"_ba);
    QVERIFY(f.network.requests.first().body.isEmpty());
}

// A confirmed deletion ends in state Deleted, with no session and both seeded tables empty.
void TestAccountDeletion::aDeletedAccountLeavesNothingOnTheDevice()
{
    AccountFixture f;
    f.storeSomeRows();
    f.network.answer(deleteRequest, 200, R"({"deleted":true})");
    FunctionsClient functions(f.auth.config(), f.network, f.auth);
    AccountDeletionService service(functions, u"help@example.org"_s);
    AccountDeletionController controller;
    controller.setServices(&service, &f.repository);

    controller.start();

    QTRY_COMPARE(controller.state(), State::Deleted);
    QVERIFY(!f.auth.session());
    QCOMPARE(f.rowCount(u"tasks"_s), 0);
    QCOMPARE(f.rowCount(u"settings"_s), 0);
    // The account is gone with its sessions: nothing else is asked of the server.
    QCOMPARE(f.network.sent(), QStringList { deleteRequest });
}

// A 404 ends in state Failed. The failure text names the support address given to the service, and
// the session and the seeded task row stay.
void TestAccountDeletion::aFailedDeletionKeepsEverythingAndSaysWhom()
{
    AccountFixture f;
    f.storeSomeRows();
    f.network.answer(deleteRequest, 404, "{}");
    FunctionsClient functions(f.auth.config(), f.network, f.auth);
    AccountDeletionService service(functions, u"help@example.org"_s);
    AccountDeletionController controller;
    controller.setServices(&service, &f.repository);

    controller.start();

    QTRY_COMPARE(controller.state(), State::Failed);
    QCOMPARE(controller.failureText(),
        u"Account deletion is not set up on the server yet. Write to help@example.org and we will delete your account by hand."_s);
    QVERIFY(f.auth.session());
    QCOMPARE(f.rowCount(u"tasks"_s), 1);
}

QTEST_GUILESS_MAIN(TestAccountDeletion)
#include "tst_account_deletion.moc"
