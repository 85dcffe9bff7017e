#pragma once

#include <QDateTime>
#include <QList>
#include <optional>

enum class DueState
{
    Overdue,
    Today,
    Tomorrow,
    Soon,
    Quiet
};

// `days` counts calendar days from today to the due date: negative when overdue, 0 today, 1 tomorrow,
// 2 or 3 soon; always 0 when quiet.
struct DueInfo
{
    DueState state = DueState::Quiet;
    int days = 0;
    bool operator==(const DueInfo &) const = default;
};

DueInfo dueInfo(const std::optional<QDateTime> &dueDate, const QDateTime &now);

// How many of the due dates are overdue or due today.
int countNeedingAttention(const QList<std::optional<QDateTime>> &dueDates, const QDateTime &now);
