#pragma once

#include "domain/records.h"

#include <QDateTime>
#include <QJsonObject>
#include <optional>
#include <stdexcept>

// The backend's JSON form of every synced record, one reader and one writer per table.
//
// Three families of readers: the planner's tables are strict (a required key that is missing or
// of the wrong type throws RowFormatError, and with it the fetch of the table fails); task events
// are strict for their keys but skip a row whose type is unknown; the compass and AI tables are
// lenient (an unusable discriminating value skips the row, other unusable values fall back to a
// default, and a creation or change time that is not text reads as `now`). In every family a
// required key that is missing or of the wrong type throws: such a row cannot be reconciled.
// Instants are read in any ISO-8601 form and kept to the millisecond; a day's text that carries a
// time or offset still reads as the calendar date it was written with.
//
// Writers never fail: every key of the table, absent values as null, instants as UTC text with
// milliseconds, a task's calendar days as year-month-day.

class RowFormatError : public std::runtime_error
{
public:
    // `table` and `key` name where the row did not fit.
    RowFormatError(const QString &table, const QString &key, const QString &problem);
};

Task taskFromJson(const QJsonObject &json);
QJsonObject taskToJson(const Task &task);

Goal goalFromJson(const QJsonObject &json);
QJsonObject goalToJson(const Goal &goal);

Project projectFromJson(const QJsonObject &json);
QJsonObject projectToJson(const Project &project);

Setting settingFromJson(const QJsonObject &json);
QJsonObject settingToJson(const Setting &setting);

Subtask subtaskFromJson(const QJsonObject &json);
QJsonObject subtaskToJson(const Subtask &subtask);

std::optional<TaskEvent> taskEventFromJson(const QJsonObject &json);
QJsonObject taskEventToJson(const TaskEvent &event);

std::optional<CompassEntry> compassElementFromJson(const QJsonObject &json, const QDateTime &now);
QJsonObject compassElementToJson(const CompassEntry &element);

std::optional<CompassLink> compassRelationFromJson(const QJsonObject &json, const QDateTime &now);
QJsonObject compassRelationToJson(const CompassLink &relation);

std::optional<CompassEvent> compassEventFromJson(const QJsonObject &json, const QDateTime &now);
QJsonObject compassEventToJson(const CompassEvent &event);

std::optional<CompassSnapshot> compassSnapshotFromJson(const QJsonObject &json, const QDateTime &now);
QJsonObject compassSnapshotToJson(const CompassSnapshot &snapshot);

std::optional<AiSession> aiSessionFromJson(const QJsonObject &json, const QDateTime &now);
QJsonObject aiSessionToJson(const AiSession &session);

std::optional<AiEvent> aiEventFromJson(const QJsonObject &json, const QDateTime &now);
QJsonObject aiEventToJson(const AiEvent &event);
