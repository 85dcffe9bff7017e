#pragma once

#include "domain/records.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class TaskRepository;

// The card runner of rapid sort: one task at a time, decided by one tap or key. It works on a copy
// of the tasks taken at its start, so later changes to the backlog never shift the cards; every
// decision goes straight to the store and stays there, also when the run is left half-way.
class TriageRunnerController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Started by TriageController")

    // True while fine-sorting one level; false while assigning levels.
    Q_PROPERTY(bool fineSort READ fineSort NOTIFY started)
    // The level being fine-sorted (1 to 4); 0 while assigning.
    Q_PROPERTY(int level READ levelValue NOTIFY started)
    Q_PROPERTY(QString levelLetter READ levelLetter NOTIFY started)
    Q_PROPERTY(int count READ count NOTIFY started)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY indexChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY indexChanged)
    Q_PROPERTY(double progress READ progress NOTIFY indexChanged)
    // The card at index, as copied at the start: {taskId, title, note, important, urgent,
    // levelLetter, projectName}; empty when finished.
    Q_PROPERTY(QVariantMap card READ card NOTIFY indexChanged)

public:
    explicit TriageRunnerController(QObject *parent = nullptr);

    // The seam the provider graph fills; tests set it directly.
    void setTaskRepository(TaskRepository *repository) { m_repository = repository; }

    // Starts a new run over `queue`: assigning when `level` is none, else fine-sorting that level.
    // `projectNames` maps the active projects' ids to their names.
    void start(QList<Task> queue, std::optional<int> level, QHash<QString, QString> projectNames = {});

    bool fineSort() const { return m_level.has_value(); }
    int levelValue() const { return m_level.value_or(0); }
    QString levelLetter() const;
    int count() const { return int(m_queue.size()); }
    int index() const { return m_index; }
    bool finished() const { return m_index >= count(); }
    bool canGoBack() const { return m_index > 0; }
    double progress() const { return m_queue.isEmpty() ? 0.0 : double(m_index) / double(count()); }
    int bucketCount() const { return m_bucketCount; }
    QVariantMap card() const;
    const QList<Task> &queue() const { return m_queue; }

    // Assigning only: 1 to 4 sets that level, an invalid or null value removes it.
    Q_INVOKABLE void chooseLevel(const QVariant &level);
    // Fine-sort only: 0 high, 1 middle, 2 low.
    Q_INVOKABLE void chooseBucket(int bucket);
    Q_INVOKABLE void markDone();
    Q_INVOKABLE void skip();
    // Shows the previous card again; nothing stored is undone.
    Q_INVOKABLE void back();
    // One key-down event (a Qt::Key); true when the runner consumed it. Auto-repeats are not
    // key-downs: holding a key must not decide a row of cards.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat = false);

Q_SIGNALS:
    void started();
    void indexChanged();

private:
    const Task *current() const { return finished() ? nullptr : &m_queue[m_index]; }
    void advance();
    void setIndex(int index);
    void followProviders() override;

    TaskRepository *m_repository = nullptr;
    QList<Task> m_queue;
    QHash<QString, QString> m_projectNames;
    std::optional<int> m_level;
    int m_index = 0;
    int m_bucketCount = 0;
};
