/*
 * Packs a request's limits into one JSON array and has the database function auth.count_hits count
 * them in a single statement. The reply is then mapped to Allowed, Limited or Failed.
 * removeEndedWindows is separate and deletes auth.rate_limits rows whose window has already ended.
 */
#include "auth/rate_limiter.h"

#include "auth/auth_common.h"
#include "db/pg_pool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

RateLimiter::RateLimiter(PgPool &pool)
    : m_pool(pool)
{ }

QCoro::Task<RateLimiter::Result> RateLimiter::count(QList<Hit> hits)
{
    QJsonArray buckets;
    for (const Hit &hit : std::as_const(hits)) {
        // A request larger than the whole budget never fits, and is not worth a round trip.
        if (hit.cost > hit.limit)
            co_return Result { Outcome::Limited, hit.kind };
        buckets.append(QJsonObject { { u"kind"_s, hit.kind },
            { u"bucket"_s, QString(hit.kind + u':' + hit.key) }, { u"window_seconds"_s, hit.windowSeconds },
            { u"cost"_s, double(hit.cost) }, { u"max_hits"_s, double(hit.limit) } });
    }
    const QList<PgStatement> countHits { authcommon::authRole(),
        { "select auth.count_hits($1::jsonb)", { QJsonDocument(buckets).toJson(QJsonDocument::Compact) } } };
    const PgReply reply = co_await m_pool.run(countHits);
    if (reply.ok())
        co_return Result { Outcome::Allowed, {} };
    // The function's error message becomes the result's kind, naming the limit that was reached.
    if (reply.error->sqlState == "TV429") // raised by auth.count_hits()
        co_return Result { Outcome::Limited, QString::fromUtf8(reply.error->message) };
    // Any other database error reports Failed, with no kind.
    co_return Result { Outcome::Failed, {} };
}

QCoro::Task<> RateLimiter::removeEndedWindows()
{
    const QList<PgStatement> removeEnded { authcommon::authRole(),
        { "delete from auth.rate_limits where window_end < now()", {} } };
    co_await m_pool.run(removeEnded);
}
