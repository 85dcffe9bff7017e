/*
 * Steps through a fixed queue of tasks one card at a time, either assigning priority levels or
 * fine-sorting one level into three buckets. start replaces the queue and resets the index and
 * bucket count. Each decision writes to the repository when one is set and then advances the
 * index, while skip and back only move it. handleKey maps keys onto the same actions. The
 * repository comes from the providers and is replaced when the repositories change.
 */
#include "triage_runner_controller.h"

#include "data/providers.h"
#include "domain/priority.h"

using namespace Qt::StringLiterals;

namespace {

// Fine-sort buckets are a million apart, so every decision of a run (the count within the bucket)
// fits between them and high always sorts before middle before low.
constexpr double bucketSpan = 1'000'000.0;

} // namespace

TriageRunnerController::TriageRunnerController(QObject *parent)
    : ScreenController(parent)
{
    answerGraph({ &Providers::repositoriesChanged }, [this] { followProviders(); });
}

void TriageRunnerController::followProviders()
{
    setTaskRepository(providers() ? providers()->taskRepository() : nullptr);
}

void TriageRunnerController::start(
    QList<Task> queue, std::optional<int> level, QHash<QString, QString> projectNames)
{
    m_queue = std::move(queue);
    m_level = level;
    m_projectNames = std::move(projectNames);
    // Resetting the count makes every run's positions start at its bucket base.
    m_index = 0;
    m_bucketCount = 0;
    Q_EMIT started();
    Q_EMIT indexChanged();
}

QString TriageRunnerController::levelLetter() const
{
    return priorityLevelLabel(m_level);
}

QVariantMap TriageRunnerController::card() const
{
    const Task *task = current();
    if (!task)
        return {};
    // A project missing from the map, such as an inactive one, gives an empty name.
    const QString project = task->projectId ? m_projectNames.value(*task->projectId) : QString();
    return {
        { u"taskId"_s, task->id },
        { u"title"_s, task->title },
        { u"note"_s, task->note.value_or(QString()) },
        { u"important"_s, task->important },
        { u"urgent"_s, task->urgent },
        { u"levelLetter"_s, priorityLevelLabel(task->priorityLevel) },
        { u"projectName"_s, project },
    };
}

void TriageRunnerController::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT indexChanged();
}

void TriageRunnerController::advance()
{
    setIndex(m_index + 1);
}

void TriageRunnerController::chooseLevel(const QVariant &level)
{
    const Task *task = current();
    if (!task || fineSort())
        return;
    // Anything outside 1 to 4 clears the level; a value that does not convert to a number reads as
    // 0 and clears it too.
    const bool none = !level.isValid() || level.isNull() || level.toInt() < 1 || level.toInt() > 4;
    if (m_repository) {
        TaskDetails details;
        details.priorityLevel = none ? std::nullopt : std::optional(level.toInt());
        run(undoable(m_repository).changePriority(task->id, details));
    }
    // The card moves on even without a repository.
    advance();
}

void TriageRunnerController::chooseBucket(int bucket)
{
    const Task *task = current();
    if (!task || !fineSort() || bucket < 0 || bucket > 2)
        return;
    // Example: choosing middle (1) after 5 earlier bucket choices in this run gives 1'000'005; the
    // next middle choice gets 1'000'006 and sorts after it.
    const double position = bucket * bucketSpan + m_bucketCount;
    // One count shared by all buckets, so within each bucket the tasks keep the order in which
    // they were decided.
    ++m_bucketCount;
    if (m_repository)
        run(m_repository->setBacklogPosition(task->id, position));
    advance();
}

void TriageRunnerController::markDone()
{
    const Task *task = current();
    if (!task)
        return;
    if (m_repository)
        run(undoable(m_repository).setDone(task->id, true));
    // Available in both modes; the task is marked done instead of getting a level or bucket.
    advance();
}

void TriageRunnerController::skip()
{
    // Skipping on the last card moves the index to count, which is finished; past that it stays
    // put.
    if (!finished())
        advance();
}

void TriageRunnerController::back()
{
    // The bucket count is not lowered, so deciding a card again after going back gives it a later
    // position.
    if (m_index > 0)
        setIndex(m_index - 1);
}

bool TriageRunnerController::handleKey(int key, bool autoRepeat)
{
    if (autoRepeat)
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
        back();
        return true;
    case Qt::Key_Space:
    case Qt::Key_S:
        skip();
        return true;
    default:
        break;
    }
    // Back and skip work after the last card too, while deciding keys are left unconsumed there.
    if (finished())
        return false;
    if (key == Qt::Key_E) {
        markDone();
        return true;
    }
    if (fineSort()) {
        if (key >= Qt::Key_1 && key <= Qt::Key_3) {
            // Qt::Key_1 to Key_3 are consecutive: 1 is bucket 0 (high), 3 is bucket 2 (low).
            chooseBucket(key - Qt::Key_1);
            return true;
        }
        return false;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_D) {
        // Example: Key_C gives level 3.
        chooseLevel(key - Qt::Key_A + 1);
        return true;
    }
    if (key == Qt::Key_0 || key == Qt::Key_N) {
        chooseLevel(QVariant());
        return true;
    }
    return false;
}
