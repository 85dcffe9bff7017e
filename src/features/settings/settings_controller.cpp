/*
 * Exposes the settings row to the settings screen as read-only properties and writes each control
 * through the settings repository. Every getter reads the current Setting from the providers and
 * falls back to a default-constructed Setting when there is none, so all properties are notified
 * by the single settingsChanged signal. That signal is emitted when the live settings source
 * updates, when a derived value or the language changes, and after the source is swapped. Rule
 * decisions such as budget choices and picker ranges are delegated to SettingsRules.
 */
#include "settings_controller.h"

#include "core/update/update_schedule.h"
#include "domain/duration.h"
#include "features/shared/list_date.h"
#include "l10n/language.h"
#include "l10n/language_notifier.h"
#include "settings_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Local noon keeps the day the same when the picker shifts the time by up to twelve hours.
QDateTime noonOf(const QDate &day)
{
    return QDateTime(day, QTime(12, 0));
}

} // namespace

SettingsController::SettingsController(QObject *parent)
    : ScreenController(parent)
{
    // The weekday letters and the pause's end date follow a language switch.
    followLanguage(this, [this] { Q_EMIT settingsChanged(); });
    // A new settings provider means a new source to connect to.
    answerGraph({ &SettingValues::settingsProviderChanged }, [this] { followProviders(); });
    // The derived values (appearance from an older colour seed, the decoded week) change with the row.
    answerGraph({ &SettingValues::appearanceChanged, &SettingValues::availableWeeklyChanged,
                    &SettingValues::localeChanged, &SettingValues::pausedUntilChanged },
        [this] { Q_EMIT settingsChanged(); });
}

SettingsController::~SettingsController() = default;

void SettingsController::followProviders()
{
    // Disconnecting first keeps an older source from still notifying after a swap.
    disconnect(m_settingsConnection);
    LiveValue<std::optional<Setting>> *source
        = providers() ? providers()->settingValues().settingsProvider() : nullptr;
    if (source)
        m_settingsConnection
            = connect(source, &LiveSource::updated, this, &SettingsController::settingsChanged);
    // Emitted even without a source, so the screen drops values of a vanished provider and shows
    // the defaults.
    Q_EMIT settingsChanged();
}

std::optional<Setting> SettingsController::setting() const
{
    // nullopt while there is no provider or no settings row; callers then use Setting's defaults.
    return providers() ? providers()->settingValues().setting() : std::nullopt;
}

SettingsRepository *SettingsController::repository() const
{
    return providers() ? providers()->settingsRepository() : nullptr;
}

QString SettingsController::planningMode() const
{
    return enumName(setting().value_or(Setting {}).planningMode);
}

int SettingsController::dailyLimit() const
{
    return setting().value_or(Setting {}).dailyLimit;
}

int SettingsController::dailyBudget() const
{
    return setting().value_or(Setting {}).dailyBudgetMinutes;
}

QVariantList SettingsController::budgetChoices() const
{
    QVariantList choices;
    for (int minutes : SettingsRules::budgetChoices(dailyBudget()))
        choices.append(QVariantMap { { u"value"_s, minutes }, { u"label"_s, formatDuration(minutes) } });
    return choices;
}

int SettingsController::budgetIndex() const
{
    // budgetChoices always contains the stored budget, so the index is never -1.
    return int(SettingsRules::budgetChoices(dailyBudget()).indexOf(dailyBudget()));
}

QList<int> SettingsController::weeklyMinutes() const
{
    // Seven zeros without providers, matching "not set" for every day.
    return providers() ? providers()->settingValues().availableWeekly() : QList<int>(7, 0);
}

QStringList SettingsController::weekdayNames() const
{
    return SettingsRules::narrowWeekdayNames(QLocale());
}

int SettingsController::bufferMinutes() const
{
    return setting().value_or(Setting {}).bufferMinutes;
}

QString SettingsController::carryOverMode() const
{
    return enumName(setting().value_or(Setting {}).carryOverMode);
}

bool SettingsController::gamificationEnabled() const
{
    return setting().value_or(Setting {}).gamificationEnabled;
}

bool SettingsController::holidayModeActive() const
{
    const auto until = setting().value_or(Setting {}).pausedUntil;
    // An invalid stored date counts as no pause.
    return until && until->isValid();
}

