/*
 * Writes and reads the text payload of unplanned-time reports and derives from events the set of
 * days disrupted by unplanned work. disruptedDays sorts the reports by creation time, keeps the
 * last load per calendar day, and returns the days whose load is not None.
 */
#include "unplanned_load.h"

#include "domain/calendar.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString loadName(UnplannedLoad load)
{
    switch (load) {
    case UnplannedLoad::Some:
        return u"some"_s;
    case UnplannedLoad::Much:
        return u"much"_s;
    case UnplannedLoad::None:
        break;
    }
    return u"none"_s;
}

UnplannedLoad loadFromName(QStringView name)
{
    // None is left out of the loop, so every unmatched name, "none" included, falls to the same
    // result.
    for (UnplannedLoad load : { UnplannedLoad::Some, UnplannedLoad::Much }) {
        if (name == loadName(load))
            return load;
    }
    return UnplannedLoad::None;
}

} // namespace

QString unplannedEventPayload(UnplannedLoad load, std::optional<int> minutes)
{
    return loadName(load) + u':' + (minutes ? QString::number(*minutes) : u"-"_s);
}

UnplannedReport parseUnplannedPayload(const QString &payload)
{
    const QList<QStringView> parts = QStringView(payload).split(u':');
    // Parts after a second colon are ignored: "much:20:x" reads as Much with 20 minutes.
    UnplannedReport report { loadFromName(parts.value(0)), std::nullopt };
    if (parts.size() > 1) {
        bool isNumber = false;
        const int minutes = parts[1].toInt(&isNumber);
        if (isNumber)
            report.minutes = minutes;
    }
    return report;
}

QSet<QDate> disruptedDays(const QList<TaskEvent> &events)
{
    QList<const TaskEvent *> reports;
    for (const TaskEvent &event : events) {
        if (event.type == TaskEventType::UnplannedTime && event.dayDate)
            reports.append(&event);
    }
    // Stable, so events of the same second keep their store order.
    std::stable_sort(reports.begin(), reports.end(),
        [](const TaskEvent *a, const TaskEvent *b) { return a->createdAt < b->createdAt; });
    QHash<QDate, UnplannedLoad> latest;
    for (const TaskEvent *event : std::as_const(reports))
        latest.insert(calendarDate(*event->dayDate), parseUnplannedPayload(event->body).load);
    QSet<QDate> days;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        if (it.value() != UnplannedLoad::None)
            days.insert(it.key());
    }
    return days;
}
