/*
 * Replays the writer's begin and done lines into an expected store state and compares a reopened
 * store against it. take holds each begin line as the one operation in flight. The matching done
 * line folds that operation's task states, new task and daily limit into m_expected, and updates
 * the expected order of today's list. verify accepts the store if it equals m_expected, or equals
 * m_expected with the in-flight operation applied whole; it then checks day positions along
 * m_dayOrder. Lines must reach take in the writer's order, and verify ends a round by clearing the
 * in-flight operation and the commit counters.
 */
#include "crash_check.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

bool CrashCheck::take(const QByteArray &line, QString *problem)
{
    // A line that is not a JSON object gives an empty object here, so it falls through to the
    // neither-begin-nor-done failure at the end.
    const QJsonObject json = QJsonDocument::fromJson(line).object();
    if (json.contains(u"begin"_s)) {
        Operation operation;
        operation.number = json.value(u"begin"_s).toInt();
        operation.name = json.value(u"op"_s).toString();
        const QJsonObject tasks = json.value(u"tasks"_s).toObject();
        for (auto it = tasks.constBegin(); it != tasks.constEnd(); ++it)
            operation.tasks.insert(it.key(), TaskState::fromJson(it.value().toObject()));
        // "new" appears only when the operation creates a task, so created stays empty otherwise;
        // the done branch checks this against the ids it reports.
        if (json.contains(u"new"_s))
            operation.created = TaskState::fromJson(json.value(u"new"_s).toObject());
        // The limit is set only when the line carries it, so after() leaves the expected limit
        // alone for every other operation.
        if (json.contains(u"dailyLimit"_s))
            operation.dailyLimit = json.value(u"dailyLimit"_s).toInt();
        operation.moved = json.value(u"moved"_s).toString();
        operation.orderAfter = json.value(u"orderAfter"_s).toString();
        // Only one operation may be open: the writer prints begin, awaits the write, then prints
        // done, so a second begin means a done line was lost.
        if (m_inFlight) {
            *problem
                = u"operation %1 began before %2 was done"_s.arg(operation.number).arg(m_inFlight->number);
            return false;
        }
        m_inFlight = operation;
        return true;
    }
    if (json.contains(u"done"_s)) {
        // A done with nothing in flight, or with another number, fails; after verify has reset
        // m_inFlight, any done line fails this test.
        if (!m_inFlight || m_inFlight->number != json.value(u"done"_s).toInt()) {
            *problem = u"a done line for an operation that did not begin: "_s + QString::fromUtf8(line);
            return false;
        }
        const QJsonArray ids = json.value(u"ids"_s).toArray();
        // A planned new task needs a reported id, and a reported id needs a planned task; a tick
        // that planned a new round but reports ids [] fails with "made 0 tasks".
        if (m_inFlight->created.has_value() != !ids.isEmpty()) {
            *problem = u"operation %1 (%2) made %3 tasks"_s.arg(m_inFlight->number)
                           .arg(m_inFlight->name)
                           .arg(ids.size());
            return false;
        }
        const QString newId = ids.isEmpty() ? QString() : ids.first().toString();
        // The new task goes in under the id the writer reported, since after() cannot know it.
        StoreState next = after(*m_inFlight);
        if (m_inFlight->created)
            next.tasks.insert(newId, *m_inFlight->created);
        next.dayPositions = m_expected.dayPositions;
        m_expected = next;
        // Runs once newId is known, because a restored copy is placed in the order by that id.
        applyOrder(*m_inFlight, newId);
        m_inFlight.reset();
        ++m_committed;
        m_commitMicros.append(json.value(u"us"_s).toInteger());
        return true;
    }
    *problem = u"a line that is neither begin nor done: "_s + QString::fromUtf8(line);
    return false;
}

// Expected state if the operation completes, without its new task: each touched task's full state
// replaces or adds to a copy of m_expected, and the daily limit changes only when the operation
// carries one.
StoreState CrashCheck::after(const Operation &operation) const
{
    StoreState next = m_expected;
    for (auto it = operation.tasks.cbegin(); it != operation.tasks.cend(); ++it)
        next.tasks.insert(it.key(), it.value());
    if (operation.dailyLimit)
        next.dailyLimit = operation.dailyLimit;
    return next;
}

void CrashCheck::applyOrder(const Operation &operation, const QString &newId)
{
    // A task moved to today goes to the end, and any earlier place is dropped so each id appears
    // once: with [A, B], moving A gives [B, A].
    if (!operation.moved.isEmpty()) {
        m_dayOrder.removeAll(operation.moved);
        m_dayOrder.append(operation.moved);
    }
    // A task brought back keeps the day position of the deleted one.
    const qsizetype original = m_dayOrder.indexOf(operation.orderAfter);
    // The new id goes right after the original only when the original is in the order: with [A, B]
    // and A restored as C, the order becomes [A, C, B].
    if (!newId.isEmpty() && original >= 0)
        m_dayOrder.insert(original + 1, newId);
}

