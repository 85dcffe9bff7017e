#pragma once

#include "auth/caller.h"
#include "db/pg_types.h"
#include "http/http_request.h"
#include "rest/table_catalog.h"

#include <optional>

// The ETag of a table read by a signed-in user: the user's change counter of the table, which
// triggers bump in every transaction that writes a row the user can read there, and a hash of
// everything else the answer depends on, so that one query's tag never matches another's.
class TableReadTag
{
public:
    // Counters are kept per user, so only reads as a signed-in user are tagged.
    static std::optional<TableReadTag> of(
        const Caller &caller, const TableCatalog::Table &table, const HttpRequest &request);

    // Reads the counter in the request's transaction; its one value goes to value().
    PgStatement versionStatement() const;
    QByteArray value(const QByteArray &version) const;

    // Whether an If-None-Match header is "*" or lists the tag (compared weakly).
    static bool listed(const QByteArray &ifNoneMatch, const QByteArray &tag);

private:
    QString m_table;
    QByteArray m_hash;
};
