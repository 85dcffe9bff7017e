#pragma once

#include "data/local/sql_row.h"
#include "data/local/store_error.h"
#include "domain/enums.h"

#include <QDateTime>

#include <optional>

// Typed access to one stored row. Every getter throws StoreError for a value that cannot be
// what the column holds — above all an enumeration name that is not in the list.
class RowReader
{
public:
    explicit RowReader(const SqlRow &row)
        : m_row(row)
    {
    }

    QString text(QStringView column) const;
    std::optional<QString> optText(QStringView column) const;
    bool boolean(QStringView column) const;
    int integer(QStringView column) const;
    std::optional<int> optInteger(QStringView column) const;
    std::optional<qint64> optInteger64(QStringView column) const;
    std::optional<double> optReal(QStringView column) const;
    QDateTime dateTime(QStringView column) const;
    std::optional<QDateTime> optDateTime(QStringView column) const;

    template<typename E>
    E enumValue(QStringView column) const
    {
        const QString name = text(column);
        const std::optional<E> value = enumFromName<E>(name);
        if (!value)
            throw StoreError(QStringLiteral("Unknown value \"%1\" in column %2").arg(name, column));
        return *value;
    }

    template<typename E>
    std::optional<E> optEnum(QStringView column) const
    {
        if (m_row.value(column).isNull())
            return std::nullopt;
        return enumValue<E>(column);
    }

private:
    const QVariant &nonNull(QStringView column) const;

    const SqlRow &m_row;
};
