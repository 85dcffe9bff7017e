#pragma once

#include "auth/caller.h"
#include "db/pg_types.h"
#include "http/http_response.h"

// Error answers of the REST API: {"code","message","details","hint"} with PostgREST's statuses.
HttpResponse restError(int status, const QString &code, const QString &message, const QString &details = {},
    const QString &hint = {});
HttpResponse restDatabaseError(const PgError &error, const Caller &caller);
HttpResponse restCallerError(const Caller &caller);
