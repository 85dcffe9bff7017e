#include "data/providers.h"

#include "domain/calendar.h"

Providers::Providers(AppDatabase *database, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_clock(clock)
    , m_dayTicker(clock)
{
    bindSettingValues();
    bindListValues();
    bindPlanningValues();
    rebuild();
    connect(this, &Providers::backlogSortChanged, this, &Providers::rebuildBacklog);
    connect(&m_dayTicker, &DayTicker::tick, this, &Providers::checkDay);
}

Providers::~Providers()
{
    // A graph going away must not stay handed out to engines made later.
    if (injected() == this)
        inject(nullptr);
}

void Providers::setCurrentUserId(const QString &userId)
{
    if (userId == m_currentUserId)
        return;
    m_currentUserId = userId;
    rebuild();
    Q_EMIT currentUserIdChanged();
}

void Providers::rebuild()
{
    m_repositories = std::make_shared<RepositorySet>(m_database, m_currentUserId, m_clock);
    Q_EMIT repositoriesChanged();

    // One update group, so the value providers recompute once for the whole rebuild.
    Qt::beginPropertyUpdateGroup();
    m_settings.reset(m_repositories->settings.watch());
    // Today's list keeps the day of this moment until the next rebuild or the next day.
    const QDateTime now = m_clock.now();
    m_today = calendarDate(now);
    m_todayTasks.reset(m_repositories->tasks.watchToday(now));
    m_backlogTasks.reset(m_repositories->tasks.watchBacklog(backlogSortValue()));
    m_doneTasks.reset(m_repositories->tasks.watchDone());
    m_plannedTasks.reset(m_repositories->tasks.watchPlannedTasks());
    m_durationSamples.reset(m_repositories->tasks.watchDurationSamples());
    m_disruptedDays.reset(m_repositories->taskEvents.watchDisruptedDays());
    m_projects.reset(m_repositories->projects.watchActive());
    m_goals.reset(m_repositories->goals.watchAll());
    m_activeGoals.reset(m_repositories->goals.watchActive());
    m_dailyLimitQuery.reset(m_repositories->tasks.watchDailyLimit());
    Qt::endPropertyUpdateGroup();

    Q_EMIT settingsProviderChanged();
    Q_EMIT todayTasksProviderChanged();
    Q_EMIT backlogTasksProviderChanged();
    Q_EMIT doneTasksProviderChanged();
    Q_EMIT plannedTasksProviderChanged();
    Q_EMIT durationSamplesProviderChanged();
    Q_EMIT disruptedDaysProviderChanged();
    Q_EMIT projectsProviderChanged();
    Q_EMIT goalsProviderChanged();
    Q_EMIT activeGoalsProviderChanged();
    Q_EMIT dailyLimitProviderChanged();
}

void Providers::checkDay()
{
    const QDateTime now = m_clock.now();
    const QDate date = calendarDate(now);
    if (date == m_today.value())
        return;
    Qt::beginPropertyUpdateGroup();
    m_today = date;
    m_todayTasks.reset(m_repositories->tasks.watchToday(now));
    Qt::endPropertyUpdateGroup();
    Q_EMIT todayTasksProviderChanged();
    Q_EMIT dayChanged();
}

void Providers::rebuildBacklog()
{
    m_backlogTasks.reset(m_repositories->tasks.watchBacklog(backlogSortValue()));
    Q_EMIT backlogTasksProviderChanged();
}

std::optional<Setting> Providers::setting() const
{
    const std::optional<std::optional<Setting>> data = m_settings.value();
    return data ? *data : std::nullopt;
}

Appearance Providers::appearanceValue() const
{
    return enumFromName<Appearance>(m_appearance.value()).value_or(Appearance::Frisch);
}

BacklogSort Providers::backlogSortValue() const
{
    return enumFromName<BacklogSort>(m_backlogSort.value()).value_or(BacklogSort::Manual);
}

PlanningMode Providers::planningModeValue() const
{
    return enumFromName<PlanningMode>(m_planningMode.value()).value_or(PlanningMode::Count);
}
