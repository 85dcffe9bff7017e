#include "live_query.h"

LiveQueryBase::LiveQueryBase(AppDatabase *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
    connect(database, &AppDatabase::tablesChanged, this, &LiveQueryBase::onTablesChanged);
}

void LiveQueryBase::requestRefresh()
{
    if (m_inFlight) {
        m_dirty = true;
        return;
    }
    m_inFlight = true;
    fetch();
}

void LiveQueryBase::finishFetch(const QSet<QString> &tables, const QString &error)
{
    m_inFlight = false;
    m_loading = false;
    if (!tables.isEmpty())
        m_tables = tables;
    m_error = error;
    Q_EMIT updated();
    if (m_dirty) {
        m_dirty = false;
        requestRefresh();
    }
}

void LiveQueryBase::onTablesChanged(const QSet<QString> &tables)
{
    if (m_tables.intersects(tables))
        requestRefresh();
}
