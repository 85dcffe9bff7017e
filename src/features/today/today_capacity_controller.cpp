/*
 * Backs the dialog that sets today's available minutes and records unplanned work. followProviders
 * runs on repository, setting, plan and day changes and picks up the settings and event
 * repositories and today's capacity. start resets the dialog for each opening and asks the event
 * log for a preselection. The coroutines write the override, clear it, or log unplanned work, and
 * every completed action emits finished. m_opening counts openings, so a late answer for an
 * earlier opening is dropped.
 */
#include "today_capacity_controller.h"

#include "data/providers.h"
#include "data/settings_repository.h"
#include "data/task_event_repository.h"
#include "domain/duration.h"
#include "l10n/language_notifier.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The names that QML passes and reads for each load level; load and chooseLoad both map through
// this table.
constexpr std::array<std::pair<UnplannedLoad, QStringView>, 3> s_loadNames { {
    { UnplannedLoad::None, u"none" },
    { UnplannedLoad::Some, u"some" },
    { UnplannedLoad::Much, u"much" },
} };

} // namespace

TodayCapacityController::TodayCapacityController(QObject *parent)
    : ScreenController(parent)
{
    // Texts made here follow a language switch.
    followLanguage(this, [this] { Q_EMIT minutesChanged(); });
    answerGraph({ &Providers::repositoriesChanged, &SettingValues::settingsProviderChanged,
                    &SettingValues::availableWeeklyChanged, &PlanningValues::todayPlannedMinutesChanged,
                    &Providers::dayChanged },
        [this] { followProviders(); });
}

TodayCapacityController::~TodayCapacityController() = default;

// The repositories of the current user and today's capacity.
void TodayCapacityController::followProviders()
{
    // Dropped first, so the connection made for a previous graph no longer updates the capacity.
    disconnect(m_settingsConnection);
    Providers *graph = providers();
    if (!graph) {
        m_settings = nullptr;
        m_events = nullptr;
        return;
    }
    m_settings = graph->settingsRepository();
    m_events = graph->taskEventRepository();
    const PlanningValues &planning = graph->planningValues();
    // A change in the settings recomputes today's capacity from the planning values.
    if (auto *settings = graph->settingValues().settingsProvider())
        m_settingsConnection = connect(settings, &LiveSource::updated, this,
            [this, &planning] { setCapacity(planning.todayCapacity()); });
    setCapacity(planning.todayCapacity());
}

void TodayCapacityController::setCapacity(const DayCapacity &capacity)
{
    m_capacity = capacity;
    // The sum line follows a changed buffer; the stepper keeps the value the user set.
    Q_EMIT minutesChanged();
}

void TodayCapacityController::setMinutes(int minutes)
{
    // Out-of-range input is clamped to 0 through s_maximumMinutes, and an unchanged value emits
    // nothing.
    const int bounded = std::clamp(minutes, 0, s_maximumMinutes);
    if (bounded == m_minutes)
        return;
    m_minutes = bounded;
    Q_EMIT minutesChanged();
}

QString TodayCapacityController::sumLine() const
{
    const int buffer = m_capacity.bufferMinutes;
    // With no buffer, there is no sum line.
    if (buffer <= 0)
        return {};
    // Example: 300 minutes with a 60-minute buffer leaves 240; a buffer larger than the minutes
    // leaves 0.
    const int rest = std::clamp(m_minutes - buffer, 0, s_maximumMinutes);
    return tr("%1 available − %2 buffer = %3 to plan with")
        .arg(formatDuration(m_minutes), formatDuration(buffer), formatDuration(rest));
}

QString TodayCapacityController::load() const
{
    for (const auto &[load, name] : s_loadNames) {
        if (m_load == load)
            return name.toString();
    }
    // Empty while no load has been chosen.
    return {};
}

QVariant TodayCapacityController::unplannedMinutes() const
{
    return m_unplannedMinutes ? QVariant(*m_unplannedMinutes) : QVariant::fromValue(nullptr);
}

