/*
 * Integration tests of sign-in through an external provider, using the authorization-code flow
 * with PKCE. initTestCase starts m_oauthServer with google and apple enabled, their authorize and
 * token URLs pointing at StandInProvider. StandInProvider is a small HTTP server in the test
 * process that answers each code exchange with an ID token built from the claims set just before.
 * A sign-in calls start() to get the provider page with its state and nonce, finish() to come back
 * with a code, and exchange() to trade the code sent to the app for a session. The recorded ID
 * tokens and every code in m_codes are later checked against the server's log by
 * secretsStayOutOfTheLog, which is declared last so that it runs after the sign-ins.
 */
#include "http/http_server.h"
#include "server_process.h"
#include "test_server.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Where the app wants the browser sent at the end. Callbacks of a known flow redirect here, with
// either a code or an error.
constexpr auto kRedirect = "http://127.0.0.1:4567/app-callback";

QByteArray base64Url(const QByteArray &bytes)
{
    // URL-safe alphabet without padding, the form that JWT segments and the S256 code challenge
    // use.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// A stand-in for the token endpoints of Google and Apple: each code exchange is answered with an
// ID token made of the claims the test set, and remembered. Its signature is junk on purpose:
// tokens come straight from the token endpoint and are not signature-checked.
class StandInProvider
{
public:
    StandInProvider()
        : m_server(
            HttpLimits {}, [this](HttpRequest r) { return answer(std::move(r)); },
            [](QTcpSocket *socket, const HttpRequest &) { socket->abort(); })
    {
        // Port 0 picks any free loopback port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString url() const { return u"http://127.0.0.1:%1"_s.arg(m_server.port()); }

    // Set by the test before the server calls the token endpoint; it is reused for every answer
    // until changed.
    QJsonObject claims; // of the next ID token
    // Anything but 200 makes answer() reply with an invalid_grant error.
    int status = 200; // of the next answer
    // Cleared by tests that count the exchanges.
    QList<QPair<QString, QUrlQuery>> exchanges; // path and form of each request
    QList<QByteArray> idTokens; // every ID token handed out

private:
    QCoro::Task<HttpResponse> answer(HttpRequest request)
    {
        // Recorded before the status check, so refused exchanges are counted too.
        exchanges.append({ request.path, QUrlQuery(QString::fromUtf8(request.body)) });
        if (status != 200)
            co_return HttpResponse::json(status,
                QJsonObject {
                    { u"error"_s, u"invalid_grant"_s }, { u"error_description"_s, u"bad code"_s } });
        // Header, payload and signature, each base64url, joined by dots; the payload is the
        // compact JSON of claims.
        const QByteArray idToken = base64Url(R"({"alg":"RS256","kid":"stand-in"})") + '.'
            + base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + '.'
            + base64Url("not a signature");
        // Kept so that the test can check no payload reaches the server's log.
        idTokens.append(idToken);
        co_return HttpResponse::json(200,
            QJsonObject { { u"access_token"_s, u"provider-access-token"_s }, { u"token_type"_s, u"Bearer"_s },
                { u"expires_in"_s, 3600 }, { u"id_token"_s, QString::fromLatin1(idToken) } });
    }

    HttpServer m_server;
};

// Per-provider values, used both to configure the server and to build or check what the provider
// sees.
struct ProviderTraits
{
    QString clientId;
    QByteArray secret;
    QString issuer;
};

} // namespace

// Sign-in with Google and Apple through the real authorization-code flow, against a stand-in
// provider on loopback. The test plays the browser: it follows /authorize to the provider's page
// and comes back to /callback as the provider would send it.
class TestServerOAuth : public QObject
{
    Q_OBJECT

private:
    TestServer m_server;
    StandInProvider m_provider;
    // One server process for the whole test case, set up for both providers; m_server's client is
    // used to talk to it.
    std::unique_ptr<ServerProcess> m_oauthServer;
    QHash<QString, ProviderTraits> m_traits;
    QStringList m_codes; // every authorization code handed out, to look for in the log

    // One sign-in that went as far as the provider's page.
    struct Started
    {
        QByteArray verifier;
        QUrl providerPage;
        QString state;
        QString nonce;
    };

    // Builds an /auth/v1 URL on m_oauthServer: auth("/callback") is the redirect_uri the provider
    // must be given.
    QString auth(const QString &path) const { return m_oauthServer->url() + u"/auth/v1"_s + path; }

    Started start(const QString &provider)
    {
        Started started;
        // Two random UUIDs give 32 bytes, which encode to 43 base64url characters.
        started.verifier = base64Url(QUuid::createUuid().toRfc4122() + QUuid::createUuid().toRfc4122());
        // S256: the challenge is the base64url of the verifier's SHA-256, 32 bytes giving 43
        // characters. Only the challenge goes to the server; the verifier is kept for exchange().
        const QByteArray challenge
            = base64Url(QCryptographicHash::hash(started.verifier, QCryptographicHash::Sha256));
        // Sent with an empty apikey, the way a browser arriving at the link carries no app key.
        const HttpResult r = m_server.request("GET",
            auth(u"/authorize?provider="_s + provider + u"&redirect_to="_s
                + QString::fromLatin1(QUrl::toPercentEncoding(QLatin1StringView(kRedirect)))
                + u"&code_challenge_method=s256&code_challenge="_s + QString::fromLatin1(challenge)),
            {}, {}, { { "apikey", QByteArray() } });
        // The server answers with a redirect to the provider's authorize page, and state and nonce
        // are read from its query.
        started.providerPage = QUrl(QString::fromUtf8(r.header("Location")));
        const QUrlQuery query(started.providerPage);
        started.state = query.queryItemValue(u"state"_s, QUrl::FullyDecoded);
        started.nonce = query.queryItemValue(u"nonce"_s, QUrl::FullyDecoded);
        return started;
    }

    // Claims Google or Apple would put into the ID token of this sign-in.
    QJsonObject claimsFor(const QString &provider, const Started &started, const QString &email,
        const QString &subject = QUuid::createUuid().toString(QUuid::Id128)) const
    {
        // Tokens are valid from now for 600 s. failuresLeadBackWithTheError moves exp 600 s into
        // the past to make one expired.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const ProviderTraits &traits = m_traits[provider];
        // The default subject is a new UUID on each call, so each call is a new identity at the
        // provider unless a test passes a subject to sign the same identity in again. The nonce
        // echoes the one from start().
        return { { u"iss"_s, traits.issuer }, { u"aud"_s, traits.clientId }, { u"sub"_s, subject },
            { u"email"_s, email },
            // Apple sends the flag as text.
            { u"email_verified"_s, provider == "apple"_L1 ? QJsonValue(u"true"_s) : QJsonValue(true) },
            { u"iat"_s, double(now) }, { u"exp"_s, double(now + 600) }, { u"nonce"_s, started.nonce } };
    }

    // The provider sending the browser back: a GET for Google, a form POST for Apple.
    HttpResult callback(const QString &provider, const QUrlQuery &params)
    {
        // Each callback carries an empty apikey, like the browser the provider redirects.
        const QList<QPair<QByteArray, QByteArray>> noKey { { "apikey", QByteArray() } };
        // google comes back by GET, with the parameters in the query.
        if (provider == "google"_L1)
            return m_server.request(
                "GET", auth(u"/callback?"_s + params.query(QUrl::FullyEncoded)), {}, {}, noKey);
        // apple comes back as a form POST, with the same encoded parameters in the body.
        return m_server.request("POST", auth(u"/callback"_s), {}, params.query(QUrl::FullyEncoded).toUtf8(),
            { { "apikey", QByteArray() }, { "Content-Type", "application/x-www-form-urlencoded" } });
    }

    HttpResult finish(const QString &provider, const Started &started, const QJsonObject &claims)
    {
        // Must be set before the callback: the server exchanges the code during the callback
        // request, and the provider answers with these claims.
        m_provider.claims = claims;
        // Each code is unique, so it can be looked for in the log.
        const QString code = u"provider-code-"_s + QUuid::createUuid().toString(QUuid::Id128);
        m_codes.append(code);
        QUrlQuery params;
        params.addQueryItem(u"code"_s, code);
        params.addQueryItem(u"state"_s, started.state);
        return callback(provider, params);
    }

    // Trades the code in the redirect back to the app for a session.
    HttpResult exchange(const HttpResult &redirect, const QByteArray &verifier)
    {
        // The code the server put into its redirect to the app, not the provider's code.
        const QString code = QUrlQuery(QUrl(QString::fromUtf8(redirect.header("Location"))))
                                 .queryItemValue(u"code"_s, QUrl::FullyDecoded);
        m_codes.append(code);
        // PKCE grant: the server is given the verifier that matches the challenge sent in start().
        return m_server.request("POST", auth(u"/token?grant_type=pkce"_s), {},
            jsonBytes(QJsonObject {
                { u"auth_code"_s, code }, { u"code_verifier"_s, QString::fromLatin1(verifier) } }));
    }

    HttpResult passwordSignIn(const QString &email, const QString &password)
    {
        return m_server.request("POST", auth(u"/token?grant_type=password"_s), {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, password } }));
    }
    // An account signed up with confirmation, confirmed through its mail, signed in.
    TestSession confirmedThroughTheLink()
    {
        // Signs up on the fixture server, follows the mailed link, then signs in on m_oauthServer.
        // The tests rely on the two servers sharing accounts.
        TestSession session;
        session.email = TestServer::uniqueEmail(u"proven"_s);
        m_server.request("POST", m_server.url() + u"/auth/v1/signup"_s, {},
            jsonBytes(QJsonObject { { u"email"_s, session.email }, { u"password"_s, u"correct horse"_s } }));
        // Replies are not checked here; the caller checks userId.
        m_server.request("GET", m_server.lastLinkTo(session.email));
        const QJsonObject signedIn = passwordSignIn(session.email, u"correct horse"_s).object();
        session.userId = signedIn.value(u"user"_s).toObject().value(u"id"_s).toString();
        session.refreshToken = signedIn.value(u"refresh_token"_s).toString();
        return session;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
        // Apple's client secret is an ES256 JWT the operator signs; the server passes it on as is.
        const QByteArray appleSecret = base64Url(R"({"alg":"ES256","kid":"KEY1234567"})") + '.'
            + base64Url(QJsonDocument(
                QJsonObject { { u"iss"_s, u"TEAM123456"_s }, { u"aud"_s, u"https://appleid.apple.com"_s },
                    { u"sub"_s, u"org.example.tavrel.signin"_s },
                    { u"exp"_s, double(QDateTime::currentSecsSinceEpoch() + 86400) } })
                            .toJson(QJsonDocument::Compact))
            + '.' + base64Url("apple-signature-part");
        // Client ids, secrets and issuers. google's secret is a plain string; apple's is the token
        // built above, valid for a day (86400 s).
        m_traits.insert(u"google"_s,
            { u"1234-tavrel.apps.googleusercontent.com"_s, "google-client-secret-x7",
                u"https://accounts.google.com"_s });
        m_traits.insert(
            u"apple"_s, { u"org.example.tavrel.signin"_s, appleSecret, u"https://appleid.apple.com"_s });

        QHash<QString, QString> settings;
        // Each provider gets its own setting prefix, e.g. TAVREL_AUTH_GOOGLE_CLIENT_ID, and its
        // authorize and token URLs sit under a /google or /apple path on the one StandInProvider,
        // so the path of each exchange tells the providers apart.
        for (const QString &provider : { u"google"_s, u"apple"_s }) {
            const QString prefix = u"TAVREL_AUTH_"_s + provider.toUpper() + u'_';
            settings.insert(prefix + u"ENABLED"_s, u"true"_s);
            settings.insert(prefix + u"CLIENT_ID"_s, m_traits[provider].clientId);
            settings.insert(prefix + u"SECRET"_s, QString::fromLatin1(m_traits[provider].secret));
            settings.insert(
                prefix + u"AUTHORIZE_URL"_s, m_provider.url() + u'/' + provider + u"/authorize"_s);
            settings.insert(prefix + u"TOKEN_URL"_s, m_provider.url() + u'/' + provider + u"/token"_s);
        }
        // A blank entry, as a trailing comma leaves, must not admit everything.
        settings.insert(
            u"TAVREL_AUTH_REDIRECT_ALLOW_LIST"_s, u"https://app.example/callback, ,tavrel://auth"_s);
        // Started once for all tests; its log is read at the end.
        m_oauthServer = std::make_unique<ServerProcess>(settings);
        QString error;
        QVERIFY2(m_oauthServer->start(&error), qPrintable(error));
    }

    void authorizeLeadsToTheProvider_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::newRow("google") << u"google"_s;
        QTest::newRow("apple") << u"apple"_s;
    }
    void authorizeLeadsToTheProvider()
    {
        QFETCH(QString, provider);
        const Started started = start(provider);
        // The page must be that provider's configured authorize URL.
        QCOMPARE(started.providerPage.adjusted(QUrl::RemoveQuery).toString(),
            m_provider.url() + u'/' + provider + u"/authorize"_s);
        const QUrlQuery query(started.providerPage);
        QCOMPARE(query.queryItemValue(u"client_id"_s, QUrl::FullyDecoded), m_traits[provider].clientId);
        // redirect_uri is this server's callback, which must match the one later sent in the code
        // exchange.
        QCOMPARE(query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), auth(u"/callback"_s));
        QCOMPARE(query.queryItemValue(u"response_type"_s), u"code"_s);
        QVERIFY(query.queryItemValue(u"scope"_s, QUrl::FullyDecoded).split(u' ').contains(u"email"_s));
        QVERIFY(!started.state.isEmpty());
        // state must be present, and the nonce must be at least 32 characters long.
        QVERIFY(started.nonce.size() >= 32);
        // Apple posts the answer back as a form when the e-mail is asked for.
        QCOMPARE(
            query.queryItemValue(u"response_mode"_s), provider == "apple"_L1 ? u"form_post"_s : QString());
        // The client secret never travels through the browser.
        QVERIFY(!query.hasQueryItem(u"client_secret"_s));
        QVERIFY(!started.providerPage.toString().contains(QString::fromLatin1(m_traits[provider].secret)));
    }

    // The same rows, one per provider.
    void signInCreatesTheUserAndTheCodeGivesASession_data() { authorizeLeadsToTheProvider_data(); }
    void signInCreatesTheUserAndTheCodeGivesASession()
    {
        QFETCH(QString, provider);
        const QString email = TestServer::uniqueEmail(provider);
        const QString subject = QUuid::createUuid().toString(QUuid::Id128);
        Started started = start(provider);
        // Cleared so that only this sign-in's exchange is counted.
        m_provider.exchanges.clear();
        // The address is given in upper case, and the user is expected to have it in lower case.
        const HttpResult back
            = finish(provider, started, claimsFor(provider, started, email.toUpper(), subject));
        // apple's callback is a POST, answered 303 so the browser follows with GET; google's GET
        // is answered 302.
        QCOMPARE(back.status, provider == "apple"_L1 ? 303 : 302);
        const QUrl location(QString::fromUtf8(back.header("Location")));
        QCOMPARE(location.adjusted(QUrl::RemoveQuery).toString(), QString::fromLatin1(kRedirect));
        QVERIFY2(QUrlQuery(location).hasQueryItem(u"code"_s), back.header("Location").constData());

        // The code went to the provider's token endpoint with our credentials.
        QCOMPARE(m_provider.exchanges.size(), 1);
        const auto &[path, form] = m_provider.exchanges.first();
        QCOMPARE(path, u'/' + provider + u"/token"_s);
        QCOMPARE(form.queryItemValue(u"grant_type"_s), u"authorization_code"_s);
        // m_codes.last() is the provider code that finish() just handed over.
        QCOMPARE(form.queryItemValue(u"code"_s), m_codes.last());
        QCOMPARE(form.queryItemValue(u"client_id"_s, QUrl::FullyDecoded), m_traits[provider].clientId);
        // The secret goes to the token endpoint in the form, the only place it may appear.
        QCOMPARE(form.queryItemValue(u"client_secret"_s, QUrl::FullyDecoded).toLatin1(),
            m_traits[provider].secret);
        QCOMPARE(form.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), auth(u"/callback"_s));

        const HttpResult session = exchange(back, started.verifier);
        QCOMPARE(session.status, 200);
        const QJsonObject user = session.object().value(u"user"_s).toObject();
        QCOMPARE(user.value(u"email"_s).toString(), email.toLower());
        // The provider marked the e-mail verified, so the account is confirmed.
        QVERIFY(!user.value(u"email_confirmed_at"_s).toString().isEmpty());
        QCOMPARE(user.value(u"app_metadata"_s).toObject().value(u"provider"_s).toString(), provider);
        const QJsonArray identities = user.value(u"identities"_s).toArray();
        QCOMPARE(identities.size(), 1);
        QCOMPARE(identities.first().toObject().value(u"provider"_s).toString(), provider);
        QCOMPARE(identities.first().toObject().value(u"id"_s).toString(), subject);
        const QByteArray access = session.object().value(u"access_token"_s).toString().toUtf8();
        QCOMPARE(m_server.request("GET", auth(u"/user"_s), access).status, 200);
        // The code is single-use, so a second exchange finds nothing.
        QCOMPARE(exchange(back, started.verifier).status, 404);

        // Signing in again finds the user through the identity, even under a new address.
        started = start(provider);
        // Same subject with a new e-mail: the user is matched by the identity, not by the address.
        const HttpResult again = finish(
            provider, started, claimsFor(provider, started, TestServer::uniqueEmail(u"moved"_s), subject));
        const QJsonObject sameUser = exchange(again, started.verifier).object().value(u"user"_s).toObject();
        QCOMPARE(sameUser.value(u"id"_s), user.value(u"id"_s));
    }

    void signInLinksAnAccountWithTheSameAddress_data()
    {
        QTest::addColumn<bool>("proven");
        QTest::newRow("address proven by the mailed link") << true;
        // Confirmed at once, the account's password may be anybody's who typed the address.
        QTest::newRow("confirmed at once") << false;
    }
    void signInLinksAnAccountWithTheSameAddress()
    {
        QFETCH(bool, proven);
        // proven means confirmed through the mailed link; otherwise m_server.signUp, which
        // confirms at once.
        const TestSession existing = proven ? confirmedThroughTheLink() : m_server.signUp(u"linked"_s);
        QVERIFY(!existing.userId.isEmpty());
        const Started started = start(u"google"_s);
        const HttpResult back = finish(u"google"_s, started, claimsFor(u"google"_s, started, existing.email));
        const HttpResult session = exchange(back, started.verifier);
        QCOMPARE(session.status, 200);
        const QJsonObject user = session.object().value(u"user"_s).toObject();
        QCOMPARE(user.value(u"id"_s).toString(), existing.userId);
        // The account keeps its e-mail identity and gains a google one, in that order.
        QCOMPARE(user.value(u"app_metadata"_s).toObject().value(u"providers"_s).toArray(),
            (QJsonArray { u"email"_s, u"google"_s }));
        QCOMPARE(user.value(u"identities"_s).toArray().size(), 2);
        // The password keeps working only when the address was proven through the mail. Otherwise
        // it is dropped, and signing in with it gets 400.
        QCOMPARE(passwordSignIn(existing.email, u"correct horse"_s).status, proven ? 200 : 400);
        // Sessions opened with that password end with it.
        const HttpResult refreshed = m_server.request("POST", auth(u"/token?grant_type=refresh_token"_s), {},
            jsonBytes(QJsonObject { { u"refresh_token"_s, existing.refreshToken } }));
        // The refresh token from the password sign-in follows the same rule.
        QCOMPARE(refreshed.status, proven ? 200 : 400);
    }

    void signInToAnUnconfirmedAccountDropsItsPassword()
    {
        // Someone signed up with the address but never confirmed it; the address's owner now
        // signs in with Apple and must be the only one who can get in.
        const QString email = TestServer::uniqueEmail(u"squatted"_s);
        // Sign-up on the fixture server returns the new user, whose id must be the one the
        // provider sign-in reaches.
        const HttpResult signUp = m_server.request("POST", m_server.url() + u"/auth/v1/signup"_s, {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"chosen-by-someone"_s } }));
        QCOMPARE(signUp.status, 200);
        const QString link = m_server.lastLinkTo(email);
        QVERIFY(!link.isEmpty());

        const Started started = start(u"apple"_s);
        const HttpResult session
            = exchange(finish(u"apple"_s, started, claimsFor(u"apple"_s, started, email)), started.verifier);
        QCOMPARE(session.status, 200);
        QCOMPARE(session.object().value(u"user"_s).toObject().value(u"id"_s).toString(),
            signUp.object().value(u"id"_s).toString());
        QCOMPARE(passwordSignIn(email, u"chosen-by-someone"_s).object().value(u"error_code"_s).toString(),
            u"invalid_credentials"_s);
        // The pending confirmation link now leads to otp_expired.
        QVERIFY(m_server.request("GET", link).header("Location").contains("error_code=otp_expired"));
    }

    void redirectsGoOnlyToAllowedAddresses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("allowed path") << u"https://app.example/callback?from=mail"_s << true;
        // Paths below an allowed one are admitted by whole segments: callback/done passes,
        // callbacks does not.
        QTest::newRow("below the allowed path") << u"https://app.example/callback/done"_s << true;
        QTest::newRow("app scheme") << u"tavrel://auth/done"_s << true;
        // A host that only starts with app.example is refused.
        QTest::newRow("longer host") << u"https://app.example.evil.net/callback"_s << false;
        // Here app.example is user info, and the host is evil.net.
        QTest::newRow("host as user name") << u"https://app.example@evil.net/callback"_s << false;
        QTest::newRow("longer path segment") << u"https://app.example/callbacks"_s << false;
        QTest::newRow("other scheme") << u"http://app.example/callback"_s << false;
        // Scheme, host, port and path prefix must all match one entry.
        QTest::newRow("other port") << u"https://app.example:8443/callback"_s << false;
        QTest::newRow("unlisted host") << u"https://evil.net/callback"_s << false;
    }
    // An e-mail link that fails still leads back, so it shows where redirect_to may lead.
    void redirectsGoOnlyToAllowedAddresses()
    {
        QFETCH(QString, target);
        QFETCH(bool, admitted);
        // The token is unknown, so verification fails, and the server redirects to redirect_to if
        // that address is admitted.
        const HttpResult r = m_server.request("GET",
            auth(u"/verify?type=signup&token=unknown&redirect_to="_s
                + QString::fromLatin1(QUrl::toPercentEncoding(target))),
            {}, {}, { { "apikey", QByteArray() } });
        QCOMPARE(r.status, 303);
        const QUrl location(QString::fromUtf8(r.header("Location")));
        const QUrl expected(admitted ? target : u"http://127.0.0.1:3000"_s);
        // Queries are dropped on both sides, since the server adds its error parameters to the
        // redirect.
        QCOMPARE(location.adjusted(QUrl::RemoveQuery), expected.adjusted(QUrl::RemoveQuery));
    }

    void failuresLeadBackWithTheError_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("code");
        // Failures without a known flow lead here; a known flow's failures go to the app's
        // kRedirect.
        const QString site = u"http://127.0.0.1:3000"_s;
        const QString app = QString::fromLatin1(kRedirect);
        // An unknown state cannot be tied to any flow, so its failure cannot reach the app's
        // address.
        QTest::newRow("unknown state")
            << u"google"_s << u"state"_s << site << u"invalid_request"_s << u"bad_oauth_state"_s;
        QTest::newRow("provider error")
            << u"google"_s << u"provider error"_s << app << u"access_denied"_s << u"bad_oauth_callback"_s;
        QTest::newRow("provider error, form post")
            << u"apple"_s << u"provider error"_s << app << u"access_denied"_s << u"bad_oauth_callback"_s;
        QTest::newRow("no code") << u"google"_s << u"no code"_s << app << u"invalid_request"_s
                                 << u"bad_oauth_callback"_s;
        // The provider refusing the code exchange is a server_error with its own code,
        // unexpected_failure.
        QTest::newRow("token endpoint refuses")
            << u"google"_s << u"refused"_s << app << u"server_error"_s << u"unexpected_failure"_s;
        QTest::newRow("wrong audience")
            << u"google"_s << u"aud"_s << app << u"server_error"_s << u"bad_oauth_callback"_s;
        QTest::newRow("wrong audience, apple")
            << u"apple"_s << u"aud"_s << app << u"server_error"_s << u"bad_oauth_callback"_s;
        QTest::newRow("expired") << u"google"_s << u"exp"_s << app << u"server_error"_s
                                 << u"bad_oauth_callback"_s;
        QTest::newRow("expired, apple")
            << u"apple"_s << u"exp"_s << app << u"server_error"_s << u"bad_oauth_callback"_s;
        QTest::newRow("wrong issuer")
            << u"google"_s << u"iss"_s << app << u"server_error"_s << u"bad_oauth_callback"_s;
        QTest::newRow("wrong nonce") << u"apple"_s << u"nonce"_s << app << u"server_error"_s
                                     << u"bad_oauth_callback"_s;
        // The one claim fault answered with access_denied instead of server_error.
        QTest::newRow("unverified e-mail") << u"google"_s << u"unverified"_s << app << u"access_denied"_s
                                           << u"provider_email_needs_verification"_s;
    }
    void failuresLeadBackWithTheError()
    {
        QFETCH(QString, provider);
        QFETCH(QString, fault);
        QFETCH(QString, target);
        QFETCH(QString, error);
        QFETCH(QString, code);
        const QString email = TestServer::uniqueEmail(u"refused"_s);
        const Started started = start(provider);
        QJsonObject claims = claimsFor(provider, started, email);
        // Each fault changes one claim of an otherwise valid set.
        if (fault == "aud"_L1)
            claims.insert(u"aud"_s, u"someone-else.apps.googleusercontent.com"_s);
        else if (fault == "exp"_L1)
            claims.insert(u"exp"_s, double(QDateTime::currentSecsSinceEpoch() - 600));
        else if (fault == "iss"_L1)
            claims.insert(u"iss"_s, u"https://accounts.example.com"_s);
        else if (fault == "nonce"_L1)
            claims.insert(u"nonce"_s, u"a-nonce-from-another-sign-in-00000000"_s);
        else if (fault == "unverified"_L1)
            claims.insert(u"email_verified"_s, false);
        // Only the refused row makes the token endpoint answer 400.
        m_provider.status = fault == "refused"_L1 ? 400 : 200;

        QUrlQuery params;
        // A fresh UUID is a state the server never handed out.
        params.addQueryItem(u"state"_s,
            fault == "state"_L1 ? QUuid::createUuid().toString(QUuid::WithoutBraces) : started.state);
        if (fault == "provider error"_L1) {
            params.addQueryItem(u"error"_s, u"access_denied"_s);
            // Already percent-encoded: QUrlQuery keeps %20 as it is, so the fully decoded
            // description read back below is "The user cancelled".
            params.addQueryItem(u"error_description"_s, u"The%20user%20cancelled"_s);
        } else if (fault != "no code"_L1) {
            params.addQueryItem(u"code"_s, u"provider-code-"_s + QUuid::createUuid().toString(QUuid::Id128));
        }
        m_provider.claims = claims;
        const HttpResult back = callback(provider, params);
        // Reset at once, before any check below can end the test early and leave later tests with
        // a refusing provider.
        m_provider.status = 200;

        QVERIFY(back.status == 302 || back.status == 303);
        const QUrl location(QString::fromUtf8(back.header("Location")));
        QCOMPARE(location.adjusted(QUrl::RemoveQuery).toString(), target);
        const QUrlQuery query(location);
        QCOMPARE(query.queryItemValue(u"error"_s, QUrl::FullyDecoded), error);
        QCOMPARE(query.queryItemValue(u"error_code"_s, QUrl::FullyDecoded), code);
        QVERIFY(!query.queryItemValue(u"error_description"_s).isEmpty());
        // No code goes to the app on failure.
        QVERIFY(!query.hasQueryItem(u"code"_s));
        if (fault == "provider error"_L1)
            QCOMPARE(
                query.queryItemValue(u"error_description"_s, QUrl::FullyDecoded), u"The user cancelled"_s);

        // No account was made: the address is still free.
        const HttpResult signUp = m_server.request("POST", m_server.autoconfirmUrl() + u"/auth/v1/signup"_s,
            {}, jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"secret12"_s } }));
        // Signing up the address on the auto-confirming server succeeds, so the failed sign-in
        // made no account with it.
        QCOMPARE(signUp.status, 200);
        // That row's state never existed, so there is no flow whose end could be checked.
        if (fault == "state"_L1)
            return;
        // The flow is over: its state works no more.
        QUrlQuery retry;
        // A retry with the flow's real state and a new code: the failure has already used up the
        // state.
        retry.addQueryItem(u"state"_s, started.state);
        retry.addQueryItem(u"code"_s, u"another-code"_s);
        const QUrlQuery second(QUrl(QString::fromUtf8(callback(provider, retry).header("Location"))));
        QCOMPARE(second.queryItemValue(u"error_code"_s), u"bad_oauth_state"_s);
    }

    void secretsStayOutOfTheLog()
    {
        // Runs after all the sign-ins above, as QtTest runs slots in the order they are declared.
        const QByteArray log = m_oauthServer->log();
        // Shows the log holds entries from the sign-ins, so the absence checks below are run
        // against real content.
        QVERIFY2(log.contains("signed in with"), "the sign-ins above left no trace in the log");
        // Client secrets, both provider and app codes, the access token the provider returned, and
        // each ID token's payload must all be absent from the log.
        for (const ProviderTraits &traits : std::as_const(m_traits))
            QVERIFY(!log.contains(traits.secret));
        for (const QString &code : std::as_const(m_codes))
            QVERIFY2(!log.contains(code.toUtf8()), qPrintable(code));
        QVERIFY(!log.contains("provider-access-token"));
        // split('.').at(1) is the base64url payload, the part that carries the e-mail and the
        // nonce.
        for (const QByteArray &idToken : std::as_const(m_provider.idTokens))
            QVERIFY(!log.contains(idToken.split('.').at(1)));
    }
};

QTEST_GUILESS_MAIN(TestServerOAuth)
#include "tst_server_oauth.moc"
