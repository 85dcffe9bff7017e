/*
 * Implements RowReader's two paths. The first reads a materialised SqlRow through QVariant. The
 * second reads the current row of a stepping statement straight from SQLite, using per-result
 * caches kept in ResultColumns. On the direct path, isNull and the fast integer, real and text
 * reads trust the storage classes beginRow recorded, so beginRow has to run before each row is
 * read.
 */
#include "row_reader.h"

#include "data/local/sql_cell.h"

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// `text` holds exactly the `size` bytes at `data`, all of them ASCII.
bool sameAscii(const QString &text, const char *data, int size)
{
    // Comparing the QChar count against the byte count only holds for ASCII, where one byte is one
    // UTF-16 unit. Any byte of 0x80 or more ends the match, so non-ASCII texts are never shared
    // from the cache.
    if (text.size() != size)
        return false;
    const QChar *chars = text.constData();
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte >= 0x80 || chars[i].unicode() != byte)
            return false;
    }
    return true;
}

} // namespace

ResultColumns::ResultColumns(sqlite3_stmt *stmt, qsizetype rowCountHint)
    : m_rowCountHint(rowCountHint)
{
    const int count = sqlite3_column_count(stmt);
    m_names.reserve(count);
    for (int c = 0; c < count; ++c)
        m_names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    // The cache and the type list are sized once per statement from its column count, so every
    // index below stays under that count.
    m_cache.resize(count);
    m_types.resize(count);
}

void ResultColumns::beginRow(sqlite3_stmt *stmt)
{
    for (int c = 0; c < m_types.size(); ++c)
        m_types[c] = sqlite3_column_type(stmt, c);
}

qsizetype RowReader::rowCountHint() const
{
    return m_columns ? m_columns->m_rowCountHint : 0;
}

int RowReader::indexOf(QStringView column) const
{
    if (m_row) {
        const qsizetype index = m_row->names().indexOf(column);
        if (index < 0)
            throw StoreError(u"The result has no column \""_s + column + u'"');
        return int(index);
    }
    auto &lookups = m_columns->m_lookups;
    // The counter advances even when the lookup throws. A later n that lies past the end of
    // lookups is then resolved by search but not remembered.
    const int n = m_lookups++;
    // One name comparison confirms the guess instead of a search through all names.
    if (n < lookups.size() && QStringView(m_columns->m_names[lookups[n]]) == column)
        return lookups[n];
    const qsizetype index = m_columns->m_names.indexOf(column);
    if (index < 0)
        throw StoreError(u"The result has no column \""_s + column + u'"');
    if (n < lookups.size())
        lookups[n] = int(index);
    else if (n == lookups.size())
        lookups.append(int(index));
    return int(index);
}

bool RowReader::isNull(int index) const
{
    if (m_row)
        return m_row->at(index).isNull();
    return m_columns->m_types[index] == SQLITE_NULL;
}

int RowReader::nonNullIndex(QStringView column) const
{
    const int index = indexOf(column);
    if (isNull(index))
        throw StoreError(u"Column "_s + column + u" is empty"_s);
    return index;
}

qint64 RowReader::integerAt(int index) const
{
    if (!m_row && m_columns->m_types[index] == SQLITE_INTEGER)
        return sqlite3_column_int64(m_stmt, index);
    // Anything but a stored integer converts as QVariant does, whichever path reads it.
    return m_row ? m_row->at(index).toLongLong() : SqlCell::value(m_stmt, index).toLongLong();
}

double RowReader::realAt(int index) const
{
    if (!m_row && m_columns->m_types[index] == SQLITE_FLOAT)
        return sqlite3_column_double(m_stmt, index);
    return m_row ? m_row->at(index).toDouble() : SqlCell::value(m_stmt, index).toDouble();
}

QString RowReader::textAt(int index) const
{
    if (m_row)
        return m_row->at(index).toString();
    if (m_columns->m_types[index] != SQLITE_TEXT)
        return SqlCell::value(m_stmt, index).toString();
    ResultColumns::Cache &cache = m_columns->m_cache[index];
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    // Comparison stays on for the first 16 misses, then only while hits reach an eighth of misses.
    // A column of unique ids gets 16 misses and 0 hits and stops comparing. Since neither count
    // moves after that, it stays off for the rest of the result. A status column with 50 hits and
    // 4 misses keeps comparing.
    const bool worthTrying = cache.textMisses < 16 || cache.textHits * 8 >= cache.textMisses;
    if (size > 0 && worthTrying) {
        for (const QString &known : cache.texts) {
            if (sameAscii(known, data, size)) {
                ++cache.textHits;
                return known;
            }
        }
        ++cache.textMisses;
    }
    // A miss, an empty text, or a column that has stopped comparing overwrites the slots in turn
    // (0, 1, 2, 3, 0, …), so the last four values read are kept.
    QString &slot = cache.texts[cache.nextText];
    cache.nextText = (cache.nextText + 1) % ResultColumns::textsPerColumn;
    slot = SqlCell::text(m_stmt, index);
    return slot;
}

std::optional<QStringView> RowReader::asciiText(int index, char16_t *buffer, qsizetype capacity) const
{
    if (m_row || m_columns->m_types[index] != SQLITE_TEXT)
        return std::nullopt;
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    // Empty cells, cells longer than the caller's buffer (64 in enumValue), or non-ASCII cells
    // give nothing; the caller then falls back to textAt.
    if (size == 0 || size > capacity)
        return std::nullopt;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte >= 0x80)
            return std::nullopt;
        buffer[i] = byte;
    }
    return QStringView(buffer, size);
}

QDateTime RowReader::dateTimeAt(int index) const
{
    const qint64 seconds = integerAt(index);
    if (m_row)
        return QDateTime::fromSecsSinceEpoch(seconds);
    // Local-time conversion is the costly part; a repeated value shares the last result.
    ResultColumns::Cache &cache = m_columns->m_cache[index];
    // The default date-time is invalid, which forces the first conversion even when the stored
    // value is 0.
    if (!cache.dateTime.isValid() || cache.seconds != seconds) {
        cache.dateTime = QDateTime::fromSecsSinceEpoch(seconds);
        cache.seconds = seconds;
    }
    return cache.dateTime;
}

QString RowReader::text(QStringView column) const
{
    return textAt(nonNullIndex(column));
}

std::optional<QString> RowReader::optText(QStringView column) const
{
    const int index = indexOf(column);
    return isNull(index) ? std::nullopt : std::optional(textAt(index));
}

bool RowReader::boolean(QStringView column) const
{
    return integerAt(nonNullIndex(column)) != 0;
}

int RowReader::integer(QStringView column) const
{
    // The 64-bit value is narrowed with int() without any range check.
    return int(integerAt(nonNullIndex(column)));
}

std::optional<int> RowReader::optInteger(QStringView column) const
{
    const int index = indexOf(column);
    return isNull(index) ? std::nullopt : std::optional(int(integerAt(index)));
}

std::optional<qint64> RowReader::optInteger64(QStringView column) const
{
    const int index = indexOf(column);
    return isNull(index) ? std::nullopt : std::optional(integerAt(index));
}

std::optional<double> RowReader::optReal(QStringView column) const
{
    const int index = indexOf(column);
    return isNull(index) ? std::nullopt : std::optional(realAt(index));
}

QDateTime RowReader::dateTime(QStringView column) const
{
    return dateTimeAt(nonNullIndex(column));
}

std::optional<QDateTime> RowReader::optDateTime(QStringView column) const
{
    const int index = indexOf(column);
    return isNull(index) ? std::nullopt : std::optional(dateTimeAt(index));
}
