#pragma once

#include "domain/records.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QLocale>
#include <optional>

// The tasks of the done list that were ticked off on one calendar day (none: without doneAt).
struct DoneGroup
{
    std::optional<QDate> day;
    QList<Task> tasks;
    bool operator==(const DoneGroup &) const = default;
};

// The done list's grouping by day and the words for it.
class DoneDays
{
    Q_DECLARE_TR_FUNCTIONS(DoneDays)

public:
    // Walks the list in its order; a new group starts whenever the day differs from the previous
    // task's day. The list comes ordered by doneAt, so every day forms one group, newest first,
    // with the tasks without a date at the end.
    static QList<DoneGroup> group(const QList<Task> &doneList);

    // "Today", "Yesterday" (one calendar day before today), "No date", or the full date.
    static QString label(const std::optional<QDate> &day, const QDate &today, const QLocale &locale);

    // The confirmation after bringing a task back into the backlog; a long title is shortened.
    static QString broughtBackMessage(const QString &title);
};
