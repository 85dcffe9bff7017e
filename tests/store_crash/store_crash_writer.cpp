// Writes to a store without end, through the app's repositories, until it is killed: a stream of
// operations picked by a seeded generator. Before each it prints what the store must hold once
// the operation is done, and after its co_await returned that it is done (see CrashCheck).
//
// Usage: store_crash_writer FOLDER SEED

#include "crash_state.h"
#include "data/settings_repository.h"
#include "data/subtask_repository.h"
#include "data/task_repository.h"
#include "fixed_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The operations the writer can perform; possibleKinds decides which of them the current model
// allows.
enum class Kind
{
    Create,
    MoveToToday,
    MoveToBacklog,
    Tick,
    Untick,
    Edit,
    Delete,
    RestoreDeleted,
    RestoreDone,
    AddStep,
    TickStep,
    MakeRecurring,
    SaveSettings,
};

// One planned operation: the arguments perform needs, and in after, created, moved and orderAfter
// the expectation printed in its begin line.
struct Step
{
    Kind kind = Kind::Create;
    QString name;
    QString taskId;
    QString title;
    std::optional<QString> note;
    // Filled only for TickStep, from the database just before the begin line, since the model
    // holds step counts, not step ids.
    QString stepId;
    int dailyLimit = 0;
    // What the store must hold afterwards.
    QMap<QString, TaskState> after;
    // The state of the task the operation creates; its id is known only once perform returns.
    std::optional<TaskState> created;
    QString moved;
    QString orderAfter;
};

// The three repositories the operations go through, built on one database and one clock in main.
struct Repositories
{
    TaskRepository tasks;
    SubtaskRepository steps;
    SettingsRepository settings;
};

