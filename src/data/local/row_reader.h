#pragma once

#include "data/local/sql_row.h"
#include "data/store_error.h"
#include "domain/enums.h"

#include <QDateTime>
#include <QVarLengthArray>
#include <array>
#include <optional>

struct sqlite3_stmt;

class ResultColumns;

// Typed access to one stored row. Every getter throws StoreError for a value that cannot be
// what the column holds — above all an enumeration name that is not in the list — and for a
// column the result does not have.
//
// It reads either a materialised SqlRow or, without any intermediate copy, the current row of a
// stepping statement (see SqlConnection::forEachRow); both read every value the same way.
class RowReader
{
public:
    explicit RowReader(const SqlRow &row)
        : m_row(&row)
    { }

    // The current row of `stmt`; `columns` describes its result and outlives the reader.
    RowReader(sqlite3_stmt *stmt, ResultColumns &columns)
        : m_stmt(stmt)
        , m_columns(&columns)
    { }

    QString text(QStringView column) const;
    std::optional<QString> optText(QStringView column) const;
    bool boolean(QStringView column) const;
    int integer(QStringView column) const;
    std::optional<int> optInteger(QStringView column) const;
    std::optional<qint64> optInteger64(QStringView column) const;
    std::optional<double> optReal(QStringView column) const;
    QDateTime dateTime(QStringView column) const;
    std::optional<QDateTime> optDateTime(QStringView column) const;

    template <typename E> E enumValue(QStringView column) const
    {
        const int index = nonNullIndex(column);
        char16_t buffer[64];
        const std::optional<QStringView> name = asciiText(index, buffer, std::size(buffer));
        const std::optional<E> value = enumFromName<E>(name ? *name : QStringView(textAt(index)));
        if (!value)
            throw StoreError(QStringLiteral("Unknown value \"%1\" in column %2").arg(textAt(index), column));
        return *value;
    }

    // How many rows the same statement yielded the last time it ran (0 when unknown), so a
    // caller can reserve room for the whole result up front.
    qsizetype rowCountHint() const;

    template <typename E> std::optional<E> optEnum(QStringView column) const
    {
        if (isNull(indexOf(column)))
            return std::nullopt;
        return enumValue<E>(column);
    }

private:
    int indexOf(QStringView column) const;
    int nonNullIndex(QStringView column) const;
    bool isNull(int index) const;
    qint64 integerAt(int index) const;
    double realAt(int index) const;
    QString textAt(int index) const;
    QDateTime dateTimeAt(int index) const;
    // A short ASCII text cell widened into `buffer` without allocating; nothing for any other cell.
    std::optional<QStringView> asciiText(int index, char16_t *buffer, qsizetype capacity) const;

    const SqlRow *m_row = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    ResultColumns *m_columns = nullptr;
    // How many columns this reader has looked up so far: a mapping asks for its columns in the
    // same sequence on every row, so the n-th lookup of one row usually matches that of the last.
    mutable int m_lookups = 0;
};

// What the direct reader keeps across the rows of one result: the column names, the index each
// lookup resolved to (checked by name on the next row), and the last strings and date-time read
// per column, which the next row shares when it holds the same value (user ids, statuses and days
// repeat a lot).
class ResultColumns
{
public:
    ResultColumns(sqlite3_stmt *stmt, qsizetype rowCountHint);

    // Called for each row before it is read: takes the storage class of every cell while no
    // conversion has touched them yet.
    void beginRow(sqlite3_stmt *stmt);

private:
    friend class RowReader;

    // Strings remembered per column: a few, since values like project ids repeat in turns.
    static constexpr int textsPerColumn = 4;

    struct Cache
    {
        std::array<QString, textsPerColumn> texts;
        int nextText = 0;
        // Columns of unique values (ids, titles) stop being compared once they show no repeats.
        int textHits = 0;
        int textMisses = 0;
        qint64 seconds = 0;
        QDateTime dateTime;
    };

    QStringList m_names;
    qsizetype m_rowCountHint = 0;
    // The column index the n-th lookup of the last row resolved to.
    QVarLengthArray<int, 32> m_lookups;
    QVarLengthArray<Cache, 32> m_cache;
    QVarLengthArray<int, 32> m_types;
};
