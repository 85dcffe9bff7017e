/*
 * Loads the server's settings from an INI file with environment overrides, then validates them and
 * fills in derived values and generated secrets. Source looks each key up first as a TAVREL_
 * environment variable and then in the file. Its read overloads leave the target untouched when
 * neither has the key, so whatever a member held before load stays as its default. load reads the
 * settings in a fixed order, returns the first error text it meets and returns an empty string on
 * success. Generated keys are kept in secrets.ini under the data directory, so later starts reuse
 * them.
 */
#include "config/server_config.h"

#include "db/pg_conninfo.h"
#include "mail/mail_message.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Each character comes from the system generator and one of 62 symbols, so length 48 gives about
// 286 bits.
QString randomText(int length)
{
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    text.reserve(length);
    auto *rng = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        text.append(QChar::fromLatin1(alphabet.at(int(rng->bounded(alphabet.size())))));
    return text;
}

class Source
{
public:
    explicit Source(const QString &iniPath)
        : m_settings(iniPath, QSettings::IniFormat)
    { }

    QVariant value(const QString &key) const
    {
        // "auth/jwt_secret" becomes TAVREL_AUTH_JWT_SECRET; an empty variable counts as unset, so
        // the environment cannot blank out a file value.
        QString envName = u"TAVREL_"_s + QString(key).replace(u'/', u'_').toUpper();
        const QByteArray env = qgetenv(envName.toUtf8().constData());
        if (!env.isEmpty())
            return QString::fromUtf8(env);
        // An absent key gives an invalid QVariant, which every read overload treats as "keep the
        // current value".
        return m_settings.value(key);
    }

    void read(const QString &key, QString &target) const
    {
        const QVariant v = value(key);
        if (v.isValid())
            target = v.toString();
    }
    void read(const QString &key, QByteArray &target) const
    {
        const QVariant v = value(key);
        if (v.isValid())
            target = v.toString().toUtf8();
    }
    void read(const QString &key, int &target) const
    {
        const QVariant v = value(key);
        // Text that is not a number converts to 0 instead of keeping the default.
        if (v.isValid())
            target = v.toInt();
    }
    void read(const QString &key, qint64 &target) const
    {
        const QVariant v = value(key);
        if (v.isValid())
            target = v.toLongLong();
    }
    void read(const QString &key, bool &target) const
    {
        const QVariant v = value(key);
        if (v.isValid()) {
            const QString s = v.toString().toLower();
            // Any other text, such as "false", "no" or a typo, reads as false.
            target = s == "true"_L1 || s == "1"_L1 || s == "on"_L1 || s == "yes"_L1;
        }
    }
    void read(const QString &key, QStringList &target) const
    {
        const QVariant v = value(key);
        if (v.isValid())
            target = v.toString().split(u',', Qt::SkipEmptyParts);
    }

private:
    QSettings m_settings;
};

// Tokens are taken from the token endpoint without checking their signature, and keys are sent
// along with requests, which is sound only over TLS, or over loopback (a stand-in, a local model).
bool trustedEndpoint(const QString &url)
{
    const QUrl u(url);
    if (u.scheme() == "https"_L1 && !u.host().isEmpty())
        return true;
    const QHostAddress host(u.host());
    return u.scheme() == "http"_L1 && !host.isNull() && host.isLoopback();
}

// A provider's settings under auth/<name>_…; an error text when an enabled one is incomplete.
QString readProvider(const Source &s, const QString &name, OidcProviderConfig &provider)
{
    // For "google" the keys are auth/google_enabled, auth/google_client_id and so on.
    const QString prefix = u"auth/"_s + name + u'_';
    s.read(prefix + u"enabled"_s, provider.enabled);
    s.read(prefix + u"client_id"_s, provider.clientId);
    s.read(prefix + u"secret"_s, provider.secret);
    s.read(prefix + u"authorize_url"_s, provider.authorizeUrl);
    s.read(prefix + u"token_url"_s, provider.tokenUrl);
    // A disabled provider's fields are still read but never checked.
    if (!provider.enabled)
        return {};
    if (provider.clientId.isEmpty() || provider.secret.isEmpty())
        return prefix + u"client_id and "_s + prefix + u"secret are needed when "_s + prefix
            + u"enabled is set"_s;
    // authorize_url only needs a host and may use any scheme; only token_url must pass
    // trustedEndpoint.
    if (!QUrl(provider.authorizeUrl).isValid() || QUrl(provider.authorizeUrl).host().isEmpty())
        return prefix + u"authorize_url is not a URL"_s;
    if (!trustedEndpoint(provider.tokenUrl))
        return prefix + u"token_url must be an https URL (or http to a loopback address)"_s;
    return {};
}

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    // Unlike trustedEndpoint, this also accepts the name localhost.
    return host.compare("localhost"_L1, Qt::CaseInsensitive) == 0
        || (!address.isNull() && address.isLoopback());
}

