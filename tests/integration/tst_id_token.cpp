/*
 * Checks the claim tests in idtoken::check. The claims start from a valid set, one row's changes
 * are applied, and the result is wrapped into a three-part token. The test then asserts either
 * claims with no problem text or a problem with no claims. A second group feeds in inputs that
 * cannot be read as a token and expects the "malformed" problem every time.
 */
#include "auth/id_token.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The fixed "now" passed to check. Expiry rows are set relative to it so the results do not depend
// on the wall clock.
constexpr qint64 kNow = 1'800'000'000;

// Builds header.payload.signature in base64url with no padding. The last segment is a constant,
// and the accepted rows show that check, with these options, accepts it, so these cases exercise
// only the claims.
QByteArray tokenWith(const QJsonObject &claims)
{
    constexpr auto encoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    return QByteArray(R"({"alg":"RS256"})").toBase64(encoding) + '.'
        + QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(encoding) + ".c2ln";
}

// A claim set that the options used in checksTheClaims accept: an expected issuer and audience, a
// subject, an expiry 300 s after kNow and the expected nonce.
QJsonObject goodClaims()
{
    return { { u"iss"_s, u"https://accounts.google.com"_s }, { u"aud"_s, u"our-client"_s },
        { u"sub"_s, u"1234567890"_s }, { u"exp"_s, double(kNow + 300) }, { u"nonce"_s, u"n-0123456789"_s } };
}

} // namespace

// The claim checks on an ID token from a provider's token endpoint.
class TestIdToken : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksTheClaims_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("accepted");
        // Builds a change of one key. A null value stands for removing that claim.
        const auto with = [](const QString &key, const QJsonValue &value) {
            return QJsonObject { { key, value } };
        };
        QTest::newRow("as issued") << QJsonObject {} << true;
        QTest::newRow("other spelling of the issuer") << with(u"iss"_s, u"accounts.google.com"_s) << true;
        QTest::newRow("foreign issuer") << with(u"iss"_s, u"https://evil.example"_s) << false;
        QTest::newRow("other audience") << with(u"aud"_s, u"their-client"_s) << false;
        QTest::newRow("audience list of one") << with(u"aud"_s, QJsonArray { u"our-client"_s }) << true;
        // With more than one audience, azp must name our client for the token to be accepted.
        QTest::newRow("audience list, issued to us") << QJsonObject {
            { u"aud"_s, QJsonArray { u"our-client"_s, u"their-client"_s } }, { u"azp"_s, u"our-client"_s }
        } << true;
        QTest::newRow("audience list, issued to another") << QJsonObject {
            { u"aud"_s, QJsonArray { u"our-client"_s, u"their-client"_s } }, { u"azp"_s, u"their-client"_s }
        } << false;
        QTest::newRow("audience list without us")
            << with(u"aud"_s, QJsonArray { u"their-client"_s }) << false;
        // The token expired 30 s ago and is accepted, while 120 s ago is refused, so the clock
        // leeway lies between those two.
        QTest::newRow("expired within the clock leeway") << with(u"exp"_s, double(kNow - 30)) << true;
        QTest::newRow("expired") << with(u"exp"_s, double(kNow - 120)) << false;
        QTest::newRow("no expiry") << with(u"exp"_s, QJsonValue::Null) << false;
        QTest::newRow("other nonce") << with(u"nonce"_s, u"n-9999999999"_s) << false;
        QTest::newRow("no nonce") << with(u"nonce"_s, QJsonValue::Null) << false;
        // An empty subject counts as missing.
        QTest::newRow("no subject") << with(u"sub"_s, u""_s) << false;
    }
    void checksTheClaims()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, accepted);
        QJsonObject claims = goodClaims();
        // Applies each change to goodClaims: a null value removes the key and any other value
        // overwrites it.
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it->isNull())
                claims.remove(it.key());
            else
                claims.insert(it.key(), *it);
        }
        // The options are the accepted issuer spellings, our client id, the expected nonce and the
        // current time.
        const idtoken::Checked checked = idtoken::check(tokenWith(claims),
            { { u"https://accounts.google.com"_s, u"accounts.google.com"_s }, u"our-client"_s, "n-0123456789",
                kNow });
        QCOMPARE(checked.claims.has_value(), accepted);
        // Success and failure are exclusive: problem text is set exactly when claims are absent.
        QCOMPARE(checked.problem.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(checked.claims->value(u"sub"_s).toString(), u"1234567890"_s);
    }

    void refusesWhatIsNoToken_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("two parts") << QByteArray("eyJhIjoxfQ.eyJhIjoxfQ");
        QTest::newRow("payload not base64") << QByteArray("eyJhIjoxfQ.!!!.c2ln");
        QTest::newRow("payload not an object") << QByteArray("eyJhIjoxfQ.WzEsMl0.c2ln");
    }
    void refusesWhatIsNoToken()
    {
        QFETCH(QByteArray, token);
        const idtoken::Checked checked
            = idtoken::check(token, { { u"https://accounts.google.com"_s }, u"our-client"_s, {}, kNow });
        QVERIFY(!checked.claims);
        QCOMPARE(checked.problem, u"the ID token is malformed"_s);
    }
};

QTEST_GUILESS_MAIN(TestIdToken)
#include "tst_id_token.moc"
