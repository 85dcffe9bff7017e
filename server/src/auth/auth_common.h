#pragma once

#include "db/pg_types.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QString>
#include <QUuid>

Q_DECLARE_LOGGING_CATEGORY(lcAuth)

// Small pieces the password and the PKCE flows of AuthService share.
namespace authcommon {

// How long a PKCE sign-in may take from /authorize to the code exchange.
constexpr int kFlowStateSeconds = 300;

// The window of the rate limits per client address.
constexpr int kRateWindowSeconds = 300;

// Whether auth.capped_metadata() refused user metadata over the size limit.
inline bool metadataRefused(const PgReply &reply)
{
    return !reply.ok() && reply.error->sqlState == "TV413";
}

inline PgValue text(const QString &s)
{
    return s.toUtf8();
}

// Auth work runs as the role that owns the auth schema, never as a request's role.
inline PgStatement authRole()
{
    return { "select set_config('role', 'supabase_auth_admin', true)", {} };
}

// 256 random bits, URL-safe: refresh tokens, link tokens, authorization codes.
inline QString randomToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Only this hash of a token is stored.
inline QByteArray tokenHash(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

inline bool validUuid(const QString &s)
{
    return s.size() == 36 && !QUuid::fromString(s).isNull();
}

} // namespace authcommon