// The relay under smtp/…; an error text when it is set up unsafely or incompletely.
QString readSmtp(const Source &s, SmtpConfig &smtp)
{
    s.read(u"smtp/host"_s, smtp.host);
    s.read(u"smtp/port"_s, smtp.port);
    s.read(u"smtp/user"_s, smtp.user);
    s.read(u"smtp/password"_s, smtp.password);
    s.read(u"smtp/from"_s, smtp.from);
    s.read(u"smtp/attempts"_s, smtp.attempts);
    s.read(u"smtp/retry_seconds"_s, smtp.retrySeconds);
    s.read(u"smtp/timeout_seconds"_s, smtp.timeoutSeconds);
    // Unset means starttls; the comparison is case-sensitive, so "TLS" is an error.
    QString security = u"starttls"_s;
    s.read(u"smtp/security"_s, security);
    if (security == "starttls"_L1)
        smtp.security = SmtpConfig::Security::StartTls;
    else if (security == "tls"_L1)
        smtp.security = SmtpConfig::Security::Tls;
    else if (security == "none"_L1)
        smtp.security = SmtpConfig::Security::None;
    else
        return u"smtp/security must be starttls, tls or none"_s;
    // Both values are clamped even when SMTP is off, so 0 or a negative value becomes 1.
    smtp.attempts = std::max(smtp.attempts, 1);
    smtp.timeoutSeconds = std::max(smtp.timeoutSeconds, 1);
    // The address and encryption checks apply only to a relay that is enabled().
    if (!smtp.enabled())
        return {};
    if (!MailMessage::isPlainAddress(smtp.from))
        return u"smtp/from must be the sender's e-mail address when smtp/host is set"_s;
    // Mails carry sign-in links, and a login would send the password as it is.
    if (smtp.security == SmtpConfig::Security::None && !isLoopbackHost(smtp.host))
        return u"smtp/security=none is allowed only to a relay on a loopback address: mails and the "
               "relay's password would cross the network unencrypted"_s;
    return {};
}

} // namespace

