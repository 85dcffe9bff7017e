#pragma once

#include "db/pg_types.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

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
