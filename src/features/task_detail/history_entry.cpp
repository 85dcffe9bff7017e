/*
 * Turns a stored task event into the text the task page's history list shows: a translated label,
 * an icon glyph, a caption with the event's date and time, and a body. historyLabel picks the
 * label by event type, and for some types by the body text. historyBody reads the body as a
 * number, a day or an estimate, depending on the type. historyEntryOf combines both with iconOf
 * and the locale's short date and time formats.
 */
#include "history_entry.h"

#include "domain/duration.h"
#include "domain/priority.h"
#include "features/shared/list_date.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The number in the text, or none when it is not a whole number.
std::optional<int> number(QStringView text)
{
    // A text such as "12a" or "1.5" fails toInt and gives nullopt rather than 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString durationOrNone(QStringView text)
{
    const auto minutes = number(text);
    // A body that is not a whole number reads as the translated "none" rather than as a duration.
    return minutes ? formatDuration(*minutes) : QCoreApplication::translate("TaskHistory", "none");
}

QString iconOf(TaskEventType type)
{
    // Each type maps to a glyph code point, and both capacity types share one. A value outside the
    // switch gives an empty string.
    switch (type) {
    case TaskEventType::Created:
        return u"\ue16e"_s; // outlined_flag
    case TaskEventType::Renamed:
        return u"\ue150"_s; // create (pencil)
    case TaskEventType::Detail:
        return u"\ue26c"_s; // notes
    case TaskEventType::Priority:
        return u"\ue893"_s; // label_outline
    case TaskEventType::Duration:
        return u"\ue8b5"_s; // schedule
    case TaskEventType::Status:
        return u"\ue86c"_s; // check_circle
    case TaskEventType::DaySelected:
        return u"\ue8df"_s; // today
    case TaskEventType::DayReturned:
        return u"\ue166"_s; // undo
    case TaskEventType::FocusPostponed:
        return u"\uea5d"_s; // more_time
    case TaskEventType::FocusStarted:
        return u"\ue039"_s; // play_circle_outline
    case TaskEventType::EstimateShown:
        return u"\ue65f"_s; // auto_awesome
    case TaskEventType::EstimateAccepted:
        return u"\ue5ca"_s; // check
    case TaskEventType::EstimateRejected:
        return u"\ue5cd"_s; // close
    case TaskEventType::CapacitySet:
    case TaskEventType::CapacityChanged:
        return u"\ue88b"_s; // hourglass_empty
    case TaskEventType::UnplannedTime:
        return u"\uea0b"_s; // bolt
    }
    return {};
}

} // namespace

QString historyLabel(const TaskEvent &event)
{
    switch (event.type) {
    case TaskEventType::Created:
        return QCoreApplication::translate("TaskHistory", "Captured");
    case TaskEventType::Renamed:
        return QCoreApplication::translate("TaskHistory", "Renamed");
    case TaskEventType::Detail:
        return QCoreApplication::translate("TaskHistory", "Detail added");
    case TaskEventType::Priority:
        return QCoreApplication::translate("TaskHistory", "Priority");
    case TaskEventType::Duration:
        return QCoreApplication::translate("TaskHistory", "Duration");
    case TaskEventType::Status:
        // Status bodies choose the wording: "done" and "restored" have their own labels, and any
        // other body reads as reopened.
        if (event.body == u"done"_s)
            return QCoreApplication::translate("TaskHistory", "Completed");
        if (event.body == u"restored"_s)
            return QCoreApplication::translate("TaskHistory", "Brought back");
        return QCoreApplication::translate("TaskHistory", "Reopened");
    case TaskEventType::DaySelected:
        // An "auto" body marks a carry-over; any other body reads as a manual pull into the day.
        if (event.body == u"auto"_s)
            return QCoreApplication::translate("TaskHistory", "Carried over");
        return QCoreApplication::translate("TaskHistory", "Pulled into the day");
    case TaskEventType::DayReturned:
        return QCoreApplication::translate("TaskHistory", "Back to the collection");
    case TaskEventType::FocusPostponed:
        return QCoreApplication::translate("TaskHistory", "Postponed");
    case TaskEventType::FocusStarted:
        return QCoreApplication::translate("TaskHistory", "Started");
    case TaskEventType::EstimateShown:
        return QCoreApplication::translate("TaskHistory", "Duration suggested");
    case TaskEventType::EstimateAccepted:
        return QCoreApplication::translate("TaskHistory", "Suggestion taken");
    case TaskEventType::EstimateRejected:
        return QCoreApplication::translate("TaskHistory", "Suggestion declined");
    case TaskEventType::CapacitySet:
    case TaskEventType::CapacityChanged:
        return QCoreApplication::translate("TaskHistory", "Time available for tasks");
    case TaskEventType::UnplannedTime:
        return QCoreApplication::translate("TaskHistory", "Something came up");
    }
    return {};
}

QString historyBody(const TaskEvent &event, const QLocale &locale)
{
    switch (event.type) {
    case TaskEventType::Priority: {
        // An empty letter, from a missing or unrecognised level, shows as "none".
        const auto level = number(event.body);
        const QString letter = priorityLevelLabel(level);
        return letter.isEmpty() ? QCoreApplication::translate("TaskHistory", "none") : letter;
    }
    case TaskEventType::Duration:
        return durationOrNone(event.body);
    case TaskEventType::Status:
        return {};
    case TaskEventType::DaySelected:
    case TaskEventType::DayReturned:
        // Day events without a dayDate show no body; the others show the date as listDate formats
        // it for the locale.
        return event.dayDate ? listDate(event.dayDate->date(), locale) : QString();
    case TaskEventType::EstimateShown:
    case TaskEventType::EstimateAccepted:
    case TaskEventType::EstimateRejected: {
        // Estimate bodies are read as colon-separated fields with the minutes second. For example,
        // "x:25" shows 25 formatted as a duration, while a body with no colon, or with a
        // non-number in that field, shows nothing.
        const QList<QStringView> fields = QStringView(event.body).split(u':');
        const auto minutes = fields.size() > 1 ? number(fields[1]) : std::nullopt;
        return minutes ? formatDuration(*minutes) : QString();
    }
    // Other types, such as Renamed or Detail, show the stored body text unchanged.
    default:
        return event.body;
    }
}

HistoryEntry historyEntryOf(const TaskEvent &event, const QLocale &locale)
{
    const QString label = historyLabel(event);
    // The caption joins the label and the creation date and time, in the locale's short formats,
    // with a middle dot between them.
    const QString when = locale.toString(event.createdAt.date(), QLocale::ShortFormat) + u' '
        + locale.toString(event.createdAt.time(), QLocale::ShortFormat);
    return { .label = label,
        .icon = iconOf(event.type),
        .caption = label + u" · "_s + when,
        .body = historyBody(event, locale) };
}