QString ServerConfig::load(const QString &iniPath)
{
    const Source s(iniPath);
    // The port goes through an int and is then cut to 16 bits, so 70000 becomes 4464.
    int portValue = port;
    s.read(u"server/bind"_s, bindAddress);
    s.read(u"server/port"_s, portValue);
    port = quint16(portValue);
    s.read(u"server/public_url"_s, publicUrl);
    s.read(u"server/data_dir"_s, dataDir);
    s.read(u"server/max_body_bytes"_s, maxBodyBytes);
    s.read(u"server/max_auth_body_bytes"_s, maxAuthBodyBytes);
    s.read(u"server/max_functions_body_bytes"_s, maxFunctionsBodyBytes);
    s.read(u"server/max_connections"_s, maxConnections);
    s.read(u"server/max_connections_per_address"_s, maxConnectionsPerAddress);
    s.read(u"server/trusted_proxies"_s, trustedProxies);
    s.read(u"database/url"_s, databaseUrl);
    s.read(u"database/admin_url"_s, databaseAdminUrl);
    s.read(u"database/password"_s, databasePassword);
    s.read(u"database/pool_size"_s, poolSize);
    s.read(u"database/max_waiting"_s, maxWaitingQueries);
    s.read(u"database/statement_timeout_ms"_s, statementTimeoutMs);
    s.read(u"auth/jwt_secret"_s, jwtSecret);
    s.read(u"auth/jwt_issuer"_s, jwtIssuer);
    s.read(u"auth/publishable_key"_s, publishableKey);
    s.read(u"auth/secret_key"_s, secretKey);
    s.read(u"auth/jwt_expiry"_s, jwtExpirySeconds);
    s.read(u"auth/confirm_email"_s, confirmEmail);
    s.read(u"auth/unconfirmed_expiry_days"_s, unconfirmedExpiryDays);
    s.read(u"auth/site_url"_s, siteUrl);
    s.read(u"auth/redirect_allow_list"_s, redirectAllowList);
    s.read(u"auth/outbox_dir"_s, outboxDir);
    s.read(u"auth/token_rate_limit"_s, tokenRateLimit);
    s.read(u"auth/sign_in_rate_limit"_s, signInRateLimit);
    s.read(u"auth/sign_in_account_rate_limit"_s, signInAccountRateLimit);
    s.read(u"auth/user_update_rate_limit"_s, userUpdateRateLimit);
    s.read(u"auth/authorize_rate_limit"_s, authorizeRateLimit);
    s.read(u"auth/max_user_metadata_bytes"_s, maxUserMetadataBytes);
    s.read(u"auth/test_provider_email"_s, testProviderEmail);
    s.read(u"auth/refresh_reuse_seconds"_s, refreshReuseSeconds);
    // google is checked before apple, and the first error returns before SMTP, realtime and AI
    // settings are read.
    for (const auto &[name, provider] :
        { std::pair { u"google"_s, &google }, std::pair { u"apple"_s, &apple } }) {
        const QString error = readProvider(s, name, *provider);
        if (!error.isEmpty())
            return error;
    }
    if (const QString error = readSmtp(s, smtp); !error.isEmpty())
        return error;
    s.read(u"realtime/idle_timeout_seconds"_s, realtimeIdleTimeoutSeconds);
    s.read(u"realtime/max_sockets"_s, realtimeMaxSockets);
    s.read(u"realtime/max_sockets_per_address"_s, realtimeMaxSocketsPerAddress);
    s.read(u"ai/provider"_s, aiProvider);
    s.read(u"ai/fixtures_file"_s, aiFixturesFile);
    s.read(u"ai/base_url"_s, aiBaseUrl);
    s.read(u"ai/model"_s, aiModel);
    s.read(u"ai/api_key"_s, aiApiKey);
    s.read(u"ai/timeout_seconds"_s, aiTimeoutSeconds);
    s.read(u"ai/max_request_characters"_s, aiMaxRequestCharacters);
    s.read(u"ai/daily_calls_per_user"_s, aiDailyCallsPerUser);
    s.read(u"ai/daily_characters_per_user"_s, aiDailyCharactersPerUser);
    s.read(u"ai/max_concurrent_calls"_s, aiMaxConcurrentCalls);

    if (dataDir.isEmpty())
        return u"server/data_dir is not set"_s;
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(dataDir))
        return u"cannot create the data dir "_s + dataDir;
    // The outbox default depends on dataDir, so it is derived only after dataDir was checked.
    if (outboxDir.isEmpty())
        outboxDir = dataDir + u"/outbox"_s;
    // A pool size of 0 or less becomes 1.
    if (poolSize < 1)
        poolSize = 1;

    // Generated secrets live apart from the operator's file so that file can stay shareable.
    const QString secretsPath = dataDir + u"/secrets.ini"_s;
    QSettings secrets(secretsPath, QSettings::IniFormat);
    // Only an empty setting is filled. The generated value is written only when the file lacks the
    // key, so restarts keep the first value. The generated argument is built on every call, even
    // when it is not used.
    auto ensure = [&](QString &target, const QString &key, const QString &generated) {
        if (!target.isEmpty())
            return;
        if (!secrets.contains(key))
            secrets.setValue(key, generated);
        target = secrets.value(key).toString();
    };
    // jwtSecret is a byte array, so it goes through QString to share ensure with the other keys.
    QString jwtSecretText = QString::fromUtf8(jwtSecret);
    ensure(jwtSecretText, u"jwt_secret"_s, randomText(48));
    jwtSecret = jwtSecretText.toUtf8();
    ensure(publishableKey, u"publishable_key"_s, u"sb_publishable_"_s + randomText(31));
    ensure(secretKey, u"secret_key"_s, u"sb_secret_"_s + randomText(32));
    // Passwords of other services are the operator's (or scripts/server's) to give; when the
    // settings leave them out, they may be kept in the secrets file too.
    auto keptSecret = [&](QByteArray &target, const QString &key) {
        // Unlike ensure, this only reads the secrets file and never writes a value into it.
        if (target.isEmpty())
            target = secrets.value(key).toString().toUtf8();
    };
    keptSecret(databasePassword, u"database_password"_s);
    keptSecret(smtp.password, u"smtp_password"_s);
    // sync writes the file before its permissions are narrowed to owner read and write, and
    // status() after sync reports any failed write.
    secrets.sync();
    QFile::setPermissions(secretsPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (secrets.status() != QSettings::NoError)
        return u"cannot write "_s + secretsPath;
    // A generated secret has 48 characters and passes; a shorter secret set by the operator fails
    // here.
    if (jwtSecret.size() < 32)
        return u"auth/jwt_secret must be at least 32 characters"_s;
    if (databaseUrl.isEmpty())
        return u"database/url is not set"_s;
    // A separately given password is merged into the URL; an empty result means pgconninfo could
    // not read it.
    if (!databasePassword.isEmpty()) {
        QString error;
        databaseUrl = pgconninfo::withPassword(databaseUrl, databasePassword, &error);
        if (databaseUrl.isEmpty())
            return u"database/url cannot be read: "_s + error;
    }
    // The key goes along with every model call; never name it (or the URL, which may carry it).
    if (aiProvider == "openai"_L1 && !aiBaseUrl.isEmpty() && !trustedEndpoint(aiBaseUrl))
        return u"ai/base_url must be an https URL (or http to a loopback address): the API key would "
               "cross the network unencrypted"_s;
    // An empty string tells the caller that loading succeeded.
    return {};
}
