/*
 * Turns Task, TaskEvent and Subtask records into QVariantMaps keyed by field name. Required fields
 * go in as they are and required enumerations by name through enumName. Each optional field passes
 * through orNull, so every key is present even when its value is absent.
 */
#include "data/record_maps.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty optional gives a default-constructed, invalid QVariant. A present enumeration gives its
// name, and any other present value is wrapped as it is.
template <typename T> QVariant orNull(const std::optional<T> &value)
{
    if (!value)
        return {};
    // if constexpr keeps the enumName branch out of the instantiations for non-enum T.
    if constexpr (std::is_enum_v<T>)
        return enumName(*value);
    else
        return QVariant::fromValue(*value);
}

} // namespace

QVariantMap toVariantMap(const Task &t)
{
    return {
        { u"id"_s, t.id },
        { u"userId"_s, t.userId },
        { u"projectId"_s, orNull(t.projectId) },
        { u"goalId"_s, orNull(t.goalId) },
        { u"title"_s, t.title },
        { u"note"_s, orNull(t.note) },
        { u"draft"_s, orNull(t.draft) },
        { u"important"_s, t.important },
        { u"urgent"_s, t.urgent },
        { u"priorityLevel"_s, orNull(t.priorityLevel) },
        { u"dueDate"_s, orNull(t.dueDate) },
        { u"status"_s, enumName(t.status) },
        { u"doneAt"_s, orNull(t.doneAt) },
        { u"dayDate"_s, orNull(t.dayDate) },
        { u"dayPosition"_s, orNull(t.dayPosition) },
        { u"backlogPosition"_s, orNull(t.backlogPosition) },
        { u"recurrence"_s, orNull(t.recurrence) },
        { u"recurrenceInterval"_s, orNull(t.recurrenceInterval) },
        { u"recurrenceParent"_s, orNull(t.recurrenceParent) },
        { u"estimatedMinutes"_s, orNull(t.estimatedMinutes) },
        { u"actualMinutes"_s, orNull(t.actualMinutes) },
        { u"createdAt"_s, t.createdAt },
        { u"updatedAt"_s, t.updatedAt },
        { u"deletedAt"_s, orNull(t.deletedAt) },
    };
}

QVariantMap toVariantMap(const TaskEvent &e)
{
    // An event's taskId may be absent and then maps to an invalid QVariant, while its type is
    // always written by name.
    return {
        { u"id"_s, e.id },
        { u"taskId"_s, orNull(e.taskId) },
        { u"userId"_s, e.userId },
        { u"type"_s, enumName(e.type) },
        { u"body"_s, e.body },
        { u"dayDate"_s, orNull(e.dayDate) },
        { u"createdAt"_s, e.createdAt },
    };
}

QVariantMap toVariantMap(const Subtask &s)
{
    // position and deletedAt may be absent, while done is always a plain bool.
    return {
        { u"id"_s, s.id },
        { u"taskId"_s, s.taskId },
        { u"title"_s, s.title },
        { u"done"_s, s.done },
        { u"position"_s, orNull(s.position) },
        { u"createdAt"_s, s.createdAt },
        { u"updatedAt"_s, s.updatedAt },
        { u"deletedAt"_s, orNull(s.deletedAt) },
    };
}
