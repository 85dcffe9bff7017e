/*
 * Integration tests for the mail the server sends when a sign-up or an e-mail change needs
 * confirming. Each relay test starts an SmtpSink, then a server from relayingServer pointed at the
 * sink's port and at a temporary outbox folder, and signs up an address. The sink records what
 * reached it, while the outbox folder and the server's log show what did not. Links are pulled out
 * of mail text with linkIn and followed through m_server, to prove that a mail's link still
 * confirms. The settings checks need no working relay: start() is expected to fail with a readable
 * error.
 */
#include "server_process.h"
#include "smtp_sink.h"
#include "test_server.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Login the server is given for the relay, compared with what the sink recorded.
constexpr char kRelayUser[] = "relay-user";
// Distinctive enough that any occurrence in a log or an error message can only come from the
// server printing it.
constexpr char kRelayPassword[] = "relay-password-3f9c1a";
// The From address; it is matched literally in the mail head.
constexpr char kSender[] = "noreply@tavrel.test";

QString linkIn(const QByteArray &mail)
{
    // Static, so the pattern is compiled once. It takes everything from "http" up to the first
    // whitespace, as long as that run contains /auth/v1/verify.
    static const QRegularExpression link(u"(http\\S+/auth/v1/verify\\S+)"_s);
    // A mail without such a link gives an empty string, since captured() of a failed match is
    // empty.
    return link.match(QString::fromUtf8(mail)).captured(1);
}

QString tokenOf(const QString &link)
{
    // The token query item of a link, searched for in the server's log.
    return QUrlQuery(QUrl(link)).queryItemValue(u"token"_s);
}

// The head of a mail, each line with its line end, starting with one.
QByteArray headOf(const QByteArray &mail)
{
    // Cuts after the \r\n that ends the last header and puts \r\n in front, so every header line,
    // the first too, sits between two line ends. For "From: a\r\nTo: b\r\n\r\nbody" the blank line
    // starts at 14, and left(16) keeps "From: a\r\nTo: b\r\n".
    return "\r\n" + mail.left(mail.indexOf("\r\n\r\n") + 2);
}

QStringList filesIn(const QString &dir)
{
    // Only regular files whose names end in .eml count.
    return QDir(dir).entryList({ u"*.eml"_s }, QDir::Files);
}

