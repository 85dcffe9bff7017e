/*
 * Reads the backend's user and session answers into typed values while keeping the session's full
 * JSON. AuthSession::fromJson both checks an answer and, through withUser, rebuilds a session
 * around a newer user record.
 */
#include "platform/supabase/auth_session.h"

using namespace Qt::Literals::StringLiterals;

std::optional<AuthUser> AuthUser::fromJson(const QJsonObject &object)
{
    const QString id = object.value("id"_L1).toString();
    if (id.isEmpty())
        return std::nullopt;
    return AuthUser {
        .id = id,
        .email = object.value("email"_L1).toString(),
        .lastSignInAt
        = QDateTime::fromString(object.value("last_sign_in_at"_L1).toString(), Qt::ISODateWithMs),
        .newEmail = object.value("new_email"_L1).toString(),
        .userMetadata = object.value("user_metadata"_L1).toObject(),
    };
}

std::optional<QString> AuthUser::displayName() const
{
    const QJsonValue entry = userMetadata.value("display_name"_L1);
    const QString name = entry.isString() ? entry.toString().trimmed() : QString();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

std::optional<AuthSession> AuthSession::fromJson(QJsonObject object, qint64 nowSecs)
{
    std::optional<AuthUser> user = AuthUser::fromJson(object.value("user"_L1).toObject());
    const QString accessToken = object.value("access_token"_L1).toString();
    const QString refreshToken = object.value("refresh_token"_L1).toString();
    if (!user || accessToken.isEmpty() || refreshToken.isEmpty())
        return std::nullopt;
    // When only a lifetime is given, the absolute expiry is written into json itself, so a stored
    // session keeps it: nowSecs 1000 with expires_in 600 gives 1600, and with neither key the
    // lifetime is 3600.
    if (!object.value("expires_at"_L1).isDouble())
        object.insert("expires_at"_L1, nowSecs + object.value("expires_in"_L1).toInteger(3600));
    return AuthSession {
        .accessToken = accessToken,
        .refreshToken = refreshToken,
        .expiresAt = object.value("expires_at"_L1).toInteger(),
        .user = std::move(*user),
        .json = object,
    };
}

AuthSession AuthSession::withUser(const QJsonObject &userRecord) const
{
    QJsonObject updated = json;
    updated.insert("user"_L1, userRecord);
    // A session built by fromJson already holds a numeric expires_at, so the second argument is
    // not used for it; a record without an id leaves the current session unchanged.
    return fromJson(updated, expiresAt).value_or(*this);
}
