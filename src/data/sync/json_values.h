#pragma once

#include "domain/enums.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <cmath>
#include <limits>
#include <optional>

// The value encodings of backend rows and the typed reading of one row's keys.

// An instant as UTC text with milliseconds; an invalid instant has no text and is written as null.
QJsonValue timestampValue(const QDateTime &instant);
QJsonValue timestampValue(const std::optional<QDateTime> &instant);
// A day as the local calendar date "yyyy-MM-dd", never shifted by the zone.
QJsonValue dayValue(const std::optional<QDateTime> &day);

// Any ISO-8601 date-time, with or without offset, as local time; digits beyond the milliseconds
// are cut off, so a read instant never lies after the one that was sent.
std::optional<QDateTime> instantFromText(const QString &text);
// The calendar date the text starts with, as its local midnight; a time or offset after the date
// does not move the day.
std::optional<QDateTime> dayFromText(const QString &text);

template <typename T> QJsonValue nullable(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

template <typename E> QJsonValue nameValue(E value)
{
    return enumName(value);
}

template <typename E> QJsonValue nameValue(const std::optional<E> &value)
{
    return value ? nameValue(*value) : QJsonValue(QJsonValue::Null);
}

// A number truncated towards zero, or nothing when the result does not fit in Int.
template <typename Int> std::optional<Int> truncatedNumber(double number)
{
    const double whole = std::trunc(number);
    const auto lowest = static_cast<double>(std::numeric_limits<Int>::min());
    // max() + 1 is exact for int; qint64's max() has no double and rounds up to that same bound.
    const double beyond = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (whole < lowest || whole >= beyond)
        return std::nullopt;
    return static_cast<Int>(whole);
}

// One row of a backend table, read key by key. `table` names the row in errors.
//
// The strict readers throw RowFormatError for a required key that is missing, for any key of the
// wrong JSON type and for an unreadable value; an optional key that is absent or null gives nothing.
// The lenient readers (`…IfUsable`) give nothing for whatever they cannot use.
class JsonRow
{
public:
    JsonRow(const QJsonObject &json, const QString &table);

    QString text(QStringView key) const;
    std::optional<QString> optionalText(QStringView key) const;
    bool boolean(QStringView key) const;
    std::optional<bool> optionalBoolean(QStringView key) const;
    // A number without fraction.
    int integer(QStringView key) const;
    std::optional<int> optionalInteger(QStringView key) const;
    std::optional<double> optionalNumber(QStringView key) const;
    template <typename Int> std::optional<Int> optionalTruncated(QStringView key) const;
    QDateTime timestamp(QStringView key) const;
    std::optional<QDateTime> optionalTimestamp(QStringView key) const;
    std::optional<QDateTime> optionalDay(QStringView key) const;
    // A name that must be known.
    template <typename E> E name(QStringView key) const;
    template <typename E> std::optional<E> optionalName(QStringView key) const;
    // A name of which an unknown one reads as nothing.
    template <typename E> std::optional<E> optionalKnownName(QStringView key) const;

    std::optional<QString> textIfUsable(QStringView key) const;
    std::optional<double> numberIfUsable(QStringView key) const;
    std::optional<int> truncatedIfUsable(QStringView key) const;
    std::optional<QDateTime> timestampIfUsable(QStringView key) const;
    template <typename E> std::optional<E> nameIfUsable(QStringView key) const;

private:
    // The value of an optional key, or nothing when it is absent or null; throws for another type.
    std::optional<QJsonValue> present(QStringView key, QJsonValue::Type type) const;
    QJsonValue required(QStringView key, QJsonValue::Type type) const;
    int wholeInteger(QStringView key, double number) const;
    QDateTime parsedInstant(QStringView key, const QString &text) const;
    [[noreturn]] void fail(QStringView key, const QString &problem) const;
    [[noreturn]] void failUnknownName(QStringView key, const QString &name) const;
    [[noreturn]] void failOutOfRange(QStringView key) const;

    QJsonObject m_json;
    QString m_table;
};

template <typename Int> std::optional<Int> JsonRow::optionalTruncated(QStringView key) const
{
    const std::optional<double> number = optionalNumber(key);
    if (!number)
        return std::nullopt;
    const std::optional<Int> whole = truncatedNumber<Int>(*number);
    if (!whole)
        failOutOfRange(key);
    return whole;
}

template <typename E> E JsonRow::name(QStringView key) const
{
    const QString text = this->text(key);
    const std::optional<E> value = enumFromName<E>(text);
    if (!value)
        failUnknownName(key, text);
    return *value;
}

template <typename E> std::optional<E> JsonRow::optionalName(QStringView key) const
{
    const std::optional<QString> text = optionalText(key);
    if (!text)
        return std::nullopt;
    const std::optional<E> value = enumFromName<E>(*text);
    if (!value)
        failUnknownName(key, *text);
    return value;
}

template <typename E> std::optional<E> JsonRow::optionalKnownName(QStringView key) const
{
    const std::optional<QString> text = optionalText(key);
    return text ? enumFromName<E>(*text) : std::nullopt;
}

template <typename E> std::optional<E> JsonRow::nameIfUsable(QStringView key) const
{
    const std::optional<QString> text = textIfUsable(key);
    return text ? enumFromName<E>(*text) : std::nullopt;
}
