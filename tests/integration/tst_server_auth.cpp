/*
 * Drives the server's auth endpoints over HTTP against the shared fixture and checks status codes,
 * error codes and body shapes. Helpers build URLs for two fixture servers, one that requires
 * e-mail confirmation and one that confirms sign-ups at once, and send password, refresh and PKCE
 * requests. Other helpers start extra server processes behind a trusted local proxy with low rate
 * limits. Accounts and limit counts live in one database that all these servers share, so tests
 * use unique addresses and random forwarded client addresses, and some read or write that database
 * directly through AdminSql.
 */
#include "admin_sql.h"
#include "auth/jwt.h"
#include "server_process.h"
#include "test_server.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// The auth API as the app's backend client speaks it: sessions, errors and their shapes.
class TestServerAuth : public QObject
{
    Q_OBJECT

private:
    // The shared fixture. Its request() also reaches the extra servers these tests start, by full
    // URL.
    TestServer m_server;

    // auth() targets the fixture server that requires e-mail confirmation, and autoAuth() the one
    // that confirms sign-ups at once; both add the /auth/v1 prefix.
    QString auth(const QString &path) const { return m_server.url() + u"/auth/v1"_s + path; }
    QString autoAuth(const QString &path) const { return m_server.autoconfirmUrl() + u"/auth/v1"_s + path; }