// Each line is flushed so that whatever was printed before the kill has left the process; the test
// takes only lines that end in a newline.
void printLine(const QJsonObject &json)
{
    const QByteArray line = QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// QMap keeps its keys sorted, so for the same model this list, and with it pickTask's choice for a
// seed, come out the same on every run.
QStringList idsWhere(const StoreState &model, const std::function<bool(const TaskState &)> &matches)
{
    QStringList ids;
    for (auto it = model.tasks.cbegin(); it != model.tasks.cend(); ++it) {
        if (matches(it.value()))
            ids.append(it.key());
    }
    return ids;
}

QString liveRoundOf(const StoreState &model, const QString &taskId)
{
    // value(0) on an empty list gives an empty string, meaning the task has no live round.
    return idsWhere(model, [&](const TaskState &t) { return !t.deleted && t.parent == taskId; }).value(0);
}

// The operations that can run on the model as it stands, with their weights.
QList<std::pair<Kind, int>> possibleKinds(const StoreState &model)
{
    // True when some live task has the given status.
    const auto live = [&](const QString &status) {
        return !idsWhere(model, [&](const TaskState &t) {
            return !t.deleted && t.status == status;
        }).isEmpty();
    };
    // Weights are relative: a kind is picked with probability weight over the sum of all kinds
    // listed.
    QList<std::pair<Kind, int>> kinds { { Kind::Create, 12 }, { Kind::SaveSettings, 4 } };
    if (live(u"backlog"_s))
        kinds.append({ { Kind::MoveToToday, 14 }, { Kind::MakeRecurring, 4 }, { Kind::AddStep, 6 } });
    if (live(u"today"_s))
        kinds.append({ { Kind::Tick, 14 }, { Kind::MoveToBacklog, 3 } });
    if (live(u"done"_s))
        kinds.append({ { Kind::Untick, 5 }, { Kind::RestoreDone, 3 } });
    // Edit and Delete need any live task, whatever its status.
    if (!idsWhere(model, [](const TaskState &t) { return !t.deleted; }).isEmpty())
        kinds.append({ { Kind::Edit, 8 }, { Kind::Delete, 5 } });
    // TickStep needs a live task with an open step; plan uses the same filter.
    if (!idsWhere(model, [](const TaskState &t) { return !t.deleted && t.steps > t.stepsDone; }).isEmpty())
        kinds.append({ Kind::TickStep, 4 });
    const QStringList restorable = idsWhere(model, [&](const TaskState &t) {
        // A second live round of one task is a state the app never makes on its own.
        return t.deleted && t.eventCount(u"status:restored"_s) == 0
            && (t.parent.isEmpty() || liveRoundOf(model, t.parent).isEmpty());
    });
    // The filter matches plan's RestoreDeleted case, so a listed kind always finds a task.
    if (!restorable.isEmpty())
        kinds.append({ Kind::RestoreDeleted, 4 });
    return kinds;
}

// Walks a roll in [0, total) down the list. With only live backlog tasks the kinds are Create 12,
// SaveSettings 4, MoveToToday 14, MakeRecurring 4, AddStep 6, Edit 8, Delete 5, total 53; a roll
// of 20 drops to 8 past Create, to 4 past SaveSettings, and lands on MoveToToday.
Kind pickKind(const StoreState &model, QRandomGenerator &random)
{
    const QList<std::pair<Kind, int>> kinds = possibleKinds(model);
    int total = 0;
    for (const auto &kind : kinds)
        total += kind.second;
    int roll = random.bounded(total);
    for (const auto &kind : kinds) {
        if (roll < kind.second)
            return kind.first;
        roll -= kind.second;
    }
    // Create and SaveSettings are always listed, so total is at least 16 and the loop returns
    // before this line.
    return Kind::Create;
}

QString pickTask(
    const StoreState &model, QRandomGenerator &random, const std::function<bool(const TaskState &)> &matches)
{
    const QStringList ids = idsWhere(model, matches);
    // Uniform among the matches; possibleKinds offers a kind only when its filter has a match, so
    // plan gets a real id.
    return ids.isEmpty() ? QString() : ids.at(random.bounded(int(ids.size())));
}

std::optional<QString> someNote(QRandomGenerator &random, qint64 number)
{
    // One time in three the operation carries no note.
    if (random.bounded(3) == 0)
        return std::nullopt;
    return u"Note %1"_s.arg(number);
}

// The step and what the store must hold after it, from the model alone.
Step plan(const StoreState &model, QRandomGenerator &random, qint64 number)
{
    Step step;
    step.kind = pickKind(model, random);
    // Builds a filter for live tasks of one status.
    const auto liveIn = [](const QString &status) {
        return [status](const TaskState &t) { return !t.deleted && t.status == status; };
    };
    // Records id as the step's task and copies its current state into after, returning that copy
    // to edit; each entry in after is the task's full expected state, not a change.
    const auto change = [&](const QString &id) -> TaskState & {
        step.taskId = id;
        return step.after.insert(id, model.tasks.value(id)).value();
    };
    switch (step.kind) {
    case Kind::Create: {
        step.name = u"create"_s;
        step.title = u"Task %1"_s.arg(number);
        step.note = someNote(random, number);
        // A new task starts in the backlog with one created event.
        TaskState task { .title = step.title, .note = step.note, .status = u"backlog"_s };
        task.addEvent(u"created"_s);
        step.created = task;
        break;
    }
    case Kind::MoveToToday: {
        step.name = u"moveToToday"_s;
        TaskState &task = change(pickTask(model, random, liveIn(u"backlog"_s)));
        task.status = u"today"_s;
        task.hasDay = true;
        task.addEvent(u"daySelected"_s);
        // The task goes to the end of today's list in the check's expected order.
        step.moved = step.taskId;
        break;
    }
    case Kind::MoveToBacklog: {
        step.name = u"moveToBacklog"_s;
        TaskState &task = change(pickTask(model, random, liveIn(u"today"_s)));
        task.status = u"backlog"_s;
        task.hasDay = false;
        task.addEvent(u"dayReturned"_s);
        break;
    }
    case Kind::Tick: {
        step.name = u"tick"_s;
        TaskState &task = change(pickTask(model, random, liveIn(u"today"_s)));
        task.status = u"done"_s;
        task.hasDoneAt = true;
        task.addEvent(u"status:done"_s);
        // Ticking a recurring task expects a new backlog round with the same title, note and step
        // count, none done, unless a live round already exists; perform then looks up its id.
        if (task.recurring && liveRoundOf(model, step.taskId).isEmpty()) {
            TaskState round { .title = task.title,
                .note = task.note,
                .status = u"backlog"_s,
                .recurring = true,
                .parent = step.taskId,
                .steps = task.steps };
            round.addEvent(u"created"_s);
            step.created = round;
        }
        break;
    }
    case Kind::Untick: {
        step.name = u"untick"_s;
        TaskState &task = change(pickTask(model, random, liveIn(u"done"_s)));
        task.status = u"today"_s;
        task.hasDoneAt = false;
        task.addEvent(u"status:open"_s);
        // The live round is expected to be soft-deleted only while untouched: in the backlog,
        // never done and without a day. Otherwise it stays as it is.
        const QString roundId = task.recurring ? liveRoundOf(model, step.taskId) : QString();
        const TaskState round = model.tasks.value(roundId);
        if (!roundId.isEmpty() && round.status == u"backlog"_s && !round.hasDoneAt && !round.hasDay) {
            step.after[roundId] = round;
            step.after[roundId].deleted = true;
        }
        break;
    }
    case Kind::Edit: {
        step.name = u"edit"_s;
        TaskState &task = change(pickTask(model, random, [](const TaskState &t) { return !t.deleted; }));
        // One time in four the title stays, and then no renamed event is expected.
        step.title = random.bounded(4) == 0 ? task.title : u"Renamed %1"_s.arg(number);
        step.note = someNote(random, number);
        if (step.title != task.title)
            task.addEvent(u"renamed"_s);
        // A detail event is expected only when the note changes to a value; clearing a note adds
        // none.
        if (step.note != task.note && step.note)
            task.addEvent(u"detail"_s);
        task.title = step.title;
        task.note = step.note;
        break;
    }
    case Kind::Delete: {
        step.name = u"delete"_s;
        change(pickTask(model, random, [](const TaskState &t) { return !t.deleted; })).deleted = true;
        break;
    }
    case Kind::RestoreDeleted: {
        step.name = u"restoreDeleted"_s;
        TaskState &task = change(pickTask(model, random, [&](const TaskState &t) {
            return t.deleted && t.eventCount(u"status:restored"_s) == 0
                && (t.parent.isEmpty() || liveRoundOf(model, t.parent).isEmpty());
        }));
        // The restored copy is a new live task with the same fields but only a created event. The
        // original stays deleted and gains status:restored, which keeps it out of later restores.
        TaskState copy = task;
        copy.deleted = false;
        copy.events.clear();
        copy.addEvent(u"created"_s);
        step.created = copy;
        task.addEvent(u"status:restored"_s);
        // The copy goes beside the original in the expected order of today's list.
        step.orderAfter = step.taskId;
        break;
    }
    case Kind::RestoreDone: {
        step.name = u"restoreDone"_s;
        TaskState &task = change(pickTask(model, random, liveIn(u"done"_s)));
        task.status = u"backlog"_s;
        task.addEvent(u"status:restored"_s);
        break;
    }
    case Kind::AddStep: {
        step.name = u"addStep"_s;
        step.title = u"Step %1"_s.arg(number);
        // The model tracks only the count of live steps, not their titles.
        ++change(pickTask(model, random, liveIn(u"backlog"_s))).steps;
        break;
    }
    case Kind::TickStep: {
        step.name = u"tickStep"_s;
        ++change(pickTask(model, random, [](const TaskState &t) {
            return !t.deleted && t.steps > t.stepsDone;
        })).stepsDone;
        break;
    }
    case Kind::MakeRecurring: {
        step.name = u"makeRecurring"_s;
        change(pickTask(model, random, liveIn(u"backlog"_s))).recurring = true;
        break;
    }
    case Kind::SaveSettings:
        step.name = u"saveSettings"_s;
        // bounded(12) gives 0 to 11, so the limit is 1 to 12.
        step.dailyLimit = 1 + random.bounded(12);
        break;
    }
    return step;
}

// Optional keys are left out when unset, so take's contains checks see only what the step carries.
QJsonObject beginLine(const Step &step, qint64 number)
{
    QJsonObject tasks;
    for (auto it = step.after.cbegin(); it != step.after.cend(); ++it)
        tasks.insert(it.key(), it->toJson());
    QJsonObject json { { u"begin"_s, number }, { u"op"_s, step.name }, { u"tasks"_s, tasks } };
    if (step.created)
        json.insert(u"new"_s, step.created->toJson());
    if (step.kind == Kind::SaveSettings)
        json.insert(u"dailyLimit"_s, step.dailyLimit);
    if (!step.moved.isEmpty())
        json.insert(u"moved"_s, step.moved);
    if (!step.orderAfter.isEmpty())
        json.insert(u"orderAfter"_s, step.orderAfter);
    return json;
}

// The first column of the first row, or empty.
QCoro::Task<QString> firstValue(AppDatabase &database, QString sql, QString parameter)
{
    return database.read([sql, parameter](SqlConnection &c) {
        const QList<SqlRow> rows = c.select(sql, { parameter });
        // No row gives an empty string, which callers treat as none.
        return rows.isEmpty() ? QString() : rows.first().at(0).toString();
    });
}

// Any one open live step of the task; the model knows only that one exists.
QCoro::Task<QString> openStepOf(AppDatabase &database, QString taskId)
{
    return firstValue(database,
        u"SELECT id FROM subtasks WHERE task_id = ? AND deleted_at IS NULL AND NOT done LIMIT 1"_s, taskId);
}

// The task's live round, found by its parent link.
QCoro::Task<QString> liveRoundIn(AppDatabase &database, QString taskId)
{
    return firstValue(
        database, u"SELECT id FROM tasks WHERE recurrence_parent = ? AND deleted_at IS NULL"_s, taskId);
}

// Runs the step; yields the id of the task it created, if any.
QCoro::Task<QString> perform(const Step &step, Repositories &r, AppDatabase &database)
{
    // Only Create, Tick with a planned round and RestoreDeleted yield an id. Every other case ends
    // with an empty string, which the done line reports as an empty ids list.
    switch (step.kind) {
    case Kind::Create: {
        // Named: g++ 12 destroys a braced temporary of a co_await expression twice.
        NewTask task { .title = step.title, .note = step.note };
        co_return co_await r.tasks.createInBacklog(std::move(task));
    }
    case Kind::MoveToToday:
        co_await r.tasks.moveToToday(step.taskId);
        break;
    case Kind::MoveToBacklog:
        co_await r.tasks.moveToBacklog(step.taskId);
        break;
    case Kind::Tick:
        co_await r.tasks.setDone(step.taskId, true);
        // Only to learn the new round's id: the check compares it with what the model expects.
        if (step.created)
            co_return co_await liveRoundIn(database, step.taskId);
        break;
    case Kind::Untick:
        co_await r.tasks.setDone(step.taskId, false);
        break;
    case Kind::Edit: {
        TaskDetails details;
        details.title = step.title;
        details.note.emplace(step.note);
        co_await r.tasks.updateDetails(step.taskId, details);
        break;
    }
    case Kind::Delete:
        co_await r.tasks.softDelete(step.taskId);
        break;
    case Kind::RestoreDeleted:
        // Yields the id of the restored copy, which the check matches against step.created.
        co_return co_await r.tasks.restoreDeleted(step.taskId);
    case Kind::RestoreDone:
        co_await r.tasks.restore(step.taskId);
        break;
    case Kind::AddStep:
        co_await r.steps.add(step.taskId, step.title);
        break;
    case Kind::TickStep:
        // stepId was looked up in writeWithoutEnd before the begin line.
        co_await r.steps.setDone(step.stepId, true);
        break;
    case Kind::MakeRecurring: {
        TaskDetails details;
        // Daily recurrence is what the model records as recurring=true.
        details.recurrence.emplace(Recurrence::Daily);
        co_await r.tasks.updateDetails(step.taskId, details);
        break;
    }
    case Kind::SaveSettings:
        co_await r.settings.setDailyLimit(step.dailyLimit);
        break;
    }
    co_return QString();
}

// The writer's time stays on one day, whatever the hour of the run, and moves a millisecond per
// operation past the last one on today's list, so that each move lands after those before.
void startClock(FixedClock &clock, const StoreState &model)
{
    // Day positions are compared as milliseconds since the epoch. With a largest position of 1000
    // and a clock at 900, the clock starts at 1001.
    qint64 latest = clock.now().toMSecsSinceEpoch();
    for (const double position : model.dayPositions)
        latest = std::max(latest, qint64(position));
    clock.set(QDateTime::fromMSecsSinceEpoch(latest + 1));
}

QCoro::Task<void> writeWithoutEnd(AppDatabase &database, Repositories &r, FixedClock &clock, quint32 seed)
{
    // The model starts from what the store holds, so a writer started after an accepted check
    // continues from the state the test expects.
    StoreState model = co_await readStoreState(database);
    startClock(clock, model);
    QRandomGenerator random(seed);
    // Each operation gets the next number and a clock one millisecond later.
    for (qint64 number = 0;; clock.advanceMs(1), ++number) {
        Step step = plan(model, random, number);
        // The lookup comes before the begin line, so it is neither in flight nor timed.
        if (step.kind == Kind::TickStep)
            step.stepId = co_await openStepOf(database, step.taskId);
        // The begin line goes out before the write starts, so a kill during the write leaves the
        // operation in flight for the check.
        printLine(beginLine(step, number));
        QElapsedTimer timer;
        timer.start();
        const QString newId = co_await perform(step, r, database);
        const qint64 micros = timer.nsecsElapsed() / 1000;
        printLine({ { u"done"_s, number },
            { u"ids"_s, newId.isEmpty() ? QJsonArray() : QJsonArray { newId } }, { u"us"_s, micros } });
        // The model takes the planned states rather than rereading the store, so it follows the
        // same expectations the check replays.
        for (auto it = step.after.cbegin(); it != step.after.cend(); ++it)
            model.tasks.insert(it.key(), it.value());
        // The new task enters under the id perform returned.
        if (step.created)
            model.tasks.insert(newId, *step.created);
        if (step.kind == Kind::SaveSettings)
            model.dailyLimit = step.dailyLimit;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The wrong number of arguments exits with status 2.
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: store_crash_writer FOLDER SEED\n");
        return 2;
    }
    // The same file that runCrashRound reopens after the kill.
    AppDatabase database(QDir(arguments.at(1)).filePath(u"tavrel.sqlite"_s));
    // startClock later moves this time past the stored day positions.
    FixedClock clock(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    Repositories repositories { .tasks = TaskRepository(&database, AppDatabase::localUserId, clock),
        .steps = SubtaskRepository(&database, clock),
        .settings = SettingsRepository(&database, AppDatabase::localUserId, clock) };
    // Queued so that the coroutine starts from the running event loop.
    QMetaObject::invokeMethod(
        &app,
        [&] {
            // A failed operation ends the writer: the test then reports its message.
            [](AppDatabase &db, Repositories &repos, FixedClock &time, quint32 seed) -> QCoro::Task<void> {
                try {
                    co_await writeWithoutEnd(db, repos, time, seed);
                } catch (const std::exception &error) {
                    std::fprintf(stderr, "store_crash_writer: %s\n", error.what());
                    std::fflush(stderr);
                    // _Exit ends the process at once with status 1, a normal exit that
                    // runCrashRound reports together with this stderr message.
                    std::_Exit(1);
                }
            }(database, repositories, clock, arguments.at(2).toUInt());
        },
        Qt::QueuedConnection);
    return QCoreApplication::exec();
}
