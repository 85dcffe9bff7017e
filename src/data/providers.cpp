#include "data/providers.h"

#include "data/sync/sync_engines.h"

Providers::Providers(AppDatabase *database, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_clock(clock)
    , m_dayTicker(clock)
    , m_taskLists(m_settingValues)
    , m_goalsAndProjects(m_taskLists)
    , m_planningValues(m_settingValues, m_taskLists, m_goalsAndProjects, clock)
{
    rebuild();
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

void Providers::setSyncBackend(RestClient *rest, RealtimeClient *realtime)
{
    m_syncController.reset();
    m_syncBackend.reset();
    if (rest)
        m_syncBackend = std::make_unique<SyncBackend>(SyncBackend { .rest = *rest, .realtime = realtime });
}

SyncController *Providers::syncController()
{
    if (!m_syncController) {
        SyncController::Engines engines;
        std::shared_ptr<RemoteCounterReader> counters;
        if (m_syncBackend) {
            engines = makeSyncEngines(*m_database, *m_syncBackend, m_currentUserId, m_clock);
            counters = std::make_shared<RemoteCounterReader>(m_syncBackend->rest);
        }
        m_syncController = std::make_unique<SyncController>(
            std::move(engines), std::chrono::seconds(10), std::move(counters));
    }
    return m_syncController.get();
}

void Providers::rebuild()
{
    // Nothing of the previous user's sync may run on: its controller stops before anyone follows
    // the new user.
    m_syncController.reset();
    m_undoHistory.clear();
    m_repositories = std::make_shared<RepositorySet>(m_database, m_currentUserId, m_clock);
    Q_EMIT repositoriesChanged();

    // One update group, so the derived values recompute once for the whole rebuild; the areas
    // announce their new queries only after it, when every value already belongs to the new user.
    Qt::beginPropertyUpdateGroup();
    m_settingValues.follow(*m_repositories);
    m_taskLists.follow(m_repositories, m_clock.now());
    m_goalsAndProjects.follow(*m_repositories);
    Qt::endPropertyUpdateGroup();

    m_settingValues.announceQueries();
    m_taskLists.announceQueries();
    m_goalsAndProjects.announceQueries();
}

void Providers::checkDay()
{
    if (m_taskLists.moveToDay(m_clock.now()))
        Q_EMIT dayChanged();
}
