#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// The signed-in user as the backend's user record describes it.
struct AuthUser
{
    QString id;
    QString email;
    // Invalid when the record has none or it cannot be read as a date-time.
    QDateTime lastSignInAt;
    // Set while an e-mail change waits for its confirmation.
    QString newEmail;
    QJsonObject userMetadata;

    // None when the object is not a user record (no id).
    static std::optional<AuthUser> fromJson(const QJsonObject &object);

    // The metadata entry "display_name" when it is text, trimmed; none when missing or blank.
    std::optional<QString> displayName() const;
};

// A session as the backend hands it out. `json` is the whole answer, kept as it came so that what
// is stored reads back the same.
struct AuthSession
{
    QString accessToken;
    QString refreshToken;
    qint64 expiresAt = 0; // seconds since the epoch
    AuthUser user;
    QJsonObject json;

    // None when a token or the user is missing. `nowSecs` fills in "expires_at" from
    // "expires_in" when the answer gives only the lifetime.
    static std::optional<AuthSession> fromJson(QJsonObject object, qint64 nowSecs);

    // The same session with a newer user record (after a user update).
    AuthSession withUser(const QJsonObject &userRecord) const;
};
