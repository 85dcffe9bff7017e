#pragma once

#include "domain/records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <numeric>
#include <optional>

// The four quadrants of the two flags, most pressing first; the declaration order is the ranking.
enum class Quadrant
{
    ImportantUrgent,
    Important,
    Urgent,
    Rest
};

Quadrant quadrantOf(bool important, bool urgent);
inline Quadrant quadrantOf(const Task &task)
{
    return quadrantOf(task.important, task.urgent);
}

// What the priority order looks at in a task; nothing else (title, estimate, positions) counts.
struct PriorityInput
{
    bool important = false;
    bool urgent = false;
    std::optional<int> priorityLevel;
    std::optional<QDateTime> dueDate;
    QDateTime createdAt;

    Quadrant quadrant() const { return quadrantOf(important, urgent); }
};

PriorityInput priorityInputOf(const Task &task);

// The one total order of tasks: quadrant, then level (A first, none last), then due date (none last),
// then creation time. Negative when `a` ranks before `b`.
int comparePriority(const PriorityInput &a, const PriorityInput &b);

// A sorted copy of `items`; `keyOf` maps an item to its PriorityInput. The input is left untouched.
template <typename Item, typename KeyOf> QList<Item> sortedByPriority(const QList<Item> &items, KeyOf keyOf)
{
    // Keys are built once per item rather than once per comparison.
    QList<PriorityInput> keys;
    keys.reserve(items.size());
    for (const Item &item : items)
        keys.append(keyOf(item));
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
        [&keys](qsizetype a, qsizetype b) { return comparePriority(keys[a], keys[b]) < 0; });
    QList<Item> sorted;
    sorted.reserve(items.size());
    for (qsizetype index : order)
        sorted.append(items[index]);
    return sorted;
}

inline QList<Task> sortedByPriority(const QList<Task> &tasks)
{
    return sortedByPriority(tasks, priorityInputOf);
}

// The quadrant's colour as 0xAARRGGBB: the 400 shades of material red, orange, blue and grey.
quint32 quadrantColor(Quadrant quadrant);

// "A" to "D" for the stored levels 1 to 4 (the same in both languages); empty for none or any other value.
QString priorityLevelLabel(std::optional<int> level);
