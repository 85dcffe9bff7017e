#pragma once

#include <QSharedPointer>
#include <QStringList>
#include <QVariant>

// One result row. Values are QVariants of the stored SQLite type: null, qint64, double or QString.
class SqlRow
{
public:
    SqlRow(QSharedPointer<const QStringList> names, QVariantList values)
        : m_names(std::move(names))
        , m_values(std::move(values))
    { }

    int size() const { return int(m_values.size()); }
    const QVariant &at(int index) const { return m_values.at(index); }
    const QStringList &names() const { return *m_names; }

    // The value of the named column; throws StoreError when the result has no such column.
    const QVariant &value(QStringView column) const;

private:
    QSharedPointer<const QStringList> m_names;
    QVariantList m_values;
};
