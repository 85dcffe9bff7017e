/*
 * Maps the compass tables (elements, relations, events and snapshots) between backend JSON and
 * domain records. Each reader takes the row and the current time. Required text such as ids, user
 * ids, labels, endpoints and event bodies goes through JsonRow::text, which throws RowFormatError.
 * Everything else is read leniently, with defaults. A reader returns nothing when the field that
 * defines its row is missing or unusable: the type name, or a snapshot's payload. The writers emit
 * every key, with null for absent optionals and invalid instants.
 */
#include "data/sync/json_values.h"
#include "data/sync/row_formats.h"

using namespace Qt::Literals::StringLiterals;

std::optional<CompassEntry> compassElementFromJson(const QJsonObject &json, const QDateTime &now)
{
    const JsonRow row(json, u"compass_elements"_s);
    const std::optional<CompassType> type = row.nameIfUsable<CompassType>(u"type");
    // An unknown type name costs only this element, not an exception: the reader returns nothing
    // for it.
    if (!type)
        return std::nullopt;
    CompassEntry element;
    element.id = row.text(u"id");
    element.userId = row.text(u"user_id");
    element.type = *type;
    // The label is required, so a missing or non-text label throws, whereas description may be
    // absent.
    element.label = row.text(u"label");
    element.description = row.textIfUsable(u"description");
    // An unknown or absent orientation reads as None, importance reads as Unspecified and status
    // reads as Active, so every element carries a value for each.
    element.orientation
        = row.nameIfUsable<CompassOrientation>(u"orientation").value_or(CompassOrientation::None);
    element.parentId = row.textIfUsable(u"parent_id");
    // Coordinates count only when they are JSON numbers; the text "12" gives nothing.
    element.positionX = row.numberIfUsable(u"position_x");
    element.positionY = row.numberIfUsable(u"position_y");
    element.importance
        = row.nameIfUsable<CompassImportance>(u"importance").value_or(CompassImportance::Unspecified);
    element.status = row.nameIfUsable<CompassStatus>(u"status").value_or(CompassStatus::Active);
    // archived_at and deleted_at stay empty when they are absent or unparsable, rather than
    // falling back to now as created_at and updated_at do.
    element.archivedAt = row.timestampIfUsable(u"archived_at");
    element.createdAt = row.timestampIfUsable(u"created_at").value_or(now);
    element.updatedAt = row.timestampIfUsable(u"updated_at").value_or(now);
    element.deletedAt = row.timestampIfUsable(u"deleted_at");
    return element;
}

QJsonObject compassElementToJson(const CompassEntry &element)
{
    // Because the reader defaults orientation, importance and status, these always go out as
    // names, while the positions go out as numbers or null.
    return {
        { u"id"_s, element.id },
        { u"user_id"_s, element.userId },
        { u"type"_s, nameValue(element.type) },
        { u"label"_s, element.label },
        { u"description"_s, nullable(element.description) },
        { u"orientation"_s, nameValue(element.orientation) },
        { u"parent_id"_s, nullable(element.parentId) },
        { u"position_x"_s, nullable(element.positionX) },
        { u"position_y"_s, nullable(element.positionY) },
        { u"importance"_s, nameValue(element.importance) },
        { u"status"_s, nameValue(element.status) },
        { u"archived_at"_s, timestampValue(element.archivedAt) },
        { u"created_at"_s, timestampValue(element.createdAt) },
        { u"updated_at"_s, timestampValue(element.updatedAt) },
        { u"deleted_at"_s, timestampValue(element.deletedAt) },
    };
}

std::optional<CompassLink> compassRelationFromJson(const QJsonObject &json, const QDateTime &now)
{
    const JsonRow row(json, u"compass_relations"_s);
    const std::optional<CompassRelationType> type = row.nameIfUsable<CompassRelationType>(u"type");
    if (!type)
        return std::nullopt;
    CompassLink relation;
    relation.id = row.text(u"id");
    relation.userId = row.text(u"user_id");
    // Both endpoints are required text, so a relation that lacks either one throws instead of
    // being read.
    relation.fromId = row.text(u"from_id");
    relation.toId = row.text(u"to_id");
    relation.type = *type;
    relation.createdAt = row.timestampIfUsable(u"created_at").value_or(now);
    relation.updatedAt = row.timestampIfUsable(u"updated_at").value_or(now);
    // Unlike created_at and updated_at, a missing deletion time means the relation is live.
    relation.deletedAt = row.timestampIfUsable(u"deleted_at");
    return relation;
}

QJsonObject compassRelationToJson(const CompassLink &relation)
{
    return {
        { u"id"_s, relation.id },
        { u"user_id"_s, relation.userId },
        { u"from_id"_s, relation.fromId },
        { u"to_id"_s, relation.toId },
        { u"type"_s, nameValue(relation.type) },
        { u"created_at"_s, timestampValue(relation.createdAt) },
        { u"updated_at"_s, timestampValue(relation.updatedAt) },
        { u"deleted_at"_s, timestampValue(relation.deletedAt) },
    };
}

std::optional<CompassEvent> compassEventFromJson(const QJsonObject &json, const QDateTime &now)
{
    const JsonRow row(json, u"compass_events"_s);
    const std::optional<CompassEventType> type = row.nameIfUsable<CompassEventType>(u"type");
    if (!type)
        return std::nullopt;
    CompassEvent event;
    event.id = row.text(u"id");
    event.userId = row.text(u"user_id");
    event.sessionId = row.textIfUsable(u"session_id");
    event.elementId = row.textIfUsable(u"element_id");
    event.type = *type;
    // Unlike an AI event's body, a compass event's body is required and throws when it is absent.
    event.body = row.text(u"body");
    event.createdAt = row.timestampIfUsable(u"created_at").value_or(now);
    return event;
}

QJsonObject compassEventToJson(const CompassEvent &event)
{
    return {
        { u"id"_s, event.id },
        { u"user_id"_s, event.userId },
        { u"session_id"_s, nullable(event.sessionId) },
        { u"element_id"_s, nullable(event.elementId) },
        { u"type"_s, nameValue(event.type) },
        { u"body"_s, event.body },
        { u"created_at"_s, timestampValue(event.createdAt) },
    };
}

std::optional<CompassSnapshot> compassSnapshotFromJson(const QJsonObject &json, const QDateTime &now)
{
    const JsonRow row(json, u"compass_snapshots"_s);
    // The payload is read leniently but decides whether the row is kept: a missing or non-text
    // payload gives nothing for the whole snapshot.
    const std::optional<QString> payload = row.textIfUsable(u"payload");
    if (!payload)
        return std::nullopt;
    CompassSnapshot snapshot;
    snapshot.id = row.text(u"id");
    snapshot.userId = row.text(u"user_id");
    snapshot.sessionId = row.textIfUsable(u"session_id");
    snapshot.payload = *payload;
    // taken_at and created_at each fall back to the same now, so a snapshot lacking both gets one
    // instant twice.
    snapshot.takenAt = row.timestampIfUsable(u"taken_at").value_or(now);
    snapshot.createdAt = row.timestampIfUsable(u"created_at").value_or(now);
    return snapshot;
}

QJsonObject compassSnapshotToJson(const CompassSnapshot &snapshot)
{
    return {
        { u"id"_s, snapshot.id },
        { u"user_id"_s, snapshot.userId },
        { u"session_id"_s, nullable(snapshot.sessionId) },
        { u"payload"_s, snapshot.payload },
        { u"taken_at"_s, timestampValue(snapshot.takenAt) },
        { u"created_at"_s, timestampValue(snapshot.createdAt) },
    };
}
