/*
 * Looks up a row's value by column name, in the name list shared by all rows of a result.
 */
#include "sql_row.h"

#include "data/store_error.h"

using namespace Qt::Literals::StringLiterals;

const QVariant &SqlRow::value(QStringView column) const
{
    const qsizetype index = m_names->indexOf(column);
    if (index < 0)
        throw StoreError(u"The result has no column \""_s + column + u'"');
    return m_values.at(index);
}
