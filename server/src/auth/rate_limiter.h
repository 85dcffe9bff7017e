#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

class PgPool;

// Counts requests per key in fixed time windows, in the database: every server on one database
// counts together, and a restart forgets nothing. One round trip counts all the limits a request
// falls under; when one of them is reached, none of them counts the request.
class RateLimiter
{
public:
    struct Hit
    {
        QString kind; // what is limited, e.g. "sign_in"; also what the answer names
        QString key; // whose requests count together: an address, a user, an e-mail address
        qint64 limit = 0;
        int windowSeconds = 300; // 86400: a UTC day
        qint64 cost = 1;
    };
    enum class Outcome
    {
        Allowed,
        Limited,
        Failed // the database did not answer
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString kind; // the limit that was reached
    };

    explicit RateLimiter(PgPool &pool);

    QCoro::Task<Result> count(QList<Hit> hits);
    // Forgets the counts of windows that have ended.
    QCoro::Task<> removeEndedWindows();

private:
    PgPool &m_pool;
};