void TodayCapacityController::setUnplannedMinutes(const QVariant &minutes)
{
    // Null, undefined, zero and negative values all mean no minutes.
    const bool none = !minutes.isValid() || minutes.isNull() || minutes.toInt() <= 0;
    m_unplannedMinutes = none ? std::nullopt : std::optional(minutes.toInt());
    // Marks a choice made by the user, so a late preselection does not overwrite it.
    m_unplannedTouched = true;
    Q_EMIT unplannedChanged();
}

void TodayCapacityController::chooseLoad(const QString &load)
{
    const auto named = std::find_if(s_loadNames.cbegin(), s_loadNames.cend(),
        [&load](const auto &entry) { return entry.second == load; });
    if (named == s_loadNames.cend())
        return;
    const std::optional<UnplannedLoad> chosen = named->first;
    m_load = chosen;
    // Choosing none also drops any minutes that were entered.
    if (*chosen == UnplannedLoad::None)
        m_unplannedMinutes.reset();
    m_unplannedTouched = true;
    Q_EMIT unplannedChanged();
}

void TodayCapacityController::start()
{
    // A new opening number, so an answer from an earlier opening is ignored.
    ++m_opening;
    m_open = true;
    m_unplannedTouched = false;
    m_load.reset();
    m_unplannedMinutes.reset();
    Q_EMIT unplannedChanged();
    // The stepper starts at today's available minutes, or at 0 when they are unknown, within the
    // bounds.
    m_minutes = std::clamp(m_capacity.availableMinutes.value_or(0), 0, s_maximumMinutes);
    Q_EMIT minutesChanged();
    if (m_events)
        preselectUnplanned(now(), m_opening);
}

void TodayCapacityController::stop()
{
    m_open = false;
}

QCoro::Task<void> TodayCapacityController::preselectUnplanned(QDateTime moment, int opening)
{
    // The coroutine may resume after the controller is gone; self is checked before any member is
    // touched.
    QPointer<TodayCapacityController> self(this);
    std::optional<UnplannedReport> report;
    try {
        report = co_await m_events->unplannedFor(moment);
    } catch (const std::exception &) {
        co_return;
    }
    // Only while this opening is still shown and the user has not chosen anything yet.
    if (!self || !report || !m_open || opening != m_opening || m_unplannedTouched)
        co_return;
    m_load = report->load;
    // The minutes are kept only for a load other than none.
    m_unplannedMinutes = report->load == UnplannedLoad::None ? std::nullopt : report->minutes;
    Q_EMIT unplannedChanged();
}

void TodayCapacityController::useForToday()
{
    if (m_settings) {
        // Zero minutes clears the override instead of storing zero.
        if (m_minutes > 0)
            run(saveOverride(now(), m_minutes));
        else
            run(clearOverride());
    }
    // finished is emitted even when there is no settings repository.
    Q_EMIT finished();
}

void TodayCapacityController::backToWeeklyPattern()
{
    if (m_settings)
        run(clearOverride());
    Q_EMIT finished();
}

void TodayCapacityController::noteUnplanned()
{
    // With no load chosen, nothing is written and finished is not emitted.
    if (!m_load)
        return;
    if (m_events)
        run(saveUnplanned(now(), *m_load, m_unplannedMinutes));
    Q_EMIT finished();
}

// The event follows the setting, so the log never names minutes that were not stored.
QCoro::Task<void> TodayCapacityController::saveOverride(QDateTime moment, int minutes)
{
    const QPointer<TodayCapacityController> self(this);
    // Copied before the await, because m_events can change while the setting is being written.
    TaskEventRepository *events = m_events;
    co_await m_settings->setAvailableOverride(moment, minutes);
    // A user change while the setting was written replaces the repositories: the old log is gone.
    if (self && events && m_events == events)
        co_await events->logCapacity(moment, minutes);
}

QCoro::Task<void> TodayCapacityController::clearOverride()
{
    co_await m_settings->setAvailableOverride(std::nullopt, std::nullopt);
}

QCoro::Task<void> TodayCapacityController::saveUnplanned(
    QDateTime moment, UnplannedLoad load, std::optional<int> minutes)
{
    co_await m_events->logUnplanned(moment, load, minutes);
}
