#pragma once

#include "auth/caller.h"
#include "http/http_request.h"
#include "http/http_response.h"

#include <QCoroTask>

class PgPool;

// /rest/v1/rpc/table_versions (GET or POST): the caller's change counter of every table it has
// rows in, as [{"table_name": "tasks", "version": 5}, …]. A syncing client that remembers them
// learns with one small request which tables changed since it last read them; a table left out
// has never changed (its counter is 0). Signed-in users only.
QCoro::Task<HttpResponse> callTableVersions(PgPool &pool, Caller caller, HttpRequest request);
