/*
 * Encodes instants, days and optional values for backend rows, and reads a row's keys with type
 * checks. The strict JsonRow readers go through present and required, which call fail; fail throws
 * a RowFormatError that names the table and the key. The lenient readers inspect the value
 * directly and return nothing instead. Timestamp text is cut to milliseconds before Qt parses it,
 * and the result is converted to local time; days keep the calendar date written in the text.
 */
#include "data/sync/json_values.h"

#include "data/sync/row_formats.h"

using namespace Qt::Literals::StringLiterals;

// The message reads "table.key: problem", for example "ai_sessions.skill_version: not an integer:
// 2.5".
RowFormatError::RowFormatError(const QString &table, const QString &key, const QString &problem)
    : std::runtime_error(QString(table + u'.' + key + u": "_s + problem).toStdString())
{ }

namespace {

// This only words type mismatches; Undefined, which is a missing key, reads as "nothing".
QString jsonTypeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return u"null"_s;
    case QJsonValue::Bool:
        return u"bool"_s;
    case QJsonValue::Double:
        return u"number"_s;
    case QJsonValue::String:
        return u"text"_s;
    case QJsonValue::Array:
        return u"array"_s;
    case QJsonValue::Object:
        return u"object"_s;
    case QJsonValue::Undefined:
        break;
    }
    return u"nothing"_s;
}

// PostgreSQL sends microseconds, which QDateTime cannot hold; Qt would round them to the nearest
// millisecond, possibly into the next second or day.
QString withoutSubMilliseconds(const QString &text)
{
    // isDigit checks the index first, so a digit run that reaches the end of the text stops
    // instead of reading past it.
    const auto isDigit
        = [&text](qsizetype i) { return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; };
    // The scan starts at 3 so that mark - 3 stays in range. A seconds fraction is a '.' or ','
    // that follows ":dd".
    for (qsizetype mark = 3; mark < text.size(); ++mark) {
        const bool secondsFraction = (text.at(mark) == u'.' || text.at(mark) == u',')
            && text.at(mark - 3) == u':' && isDigit(mark - 2) && isDigit(mark - 1);
        if (!secondsFraction)
            continue;
        qsizetype end = mark + 1;
        while (isDigit(end))
            ++end;
        // For example, "12:30:45.123456+00" finds six digits after the mark, keeps "12:30:45.123"
        // and appends "+00". Three or fewer digits leave the text unchanged, and only the first
        // seconds fraction found is looked at.
        return end - mark - 1 > 3 ? text.left(mark + 4) + text.mid(end) : text;
    }
    return text;
}

QDateTime parsedIsoDateTime(const QString &text)
{
    return QDateTime::fromString(withoutSubMilliseconds(text), Qt::ISODateWithMs);
}

} // namespace