QByteArray onlyFileIn(const QString &dir)
{
    const QStringList files = filesIn(dir);
    // Zero mails or several give an empty result, which then fails the caller's header and link
    // checks.
    if (files.size() != 1)
        return {};
    QFile file(QDir(dir).filePath(files.first()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits of a file or folder, or -1.
int modeOf(const QString &path)
{
    struct stat info;
    // 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file-type
    // bits: for a plain file, 0100600 gives 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A port nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port. The listener closes when server goes out of scope
    // on return, so it is gone by the time the port is handed to the relay settings.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

// Confirmation and e-mail-change mails through an SMTP relay (a sink in this test), the outbox
// as what keeps a mail that cannot be relayed, and the addresses no mail can be sent to.
class TestServerMail : public QObject
{
    Q_OBJECT

private:
    // Used as the HTTP client, and as the server whose confirmation links are followed.
    TestServer m_server;

    // A server of the fixture's deployment that relays through the sink (without encryption:
    // the sink is on loopback). `changes` add settings or replace these.
    static std::unique_ptr<ServerProcess> relayingServer(
        const SmtpSink &sink, const QString &outbox, const QHash<QString, QString> &changes = {})
    {
        // A retry interval of 1 second keeps the retry tests within their timeouts.
        QHash<QString, QString> settings { { u"TAVREL_SMTP_HOST"_s, u"127.0.0.1"_s },
            { u"TAVREL_SMTP_PORT"_s, QString::number(sink.port()) }, { u"TAVREL_SMTP_SECURITY"_s, u"none"_s },
            { u"TAVREL_SMTP_USER"_s, QString::fromLatin1(kRelayUser) },
            { u"TAVREL_SMTP_PASSWORD"_s, QString::fromLatin1(kRelayPassword) },
            { u"TAVREL_SMTP_FROM"_s, QString::fromLatin1(kSender) },
            { u"TAVREL_SMTP_RETRY_SECONDS"_s, u"1"_s }, { u"TAVREL_AUTH_OUTBOX_DIR"_s, outbox } };
        // Keys in changes replace the defaults above, e.g. a TAVREL_SMTP_PORT that points at a
        // closed port.
        settings.insert(changes);
        return std::make_unique<ServerProcess>(settings);
    }

    HttpResult signUp(const QString &url, const QString &email)
    {
        // No token is sent. Both helpers use the same password, so an account signed up here can
        // sign in after confirming.
        return m_server.request("POST", url + u"/auth/v1/signup"_s, {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"correct horse"_s } }));
    }

    HttpResult passwordSignIn(const QString &url, const QString &email)
    {
        return m_server.request("POST", url + u"/auth/v1/token?grant_type=password"_s, {},
            jsonBytes(QJsonObject { { u"email"_s, email }, { u"password"_s, u"correct horse"_s } }));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
    }

    void relaysConfirmationAndEmailChangeMails()
    {
        SmtpSink sink;
        // The sink must be listening before relayingServer reads its port.
        QVERIFY(sink.listen());
        QTemporaryDir outbox;
        const auto server = relayingServer(sink, outbox.path());
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));

        const QString email = TestServer::uniqueEmail(u"relayed"_s);
        QCOMPARE(signUp(server->url(), email).status, 200);
        // The mail is relayed asynchronously after the 200, so the test polls for it.
        QTRY_COMPARE_WITH_TIMEOUT(sink.mails().size(), 1, 10000);
        const SmtpSink::Mail signUpMail = sink.mails().at(0);
        QCOMPARE(signUpMail.from, QString::fromLatin1(kSender));
        QCOMPARE(signUpMail.recipients, QStringList { email });
        QCOMPARE(signUpMail.user, QByteArray(kRelayUser));
        QCOMPARE(signUpMail.password, QByteArray(kRelayPassword));
        const QByteArray head = headOf(signUpMail.data);
        QVERIFY2(head.contains("\r\nFrom: noreply@tavrel.test\r\n"), head.constData());
        QVERIFY2(head.contains(QByteArray("\r\nTo: " + email.toUtf8() + "\r\n")), head.constData());
        QVERIFY2(head.contains("\r\nSubject: Confirm your sign-up\r\n"), head.constData());
        // Message-ID and Date are only checked for presence, since their values differ per mail.
        QVERIFY2(head.contains("\r\nMessage-ID: <"), head.constData());
        QVERIFY2(head.contains("\r\nDate: "), head.constData());
        // The relay took it: the outbox keeps no copy.
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(outbox.path()).isEmpty(), 5000);

        const QString link = linkIn(signUpMail.data);
        QVERIFY2(link.contains(u"type=signup"_s), signUpMail.data.constData());
        // The link is followed through the fixture server's client. The password sign-in right
        // after shows the account is usable.
        QCOMPARE(m_server.request("GET", link).status, 303);
        const HttpResult session = passwordSignIn(server->url(), email);
        QCOMPARE(session.status, 200);

        const QString next = TestServer::uniqueEmail(u"relayed-next"_s);
        // Asking to change the signed-in account's e-mail sends a second mail, to the new address.
        QCOMPARE(m_server
                     .request("PUT", server->url() + u"/auth/v1/user"_s,
                         session.object().value(u"access_token"_s).toString().toUtf8(),
                         jsonBytes(QJsonObject { { u"email"_s, next } }))
                     .status,
            200);
        QTRY_COMPARE_WITH_TIMEOUT(sink.mails().size(), 2, 10000);
        // The second mail recorded is expected to be the change mail.
        const SmtpSink::Mail changeMail = sink.mails().at(1);
        QCOMPARE(changeMail.recipients, QStringList { next });
        const QString changeLink = linkIn(changeMail.data);
        QVERIFY(changeLink.contains(u"type=email_change"_s));
        QCOMPARE(m_server.request("GET", changeLink).status, 303);
        // Signing in under the new address works once the change link has been followed.
        QCOMPARE(passwordSignIn(server->url(), next).status, 200);

        const QByteArray log = server->log();
        // The log must note the relay, but it must hold neither the relay password nor the token
        // of either link.
        QVERIFY2(log.contains("relayed mail"), log.constData());
        for (const QString &secret :
            { QString::fromLatin1(kRelayPassword), tokenOf(link), tokenOf(changeLink) })
            QVERIFY2(!log.contains(secret.toUtf8()), log.constData());
    }

    void retriesAMailTheRelayRefusedForNow()
    {
        SmtpSink sink;
        QVERIFY(sink.listen());
        // The first 2 recipient commands get 451, a temporary refusal, so the mail only goes
        // through on the third attempt, with retries one second apart.
        sink.refuseRecipients(2, 451);
        QTemporaryDir outbox;
        const auto server = relayingServer(sink, outbox.path());
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));

        const QString email = TestServer::uniqueEmail(u"retried"_s);
        QCOMPARE(signUp(server->url(), email).status, 200);
        // A longer timeout than elsewhere, to leave room for two retries.
        QTRY_COMPARE_WITH_TIMEOUT(sink.mails().size(), 1, 15000);
        QCOMPARE(sink.recipientsRefused(), 2);
        QCOMPARE(sink.mails().at(0).recipients, QStringList { email });
        // Once the mail is relayed, its outbox copy is removed.
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(outbox.path()).isEmpty(), 5000);
        const QByteArray log = server->log();
        QVERIFY2(log.contains("trying again"), log.constData());
        QVERIFY2(!log.contains(tokenOf(linkIn(sink.mails().at(0).data)).toUtf8()), log.constData());
    }

    void keepsInTheOutboxWhatTheRelayDidNotTake_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<bool>("relayListens");
        QTest::addColumn<int>("refusalCode");
        QTest::addColumn<int>("expectedRefusals"); // how many attempts reached the recipient
        // Every attempt is refused for now; after the last one the mail stays.
        QTest::newRow("refused for now, every time") << u"none"_s << true << 451 << 3;
        // A 5xx answer will not change: no more attempts.
        QTest::newRow("refused for good") << u"none"_s << true << 550 << 1;
        // closedPort() makes the connection fail, so no attempt reaches the recipient.
        QTest::newRow("relay unreachable") << u"none"_s << false << 0 << 0;
        // STARTTLS is required: a relay that does not offer it gets neither the login nor the mail.
        QTest::newRow("no STARTTLS offered") << u"starttls"_s << true << 0 << 0;
    }
    void keepsInTheOutboxWhatTheRelayDidNotTake()
    {
        QFETCH(QString, security);
        QFETCH(bool, relayListens);
        QFETCH(int, refusalCode);
        QFETCH(int, expectedRefusals);
        SmtpSink sink;
        QVERIFY(sink.listen());
        // 100 refusals is more than the 3 attempts allowed, so every attempt is refused.
        if (refusalCode)
            sink.refuseRecipients(100, refusalCode);
        QTemporaryDir outbox;
        // For the unreachable row the server is pointed at a port nothing listens on. With at most
        // 3 attempts, the 451 row sees exactly 3 refusals.
        const QString port = QString::number(relayListens ? sink.port() : closedPort());
        const auto server = relayingServer(sink, outbox.path(),
            { { u"TAVREL_SMTP_SECURITY"_s, security }, { u"TAVREL_SMTP_PORT"_s, port },
                { u"TAVREL_SMTP_ATTEMPTS"_s, u"3"_s } });
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));

        const QString email = TestServer::uniqueEmail(u"kept"_s);
        QCOMPARE(signUp(server->url(), email).status, 200);
        // The server logs this phrase when it gives up relaying. Polled for up to 20 s, since
        // attempts are a second apart.
        QTRY_VERIFY_WITH_TIMEOUT(server->log().contains("stays in the outbox"), 20000);
        QVERIFY(sink.mails().isEmpty());
        QCOMPARE(sink.recipientsRefused(), expectedRefusals);
        // With STARTTLS required but not offered, the server must not log in at all over the plain
        // connection.
        if (security == "starttls"_L1)
            QCOMPARE(sink.logins(), 0);

        // Nothing is lost: the outbox holds the mail, and its link confirms.
        const QByteArray kept = onlyFileIn(outbox.path());
        QVERIFY2(headOf(kept).contains(QByteArray("\r\nTo: " + email.toUtf8() + "\r\n")), kept.constData());
        const QString link = linkIn(kept);
        // The kept mail's link is followed directly, and it still confirms the account.
        QCOMPARE(m_server.request("GET", link).status, 303);
        QCOMPARE(passwordSignIn(server->url(), email).status, 200);
        const QByteArray log = server->log();
        QVERIFY2(!log.contains(kRelayPassword), log.constData());
        QVERIFY2(!log.contains(tokenOf(link).toUtf8()), log.constData());
    }

    void refusesUnsafeRelaySettings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("security");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("problem");
        const QString loopbackOnly = u"allowed only to a relay on a loopback address"_s;
        // Unencrypted relaying to a non-loopback address, or to any host name, is refused with the
        // same message.
        QTest::newRow("no encryption to another address")
            << u"192.0.2.10"_s << u"none"_s << QString::fromLatin1(kSender) << loopbackOnly;
        QTest::newRow("no encryption to a host name")
            << u"mail.example.org"_s << u"none"_s << QString::fromLatin1(kSender) << loopbackOnly;
        // A security value the server does not know.
        QTest::newRow("unknown security") << u"mail.example.org"_s << u"ssl"_s << QString::fromLatin1(kSender)
                                          << u"smtp/security must be"_s;
        QTest::newRow("no sender") << u"mail.example.org"_s << u"starttls"_s << QString() << u"smtp/from"_s;
        // A From that holds two addresses is refused as the sender.
        QTest::newRow("sender with a second address")
            << u"mail.example.org"_s << u"tls"_s << u"a@example.org,b@example.org"_s << u"smtp/from"_s;
    }
    void refusesUnsafeRelaySettings()
    {
        QFETCH(QString, host);
        QFETCH(QString, security);
        QFETCH(QString, from);
        QFETCH(QString, problem);
        SmtpSink sink;
        QTemporaryDir outbox;
        // The sink never listens: start() is expected to fail on the settings before any relay is
        // contacted.
        const auto server = relayingServer(sink, outbox.path(),
            { { u"TAVREL_SMTP_HOST"_s, host }, { u"TAVREL_SMTP_SECURITY"_s, security },
                { u"TAVREL_SMTP_FROM"_s, from } });
        QString error;
        QVERIFY(!server->start(&error));
        QVERIFY2(error.contains(problem), qPrintable(error));
        // The error text must not repeat the relay password, even though the password is in the
        // settings.
        QVERIFY2(!error.contains(QLatin1StringView(kRelayPassword)), qPrintable(error));
    }

    // Mails carry sign-in links: whatever the server creates is its user's alone from the start,
    // however the shell that started it set its umask.
    void createsItsFilesForItsUserAlone()
    {
        QTemporaryDir dir;
        const QString outbox = dir.filePath(u"mail/outbox"_s);
        ServerProcess server({ { u"TAVREL_AUTH_OUTBOX_DIR"_s, outbox } });
        // The started process inherits the umask, so 022 here would give 0755 folders and 0644
        // files to anything created with default modes. The 0700 and 0600 expected below show the
        // server sets the modes itself.
        const mode_t previous = umask(022);
        QString error;
        const bool started = server.start(&error);
        // Restored right after start, so the test process keeps its own umask.
        umask(previous);
        QVERIFY2(started, qPrintable(error));
        const QString email = TestServer::uniqueEmail(u"private"_s);
        QCOMPARE(signUp(server.url(), email).status, 200);
        // No SMTP settings are given here, and the sign-up mail is expected as one file in the
        // outbox.
        QCOMPARE(filesIn(outbox).size(), 1);

        // Neither mail nor mail/outbox existed before, so the server created both.
        QCOMPARE(modeOf(dir.filePath(u"mail"_s)), 0700);
        QCOMPARE(modeOf(outbox), 0700);
        QCOMPARE(modeOf(QDir(outbox).filePath(filesIn(outbox).first())), 0600);
        // A file the server writes into its data folder, held to the same rule.
        QCOMPARE(modeOf(QDir(server.dataDir()).filePath(u"listening"_s)), 0600);
    }

    // Addresses that could add a header, a recipient or an SMTP command never become an
    // account's: no mail could be sent to them safely.
    void refusesAddressesNoMailCanGoTo_data()
    {
        QTest::addColumn<QString>("email");
        QTest::newRow("bracket and comma") << u"a>,evil@example.com"_s;
        // U+2028 is a Unicode line separator.
        QTest::newRow("line separator") << u"a\u2028Bcc:evil@example.com"_s;
        QTest::newRow("control character") << u"a\u0001b@example.com"_s;
        QTest::newRow("quoted") << u"\"a\"@example.com"_s;
        QTest::newRow("colon") << u"bcc:a@example.com"_s;
    }
    void refusesAddressesNoMailCanGoTo()
    {
        QFETCH(QString, email);
        HttpResult r = signUp(m_server.url(), email);
        QCOMPARE(r.status, 400);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"validation_failed"_s);
        // No confirmation link was sent to the refused address.
        QVERIFY(m_server.lastLinkTo(email).isEmpty());

        // A fresh account tries to change its address to the same value.
        const TestSession user = m_server.signUp(u"renamed"_s);
        r = m_server.request("PUT", m_server.url() + u"/auth/v1/user"_s, user.accessToken,
            jsonBytes(QJsonObject { { u"email"_s, email } }));
        QCOMPARE(r.status, 400);
        QCOMPARE(r.object().value(u"error_code"_s).toString(), u"validation_failed"_s);
    }
};

QTEST_GUILESS_MAIN(TestServerMail)
#include "tst_server_mail.moc"