    // Password sign-in on the confirming server. The result is returned unchecked, so tests can
    // assert refusals as well as successes.
    HttpResult passwordSignIn(const QString &email, const QString &password)
    {
        return m_server.request("POST", auth(u"/token?grant_type=password"_s), {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, password } }));
    }
    // Trades a refresh token for a new session on the confirming server.
    HttpResult refresh(const QString &token)
    {
        return m_server.request("POST", auth(u"/token?grant_type=refresh_token"_s), {},
            jsonBytes(QJsonObject { { u"refresh_token"_s, token } }));
    }
    // PKCE S256 challenge: the SHA-256 digest of the verifier in unpadded base64url, so its 32
    // bytes always become 43 characters.
    static QByteArray challengeOf(const QByteArray &verifier)
    {
        return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    }
    // A PKCE sign-up on the server that requires confirmation, as the client sends it.
    HttpResult pkceSignUp(const QString &email, const QByteArray &verifier)
    {
        return m_server.request("POST",
            auth(u"/signup?redirect_to=http%3A%2F%2F127.0.0.1%3A4567%2Fwelcome"_s), {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"secret12"_s },
                { u"code_challenge"_s, QString::fromLatin1(challengeOf(verifier)) },
                { u"code_challenge_method"_s, u"s256"_s } }));
    }
    // Both values go in the JSON body, and the verifier must hash to the challenge sent earlier.
    HttpResult exchangeCode(const QString &code, const QByteArray &verifier)
    {
        return m_server.request("POST", auth(u"/token?grant_type=pkce"_s), {},
            jsonBytes(QJsonObject {
                { u"auth_code"_s, code }, { u"code_verifier"_s, QString::fromLatin1(verifier) } }));
    }
    // A client address of its own, as a proxy in front names it. The limits count in the database
    // that every server of the fixture shares, so each test starts from nothing this way.
    static QByteArray freshClient()
    {
        // bounded(256) gives 0 to 255 and bounded(1, 255) gives 1 to 254, so the last octet is
        // never 0 or 255. That leaves 256 × 256 × 254 addresses, about 16.6 million, so two tests
        // rarely share a client.
        auto *random = QRandomGenerator::global();
        return "10." + QByteArray::number(random->bounded(256)) + '.'
            + QByteArray::number(random->bounded(256)) + '.' + QByteArray::number(random->bounded(1, 255));
    }
    // A server behind a proxy on this machine, with low limits.
    static std::unique_ptr<ServerProcess> startBehindProxy(QHash<QString, QString> settings)
    {
        // Trusting this machine as a proxy makes the server take the client address from
        // X-Forwarded-For, which the tests set. settings is taken by value, so the caller's hash
        // stays unchanged and can start a second server.
        settings.insert(u"TAVREL_SERVER_TRUSTED_PROXIES"_s, u"127.0.0.1"_s);
        auto server = std::make_unique<ServerProcess>(std::move(settings));
        QString error;
        // On failure the error is logged and null is returned; callers QVERIFY the pointer.
        if (!server->start(&error)) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        return server;
    }
    int signInAt(const ServerProcess &server, const QString &email, const QString &password,
        const QByteArray &forwardedFor)
    {
        // Sent through the fixture's client to the other server's URL, carrying the chosen client
        // address; only the status is kept.
        return m_server
            .request("POST", server.url() + u"/auth/v1/token?grant_type=password"_s, {},
                jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, password } }),
                { { "X-Forwarded-For", forwardedFor } })
            .status;
    }

    QByteArray signToken(QJsonObject claims) const
    {
        // An exp ten minutes ahead is added only when the claims lack one, so a test can sign a
        // token that has already expired.
        if (!claims.contains(u"exp"_s))
            claims.insert(u"exp"_s, double(QDateTime::currentSecsSinceEpoch() + 600));
        // Signed with the fixture's secret, so any refusal of such a token comes from its claims,
        // not its signature.
        return jwt::sign(claims, m_server.jwtSecret());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
    }

    void signUpWithoutConfirmationStartsASession()
    {
        const QString email = TestServer::uniqueEmail(u"auto"_s);
        // The data object becomes user_metadata, which is checked below.
        const HttpResult r = m_server.request("POST", autoAuth(u"/signup"_s), {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"secret1"_s },
                { u"data"_s, QJsonObject { { u"display_name"_s, u"Ada"_s } } } }));
        QCOMPARE(r.status, 200);
        const QJsonObject session = r.object();
        QCOMPARE(session.value(u"token_type"_s).toString(), u"bearer"_s);
        QCOMPARE(session.value(u"expires_in"_s).toInt(), 3600);
        // expires_at is absolute epoch seconds and lies after now.
        QVERIFY(session.value(u"expires_at"_s).toDouble() > QDateTime::currentSecsSinceEpoch());
        QVERIFY(!session.value(u"refresh_token"_s).toString().isEmpty());
        const QJsonObject user = session.value(u"user"_s).toObject();
        QCOMPARE(user.value(u"email"_s).toString(), email);
        QCOMPARE(user.value(u"aud"_s).toString(), u"authenticated"_s);
        QCOMPARE(user.value(u"user_metadata"_s).toObject().value(u"display_name"_s).toString(), u"Ada"_s);
        QCOMPARE(user.value(u"app_metadata"_s).toObject().value(u"provider"_s).toString(), u"email"_s);
        QVERIFY(!user.value(u"last_sign_in_at"_s).toString().isEmpty());

        // Verifying against the fixture's secret at the current time shows the access token is
        // signed and unexpired, and the claims below tie it to this user.
        const jwt::Verified token = jwt::verify(session.value(u"access_token"_s).toString().toUtf8(),
            m_server.jwtSecret(), QDateTime::currentSecsSinceEpoch());
        QVERIFY(token.claims.has_value());
        QCOMPARE(token.claims->value(u"sub"_s).toString(), user.value(u"id"_s).toString());
        QCOMPARE(token.claims->value(u"role"_s).toString(), u"authenticated"_s);
        QCOMPARE(token.claims->value(u"aud"_s).toString(), u"authenticated"_s);
        QCOMPARE(token.claims->value(u"iss"_s).toString(), m_server.jwtIssuer());
        QVERIFY(!token.claims->value(u"session_id"_s).toString().isEmpty());

        // The upper-cased address counts as the same one, so the second sign-up is refused with
        // 422.
        const HttpResult again = m_server.request("POST", autoAuth(u"/signup"_s), {},
            jsonBytes(QJsonObject { { u"email"_s, email.toUpper() }, { u"password"_s, u"secret1"_s } }));
        QCOMPARE(again.status, 422);
        QCOMPARE(again.object().value(u"error_code"_s).toString(), u"user_already_exists"_s);
    }

    void signUpWithConfirmationWaitsForTheLink()
    {
        const QString email = TestServer::uniqueEmail(u"confirm"_s);
        const QByteArray body
            = jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"secret12"_s } });
        // The confirming server answers 200 but with no session, only the time the mail went out.
        const HttpResult r = m_server.request("POST", auth(u"/signup"_s), {}, body);
        QCOMPARE(r.status, 200);
        QVERIFY(!r.object().contains(u"access_token"_s));
        QVERIFY(!r.object().value(u"confirmation_sent_at"_s).toString().isEmpty());

        const HttpResult early = passwordSignIn(email, u"secret12"_s);
        // Until the link is opened, the right password gives 400 with email_not_confirmed.
        QCOMPARE(early.status, 400);
        QCOMPARE(early.object().value(u"error_code"_s).toString(), u"email_not_confirmed"_s);

        // lastLinkTo reads the newest link in the fixture's mail outbox for that address.
        const QString link = m_server.lastLinkTo(email);
        QVERIFY2(!link.isEmpty(), "no confirmation mail in the outbox");
        const HttpResult confirmed = m_server.request("GET", link);
        // Opening the link redirects with 303, and on success the Location carries no error
        // parameter.
        QCOMPARE(confirmed.status, 303);
        QVERIFY(!confirmed.header("Location").contains("error="));
        const HttpResult reused = m_server.request("GET", link);
        // The link works once; opened again, it redirects with otp_expired.
        QVERIFY(reused.header("Location").contains("error_code=otp_expired"));

        QCOMPARE(passwordSignIn(email, u"secret12"_s).status, 200);

        // A second sign-up for a confirmed address looks like a first one and changes nothing.
        const HttpResult repeat = m_server.request("POST", auth(u"/signup"_s), {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"other-password"_s } }));
        QCOMPARE(repeat.status, 200);
        // The repeat answers 200 like a first sign-up, but with an empty identities array, and the
        // first password stays in force.
        QCOMPARE(repeat.object().value(u"identities"_s).toArray().size(), 0);
        QCOMPARE(passwordSignIn(email, u"secret12"_s).status, 200);
        QCOMPARE(passwordSignIn(email, u"other-password"_s).status, 400);
    }

    void pkceSignUpConfirmsThroughTheMailLink()
    {
        const QString email = TestServer::uniqueEmail(u"pkce"_s);
        // 112 bytes of 'e' with bytes 3 to 10 replaced by "12345678", so the length stays 112.
        const QByteArray verifier = QByteArray(112, 'e').replace(3, 8, "12345678");
        const HttpResult signUp = pkceSignUp(email, verifier);
        QCOMPARE(signUp.status, 200);
        QVERIFY(!signUp.object().contains(u"access_token"_s));

        const QString link = m_server.lastLinkTo(email);
        QVERIFY2(!link.isEmpty(), "no confirmation mail in the outbox");
        const HttpResult opened = m_server.request("GET", link);
        QCOMPARE(opened.status, 303);
        const QUrl back(QString::fromUtf8(opened.header("Location")));
        // With the query removed, Location equals the redirect_to sent at sign-up; the query
        // carries the PKCE code.
        QCOMPARE(back.adjusted(QUrl::RemoveQuery).toString(), u"http://127.0.0.1:4567/welcome"_s);
        const QString code = QUrlQuery(back).queryItemValue(u"code"_s);
        QVERIFY2(!code.isEmpty(), opened.header("Location").constData());

        // In the PKCE flow the mail link yields a code rather than a session, and only exchanging
        // the code with the verifier gives a session.
        const HttpResult session = exchangeCode(code, verifier);
        QCOMPARE(session.status, 200);
        const QJsonObject user = session.object().value(u"user"_s).toObject();
        QCOMPARE(user.value(u"email"_s).toString(), email);
        QVERIFY(!user.value(u"email_confirmed_at"_s).toString().isEmpty());
        const QByteArray access = session.object().value(u"access_token"_s).toString().toUtf8();
        // The new access token works on /user and names the same user id.
        QCOMPARE(
            m_server.request("GET", auth(u"/user"_s), access).object().value(u"id"_s), user.value(u"id"_s));
        QCOMPARE(refresh(session.object().value(u"refresh_token"_s).toString()).status, 200);

        const HttpResult again = exchangeCode(code, verifier);
        // The code is spent after one exchange, so a second one gets 404 with
        // flow_state_not_found.
        QCOMPARE(again.status, 404);
        QCOMPARE(again.object().value(u"error_code"_s).toString(), u"flow_state_not_found"_s);
        // The link is spent too, while the password keeps working.
        QVERIFY(m_server.request("GET", link).header("Location").contains("error_code=otp_expired"));
        QCOMPARE(passwordSignIn(email, u"secret12"_s).status, 200);
    }

    void pkceSignUpCodeNeedsTheNewestVerifier()
    {
        const QString email = TestServer::uniqueEmail(u"pkce-verifier"_s);
        const QByteArray first(64, 'f');
        const QByteArray second(64, 's');
        QCOMPARE(pkceSignUp(email, first).status, 200);
        // Signing up again before confirming sends a new link; the client then holds only the
        // second verifier.
        QCOMPARE(pkceSignUp(email, second).status, 200);
        // The newest link belongs to the second sign-up.
        const HttpResult opened = m_server.request("GET", m_server.lastLinkTo(email));
        const QString code
            = QUrlQuery(QUrl(QString::fromUtf8(opened.header("Location")))).queryItemValue(u"code"_s);
        QVERIFY(!code.isEmpty());

        const HttpResult wrong = exchangeCode(code, first);
        // The first verifier does not hash to the current challenge, so the exchange fails with
        // bad_code_verifier.
        QCOMPARE(wrong.status, 400);
        QCOMPARE(wrong.object().value(u"error_code"_s).toString(), u"bad_code_verifier"_s);
        // The failed exchange used the code up.
        QCOMPARE(exchangeCode(code, second).status, 404);
    }

    void pkceSignUpRejectsHalfAChallenge_data()
    {
        QTest::addColumn<QJsonObject>("pkce");
        const QString challenge = QString::fromLatin1(challengeOf("some verifier"));
        // Each row carries only half of a PKCE pair, an unknown method, or a three-character
        // challenge.
        QTest::newRow("challenge without method") << QJsonObject { { u"code_challenge"_s, challenge } };
        QTest::newRow("method without challenge")
            << QJsonObject { { u"code_challenge_method"_s, u"s256"_s } };
        QTest::newRow("unknown method")
            << QJsonObject { { u"code_challenge"_s, challenge }, { u"code_challenge_method"_s, u"sha1"_s } };
        QTest::newRow("short challenge")
            << QJsonObject { { u"code_challenge"_s, u"abc"_s }, { u"code_challenge_method"_s, u"plain"_s } };
    }
    void pkceSignUpRejectsHalfAChallenge()
    {
        QFETCH(QJsonObject, pkce);
        const QString email = TestServer::uniqueEmail(u"pkce-bad"_s);
        pkce.insert(u"email"_s, email);
        pkce.insert(u"password"_s, u"secret12"_s);
        // The row's fields are combined with a fresh address and a password and posted to the
        // confirming server.
        const HttpResult r = m_server.request("POST", auth(u"/signup"_s), {}, jsonBytes(pkce));
        QCOMPARE(r.status, 400);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"validation_failed"_s);
        // A refused sign-up must not leave a confirmation mail in the outbox.
        QVERIFY2(m_server.lastLinkTo(email).isEmpty(), "a refused sign-up sent a mail");
    }

    void signUpRejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Five characters are too short and give 422 weak_password, while the seven-character
        // "secret1" passes in the first sign-up test.
        QTest::newRow("short password")
            << R"({"email":"short@example.com","password":"12345"})"_ba << 422 << u"weak_password"_s;
        // 73 characters exceed the length limit and are refused as validation_failed with 400, not
        // as weak_password.
        QTest::newRow("73 characters")
            << QByteArray(R"({"email":"long@example.com","password":")" + QByteArray(73, 'x') + R"("})")
            << 400 << u"validation_failed"_s;
        QTest::newRow("no e-mail") << R"({"password":"secret12"})"_ba << 400 << u"validation_failed"_s;
        QTest::newRow("not an e-mail")
            << R"({"email":"nobody","password":"secret12"})"_ba << 400 << u"validation_failed"_s;
        // The body is cut off after the colon.
        QTest::newRow("malformed JSON") << R"({"email":)"_ba << 400 << u"bad_json"_s;
    }
    void signUpRejectsBadInput()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult r = m_server.request("POST", autoAuth(u"/signup"_s), {}, body);
        QCOMPARE(r.status, status);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), code);
        // Only weak_password carries a reasons list; for a short password it is exactly
        // ["length"].
        if (code == "weak_password"_L1) {
            const QJsonArray reasons
                = r.object().value(u"weak_password"_s).toObject().value(u"reasons"_s).toArray();
            QCOMPARE(reasons, QJsonArray { u"length"_s });
        }
    }

    void errorBodiesFollowTheVersionHeader()
    {
        const QByteArray body = jsonBytes(
            QJsonObject { { u"email"_s, u"nobody-here@example.com"_s }, { u"password"_s, u"whatever"_s } });
        // Without the version header, the error has the older shape: a numeric code, error_code
        // and msg.
        const HttpResult legacy = m_server.request("POST", auth(u"/token?grant_type=password"_s), {}, body);
        QCOMPARE(legacy.status, 400);
        QCOMPARE(legacy.object().value(u"code"_s).toInt(), 400);
        QCOMPARE(legacy.object().value(u"error_code"_s).toString(), u"invalid_credentials"_s);
        QCOMPARE(legacy.object().value(u"msg"_s).toString(), u"Invalid login credentials"_s);

        // With the header, code holds the string error code, msg becomes message, and the header
        // is echoed in the reply.
        const HttpResult versioned = m_server.request("POST", auth(u"/token?grant_type=password"_s), {}, body,
            { { "X-Supabase-Api-Version", "2024-01-01" } });
        QCOMPARE(versioned.status, 400);
        QCOMPARE(versioned.object().value(u"code"_s).toString(), u"invalid_credentials"_s);
        QCOMPARE(versioned.object().value(u"message"_s).toString(), u"Invalid login credentials"_s);
        QCOMPARE(versioned.header("X-Supabase-Api-Version"), "2024-01-01"_ba);
    }

    void passwordSignInFailsAlikeForWrongPasswordAndUnknownUser()
    {
        // signUp() gives a confirmed user whose password, as these tests use it, is "correct
        // horse".
        const TestSession user = m_server.signUp();
        const HttpResult wrong = passwordSignIn(user.email, u"not it"_s);
        const HttpResult unknown = passwordSignIn(TestServer::uniqueEmail(u"ghost"_s), u"correct horse"_s);
        QCOMPARE(wrong.status, 400);
        // The bodies are byte-identical, so the reply does not show whether an account exists for
        // the address.
        QCOMPARE(wrong.body, unknown.body);
        // An empty JSON object is refused with its own message.
        const HttpResult missing = m_server.request("POST", auth(u"/token?grant_type=password"_s), {}, "{}");
        QCOMPARE(missing.object().value(u"msg"_s).toString(), u"missing email or phone"_s);
        // Sign-in matches the address regardless of case.
        QCOMPARE(passwordSignIn(user.email.toUpper(), u"correct horse"_s).status, 200);
    }

    void apiKeyIsRequired()
    {
        // An empty apikey header counts as no key and gets a different message from a wrong key.
        const HttpResult missing
            = m_server.request("GET", auth(u"/user"_s), {}, {}, { { "apikey", QByteArray() } });
        QCOMPARE(missing.status, 401);
        QCOMPARE(missing.object().value(u"message"_s).toString(), u"No API key found in request"_s);
        const HttpResult wrong
            = m_server.request("GET", auth(u"/user"_s), {}, {}, { { "apikey", "sb_publishable_wrong" } });
        QCOMPARE(wrong.status, 401);
        QCOMPARE(wrong.object().value(u"message"_s).toString(), u"Invalid API key"_s);
    }

    void refreshRotatesAndDetectsReuse()
    {
        const TestSession user = m_server.signUp();
        // Each refresh issues a new refresh token for the same user.
        const HttpResult first = refresh(user.refreshToken);
        QCOMPARE(first.status, 200);
        const QString second = first.object().value(u"refresh_token"_s).toString();
        QVERIFY(second != user.refreshToken);
        QCOMPARE(first.object().value(u"user"_s).toObject().value(u"id"_s).toString(), user.userId);

        // Within the reuse interval the old token still yields a working session.
        const HttpResult concurrent = refresh(user.refreshToken);
        // The already rotated token still works within the reuse interval, and the token it yields
        // works too.
        QCOMPARE(concurrent.status, 200);
        QCOMPARE(refresh(concurrent.object().value(u"refresh_token"_s).toString()).status, 200);

        QThread::sleep(4); // the fixture's reuse interval is 3 s
        // Past the interval, using the old token counts as reuse.
        const HttpResult reused = refresh(user.refreshToken);
        QCOMPARE(reused.status, 400);
        QCOMPARE(reused.object().value(u"error_code"_s).toString(), u"refresh_token_already_used"_s);
        QCOMPARE(reused.object().value(u"msg"_s).toString(), u"Invalid Refresh Token: Already Used"_s);
        // Reuse ends the session: its newest token is gone as well.
        const HttpResult after = refresh(second);
        QCOMPARE(after.object().value(u"error_code"_s).toString(), u"refresh_token_not_found"_s);
        // The session's access token is refused as well, with session_not_found.
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), user.accessToken)
                     .object()
                     .value(u"error_code"_s)
                     .toString(),
            u"session_not_found"_s);

        // A token that was never issued is reported as not found, not as reused.
        QCOMPARE(refresh(u"never-issued"_s).object().value(u"error_code"_s).toString(),
            u"refresh_token_not_found"_s);
    }

    void bearerErrors_data()
    {
        QTest::addColumn<QByteArray>("bearer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Placeholder bearers such as "KEY" or "EXPIRED" are replaced in the test function. "none"
        // sends no bearer, and "garbage" is sent as written.
        QTest::newRow("none") << QByteArray() << 401 << u"no_authorization"_s;
        QTest::newRow("garbage") << "not.a.jwt"_ba << 403 << u"bad_jwt"_s;
        QTest::newRow("publishable key") << QByteArray("KEY") << 403 << u"bad_jwt"_s;
        QTest::newRow("expired") << QByteArray("EXPIRED") << 403 << u"bad_jwt"_s;
        QTest::newRow("other secret") << QByteArray("FORGED") << 403 << u"bad_jwt"_s;
        QTest::newRow("unknown user") << QByteArray("UNKNOWN") << 403 << u"user_not_found"_s;
        // Tokens of another purpose or issuer signed with the same secret are no access tokens.
        QTest::newRow("other audience") << QByteArray("AUDIENCE") << 403 << u"bad_jwt"_s;
        QTest::newRow("no audience") << QByteArray("NO AUDIENCE") << 403 << u"bad_jwt"_s;
        QTest::newRow("other issuer") << QByteArray("ISSUER") << 403 << u"bad_jwt"_s;
        QTest::newRow("no issuer") << QByteArray("NO ISSUER") << 403 << u"bad_jwt"_s;
    }
    void bearerErrors()
    {
        QFETCH(QByteArray, bearer);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Claims for a user id the server does not know, so only tokens that pass every check
        // reach user_not_found.
        QJsonObject claims { { u"sub"_s, u"00000000-0000-4000-8000-000000000001"_s },
            { u"role"_s, u"authenticated"_s }, { u"aud"_s, u"authenticated"_s },
            { u"iss"_s, m_server.jwtIssuer() } };
        // Claim edits come first, so the signing branch below signs the changed set.
        if (bearer == "AUDIENCE")
            claims.insert(u"aud"_s, u"email_link"_s);
        else if (bearer == "NO AUDIENCE")
            claims.remove(u"aud"_s);
        else if (bearer == "ISSUER")
            claims.insert(u"iss"_s, u"https://elsewhere.example/auth/v1"_s);
        else if (bearer == "NO ISSUER")
            claims.remove(u"iss"_s);
        if (bearer == "KEY") {
            bearer = m_server.publishableKey();
        } else if (bearer == "EXPIRED") {
            // exp is five seconds in the past, and signToken keeps it because exp is already set.
            claims.insert(u"exp"_s, double(QDateTime::currentSecsSinceEpoch() - 5));
            bearer = signToken(claims);
        } else if (bearer == "FORGED") {
            claims.insert(u"exp"_s, double(QDateTime::currentSecsSinceEpoch() + 60));
            // Signed with a different secret, so the signature check fails.
            bearer = jwt::sign(claims, "another secret of enough length, thirty-two+");
        } else if (bearer.startsWith("UNKNOWN") || bearer.contains("AUDIENCE") || bearer.contains("ISSUER")) {
            // contains("AUDIENCE") and contains("ISSUER") also catch the "NO ..." rows, so all
            // four claim cases get correctly signed tokens whose claims are what the server
            // rejects.
            bearer = signToken(claims);
        }
        const HttpResult r = m_server.request("GET", auth(u"/user"_s), bearer);
        QCOMPARE(r.status, status);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), code);
    }

    void updateUserMergesMetadataAndGuardsThePassword()
    {
        const TestSession user = m_server.signUp();
        // Metadata updates merge by key. After {display_name Bo, locale de} and then {display_name
        // null, theme 3}, the null drops display_name, locale stays, and the result is {locale de,
        // theme 3}.
        HttpResult r = m_server.request("PUT", auth(u"/user"_s), user.accessToken,
            jsonBytes(QJsonObject {
                { u"data"_s, QJsonObject { { u"display_name"_s, u"Bo"_s }, { u"locale"_s, u"de"_s } } } }));
        QCOMPARE(r.status, 200);
        r = m_server.request("PUT", auth(u"/user"_s), user.accessToken,
            jsonBytes(QJsonObject {
                { u"data"_s, QJsonObject { { u"display_name"_s, QJsonValue::Null }, { u"theme"_s, 3 } } } }));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object().value(u"user_metadata"_s).toObject(),
            (QJsonObject { { u"locale"_s, u"de"_s }, { u"theme"_s, 3 } }));

        r = m_server.request("PUT", auth(u"/user"_s), user.accessToken,
            jsonBytes(QJsonObject { { u"password"_s, u"correct horse"_s } }));
        // The unchanged password is refused with same_password.
        QCOMPARE(r.status, 422);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"same_password"_s);
        // A three-character password is refused with weak_password.
        r = m_server.request("PUT", auth(u"/user"_s), user.accessToken,
            jsonBytes(QJsonObject { { u"password"_s, u"abc"_s } }));
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"weak_password"_s);
    }

    void passwordChangeEndsOtherSessions()
    {
        const TestSession user = m_server.signUp();
        // A second session for the same user, opened by a password sign-in.
        const HttpResult other = passwordSignIn(user.email, u"correct horse"_s);
        const QByteArray otherToken = other.object().value(u"access_token"_s).toString().toUtf8();
        const HttpResult changed = m_server.request("PUT", auth(u"/user"_s), user.accessToken,
            jsonBytes(QJsonObject { { u"password"_s, u"battery staple"_s } }));
        QCOMPARE(changed.status, 200);
        // The session that changed the password stays valid.
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), user.accessToken).status, 200);
        // The other session's access token gets session_not_found, and its refresh token gets 400.
        QCOMPARE(
            m_server.request("GET", auth(u"/user"_s), otherToken).object().value(u"error_code"_s).toString(),
            u"session_not_found"_s);
        QCOMPARE(refresh(other.object().value(u"refresh_token"_s).toString()).status, 400);
        // The old password stops working.
        QCOMPARE(passwordSignIn(user.email, u"correct horse"_s).status, 400);
        QCOMPARE(passwordSignIn(user.email, u"battery staple"_s).status, 200);
    }

    void emailChangeWaitsForConfirmation()
    {
        const TestSession user = m_server.signUp();
        const TestSession taken = m_server.signUp();
        HttpResult r = m_server.request("PUT", auth(u"/user"_s), user.accessToken,
            jsonBytes(QJsonObject { { u"email"_s, taken.email } }));
        // An address already held by another user is refused with email_exists.
        QCOMPARE(r.status, 422);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"email_exists"_s);

        const QString next = TestServer::uniqueEmail(u"moved"_s);
        // The leading spaces are trimmed, so new_email equals next exactly.
        r = m_server.request("PUT", auth(u"/user"_s), user.accessToken,
            jsonBytes(QJsonObject { { u"email"_s, QString(u"  "_s + next) } }));
        QCOMPARE(r.status, 200);
        // Until the change is confirmed, email keeps the old address, the new one waits in
        // new_email, and signing in with the new one fails.
        QCOMPARE(r.object().value(u"email"_s).toString(), user.email);
        QCOMPARE(r.object().value(u"new_email"_s).toString(), next);
        QVERIFY(!r.object().value(u"email_change_sent_at"_s).toString().isEmpty());
        QCOMPARE(passwordSignIn(next, u"correct horse"_s).status, 400);

        const QString link = m_server.lastLinkTo(next);
        // The link sent to the new address is of type email_change, and opening it makes the new
        // address the one that signs in.
        QVERIFY(link.contains(u"type=email_change"_s));
        QCOMPARE(m_server.request("GET", link).status, 303);
        QCOMPARE(passwordSignIn(next, u"correct horse"_s).status, 200);
        QCOMPARE(
            m_server.request("GET", auth(u"/user"_s), user.accessToken).object().value(u"email"_s).toString(),
            next);
    }

    void emailChangeWithoutConfirmationTakesEffectAtOnce()
    {
        const TestSession user = m_server.signUp();
        const QString next = TestServer::uniqueEmail(u"moved-at-once"_s);
        const HttpResult r = m_server.request(
            "PUT", autoAuth(u"/user"_s), user.accessToken, jsonBytes(QJsonObject { { u"email"_s, next } }));
        // On the server that confirms at once, email changes straight away, with no pending fields
        // and no mail sent.
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object().value(u"email"_s).toString(), next);
        QVERIFY(!r.object().contains(u"new_email"_s));
        QVERIFY(!r.object().contains(u"email_change_sent_at"_s));
        QVERIFY2(m_server.lastLinkTo(next).isEmpty(), "a mail asked to confirm what needs no confirmation");
        const auto signIn = [&](const QString &email) {
            return m_server.request("POST", autoAuth(u"/token?grant_type=password"_s), {},
                jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"correct horse"_s } }));
        };
        QCOMPARE(signIn(next).status, 200);
        // The old address no longer signs in.
        QCOMPARE(signIn(user.email).status, 400);
        // The old address is free for someone else.
        QCOMPARE(
            m_server
                .request("POST", autoAuth(u"/signup"_s), {},
                    jsonBytes(QJsonObject { { u"email"_s, user.email }, { u"password"_s, u"secret12"_s } }))
                .status,
            200);
    }

    void logoutScopes()
    {
        const TestSession user = m_server.signUp();
        // Each call opens one more session for the same user and returns its access token.
        const auto another = [&] {
            return passwordSignIn(user.email, u"correct horse"_s)
                .object()
                .value(u"access_token"_s)
                .toString()
                .toUtf8();
        };
        const QByteArray second = another();
        const QByteArray third = another();

        // An unknown scope is refused with 400.
        QCOMPARE(m_server.request("POST", auth(u"/logout?scope=everything"_s), user.accessToken).status, 400);
        // scope=others ends every session of the user except the caller's: the caller still gets
        // 200, and second gets 403.
        QCOMPARE(m_server.request("POST", auth(u"/logout?scope=others"_s), user.accessToken).status, 204);
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), user.accessToken).status, 200);
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), second).status, 403);

        const QByteArray fourth = another();
        // scope=local ends only the calling session.
        QCOMPARE(m_server.request("POST", auth(u"/logout?scope=local"_s), fourth).status, 204);
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), fourth).status, 403);
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), user.accessToken).status, 200);

        const QByteArray fifth = another();
        // With no scope, logout ends every session of the user, including the first one and its
        // refresh token.
        QCOMPARE(m_server.request("POST", auth(u"/logout"_s), fifth).status, 204); // global by default
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), user.accessToken).status, 403);
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), third).status, 403);
        QCOMPARE(refresh(user.refreshToken).status, 400);
    }

    void pkceSignInThroughTheTestProvider()
    {
        // 112 bytes of 'a' with bytes 5 to 14 replaced by digits.
        const QByteArray verifier = QByteArray(112, 'a').replace(5, 10, "0123456789");
        const QByteArray challenge
            = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        const QString start
            = auth(u"/authorize?provider=google&redirect_to=http%3A%2F%2F127.0.0.1%3A4567%2Fcallback"
                   "&code_challenge="_s)
            + QString::fromLatin1(challenge) + u"&code_challenge_method=s256"_s;
        // The authorize request goes without an API key and still gets 302, to the fixture's test
        // provider page, whose URL carries the state.
        const HttpResult authorize = m_server.request("GET", start, {}, {}, { { "apikey", QByteArray() } });
        QCOMPARE(authorize.status, 302);
        const QUrl providerPage(QString::fromUtf8(authorize.header("Location")));
        const QString state = QUrlQuery(providerPage).queryItemValue(u"state"_s);
        QVERIFY(!state.isEmpty());
        // The provider page itself loads.
        QCOMPARE(m_server.request("GET", providerPage.toString()).status, 200);

        // The callback with that state redirects to redirect_to on port 4567, with a code in the
        // query.
        const HttpResult callback = m_server.request("GET", auth(u"/callback?state="_s + state));
        QCOMPARE(callback.status, 302);
        const QUrl back(QString::fromUtf8(callback.header("Location")));
        QCOMPARE(back.port(), 4567);
        const QString code = QUrlQuery(back).queryItemValue(u"code"_s);
        QVERIFY(!code.isEmpty());

        const QString exchange = auth(u"/token?grant_type=pkce"_s);
        // A wrong verifier is refused with bad_code_verifier.
        HttpResult r = m_server.request("POST", exchange, {},
            jsonBytes(QJsonObject { { u"auth_code"_s, code }, { u"code_verifier"_s, u"wrong"_s } }));
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"bad_code_verifier"_s);
        // A failed exchange used the code up, as the flow state is consumed once.
        r = m_server.request("POST", exchange, {},
            jsonBytes(QJsonObject {
                { u"auth_code"_s, code }, { u"code_verifier"_s, QString::fromLatin1(verifier) } }));
        QCOMPARE(r.status, 404);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"flow_state_not_found"_s);
    }

    void pkceCodeWorksOnce()
    {
        const QByteArray verifier(64, 'v');
        const QByteArray challenge
            = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        // No redirect_to is given, so the callback below leads to the site URL.
        const HttpResult authorize = m_server.request("GET",
            auth(u"/authorize?provider=apple&code_challenge_method=s256&code_challenge="_s)
                + QString::fromLatin1(challenge));
        const QString state
            = QUrlQuery(QUrl(QString::fromUtf8(authorize.header("Location")))).queryItemValue(u"state"_s);
        const HttpResult callback = m_server.request("GET", auth(u"/callback?state="_s + state));
        const QUrl back(QString::fromUtf8(callback.header("Location")));
        QVERIFY2(back.toString().startsWith(u"http://127.0.0.1:3000"_s),
            "without redirect_to the site URL is used");
        const QByteArray body
            = jsonBytes(QJsonObject { { u"auth_code"_s, QUrlQuery(back).queryItemValue(u"code"_s) },
                { u"code_verifier"_s, QString::fromLatin1(verifier) } });
        const HttpResult session = m_server.request("POST", auth(u"/token?grant_type=pkce"_s), {}, body);
        QCOMPARE(session.status, 200);
        QCOMPARE(session.object().value(u"user"_s).toObject().value(u"email"_s).toString(),
            m_server.testProviderEmail());
        // Replaying the exchange gives 404, and replaying the callback with the used state
        // redirects with an error.
        QCOMPARE(m_server.request("POST", auth(u"/token?grant_type=pkce"_s), {}, body).status, 404);
        QCOMPARE(m_server.request("GET", auth(u"/callback?state="_s + state))
                     .header("Location")
                     .contains("error="),
            true);
    }

    void authorizeRefusesUnknownProvidersAndMissingChallenges()
    {
        // An unsupported provider is refused with 400 even with a 50-character challenge, and a
        // supported provider without any challenge is refused too.
        QCOMPARE(m_server
                     .request("GET",
                         auth(u"/authorize?provider=github&code_challenge_method=s256&code_challenge="_s
                             + QString(50, u'c')))
                     .status,
            400);
        QCOMPARE(m_server.request("GET", auth(u"/authorize?provider=google"_s)).status, 400);
    }

    void rateLimitsOnSignInAndToken()
    {
        // A server of its own with per-client limits of 4 calls to /token and 2 sign-ins.
        const auto limited = startBehindProxy({ { u"TAVREL_AUTH_TOKEN_RATE_LIMIT"_s, u"4"_s },
            { u"TAVREL_AUTH_SIGN_IN_RATE_LIMIT"_s, u"2"_s } });
        QVERIFY(limited);
        const QByteArray client = freshClient();
        const auto post = [&](const QString &path, const QJsonObject &body) {
            return m_server.request("POST", limited->url() + u"/auth/v1"_s + path, {}, jsonBytes(body),
                { { "X-Forwarded-For", client } });
        };
        // This user signs up through the fixture server, not the limited one, so the sign-up is
        // not counted against this client.
        const TestSession user = m_server.signUp();
        const QJsonObject credentials { { u"email"_s, user.email }, { u"password"_s, u"correct horse"_s } };

        // Sign-ups and password sign-ins share the smaller limit, as each costs a bcrypt hash.
        const QString email = TestServer::uniqueEmail(u"limited"_s);
        QCOMPARE(post(u"/signup"_s, { { u"email"_s, email }, { u"password"_s, u"secret12"_s } }).status, 200);
        QCOMPARE(post(u"/token?grant_type=password"_s, credentials).status, 200);
        // The sign-up and the first sign-in used both slots of the sign-in limit, so the second
        // sign-in gets 429.
        HttpResult r = post(u"/token?grant_type=password"_s, credentials);
        QCOMPARE(r.status, 429);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"over_request_rate_limit"_s);
        QCOMPARE(r.object().value(u"msg"_s).toString(), u"Request rate limit reached"_s);
        // A further sign-up meets the same limit but is reported as an e-mail rate limit.
        r = post(u"/signup"_s,
            { { u"email"_s, TestServer::uniqueEmail(u"limited"_s) }, { u"password"_s, u"secret12"_s } });
        QCOMPARE(r.status, 429);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"over_email_send_rate_limit"_s);
        QCOMPARE(r.object().value(u"msg"_s).toString(), u"Email rate limit exceeded"_s);

        // Every /token call counts, whatever its grant and outcome: two so far, two more pass.
        QCOMPARE(
            post(u"/token?grant_type=refresh_token"_s, { { u"refresh_token"_s, u"unknown"_s } }).status, 400);
        // The refused sign-in still counted, so the failed refresh above was the third /token call
        // and this one is the fourth; the next is refused.
        QCOMPARE(
            post(u"/token?grant_type=refresh_token"_s, { { u"refresh_token"_s, user.refreshToken } }).status,
            200);
        r = post(u"/token?grant_type=refresh_token"_s, { { u"refresh_token"_s, u"unknown"_s } });
        QCOMPARE(r.status, 429);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"over_request_rate_limit"_s);
    }

    // Two servers on one database count together, per client as the trusted proxy names it.
    void rateLimitsHoldAcrossServersPerForwardedClient()
    {
        // startBehindProxy takes its own copy, so both servers get the same limit.
        const QHash<QString, QString> settings { { u"TAVREL_AUTH_SIGN_IN_RATE_LIMIT"_s, u"2"_s } };
        const auto one = startBehindProxy(settings);
        const auto two = startBehindProxy(settings);
        QVERIFY(one && two);
        const TestSession user = m_server.signUp();
        const QString password = u"correct horse"_s;
        const QByteArray client = freshClient();
        // The count is shared: two sign-ins, one on each server, use up the limit on both.
        QCOMPARE(signInAt(*one, user.email, password, client), 200);
        QCOMPARE(signInAt(*two, user.email, password, client), 200);
        QCOMPARE(signInAt(*one, user.email, password, client), 429);
        QCOMPARE(signInAt(*two, user.email, password, client), 429);
        // Another client behind the proxy counts apart; what a client writes into the header
        // itself (on the left of what the proxy adds) changes nothing.
        QCOMPARE(signInAt(*two, user.email, password, client + ", " + freshClient()), 200);
        // Only the rightmost entry of the header names the client. The line above ends in a fresh
        // address and passes; this one ends in the limited client and is refused.
        QCOMPARE(signInAt(*one, user.email, password, freshClient() + ", " + client), 429);
    }

    // Guesses at one account's password from many addresses still meet a limit.
    void passwordSignInsAreLimitedPerAccount()
    {
        const auto server = startBehindProxy({ { u"TAVREL_AUTH_SIGN_IN_ACCOUNT_RATE_LIMIT"_s, u"2"_s } });
        QVERIFY(server);
        const TestSession user = m_server.signUp();
        const TestSession other = m_server.signUp();
        // Each guess comes from a new address, so only the per-account count grows. Two failed
        // guesses reach the limit of 2, and the right password is then refused as well.
        QCOMPARE(signInAt(*server, user.email, u"guess one"_s, freshClient()), 400);
        QCOMPARE(signInAt(*server, user.email, u"guess two"_s, freshClient()), 400);
        QCOMPARE(signInAt(*server, user.email, u"correct horse"_s, freshClient()), 429);
        // The account is matched regardless of case, and another account is unaffected.
        QCOMPARE(signInAt(*server, user.email.toUpper(), u"correct horse"_s, freshClient()), 429);
        QCOMPARE(signInAt(*server, other.email, u"correct horse"_s, freshClient()), 200);
    }

    void userUpdatesAndAuthorizeAreLimited()
    {
        const auto server = startBehindProxy({ { u"TAVREL_AUTH_USER_UPDATE_RATE_LIMIT"_s, u"2"_s },
            { u"TAVREL_AUTH_AUTHORIZE_RATE_LIMIT"_s, u"2"_s } });
        QVERIFY(server);
        const TestSession user = m_server.signUp();
        const TestSession other = m_server.signUp();
        const auto update = [&](const TestSession &who) {
            return m_server.request("PUT", server->url() + u"/auth/v1/user"_s, who.accessToken,
                jsonBytes(QJsonObject { { u"data"_s, QJsonObject { { u"theme"_s, u"dark"_s } } } }));
        };
        // Both users send from this machine without a forwarded address, yet the other user's
        // update passes after the first user's third is refused, so this limit counts per user.
        QCOMPARE(update(user).status, 200);
        QCOMPARE(update(user).status, 200);
        const HttpResult refused = update(user);
        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.object().value(u"error_code"_s).toString(), u"over_request_rate_limit"_s);
        QCOMPARE(update(other).status, 200);

        const QByteArray client = freshClient();
        const auto authorize = [&](const QByteArray &from) {
            return m_server
                .request("GET",
                    server->url()
                        + u"/auth/v1/authorize?provider=google&code_challenge_method=s256&code_challenge="_s
                        + QString(50, u'c'),
                    {}, {}, { { "X-Forwarded-For", from } })
                .status;
        };
        // Authorize is limited per client address: the third call from one address is refused,
        // while a new address passes.
        QCOMPARE(authorize(client), 302);
        QCOMPARE(authorize(client), 302);
        QCOMPARE(authorize(client), 429);
        QCOMPARE(authorize(freshClient()), 302);
    }

    // Rows that only time makes useless go: sign-ins never finished, counts of ended windows.
    void staleRowsAreRemoved()
    {
        AdminSql sql;
        // AdminSql opens a direct database connection, and error() explains a failure.
        QVERIFY2(sql.isValid(), qPrintable(sql.error()));
        // Inserts a flow_state row for the given provider, created the given interval ago, and
        // returns its id, or an empty value if none came back.
        const auto flow = [&](const QByteArray &provider, const QByteArray &age) {
            return sql
                .value("insert into auth.flow_state (provider, code_challenge, code_challenge_method, "
                       "redirect_to, created_at) values ($1, 'c', 's256', 'http://127.0.0.1/', now() - "
                       "$2::interval) "
                       "returning id",
                    { provider, age })
                .value_or(QByteArray());
        };
        // The age limits differ by provider. The external provider's row of 2 hours goes while its
        // row of 10 minutes stays, and the email row of 3 days goes while that of 1 day stays.
        const QByteArrayList stale { flow("google", "2 hours"), flow("email", "3 days") };
        const QByteArrayList kept { flow("google", "10 minutes"), flow("email", "1 day") };
        // Two rate_limits rows: one whose window ended a minute ago and one still running for a
        // minute.
        QVERIFY(
            sql.value("insert into auth.rate_limits values ('test:ended', now() - interval '1 minute', 5), "
                      "('test:running', now() + interval '1 minute', 5)"));
        // Counts how many of the given ids still exist, passing them as one comma-joined parameter
        // that string_to_array splits.
        const auto remaining = [&](const QByteArrayList &ids) {
            return sql
                .value("select count(*) from auth.flow_state where id::text = any(string_to_array($1, ','))",
                    { ids.join(',') })
                .value_or(QByteArray());
        };

        ServerProcess server({}); // cleans up when it starts, then every minute
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        // Polls for up to 5 s while the newly started server runs its cleanup.
        QTRY_COMPARE_WITH_TIMEOUT(remaining(stale), "0"_ba, 5000);
        QCOMPARE(remaining(kept), "2"_ba);
        // Of the test buckets, only the running window survives.
        QTRY_COMPARE_WITH_TIMEOUT(
            sql.value("select string_agg(bucket, ',') from auth.rate_limits where bucket like 'test:%'")
                .value_or(QByteArray()),
            "test:running"_ba, 5000);
        // Removes the remaining test bucket, so the table keeps nothing from this test.
        sql.value("delete from auth.rate_limits where bucket like 'test:%'");
    }

    void userMetadataIsCapped()
    {
        // A server of its own with user_metadata capped at 100 bytes.
        ServerProcess server({ { u"TAVREL_AUTH_MAX_USER_METADATA_BYTES"_s, u"100"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const auto signUp = [&](const QJsonObject &data) {
            return m_server.request("POST", server.url() + u"/auth/v1/signup"_s, {},
                jsonBytes(QJsonObject { { u"email"_s, TestServer::uniqueEmail(u"meta"_s) },
                    { u"password"_s, u"secret12"_s }, { u"data"_s, data } }));
        };
        // A 200-character value alone exceeds 100 bytes, while 20 characters fit.
        HttpResult r = signUp({ { u"note"_s, QString(200, u'x') } });
        QCOMPARE(r.status, 400);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"validation_failed"_s);
        QCOMPARE(signUp({ { u"note"_s, QString(20, u'x') } }).status, 200);

        // The limit holds for what the metadata becomes, key by key.
        const TestSession user = m_server.signUp();
        const auto update = [&](const QJsonObject &data) {
            return m_server.request("PUT", server.url() + u"/auth/v1/user"_s, user.accessToken,
                jsonBytes(QJsonObject { { u"data"_s, data } }));
        };
        // The first update alone fits. Adding b would leave two 60-character values in the stored
        // metadata, over 100 bytes, so it is refused even though the request itself is small.
        QCOMPARE(update({ { u"a"_s, QString(60, u'a') } }).status, 200);
        r = update({ { u"b"_s, QString(60, u'b') } });
        QCOMPARE(r.status, 400);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"validation_failed"_s);
        const QJsonObject metadata
            = m_server.request("GET", server.url() + u"/auth/v1/user"_s, user.accessToken)
                  .object()
                  .value(u"user_metadata"_s)
                  .toObject();
        // The refused update left the metadata as it was.
        QCOMPARE(metadata, (QJsonObject { { u"a"_s, QString(60, u'a') } }));
        // Removing a with null in the same request makes room for b.
        QCOMPARE(update({ { u"a"_s, QJsonValue::Null }, { u"b"_s, QString(60, u'b') } }).status, 200);
    }

    void adminDeleteNeedsTheSecretKey()
    {
        const TestSession user = m_server.signUp();
        const QString path = auth(u"/admin/users/"_s + user.userId);
        // A user's own access token is not an admin token.
        HttpResult r = m_server.request("DELETE", path, user.accessToken);
        QCOMPARE(r.status, 403);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"not_admin"_s);
        // The publishable key as bearer is refused too.
        QCOMPARE(m_server.request("DELETE", path, m_server.publishableKey()).status, 403);
        // The secret key, sent as both bearer and apikey, deletes the user, and the reply is an
        // empty JSON object.
        r = m_server.request(
            "DELETE", path, m_server.secretKey(), {}, { { "apikey", m_server.secretKey() } });
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, "{}"_ba);
        // Deleting the same user again gives 404.
        QCOMPARE(
            m_server.request("DELETE", path, m_server.secretKey(), {}, { { "apikey", m_server.secretKey() } })
                .status,
            404);
        // The deleted user's access token now gets user_not_found.
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), user.accessToken)
                     .object()
                     .value(u"error_code"_s)
                     .toString(),
            u"user_not_found"_s);
    }
};

QTEST_GUILESS_MAIN(TestServerAuth)
#include "tst_server_auth.moc"