QJsonValue timestampValue(const QDateTime &instant)
{
    if (!instant.isValid())
        return QJsonValue::Null;
    // The instant is converted to UTC before formatting, so the text ends in Z whatever zone the
    // value was in.
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

QJsonValue timestampValue(const std::optional<QDateTime> &instant)
{
    return instant ? timestampValue(*instant) : QJsonValue(QJsonValue::Null);
}

QJsonValue dayValue(const std::optional<QDateTime> &day)
{
    if (!day || !day->isValid())
        return QJsonValue::Null;
    // The date is taken from local time, so a late-evening local instant writes the local date and
    // not the UTC one.
    return day->toLocalTime().date().toString(u"yyyy-MM-dd"_s);
}

std::optional<QDateTime> instantFromText(const QString &text)
{
    const QDateTime parsed = parsedIsoDateTime(text);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

std::optional<QDateTime> dayFromText(const QString &text)
{
    const QDateTime parsed = parsedIsoDateTime(text);
    if (!parsed.isValid())
        return std::nullopt;
    // date() is read before any zone conversion, so the date written in the text is kept even when
    // an offset follows it.
    return parsed.date().startOfDay();
}

JsonRow::JsonRow(const QJsonObject &json, const QString &table)
    : m_json(json)
    , m_table(table)
{ }

QString JsonRow::text(QStringView key) const
{
    // A missing, null or non-string value throws; an empty string is accepted.
    return required(key, QJsonValue::String).toString();
}

std::optional<QString> JsonRow::optionalText(QStringView key) const
{
    const std::optional<QJsonValue> value = present(key, QJsonValue::String);
    return value ? std::optional(value->toString()) : std::nullopt;
}

bool JsonRow::boolean(QStringView key) const
{
    return required(key, QJsonValue::Bool).toBool();
}

std::optional<bool> JsonRow::optionalBoolean(QStringView key) const
{
    const std::optional<QJsonValue> value = present(key, QJsonValue::Bool);
    return value ? std::optional(value->toBool()) : std::nullopt;
}

int JsonRow::integer(QStringView key) const
{
    // JSON numbers are always Double, so the value is checked as Double and must then have no
    // fraction and fit in an int.
    return wholeInteger(key, required(key, QJsonValue::Double).toDouble());
}

std::optional<int> JsonRow::optionalInteger(QStringView key) const
{
    const std::optional<QJsonValue> value = present(key, QJsonValue::Double);
    return value ? std::optional(wholeInteger(key, value->toDouble())) : std::nullopt;
}

std::optional<double> JsonRow::optionalNumber(QStringView key) const
{
    const std::optional<QJsonValue> value = present(key, QJsonValue::Double);
    return value ? std::optional(value->toDouble()) : std::nullopt;
}

QDateTime JsonRow::timestamp(QStringView key) const
{
    // A missing key throws "missing or null", and an unparsable text throws "not a date-time".
    return parsedInstant(key, text(key));
}

std::optional<QDateTime> JsonRow::optionalTimestamp(QStringView key) const
{
    const std::optional<QString> value = optionalText(key);
    return value ? std::optional(parsedInstant(key, *value)) : std::nullopt;
}

std::optional<QDateTime> JsonRow::optionalDay(QStringView key) const
{
    const std::optional<QString> value = optionalText(key);
    if (!value)
        return std::nullopt;
    const std::optional<QDateTime> day = dayFromText(*value);
    // fail never returns, so any day that is returned is present.
    if (!day)
        fail(key, u"not a date: \"%1\""_s.arg(*value));
    return day;
}

std::optional<QString> JsonRow::textIfUsable(QStringView key) const
{
    const QJsonValue value = m_json.value(key);
    // A null, absent or wrongly typed value all give nothing, without an error.
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<double> JsonRow::numberIfUsable(QStringView key) const
{
    const QJsonValue value = m_json.value(key);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<int> JsonRow::truncatedIfUsable(QStringView key) const
{
    const std::optional<double> number = numberIfUsable(key);
    // An out-of-range number gives nothing instead of failing; for example, 3e10 does not fit in
    // an int.
    return number ? truncatedNumber<int>(*number) : std::nullopt;
}

std::optional<QDateTime> JsonRow::timestampIfUsable(QStringView key) const
{
    const std::optional<QString> value = textIfUsable(key);
    // Text that cannot be parsed also gives nothing, because instantFromText returns nothing for
    // it.
    return value ? instantFromText(*value) : std::nullopt;
}

std::optional<QJsonValue> JsonRow::present(QStringView key, QJsonValue::Type type) const
{
    const QJsonValue value = m_json.value(key);
    // Absent and null both mean no value; only a present value of another type throws.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.type() != type)
        fail(key, u"expected %1, got %2"_s.arg(jsonTypeName(type), jsonTypeName(value.type())));
    return value;
}

QJsonValue JsonRow::required(QStringView key, QJsonValue::Type type) const
{
    const std::optional<QJsonValue> value = present(key, type);
    if (!value)
        fail(key, u"missing or null"_s);
    return *value;
}

int JsonRow::wholeInteger(QStringView key, double number) const
{
    // The fraction is checked first, so 2.5 is reported as not an integer, while 3e10 passes this
    // check and then fails the range check.
    if (std::trunc(number) != number)
        fail(key, u"not an integer: %1"_s.arg(number));
    const std::optional<int> whole = truncatedNumber<int>(number);
    if (!whole)
        failOutOfRange(key);
    return *whole;
}

QDateTime JsonRow::parsedInstant(QStringView key, const QString &text) const
{
    const std::optional<QDateTime> instant = instantFromText(text);
    if (!instant)
        fail(key, u"not a date-time: \"%1\""_s.arg(text));
    return *instant;
}

void JsonRow::fail(QStringView key, const QString &problem) const
{
    // Every strict failure ends here, whether it is a type mismatch, a missing key, an unknown
    // name or an out-of-range number.
    throw RowFormatError(m_table, key.toString(), problem);
}

void JsonRow::failUnknownName(QStringView key, const QString &name) const
{
    fail(key, u"unknown name \"%1\""_s.arg(name));
}

void JsonRow::failOutOfRange(QStringView key) const
{
    fail(key, u"number out of range"_s);
}