// Checks expected tasks for missing or changed ones, then actual tasks for extras. The first extra
// equal to created is taken as the new task and its id goes to createdId, which must start empty;
// any later equal task counts as unexpected.
QStringList CrashCheck::differences(const StoreState &expected, const StoreState &actual,
    const std::optional<TaskState> &created, QString *createdId) const
{
    QStringList problems;
    for (auto it = expected.tasks.cbegin(); it != expected.tasks.cend(); ++it) {
        const auto found = actual.tasks.constFind(it.key());
        if (found == actual.tasks.cend())
            problems.append(u"task %1 is missing; expected %2"_s.arg(it.key(), it->describe()));
        else if (*found != *it)
            problems.append(u"task %1 is %2; expected %3"_s.arg(it.key(), found->describe(), it->describe()));
    }
    for (auto it = actual.tasks.cbegin(); it != actual.tasks.cend(); ++it) {
        if (expected.tasks.contains(it.key()))
            continue;
        if (created && createdId->isEmpty() && *it == *created)
            *createdId = it.key();
        else
            problems.append(u"unexpected task %1: %2"_s.arg(it.key(), it->describe()));
    }
    if (created && createdId->isEmpty())
        problems.append(u"the new task is missing: "_s + created->describe());
    // An absent limit prints as -1.
    if (actual.dailyLimit != expected.dailyLimit)
        problems.append(u"daily limit %1; expected %2"_s.arg(actual.dailyLimit.value_or(-1))
                            .arg(expected.dailyLimit.value_or(-1)));
    return problems;
}

// Walks m_dayOrder, keeping only tasks the store shows live on today's list, whose day positions
// must not fall along that order: with order [A, B] and positions A=5, B=3, B is reported as
// standing before A. Equal positions pass.
QStringList CrashCheck::orderProblems(const StoreState &actual) const
{
    QStringList problems;
    std::optional<double> previous;
    QString previousId;
    for (const QString &id : m_dayOrder) {
        const auto task = actual.tasks.constFind(id);
        if (task == actual.tasks.cend() || task->deleted || task->status != u"today"_s)
            continue;
        const auto position = actual.dayPositions.constFind(id);
        if (position == actual.dayPositions.cend()) {
            problems.append(u"task %1 is on today's list without a day position"_s.arg(id));
            continue;
        }
        if (previous && *position < *previous)
            problems.append(u"task %1 (moved later) stands before %2 on today's list"_s.arg(id, previousId));
        // previous advances only past tasks that were checked, so skipped tasks never break the
        // chain.
        previous = *position;
        previousId = id;
    }
    // Every live task on today's list must have come there by a move the check saw.
    for (auto it = actual.tasks.cbegin(); it != actual.tasks.cend(); ++it) {
        if (!it->deleted && it->status == u"today"_s && !m_dayOrder.contains(it.key()))
            problems.append(u"task %1 is on today's list but was never moved there"_s.arg(it.key()));
    }
    return problems;
}

QString CrashCheck::verify(const StoreState &actual)
{
    QString unused;
    QStringList problems = differences(m_expected, actual, std::nullopt, &unused);
    // The in-flight operation is tried only when the committed-only state does not match; the
    // store may hold it whole or not at all.
    if (!problems.isEmpty() && m_inFlight) {
        QString createdId;
        const QStringList whole = differences(after(*m_inFlight), actual, m_inFlight->created, &createdId);
        if (whole.isEmpty()) {
            // The operation landed, so its order effect counts too, using the new task's id as
            // found in the store.
            applyOrder(*m_inFlight, createdId);
            problems.clear();
        } else {
            problems.prepend(
                u"neither without nor with operation %1 (%2); without it:"_s.arg(m_inFlight->number)
                    .arg(m_inFlight->name));
            problems.append(u"with it:"_s);
            problems.append(whole);
        }
    }
    // Order is checked in every case, against m_dayOrder as just updated.
    problems.append(orderProblems(actual));
    // The round's counters are reset whether or not the check passed.
    m_inFlight.reset();
    m_committed = 0;
    m_commitMicros.clear();
    if (!problems.isEmpty())
        return problems.join(u"\n  "_s);
    // On success the next round expects exactly what was read, including the day positions that
    // operations never predict.
    m_expected = actual;
    return {};
}
