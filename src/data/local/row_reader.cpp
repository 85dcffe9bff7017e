#include "row_reader.h"

using namespace Qt::Literals::StringLiterals;

const QVariant &RowReader::nonNull(QStringView column) const
{
    const QVariant &value = m_row.value(column);
    if (value.isNull())
        throw StoreError(u"Column "_s + column + u" is empty"_s);
    return value;
}

QString RowReader::text(QStringView column) const
{
    return nonNull(column).toString();
}

std::optional<QString> RowReader::optText(QStringView column) const
{
    const QVariant &value = m_row.value(column);
    return value.isNull() ? std::nullopt : std::optional(value.toString());
}

bool RowReader::boolean(QStringView column) const
{
    return nonNull(column).toLongLong() != 0;
}

int RowReader::integer(QStringView column) const
{
    return int(nonNull(column).toLongLong());
}

std::optional<int> RowReader::optInteger(QStringView column) const
{
    const QVariant &value = m_row.value(column);
    return value.isNull() ? std::nullopt : std::optional(int(value.toLongLong()));
}

std::optional<qint64> RowReader::optInteger64(QStringView column) const
{
    const QVariant &value = m_row.value(column);
    return value.isNull() ? std::nullopt : std::optional(value.toLongLong());
}

std::optional<double> RowReader::optReal(QStringView column) const
{
    const QVariant &value = m_row.value(column);
    return value.isNull() ? std::nullopt : std::optional(value.toDouble());
}

QDateTime RowReader::dateTime(QStringView column) const
{
    return QDateTime::fromSecsSinceEpoch(nonNull(column).toLongLong());
}

std::optional<QDateTime> RowReader::optDateTime(QStringView column) const
{
    const QVariant &value = m_row.value(column);
    return value.isNull() ? std::nullopt : std::optional(QDateTime::fromSecsSinceEpoch(value.toLongLong()));
}
