#pragma once

#include "auth/caller.h"
#include "config/server_config.h"
#include "http/http_request.h"
#include "http/http_response.h"
#include "rest/row_filter.h"
#include "rest/table_catalog.h"

#include <QCoroTask>

class PgPool;

// The table API under /rest/v1/<table>: select with filters, insert and bulk upsert, update and
// delete. Every request runs in one transaction as the caller's role with the caller's claims,
// so row-level security decides what is seen and written; this class never filters rows itself.
class RestService
{
public:
    RestService(const ServerConfig &config, const TableCatalog &catalog, PgPool &pool);

    QCoro::Task<HttpResponse> handle(HttpRequest request);

    // The statement that opens a request's transaction as the caller.
    static PgStatement impersonate(const Caller &caller, const HttpRequest &request);

private:
    struct Where
    {
        QByteArray sql;
        QList<PgValue> params;
        std::optional<HttpResponse> error;
    };
    Where buildWhere(const TableCatalog::Table &table, const HttpRequest &request, int firstParam,
        const QByteArray &qualifier = {}) const;

    QCoro::Task<HttpResponse> select(
        HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single);
    QCoro::Task<HttpResponse> insert(
        HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single);
    QCoro::Task<HttpResponse> update(
        HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single);
    QCoro::Task<HttpResponse> remove(
        HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single);

    const ServerConfig &m_config;
    const TableCatalog &m_catalog;
    PgPool &m_pool;
};
