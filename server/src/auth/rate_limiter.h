#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// Counts events per key in a sliding window. Used per client address on the sign-in endpoints,
// whose password hashing is deliberately expensive.
class RateLimiter
{
public:
    RateLimiter(int limit, qint64 windowSeconds)
        : m_limit(limit)
        , m_windowMs(windowSeconds * 1000)
    { }

    // Records one event; false when the key is over its limit.
    bool allow(const QString &key)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QList<qint64> &times = m_events[key];
        while (!times.isEmpty() && times.first() <= now - m_windowMs)
            times.removeFirst();
        if (times.size() >= m_limit)
            return false;
        times.append(now);
        if (m_events.size() > 10000)
            prune(now);
        return true;
    }

private:
    void prune(qint64 now)
    {
        for (auto it = m_events.begin(); it != m_events.end();) {
            if (it->isEmpty() || it->last() <= now - m_windowMs)
                it = m_events.erase(it);
            else
                ++it;
        }
    }

    int m_limit;
    qint64 m_windowMs;
    QHash<QString, QList<qint64>> m_events;
};
