/*
 * Declares the enumerations kept in the store and, for each, a table of stored names tied to its
 * values by position. A macro specializes EnumNames<E> with a constexpr array of UTF-16 literals;
 * enumName reads the entry at the value's underlying integer, enumFromName searches the table for
 * an exact match, and enumNames copies the whole table. Because position is the only link, each
 * table must list its names in the enum's declaration order and with the same count; moving or
 * inserting an enumerator shifts which stored name reads back as which value.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

// The stored enumerations. Each is kept in the store by its value name, exactly as listed in
// EnumNames<E>::names (the declaration order of the enum).

enum class TaskStatus
{
    // Underlying value 0, so it is written and read as "backlog", the first name in its table.
    Backlog,
    Today,
    Done
};
enum class Recurrence
{
    Daily,
    Weekly,
    Monthly,
    Yearly,
    Custom
};
enum class PlanningMode
{
    Count,
    Time
};
enum class BacklogSort
{
    Manual,
    Priority,
    Newest
};
enum class CarryOverMode
{
    Manual,
    Auto
};
enum class GoalStatus
{
    Active,
    Paused,
    Achieved
};
enum class Appearance
{
    Warm,
    Frisch,
    Edel
};
enum class ReviewInterval
{
    Monthly,
    Quarterly,
    HalfYearly,
    // Stored in camel case as "halfYearly"; enumFromName compares exactly, so "halfyearly" reads
    // as nothing.
    Yearly,
    Custom,
    None
};
enum class TaskEventType
{
    Created,
    Renamed,
    Detail,
    Priority,
    Duration,
    Status,
    DaySelected,
    DayReturned,
    FocusPostponed,
    FocusStarted,
    EstimateShown,
    EstimateAccepted,
    EstimateRejected,
    CapacitySet,
    CapacityChanged,
    // The trailing comma adds no enumerator; the table below still needs exactly sixteen names.
    UnplannedTime,
};
enum class CompassType
{
    Area,
    Relationship,
    Value,
    Interest,
    Hobby,
    Thing,
    Pet,
    Goal,
    Wish,
    Preserve,
    Other
};
enum class CompassOrientation
{
    // Names such as "preserve" and "wish" also appear in CompassType's table; each enum has its
    // own table, so the same text maps to different values depending on the E asked for.
    Preserve,
    Change,
    Achieve,
    Wish,
    None
};
enum class CompassImportance
{
    Unspecified,
    Important
};
enum class CompassStatus
{
    Active,
    Paused,
    Achieved,
    Archived
};
enum class CompassRelationType
{
    BelongsTo,
    Related,
    Supports
};
enum class CompassEventType
{
    Said,
    Replied,
    Added,
    Renamed,
    Reoriented,
    Archived,
    Removed,
    Connected,
    Disconnected,
    GoalLinked,
    GoalUnlinked,
    ReviewStarted,
    ReviewCompleted,
};
enum class AssistanceMode
{
    Human,
    AiAssisted,
    AiDrafted,
    AiExecuted
};
enum class AiResultStatus
{
    Open,
    Accepted,
    Edited,
    Rejected,
    Aborted
};
enum class AiFeedback
{
    Helpful,
    Partly,
    NotHelpful
};
enum class AiEventType
{
    AssistanceOpened,
    SkillShown,
    SkillSelected,
    SkillStarted,
    SkillCompleted,
    ResultAccepted,
    ResultEdited,
    ResultRejected,
    AssistanceAborted,
};

// Declared only: calling enumName or enumFromName for an enum that has no table fails to compile.
template <typename E> struct EnumNames;

// std::array deduces both its element type and its length from the listed names, so each table's
// length follows its argument count.
#define TAVREL_ENUM_NAMES(E, ...)                                                                            \
    template <> struct EnumNames<E>                                                                          \
    {                                                                                                        \
        static constexpr std::array names { __VA_ARGS__ };                                                   \
    };

TAVREL_ENUM_NAMES(TaskStatus, u"backlog", u"today", u"done")
TAVREL_ENUM_NAMES(Recurrence, u"daily", u"weekly", u"monthly", u"yearly", u"custom")
TAVREL_ENUM_NAMES(PlanningMode, u"count", u"time")
TAVREL_ENUM_NAMES(BacklogSort, u"manual", u"priority", u"newest")
TAVREL_ENUM_NAMES(CarryOverMode, u"manual", u"auto")
TAVREL_ENUM_NAMES(GoalStatus, u"active", u"paused", u"achieved")
TAVREL_ENUM_NAMES(Appearance, u"warm", u"frisch", u"edel")
TAVREL_ENUM_NAMES(ReviewInterval, u"monthly", u"quarterly", u"halfYearly", u"yearly", u"custom", u"none")
TAVREL_ENUM_NAMES(TaskEventType, u"created", u"renamed", u"detail", u"priority", u"duration", u"status",
    u"daySelected", u"dayReturned", u"focusPostponed", u"focusStarted", u"estimateShown", u"estimateAccepted",
    u"estimateRejected", u"capacitySet", u"capacityChanged", u"unplannedTime")
TAVREL_ENUM_NAMES(CompassType, u"area", u"relationship", u"value", u"interest", u"hobby", u"thing", u"pet",
    u"goal", u"wish", u"preserve", u"other")
TAVREL_ENUM_NAMES(CompassOrientation, u"preserve", u"change", u"achieve", u"wish", u"none")
TAVREL_ENUM_NAMES(CompassImportance, u"unspecified", u"important")
TAVREL_ENUM_NAMES(CompassStatus, u"active", u"paused", u"achieved", u"archived")
TAVREL_ENUM_NAMES(CompassRelationType, u"belongsTo", u"related", u"supports")
TAVREL_ENUM_NAMES(CompassEventType, u"said", u"replied", u"added", u"renamed", u"reoriented", u"archived",
    u"removed", u"connected", u"disconnected", u"goalLinked", u"goalUnlinked", u"reviewStarted",
    u"reviewCompleted")
TAVREL_ENUM_NAMES(AssistanceMode, u"human", u"aiAssisted", u"aiDrafted", u"aiExecuted")
TAVREL_ENUM_NAMES(AiResultStatus, u"open", u"accepted", u"edited", u"rejected", u"aborted")
TAVREL_ENUM_NAMES(AiFeedback, u"helpful", u"partly", u"notHelpful")
TAVREL_ENUM_NAMES(AiEventType, u"assistanceOpened", u"skillShown", u"skillSelected", u"skillStarted",
    u"skillCompleted", u"resultAccepted", u"resultEdited", u"resultRejected", u"assistanceAborted")

#undef TAVREL_ENUM_NAMES

template <typename E> QString enumName(E value)
{
    // The underlying integer is the index: TaskStatus::Done, value 2, yields "done".
    return QString::fromUtf16(EnumNames<E>::names[static_cast<std::size_t>(value)]);
}

// The value whose name is exactly `name`, or nothing for an unknown name.
template <typename E> std::optional<E> enumFromName(QStringView name)
{
    const auto &names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Compares whole strings, case included; the view's length is found from the literal's
        // terminating null.
        if (name == QStringView(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every value name of E, in declaration order.
template <typename E> QStringList enumNames()
{
    QStringList result;
    // Each entry is a pointer to a null-terminated UTF-16 literal, copied into a QString in table
    // order.
    for (const auto *name : EnumNames<E>::names)
        result.append(QString::fromUtf16(name));
    return result;
}
