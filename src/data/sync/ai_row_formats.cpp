/*
 * Converts AI session and event rows between backend JSON and domain records. Ids and user ids use
 * the strict text reader, which throws RowFormatError when the key is missing or not text. Other
 * fields use lenient readers that fall back to a default, to now, or to nothing. Only a missing or
 * unknown mode or type makes a reader return nothing for the whole row. The writers emit every
 * key, using null for absent optionals and invalid instants, and names for enums.
 */
#include "data/sync/json_values.h"
#include "data/sync/row_formats.h"

using namespace Qt::Literals::StringLiterals;

std::optional<AiSession> aiSessionFromJson(const QJsonObject &json, const QDateTime &now)
{
    const JsonRow row(json, u"ai_sessions"_s);
    const std::optional<AssistanceMode> mode = row.nameIfUsable<AssistanceMode>(u"assistance_mode");
    // An absent, non-text or unknown assistance mode gives nothing for the whole session instead
    // of throwing.
    if (!mode)
        return std::nullopt;
    AiSession session;
    session.id = row.text(u"id");
    session.userId = row.text(u"user_id");
    session.taskId = row.text(u"task_id");
    session.skillId = row.text(u"skill_id");
    // Sessions recorded before skills had versions ran the first version.
    session.skillVersion = row.truncatedIfUsable(u"skill_version").value_or(1);
    session.assistanceMode = *mode;
    // A missing or unparsable start time falls back to the now passed in, as do created_at and
    // updated_at below.
    session.startedAt = row.timestampIfUsable(u"started_at").value_or(now);
    session.finishedAt = row.timestampIfUsable(u"finished_at");
    session.estimatedDurationBefore = row.truncatedIfUsable(u"estimated_duration_before");
    session.actualDuration = row.truncatedIfUsable(u"actual_duration");
    // An unknown or missing result_status reads as Open, while feedback is simply left empty.
    session.resultStatus = row.nameIfUsable<AiResultStatus>(u"result_status").value_or(AiResultStatus::Open);
    session.feedback = row.nameIfUsable<AiFeedback>(u"feedback");
    session.createdAt = row.timestampIfUsable(u"created_at").value_or(now);
    session.updatedAt = row.timestampIfUsable(u"updated_at").value_or(now);
    return session;
}

QJsonObject aiSessionToJson(const AiSession &session)
{
    // timestampValue writes an invalid startedAt as null, and an empty feedback is written as null
    // through the optional overload of nameValue.
    return {
        { u"id"_s, session.id },
        { u"user_id"_s, session.userId },
        { u"task_id"_s, session.taskId },
        { u"skill_id"_s, session.skillId },
        { u"skill_version"_s, session.skillVersion },
        { u"assistance_mode"_s, nameValue(session.assistanceMode) },
        { u"started_at"_s, timestampValue(session.startedAt) },
        { u"finished_at"_s, timestampValue(session.finishedAt) },
        { u"estimated_duration_before"_s, nullable(session.estimatedDurationBefore) },
        { u"actual_duration"_s, nullable(session.actualDuration) },
        { u"result_status"_s, nameValue(session.resultStatus) },
        { u"feedback"_s, nameValue(session.feedback) },
        { u"created_at"_s, timestampValue(session.createdAt) },
        { u"updated_at"_s, timestampValue(session.updatedAt) },
    };
}

std::optional<AiEvent> aiEventFromJson(const QJsonObject &json, const QDateTime &now)
{
    const JsonRow row(json, u"ai_events"_s);
    const std::optional<AiEventType> type = row.nameIfUsable<AiEventType>(u"type");
    if (!type)
        return std::nullopt;
    AiEvent event;
    event.id = row.text(u"id");
    event.userId = row.text(u"user_id");
    // A session or task link that is missing or not text reads as none, so an event may stand on
    // its own.
    event.sessionId = row.textIfUsable(u"session_id");
    event.taskId = row.textIfUsable(u"task_id");
    event.type = *type;
    // A missing body becomes an empty string and is written back as "" rather than null.
    event.body = row.textIfUsable(u"body").value_or(QString());
    event.createdAt = row.timestampIfUsable(u"created_at").value_or(now);
    return event;
}

QJsonObject aiEventToJson(const AiEvent &event)
{
    return {
        { u"id"_s, event.id },
        { u"user_id"_s, event.userId },
        { u"session_id"_s, nullable(event.sessionId) },
        { u"task_id"_s, nullable(event.taskId) },
        { u"type"_s, nameValue(event.type) },
        { u"body"_s, event.body },
        { u"created_at"_s, timestampValue(event.createdAt) },
    };
}
