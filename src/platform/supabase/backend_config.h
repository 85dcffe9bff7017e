#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>
#include <variant>

// Where the backend is and the key the app presents to it. Only a publishable key is accepted: a
// secret key bypasses row-level security and must never ship inside an app.
struct BackendConfig
{
    enum class Problem
    {
        MalformedUrl,
        MalformedKey,
    };

    // The project address without a trailing slash, e.g. "https://abc.supabase.co".
    QUrl url;
    QString publishableKey;

    static std::variant<BackendConfig, Problem> parse(const QString &url, const QString &key);

    // What every call presents: the key, and the user's access token (the key when empty).
    QList<std::pair<QByteArray, QByteArray>> headers(const QByteArray &bearer) const;

    // "https://abc.supabase.co/auth/v1" + path.
    QUrl endpoint(const QString &path) const;
    // Where the session is kept: "sb-" + the first label of the host + "-auth-token".
    QString sessionKey() const;
};
