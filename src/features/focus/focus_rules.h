#pragma once

#include "domain/records.h"

#include <QList>
#include <QString>
#include <optional>

// What the focus screen derives from today's list (in list order, done tasks included).
struct FocusDay
{
    QList<Task> open; // status today, in list order
    int total = 0;
    int doneCount = 0; // everything in the list that is not open
    std::optional<Task> current() const
    {
        return open.isEmpty() ? std::nullopt : std::optional(open.first());
    }
    // Putting the current task to the end only makes sense with another open task behind it.
    bool postponeOffered() const { return open.size() >= 2; }
};

FocusDay focusDayOf(const QList<Task> &todayList);

// The measured time as booked minutes: whole seconds / 60, halves away from zero (89 s → 1, 90 s → 2).
int bookedMinutes(qint64 elapsedMs);

// Minutes and seconds with at least two digits each; minutes do not wrap at 60 ("07:05", "75:00").
QString formatElapsed(qint64 elapsedMs);

// The arguments of postponing `taskId` to the end of the day.
struct PostponePlan
{
    std::optional<double> above; // the largest day position in the list, done tasks included
    std::optional<int> fromRank; // 1-based place in the list; none when the task is not in it
    int listLength = 0;
    bool operator==(const PostponePlan &) const = default;
};

PostponePlan postponePlanFor(const QList<Task> &todayList, const QString &taskId);
