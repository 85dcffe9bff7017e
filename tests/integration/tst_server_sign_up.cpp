/*
 * Integration tests for sign-up on the server that requires email confirmation. A repeated sign-up
 * before confirmation replaces the first one's password and metadata and expires its link. An
 * unconfirmed account backdated 8 days is removed by the next sign-up while one backdated 6 days
 * stays. A sign-up for a taken address takes about as long as one for a new address. The tests
 * drive the server over HTTP and use AdminSql to backdate accounts and read auth.users directly;
 * both must be valid in initTestCase.
 */
#include "admin_sql.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

// Sign-up for an address that already has an account nobody proved to be theirs.
class TestServerSignUp : public QObject
{
    Q_OBJECT

private:
    TestServer m_server;
    AdminSql m_admin;

    // Builds URLs on the confirming server only; the autoconfirm URL is never used in this file.
    QString auth(const QString &path) const { return m_server.url() + u"/auth/v1"_s + path; }

    // A sign-up on the server that requires confirmation.
    HttpResult signUp(const QString &email, const QString &password, const QJsonObject &data = {})
    {
        // The empty third argument sends no access token. data is what the owner test later looks
        // for under user_metadata.
        return m_server.request("POST", auth(u"/signup"_s), {},
            jsonBytes(
                QJsonObject { { u"email"_s, email }, { u"password"_s, password }, { u"data"_s, data } }));
    }
    HttpResult passwordSignIn(const QString &email, const QString &password)
    {
        return m_server.request("POST", auth(u"/token?grant_type=password"_s), {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, password } }));
    }
    // coalesce turns a missing row into '', so a deleted account reads back as an empty byte
    // array. lower(email) = $1 only matches if the address passed is already lower case.
    std::optional<QByteArray> accountOf(const QString &email)
    {
        return m_admin.value("select coalesce((select id::text from auth.users where lower(email) = $1), '')",
            { email.toUtf8() });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
        QVERIFY2(m_admin.isValid(), qPrintable(m_admin.error()));
    }

    void signingUpAgainBeforeConfirmingReplacesThePassword()
    {
        // Someone registers the owner's address first; the owner then signs up and confirms.
        const QString email = TestServer::uniqueEmail(u"pre-registered"_s);
        // The first sign-up carries a display name, so the owner's sign-up can be checked for
        // having dropped it.
        QCOMPARE(signUp(email, u"chosen-by-someone"_s, { { u"display_name"_s, u"Someone"_s } }).status, 200);
        const QString firstLink = m_server.lastLinkTo(email);
        QCOMPARE(signUp(email, u"owners-password"_s).status, 200);
        const QString newestLink = m_server.lastLinkTo(email);
        // A second sign-up must send a new link, not resend the first one.
        QVERIFY(newestLink != firstLink);
        // The first link now redirects with otp_expired, so whoever registered first can no longer
        // confirm the address.
        QVERIFY(m_server.request("GET", firstLink).header("Location").contains("error_code=otp_expired"));
        const HttpResult confirmed = m_server.request("GET", newestLink);
        // A 303 whose Location has no error= is a successful confirmation.
        QCOMPARE(confirmed.status, 303);
        QVERIFY(!confirmed.header("Location").contains("error="));

        const HttpResult other = passwordSignIn(email, u"chosen-by-someone"_s);
        QCOMPARE(other.status, 400);
        QCOMPARE(other.object().value(u"error_code"_s).toString(), u"invalid_credentials"_s);
        const HttpResult owner = passwordSignIn(email, u"owners-password"_s);
        QCOMPARE(owner.status, 200);
        // No display_name means the first sign-up's metadata did not survive into the confirmed
        // account.
        QVERIFY(!owner.object()
                     .value(u"user"_s)
                     .toObject()
                     .value(u"user_metadata"_s)
                     .toObject()
                     .contains(u"display_name"_s));
    }

    void unconfirmedAccountsExpire_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<bool>("kept");
        // 8 days is removed and 6 days is kept, so the cutoff lies between them. The confirmed
        // 30-day row shows that age alone removes nothing.
        QTest::newRow("unconfirmed, 8 days") << false << 8 << false;
        QTest::newRow("unconfirmed, 6 days") << false << 6 << true;
        QTest::newRow("confirmed, 30 days") << true << 30 << true;
    }
    void unconfirmedAccountsExpire()
    {
        QFETCH(bool, confirm);
        QFETCH(int, daysOld);
        QFETCH(bool, kept);
        const QString email = TestServer::uniqueEmail(u"aging"_s);
        QCOMPARE(signUp(email, u"secret12"_s).status, 200);
        // Confirmation happens before backdating, so the confirmed row is as old as the others.
        if (confirm)
            QCOMPARE(m_server.request("GET", m_server.lastLinkTo(email)).status, 303);
        // For daysOld 8 this gives "8 days", which $2::interval parses as an interval.
        const QByteArray age = QByteArray::number(daysOld) + " days";
        // created_at and confirmation_sent_at are moved back by the same interval, so whichever
        // one the expiry rule reads has the intended age.
        QVERIFY2(m_admin.value("update auth.users set created_at = now() - $2::interval, "
                               "confirmation_sent_at = now() - $2::interval where lower(email) = $1 "
                               "returning id",
                     { email.toUtf8(), age }),
            qPrintable(m_admin.error()));
        const std::optional<QByteArray> before = accountOf(email);
        // A non-empty id shows that the account exists before the sweep, so an empty result later
        // can only mean removal.
        QVERIFY(before && !before->isEmpty());

        // Any sign-up clears out what has expired.
        QCOMPARE(signUp(TestServer::uniqueEmail(u"passer-by"_s), u"secret12"_s).status, 200);
        // A removed account compares as an empty byte array (the coalesce default), not as
        // std::nullopt.
        QCOMPARE(accountOf(email), kept ? before : std::optional<QByteArray>(QByteArray()));
    }

    // A sign-up for a confirmed address answers as one for a new address does, and as slowly.
    void signUpTakesAsLongForAnAddressWithAnAccount()
    {
        // This is the fixture's signUp, not this class's. It returns a session for an account that
        // exists before the timing starts.
        const TestSession existing = m_server.signUp(u"taken"_s);
        QList<qint64> taken;
        QList<qint64> fresh;
        // Taken and fresh sign-ups alternate within each of five rounds, so a change in server
        // load affects both lists alike.
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(signUp(existing.email, u"secret12"_s).status, 200);
            taken.append(timer.nsecsElapsed());
            timer.restart();
            QCOMPARE(signUp(TestServer::uniqueEmail(u"fresh"_s), u"secret12"_s).status, 200);
            fresh.append(timer.nsecsElapsed());
        }
        // After sorting, index 2 of five is the median, which ignores two outliers on each side.
        // With a fresh median of 100 ms, a taken median of 60 ms passes (120 > 100) but 40 ms
        // fails (80 < 100).
        std::sort(taken.begin(), taken.end());
        std::sort(fresh.begin(), fresh.end());
        // The password hash dominates a sign-up; one that skips it answers many times faster.
        QVERIFY2(taken[2] * 2 > fresh[2],
            qPrintable(u"median %1 ms for a taken address, %2 ms for a new one"_s.arg(taken[2] / 1000000)
                           .arg(fresh[2] / 1000000)));
    }
};

QTEST_GUILESS_MAIN(TestServerSignUp)
#include "tst_server_sign_up.moc"