QString SettingsController::pauseEndText() const
{
    const auto until = setting().value_or(Setting {}).pausedUntil;
    return until && until->isValid() ? listDate(until->date()) : QString();
}

QDateTime SettingsController::holidayFirstDate() const
{
    // The range's bounds do not depend on the stored pause, so none is passed.
    return noonOf(SettingsRules::holidayPickerRange(now(), {}).first);
}

QDateTime SettingsController::holidayInitialDate() const
{
    return noonOf(
        SettingsRules::holidayPickerRange(now(), setting().value_or(Setting {}).pausedUntil).initial);
}

QDateTime SettingsController::holidayLastDate() const
{
    return noonOf(SettingsRules::holidayPickerRange(now(), {}).last);
}

QString SettingsController::locale() const
{
    return setting().value_or(Setting {}).locale.value_or(QString());
}

QString SettingsController::appearance() const
{
    return providers() ? providers()->settingValues().appearance() : enumName(Appearance::Frisch);
}

QUrl SettingsController::privacyUrl() const
{
    return SettingsRules::webPage(QStringLiteral(TAVREL_SETTINGS_WEB_HOST), u"/datenschutz/"_s);
}

QUrl SettingsController::legalNoticeUrl() const
{
    return SettingsRules::webPage(QStringLiteral(TAVREL_SETTINGS_WEB_HOST), u"/impressum/"_s);
}

QString SettingsController::buildLine() const
{
    return SettingsRules::buildLine(currentVersion());
}

void SettingsController::choosePlanningMode(const QString &mode)
{
    const auto value = enumFromName<PlanningMode>(mode);
    if (value && repository())
        run(repository()->setPlanningMode(*value));
}

void SettingsController::decreaseDailyLimit()
{
    // canDecreaseDailyLimit requires at least 2, so the limit never falls below 1.
    if (canDecreaseDailyLimit() && repository())
        run(repository()->setDailyLimit(dailyLimit() - 1));
}

void SettingsController::increaseDailyLimit()
{
    if (repository())
        run(repository()->setDailyLimit(dailyLimit() + 1));
}

void SettingsController::chooseDailyBudget(int minutes)
{
    // Zero and negative budgets are ignored.
    if (minutes > 0 && repository())
        run(repository()->setDailyBudgetMinutes(minutes));
}

void SettingsController::setWeekdayMinutes(int day, int minutes)
{
    if (day < 0 || day > 6 || !repository())
        return;
    // For example 1000 becomes 960 and -5 becomes 0.
    const int kept = std::clamp(minutes, 0, maxDayMinutes);
    // The repository takes the whole week, so the current seven values are copied with one day
    // replaced.
    run(repository()->setAvailableWeekly(SettingsRules::weekWithDay(weeklyMinutes(), day, kept)));
}

void SettingsController::setBufferMinutes(int minutes)
{
    if (repository())
        run(repository()->setBufferMinutes(minutes));
}

void SettingsController::chooseCarryOverMode(const QString &mode)
{
    const auto value = enumFromName<CarryOverMode>(mode);
    if (value && repository())
        run(repository()->setCarryOverMode(*value));
}

void SettingsController::setGamificationEnabled(bool enabled)
{
    if (repository())
        run(repository()->setGamificationEnabled(enabled));
}

void SettingsController::startHolidayMode(const QDateTime &until)
{
    // Stores the start of the chosen day, dropping the noon time the picker carries.
    if (until.isValid() && repository())
        run(repository()->setPausedUntil(until.date().startOfDay()));
}

void SettingsController::endHolidayMode()
{
    if (repository())
        run(repository()->setPausedUntil(std::nullopt));
}

void SettingsController::chooseLocale(const QString &locale)
{
    if (!repository())
        return;
    // An empty string clears the stored language; other values than the two known codes write
    // nothing.
    if (locale.isEmpty())
        run(repository()->setLocale(std::nullopt));
    else if (locale == Language::german || locale == Language::english)
        run(repository()->setLocale(locale));
}

void SettingsController::chooseAppearance(const QString &appearance)
{
    const auto value = enumFromName<Appearance>(appearance);
    if (value && repository())
        run(repository()->setAppearance(*value));
}
