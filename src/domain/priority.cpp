/*
 * Ranks tasks by a fixed chain of keys and maps quadrants and levels to display values.
 * comparePriority reads a PriorityInput built by priorityInputOf and tries quadrant, level, due
 * date and creation time in turn, stopping at the first key that differs; the helpers return -1, 0
 * or 1, with an absent value ranking last.
 */
#include "priority.h"

using namespace Qt::StringLiterals;

namespace {

// Orders two optional values with an absent value after every present one.
template <typename T, typename Compare>
int compareMissingLast(const std::optional<T> &a, const std::optional<T> &b, Compare compare)
{
    if (!a && !b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    return compare(*a, *b);
}

int compareNumbers(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

Quadrant quadrantOf(bool important, bool urgent)
{
    if (important)
        return urgent ? Quadrant::ImportantUrgent : Quadrant::Important;
    return urgent ? Quadrant::Urgent : Quadrant::Rest;
}

PriorityInput priorityInputOf(const Task &task)
{
    return { task.important, task.urgent, task.priorityLevel, task.dueDate, task.createdAt };
}

int comparePriority(const PriorityInput &a, const PriorityInput &b)
{
    // Quadrant's enum values follow the ranking, so the smaller number ranks first.
    if (int byQuadrant = compareNumbers(int(a.quadrant()), int(b.quadrant())))
        return byQuadrant;
    // Level 1 ranks before level 4 because the smaller number comes first.
    if (int byLevel = compareMissingLast(a.priorityLevel, b.priorityLevel, compareNumbers))
        return byLevel;
    // Times compare as epoch milliseconds, so the same instant in two time zones ties.
    const auto byInstant = [](const QDateTime &x, const QDateTime &y) {
        return compareNumbers(x.toMSecsSinceEpoch(), y.toMSecsSinceEpoch());
    };
    if (int byDue = compareMissingLast(a.dueDate, b.dueDate, byInstant))
        return byDue;
    return byInstant(a.createdAt, b.createdAt);
}

quint32 quadrantColor(Quadrant quadrant)
{
    switch (quadrant) {
    case Quadrant::ImportantUrgent:
        return 0xFFEF5350;
    case Quadrant::Important:
        return 0xFFFFA726;
    case Quadrant::Urgent:
        return 0xFF42A5F5;
    case Quadrant::Rest:
        break;
    }
    return 0xFFBDBDBD;
}

QString priorityLevelLabel(std::optional<int> level)
{
    if (!level || *level < 1 || *level > 4)
        return {};
    // Level 1 gives "A" and level 4 gives "D".
    return QString(QChar(u'A' + (*level - 1)));
}
