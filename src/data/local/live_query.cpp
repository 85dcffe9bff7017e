/*
 * Runs a watched query's reads one at a time: a request during a read only marks it dirty, and
 * again() starts that queued read after finish().
 */
#include "live_query.h"

void QueryRefresh::request()
{
    if (m_inFlight) {
        m_dirty = true;
        return;
    }
    m_inFlight = true;
    m_fetch();
}

void QueryRefresh::onTablesChanged(const QSet<QString> &tables)
{
    if (m_tables.intersects(tables))
        request();
}

void QueryRefresh::finish(const QSet<QString> &tables)
{
    m_inFlight = false;
    if (!tables.isEmpty())
        m_tables = tables;
}

void QueryRefresh::again()
{
    if (m_dirty) {
        m_dirty = false;
        request();
    }
}
