#pragma once

#include "db/pg_types.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One "column=op.value" condition, as REST query parameters and realtime subscriptions write them.
struct RowFilter
{
    QString column;
    QString op; // eq neq gt gte lt lte like ilike is in
    QString value;
    QStringList list; // for "in"
    bool negated = false;

    // Parses the right-hand side ("eq.5", "not.is.null", "in.(a,b)"); nullopt if malformed.
    static std::optional<RowFilter> parse(const QString &column, const QString &expression);
    // Parses a whole realtime filter "col=op.value".
    static std::optional<RowFilter> parseSubscription(const QString &filter);

    // The SQL condition with the value as a parameter; column must already be checked. The
    // qualifier (a table alias) is put before the column when given.
    QByteArray toSql(QList<PgValue> &params, const QByteArray &qualifier = {}) const;
    // Evaluates the condition on a row as JSON (realtime delivery).
    bool matches(const QJsonObject &record) const;
};

// An "or"/"and" condition over several filters, as the query parameters or=(…), and=(…),
// not.or=(…) and not.and=(…) write it: "(a.eq.1,or(b.is.null,not.c.eq.3))". Values that hold a
// comma or a parenthesis are written in double quotes.
struct FilterTree
{
    bool isAnd = false;
    bool negated = false;
    std::vector<FilterTree> children; // empty for a single filter
    std::optional<RowFilter> filter;

    struct ParseError
    {
        qsizetype position = 0; // in the text given to parse()
        QString unexpected; // what stood there, or empty at the end of the text
    };

    // key is "or", "and", "not.or" or "not.and"; text is the parameter's value.
    static std::optional<FilterTree> parse(
        const QString &key, const QString &text, ParseError *error = nullptr);
    static bool isTreeKey(const QString &key);

    // Every column the tree names, for checking them against the table before building SQL.
    QStringList columns() const;
    QByteArray toSql(QList<PgValue> &params, const QByteArray &qualifier = {}) const;
};
