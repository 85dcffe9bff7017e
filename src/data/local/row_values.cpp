/*
 * Keeps column-value pairs in the order each column was first set; setting a column again replaces
 * its value in place. Lookups are linear scans by name, and an absent column gives an invalid
 * QVariant.
 */
#include "row_values.h"

RowValues &RowValues::set(const QString &column, const QVariant &value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == column) {
            entry.second = value;
            return *this;
        }
    }
    m_entries.append({ column, value });
    return *this;
}

bool RowValues::contains(QStringView column) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == column)
            return true;
    }
    return false;
}

QVariant RowValues::value(QStringView column) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == column)
            return entry.second;
    }
    return {};
}
