/*
 * Turns the domain's planning rules into values QML can bind to: duration presets, quadrant
 * colours and labels, repeat-rule choices, priority letters, due states and levels. Each getter
 * calls into the domain layer or PlanningTexts and wraps the result in QVariant lists and maps,
 * and keeps no state of its own. The constructor hooks textsChanged to language switches, so the
 * label-bearing properties are read again after one.
 */
#include "task_format.h"

#include "domain/due_watch.h"
#include "domain/duration.h"
#include "domain/enums.h"
#include "domain/gamification.h"
#include "domain/priority.h"
#include "domain/recurrence.h"
#include "features/shared/planning_texts.h"
#include "features/shared/qml_value.h"
#include "l10n/language_notifier.h"

using namespace Qt::StringLiterals;

namespace {

// The fixed order in which quadrants() lists the four quadrants; each quadrant's important and
// urgent flags are derived back from its value below.
constexpr std::array s_quadrants { Quadrant::ImportantUrgent, Quadrant::Important, Quadrant::Urgent,
    Quadrant::Rest };

// Maps a due state to the string QML compares against; Quiet and any value outside the switch fall
// through to "quiet".
QString dueStateName(DueState state)
{
    switch (state) {
    case DueState::Overdue:
        return u"overdue"_s;
    case DueState::Today:
        return u"today"_s;
    case DueState::Tomorrow:
        return u"tomorrow"_s;
    case DueState::Soon:
        return u"soon"_s;
    case DueState::Quiet:
        break;
    }
    return u"quiet"_s;
}

} // namespace

TaskFormat::TaskFormat(QObject *parent)
    : QObject(parent)
{
    // The callback only emits textsChanged, which the label-bearing properties declare as their
    // notify signal.
    followLanguage(this, [this] { Q_EMIT textsChanged(); });
}

// Copies the domain's preset minutes into a QVariantList of ints; the list is built again on each
// read.
QVariantList TaskFormat::durationPresets() const
{
    QVariantList presets;
    for (int minutes : ::durationPresets)
        presets.append(minutes);
    return presets;
}

QVariantList TaskFormat::quadrants() const
{
    QVariantList result;
    for (Quadrant quadrant : s_quadrants) {
        // Important covers the first two quadrants and urgent covers the first and third, so
        // ImportantUrgent gives {true, true} and Rest gives {false, false}.
        const bool important = quadrant == Quadrant::ImportantUrgent || quadrant == Quadrant::Important;
        const bool urgent = quadrant == Quadrant::ImportantUrgent || quadrant == Quadrant::Urgent;
        result.append(QVariantMap { { u"important"_s, important }, { u"urgent"_s, urgent },
            { u"color"_s, QColor::fromRgba(::quadrantColor(quadrant)) },
            { u"label"_s, PlanningTexts::quadrantLabel(quadrant) } });
    }
    return result;
}

QVariantList TaskFormat::recurrenceChoices() const
{
    QVariantList result;
    // Each entry keeps the enum's name as `rule`, and its label comes from turning that same name
    // back into the enum.
    for (const QString &name : enumNames<Recurrence>())
        result.append(QVariantMap { { u"rule"_s, name },
            { u"label"_s, PlanningTexts::recurrenceLabel(enumFromName<Recurrence>(name)) } });
    return result;
}

QString TaskFormat::oneOffLabel() const
{
    // An absent rule (nullopt) gives the label for a task that does not repeat.
    return PlanningTexts::recurrenceLabel(std::nullopt);
}

QString TaskFormat::duration(int minutes) const
{
    return formatDuration(minutes);
}

QColor TaskFormat::quadrantColor(bool important, bool urgent) const
{
    return QColor::fromRgba(::quadrantColor(quadrantOf(important, urgent)));
}

QString TaskFormat::levelLabel(const QVariant &level) const
{
    // An absent value gives empty before any conversion; a non-numeric value such as "x" fails
    // toInt and also gives empty, while 2 goes on to priorityLevelLabel.
    if (isAbsent(level))
        return {};
    bool isNumber = false;
    const int value = level.toInt(&isNumber);
    return isNumber ? priorityLevelLabel(value) : QString();
}

QVariantMap TaskFormat::dueInfo(const QVariant &dueDate, const QDateTime &now) const
{
    std::optional<QDateTime> due;
    // A value that is present but does not convert to a valid date, such as unparsable text,
    // leaves `due` unset, so ::dueInfo treats it like no due date.
    if (!isAbsent(dueDate) && dueDate.toDateTime().isValid())
        due = dueDate.toDateTime();
    const DueInfo info = ::dueInfo(due, now);
    // The days count is passed on from ::dueInfo unchanged; only the state is turned into a name.
    return { { u"state"_s, dueStateName(info.state) }, { u"days"_s, info.days } };
}

int TaskFormat::levelForPoints(int points) const
{
    return ::levelForPoints(points);
}
