/*
 * Collects the column/value pairs of one write. Every typed set overload converts its argument to
 * a QVariant and passes it to the QVariant overload. Booleans become 0 or 1, enumerations their
 * enumName text, and an empty optional a null QVariant.
 */
#pragma once

#include "domain/enums.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

// The columns one write sets, in order. A column that is not named keeps its stored value;
// a column set to an empty value is written as NULL.
class RowValues
{
public:
    using Entry = QPair<QString, QVariant>;

    RowValues &set(const QString &column, const QVariant &value);
    RowValues &set(const QString &column, const QString &value) { return set(column, QVariant(value)); }
    RowValues &set(const QString &column, const char16_t *value)
    {
        return set(column, QString::fromUtf16(value));
    }
    // Stored as the integer 0 or 1, which matches the CHECK that a Boolean column's definition
    // adds.
    RowValues &set(const QString &column, bool value) { return set(column, QVariant(value ? 1 : 0)); }
    RowValues &set(const QString &column, int value) { return set(column, QVariant(value)); }
    RowValues &set(const QString &column, qint64 value) { return set(column, QVariant(value)); }
    RowValues &set(const QString &column, double value) { return set(column, QVariant(value)); }
    RowValues &set(const QString &column, const QDateTime &value) { return set(column, QVariant(value)); }

    template <typename E>
    requires std::is_enum_v<E> RowValues &set(const QString &column, E value)
    {
        // Written as the enumerator's name text from enumName, not its underlying number.
        return set(column, QVariant(enumName(value)));
    }

    template <typename T> RowValues &set(const QString &column, const std::optional<T> &value)
    {
        // A set optional goes to the overload for T; an empty one becomes a null QVariant, which
        // the write stores as NULL.
        if (value)
            return set(column, *value);
        return set(column, QVariant());
    }

    bool contains(QStringView column) const;
    QVariant value(QStringView column) const;
    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QList<Entry> m_entries;
};
