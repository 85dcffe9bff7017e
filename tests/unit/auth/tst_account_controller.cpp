/*
 * Drives AccountController against an AccountFixture whose fake network answers scripted requests.
 * The tests check which request body each account change sends, which message comes back, and what
 * stored rows are left after signing out. Each test builds a fresh fixture and hands the fixture's
 * repository to the controller through setAuthRepository. QTRY macros wait for results because the
 * controller finishes its work asynchronously. The data-driven case expects exactly one request
 * whose body equals the expected JSON, or no request at all when the expected object is empty.
 */
#include "account_fixture.h"
#include "features/auth/account_controller.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// The account screen's rules on what is sent, and what signing out leaves behind.
class TestAccountController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names the change, the raw input, the body expected on the wire and the single
    // message expected from either signal.
    void changesSendOnlyWhatTheRulesLetThrough_data();
    void changesSendOnlyWhatTheRulesLetThrough();
    void aRefusedChangeSaysWhyInTheServersTerms();
    void signingOutLeavesNoRowBehind();
    void aSignOutThatDidNotReachTheServerKeepsEverything();
    void theDeviceLineShowsTheLocalTimeOfTheSignIn();
};

void TestAccountController::changesSendOnlyWhatTheRulesLetThrough_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QJsonObject>("sent"); // empty: nothing sent
    QTest::addColumn<QString>("message");

    // A blank name is sent as an explicit JSON null for display_name inside "data", not as an
    // empty string.
    const QJsonObject nullName { { "display_name"_L1, QJsonValue::Null } };
    QTest::newRow("name, trimmed") << u"name"_s << u"  Ada "_s
                                   << QJsonObject { { "data"_L1,
                                          QJsonObject { { "display_name"_L1, "Ada"_L1 } } } }
                                   << u"Saved."_s;
    QTest::newRow("blank name clears it")
        << u"name"_s << u"   "_s << QJsonObject { { "data"_L1, nullName } } << u"Saved."_s;
    QTest::newRow("new address, trimmed")
        << u"email"_s << u" ada@example.net "_s << QJsonObject { { "email"_L1, "ada@example.net"_L1 } }
        << u"Check your inbox – the change only takes effect once confirmed."_s;
    QTest::newRow("the same address") << u"email"_s << u"ada@example.org"_s << QJsonObject() << QString();
    QTest::newRow("a blank address") << u"email"_s << u"  "_s << QJsonObject() << QString();
    // "  abcdefg  " trims to 7 characters, one below the minimum of 8. It is refused without any
    // request, so the trimmed length is what gets counted.
    QTest::newRow("password of 7 after trimming")
        << u"password"_s << u"  abcdefg  "_s << QJsonObject() << u"At least 8 characters."_s;
    QTest::newRow("password, trimmed")
        << u"password"_s << u" abcdefgh "_s << QJsonObject { { "password"_L1, "abcdefgh"_L1 } }
        << u"Password changed."_s;
}

void TestAccountController::changesSendOnlyWhatTheRulesLetThrough()
{
    QFETCH(QString, change);
    QFETCH(QString, input);
    QFETCH(QJsonObject, sent);
    QFETCH(QString, message);
    AccountFixture f;
    f.network.answerJson(u"PUT /auth/v1/user"_s, 200,
        QJsonObject { { "id"_L1, AccountFixture::userId }, { "email"_L1, "ada@example.org"_L1 } });
    AccountController controller;
    controller.setAuthRepository(&f.repository);
    QSignalSpy succeeded(&controller, &AccountController::succeeded);
    QSignalSpy refused(&controller, &AccountController::refused);

    if (change == "name"_L1)
        controller.setDisplayName(input);
    else if (change == "email"_L1)
        controller.changeEmail(input);
    else
        controller.changePassword(input);
    // For rows that send nothing, busy may already be false, so this passes at once.
    QTRY_VERIFY(!controller.busy());

    QCOMPARE(f.network.requests.size(), sent.isEmpty() ? 0 : 1);
    if (!sent.isEmpty())
        QCOMPARE(f.network.bodyOf(0), sent);
    // Collects the first argument of every emission, succeeded first and then refused. The
    // expected list holds at most one message, so a row that emits on both signals, or twice,
    // fails.
    const QStringList said = [&] {
        QStringList messages;
        for (const QSignalSpy *spy : { &succeeded, &refused }) {
            for (const QList<QVariant> &arguments : *spy)
                messages.append(arguments.first().toString());
        }
        return messages;
    }();
    QCOMPARE(said, message.isEmpty() ? QStringList() : QStringList { message });
}

