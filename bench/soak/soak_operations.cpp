/*
 * Runs the soak benchmark's user operations one at a time. runOne copies today's, backlog and done
 * lists from the providers, and pickKind draws a kind by weight among those the lists allow. The
 * chosen branch then calls the task or settings repository, or drives the done screen or a
 * throwaway task page through its controller. Each branch waits for its own work: repository calls
 * through waitForTask, controller actions through a local event loop that quits on a signal and
 * aborts the process after 30 s. m_restorable carries ids of soft-deleted tasks into later calls,
 * and m_counts tallies every operation by name.
 */
#include "soak_operations.h"

#include "features/done/done_controller.h"
#include "features/task_detail/task_detail_controller.h"
#include "wait_for.h"

#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace soak {

namespace {

// Runs the event loop until `done` holds, looking after every signal of `sender` named by
// `signals`; a stuck run ends the benchmark rather than hanging it.
template <typename Object>
void waitUntil(const char *what, Object *sender, std::initializer_list<void (Object::*)()> signals,
    const std::function<bool()> &done)
{
    // Checked first because if the condition already holds, no signal may ever come. The loop
    // would then sit until the 30-s abort.
    if (done())
        return;
    QEventLoop loop;
    // Any of the listed signals re-tests the condition. Emissions that leave it false, such as a
    // taskChanged while still loading, do not end the wait.
    for (auto signal : signals)
        QObject::connect(sender, signal, &loop, [&] {
            if (done())
                loop.quit();
        });
    // The timer's context is the loop, so it is dropped with the loop and never fires after a wait
    // that finished.
    QTimer::singleShot(30'000, &loop, [what] { qFatal("soak: %s did not finish within 30 s", what); });
    loop.exec();
}

} // namespace

// Holds references only. The providers, clock and done controller must outlive this object.
Operations::Operations(Providers &providers, FixedClock &clock, DoneController &done, quint32 seed)
    : m_providers(providers)
    , m_clock(clock)
    , m_done(done)
    , m_random(seed)
{ }

// Create (12) and SaveSettings (3) are always offered; the other kinds only when their list has
// rows. For example, with only a backlog and nothing restorable, the total is 15 + 38 = 53. A roll
// of 20 passes Create (left 8) and SaveSettings (left 5), then falls in MoveToToday, since 5 < 12.
Operations::Kind Operations::pickKind(
    const QList<Task> &today, const QList<Task> &backlog, const QList<Task> &done) const
{
    QList<std::pair<Kind, int>> kinds { { Kind::Create, 12 }, { Kind::SaveSettings, 3 } };
    if (!backlog.isEmpty())
        kinds.append({ { Kind::MoveToToday, 12 }, { Kind::MakeRecurring, 2 }, { Kind::EditText, 6 },
            { Kind::EditEstimate, 3 }, { Kind::SetPriority, 3 }, { Kind::Delete, 4 },
            { Kind::TaskPage, 8 } });
    if (!today.isEmpty())
        kinds.append({ { Kind::Tick, 12 }, { Kind::MoveToBacklog, 3 } });
    // Reordering needs at least two rows to put one among the others.
    if (today.size() > 1)
        kinds.append({ Kind::ReorderToday, 3 });
    if (!done.isEmpty())
        kinds.append({ { Kind::Untick, 3 }, { Kind::BringBackDone, 2 } });
    if (!m_restorable.isEmpty())
        kinds.append({ Kind::RestoreDeleted, 2 });
    int total = 0;
    for (const auto &kind : std::as_const(kinds))
        total += kind.second;
    // The roll is in 0..total-1, and total is at least 15.
    int roll = m_random.bounded(total);
    for (const auto &kind : std::as_const(kinds)) {
        if (roll < kind.second)
            return kind.first;
        roll -= kind.second;
    }
    // The loop above always returns because roll < total. This line only satisfies the return
    // type.
    return Kind::Create;
}

const Task &Operations::pick(const QList<Task> &tasks)
{
    // The list must not be empty; pickKind offers a kind only when its list has rows. The
    // reference points into the caller's copy.
    return tasks.at(m_random.bounded(int(tasks.size())));
}

void Operations::runOne()
{
    ++m_number;
    const TaskLists &lists = m_providers.taskLists();
    // Copies taken before any write. The operation works on the lists as they were when it was
    // chosen, even as the providers refresh.
    const QList<Task> today = lists.todayTasks().value_or(QList<Task>());
    const QList<Task> backlog = lists.backlogTasks().value_or(QList<Task>());
    const QList<Task> done = lists.doneTasks().value_or(QList<Task>());
    TaskRepository &tasks = *m_providers.taskRepository();
    switch (pickKind(today, backlog, done)) {
    case Kind::Create:
        create();
        break;
    case Kind::MoveToToday:
        count("move to today");
        waitForTask(tasks.moveToToday(pick(backlog).id));
        break;
    case Kind::MoveToBacklog:
        count("move back to the backlog");
        waitForTask(tasks.moveToBacklog(pick(today).id));
        break;
    case Kind::Tick:
        count("tick");
        waitForTask(tasks.setDone(pick(today).id, true));
        break;
    case Kind::Untick:
        count("untick");
        waitForTask(tasks.setDone(pick(done).id, false));
        break;
    case Kind::BringBackDone:
        bringBackDone(pick(done));
        break;
    case Kind::EditText: {
        count("edit title and note");
        TaskDetails details;
        details.title = u"Edited task %1"_s.arg(m_number);
        // One time in three the outer optional holds an empty note; otherwise it holds a numbered
        // text.
        details.note.emplace(
            m_random.bounded(3) == 0 ? std::nullopt : std::optional(u"Note %1"_s.arg(m_number)));
        waitForTask(tasks.updateDetails(pick(backlog).id, std::move(details)));
        break;
    }
    case Kind::EditEstimate: {
        count("edit estimate");
        TaskDetails details;
        // Takes values 5 to 120 minutes in steps of 5, because bounded(24) gives 0..23.
        details.estimatedMinutes.emplace(5 * (1 + m_random.bounded(24)));
        waitForTask(tasks.updateDetails(pick(backlog).id, std::move(details)));
        break;
    }
    case Kind::SetPriority:
        count("set priority");
        // Priority levels 1 to 4.
        waitForTask(tasks.setPriorityLevel(pick(backlog).id, 1 + m_random.bounded(4)));
        break;
    case Kind::ReorderToday:
        reorderToday(today);
        break;
    case Kind::MakeRecurring: {
        count("make recurring");
        TaskDetails details;
        details.recurrence.emplace(Recurrence::Daily);
        waitForTask(tasks.updateDetails(pick(backlog).id, std::move(details)));
        break;
    }
    case Kind::Delete:
        remove(pick(backlog));
        break;
    case Kind::RestoreDeleted:
        restoreDeleted();
        break;
    case Kind::TaskPage:
        // The backlog is used when today is empty. TaskPage is only offered with a non-empty
        // backlog.
        onTaskPage(pick(m_random.bounded(2) == 0 && !today.isEmpty() ? today : backlog));
        break;
    case Kind::SaveSettings:
        saveSettings();
        break;
    }
}

void Operations::create()
{
    count("create in backlog");
    // Numbered by m_number, so every created title in a run differs.
    NewTask task { .title = u"Captured task %1"_s.arg(m_number) };
    if (m_random.bounded(3) == 0)
        task.note = u"Note of task %1"_s.arg(m_number);
    if (m_random.bounded(2) == 0)
        task.estimatedMinutes = 5 * (1 + m_random.bounded(24));
    // Draws one of the eight ids p0 to p7.
    if (m_random.bounded(2) == 0)
        task.projectId = u"p%1"_s.arg(m_random.bounded(8));
    waitForTask(m_providers.taskRepository()->createInBacklog(std::move(task)));
}

// One row dragged to another place in today's list: the positions of its new neighbours.
void Operations::reorderToday(const QList<Task> &today)
{
    count("reorder today");
    // Example: with 4 rows and from = 1, three others remain, so to is 0..3. With to = 0 there is
    // no row above and others[0] is below. With to = 3, others[2] is above and nothing is below.
    const int from = m_random.bounded(int(today.size()));
    QList<Task> others = today;
    const Task moved = others.takeAt(from);
    const int to = m_random.bounded(int(others.size()) + 1);
    const std::optional<double> above = to > 0 ? others.at(to - 1).dayPosition : std::nullopt;
    const std::optional<double> below = to < others.size() ? others.at(to).dayPosition : std::nullopt;
    waitForTask(m_providers.taskRepository()->reorderInDay(moved.id, below, above));
}

void Operations::remove(const Task &task)
{
    count("delete");
    waitForTask(m_providers.taskRepository()->softDelete(task.id));
    // A second live round of one recurring task is a state the app never makes on its own.
    if (!task.recurrence && !task.recurrenceParent)
        m_restorable.append(task.id);
}

void Operations::restoreDeleted()
{
    count("restore from the trash");
    // takeAt removes the id, so each deleted task is restored at most once. pickKind offers this
    // kind only while the list has ids.
    const QString id = m_restorable.takeAt(m_random.bounded(int(m_restorable.size())));
    waitForTask(m_providers.taskRepository()->restoreDeleted(id));
}

// As the done screen does it: back to the top of the backlog, with its confirmation.
void Operations::bringBackDone(const Task &task)
{
    count("bring back from the done list");
    QEventLoop loop;
    // The loop returns on broughtBack. A failed signal or 30 s of silence ends the process through
    // qFatal.
    QObject::connect(&m_done, &DoneController::broughtBack, &loop, &QEventLoop::quit);
    QObject::connect(&m_done, &ScreenController::failed, &loop,
        [](const QString &message) { qFatal("soak: bring back failed: %s", qPrintable(message)); });
    QTimer::singleShot(30'000, &loop, [] { qFatal("soak: bring back did not finish within 30 s"); });
    m_done.bringBack(task.id);
    loop.exec();
}

// The task page opened, one edit made on it, and closed again: the page's own queries come and go.
void Operations::onTaskPage(const Task &task)
{
    // The page is local, so its controller and queries are destroyed when this function returns.
    TaskDetailController page;
    page.setProviders(&m_providers);
    page.setTaskId(task.id);
    // Either signal can end the loading state. Any state other than Ready after it aborts the
    // benchmark.
    waitUntil("opening the task page", &page,
        { &TaskDetailController::taskChanged, &TaskDetailController::stepsChanged },
        [&] { return page.state() != TaskDetailController::State::Loading; });
    if (page.state() != TaskDetailController::State::Ready)
        qFatal("soak: the task page of %s did not open", qPrintable(task.id));
    QString openStep;
    // Keeps the last step not yet done, in the page's order. An empty id means every step is done
    // or there are none.
    for (const QVariant &step : page.steps()) {
        if (!step.toMap().value(u"done"_s).toBool())
            openStep = step.toMap().value(u"id"_s).toString();
    }
    // Three choices without an open step and four with one; the default branch ticks that step.
    switch (m_random.bounded(openStep.isEmpty() ? 3 : 4)) {
    case 0: {
        count("task page: rename and note");
        page.editTitle(u"Renamed task %1"_s.arg(m_number));
        page.editNote(u"A longer note written on the task page, number %1"_s.arg(m_number));
        page.saveText();
        // One store request, posted at once: the reads that follow see it.
        waitForTask(m_providers.taskRepository()->find(task.id));
        break;
    }
    case 1: {
        count("task page: estimate");
        const int minutes = 5 * (1 + m_random.bounded(24));
        page.setEstimatedMinutes(minutes);
        // Waits until the page shows the new value, which means the write has come back through
        // its query.
        waitUntil("the estimate", &page, { &TaskDetailController::taskChanged },
            [&] { return page.estimatedMinutes().toInt() == minutes; });
        break;
    }
    case 2:
        count("task page: add step");
        page.addStep(u"Step %1"_s.arg(m_number));
        // By its title: the page's steps may arrive after the task itself.
        waitUntil("the new step", &page, { &TaskDetailController::stepsChanged }, [&] {
            for (const QVariant &step : page.steps()) {
                if (step.toMap().value(u"title"_s) == u"Step %1"_s.arg(m_number))
                    return true;
            }
            return false;
        });
        break;
    default:
        count("task page: tick step");
        page.setStepDone(openStep, true);
        waitUntil("the ticked step", &page, { &TaskDetailController::stepsChanged }, [&] {
            for (const QVariant &step : page.steps()) {
                if (step.toMap().value(u"id"_s) == openStep)
                    return step.toMap().value(u"done"_s).toBool();
            }
            return false;
        });
        break;
    }
}

void Operations::saveSettings()
{
    SettingsRepository &settings = *m_providers.settingsRepository();
    // Ten equal slots give the weights: sort 1, planning mode 2, budget 2, gamification 1, daily
    // limit 4.
    switch (m_random.bounded(10)) {
    case 0:
        count("settings: backlog sort");
        waitForTask(settings.setBacklogSort(BacklogSort(m_random.bounded(3))));
        break;
    case 1:
    case 2:
        count("settings: planning mode");
        waitForTask(settings.setPlanningMode(PlanningMode(m_random.bounded(2))));
        break;
    case 3:
    case 4:
        count("settings: daily budget");
        // The budget takes values 30 to 480 minutes in steps of 30.
        waitForTask(settings.setDailyBudgetMinutes(30 * (1 + m_random.bounded(16))));
        break;
    case 5:
        count("settings: gamification");
        // Gamification is switched on three times in four.
        waitForTask(settings.setGamificationEnabled(m_random.bounded(4) != 0));
        break;
    default:
        count("settings: daily limit");
        // The daily limit ranges from 1 to 12.
        waitForTask(settings.setDailyLimit(1 + m_random.bounded(12)));
        break;
    }
}

} // namespace soak
