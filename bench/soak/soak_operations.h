#pragma once

// The soak benchmark's stream of user operations: picked at random (seeded) among those the
// store allows at the moment, with the weights of a user's everyday mix, and each run to its end.
#include "data/providers.h"
#include "fixed_clock.h"

#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

class DoneController;

namespace soak {

class Operations
{
public:
    Operations(Providers &providers, FixedClock &clock, DoneController &done, quint32 seed);

    // Runs one operation until its writes have returned (the queries may still be re-reading).
    void runOne();

    // How often each operation ran, by name.
    const QMap<QString, int> &counts() const { return m_counts; }

private:
    enum class Kind
    {
        Create,
        MoveToToday,
        MoveToBacklog,
        Tick,
        Untick,
        BringBackDone,
        EditText,
        EditEstimate,
        SetPriority,
        ReorderToday,
        MakeRecurring,
        Delete,
        RestoreDeleted,
        TaskPage,
        SaveSettings,
    };

    Kind pickKind(const QList<Task> &today, const QList<Task> &backlog, const QList<Task> &done) const;
    const Task &pick(const QList<Task> &tasks);
    void create();
    void reorderToday(const QList<Task> &today);
    void remove(const Task &task);
    void restoreDeleted();
    void bringBackDone(const Task &task);
    void onTaskPage(const Task &task);
    void saveSettings();
    void count(const char *name) { ++m_counts[QString::fromLatin1(name)]; }

    Providers &m_providers;
    FixedClock &m_clock;
    DoneController &m_done;
    mutable QRandomGenerator m_random;
    qint64 m_number = 0;
    // Deleted tasks that may come back from the trash.
    QStringList m_restorable;
    QMap<QString, int> m_counts;
};

} // namespace soak