// The server refuses with code same_password. The asserted text differs from the body's message
// field, so the server's text is not shown as it is.
void TestAccountController::aRefusedChangeSaysWhyInTheServersTerms()
{
    AccountFixture f;
    f.network.answer(u"PUT /auth/v1/user"_s, 422,
        R"({"code":"same_password","message":"New password should be different from the old password."})");
    AccountController controller;
    controller.setAuthRepository(&f.repository);
    QSignalSpy failed(&controller, &AccountController::failed);
    QSignalSpy succeeded(&controller, &AccountController::succeeded);

    // "the old one" is 11 characters, which is past the length check, so the request does reach
    // the server.
    controller.changePassword(u"the old one"_s);

    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), u"The new password is the same as the old one."_s);
    QCOMPARE(succeeded.count(), 0);
    QVERIFY(!controller.busy());
}

// After a 204 to the local-scope logout, signedOut fires once, the controller reports signed out,
// and the seeded tasks and settings rows are gone.
void TestAccountController::signingOutLeavesNoRowBehind()
{
    AccountFixture f;
    f.storeSomeRows();
    f.network.answer(u"POST /auth/v1/logout?scope=local"_s, 204);
    AccountController controller;
    controller.setAuthRepository(&f.repository);
    QSignalSpy signedOut(&controller, &AccountController::signedOut);

    controller.signOut();

    QTRY_COMPARE(signedOut.count(), 1);
    QVERIFY(!controller.signedIn());
    QCOMPARE(f.rowCount(u"tasks"_s), 0);
    QCOMPARE(f.rowCount(u"settings"_s), 0);
}

// No answer is scripted for the logout request. The test expects the controller to report no
// connection, stay signed in, emit no signedOut and keep the seeded task row.
void TestAccountController::aSignOutThatDidNotReachTheServerKeepsEverything()
{
    AccountFixture f;
    f.storeSomeRows();
    AccountController controller;
    controller.setAuthRepository(&f.repository);
    QSignalSpy failed(&controller, &AccountController::failed);
    QSignalSpy signedOut(&controller, &AccountController::signedOut);

    controller.signOut();

    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), u"No connection to the server."_s);
    QCOMPARE(signedOut.count(), 0);
    QVERIFY(controller.signedIn());
    QCOMPARE(f.rowCount(u"tasks"_s), 1);
}

// Before a repository is set, the line reads just "Signed in.". After setAuthRepository, it shows
// the sign-in time formatted by the default locale.
void TestAccountController::theDeviceLineShowsTheLocalTimeOfTheSignIn()
{
    AccountFixture f;
    AccountController controller;
    QCOMPARE(controller.lastSignInText(), u"Signed in."_s);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A failed QCOMPARE returns from the function early; the guard still restores the default
    // locale, so later tests do not run in German.
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });

    controller.setAuthRepository(&f.repository);

    // 08:59 UTC is 09:59 in Berlin, the tests' time zone.
    QCOMPARE(controller.lastSignInText(), u"Signed in since 17. Dez. 2026 09:59"_s);
}

// Runs with a QCoreApplication, because no widgets or GUI objects are needed.
QTEST_GUILESS_MAIN(TestAccountController)
#include "tst_account_controller.moc"
