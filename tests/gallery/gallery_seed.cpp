/*
 * Fills a fresh store with sample projects, tasks, goals and settings in English or German at
 * chosen moments around a fixed day. Before each group of writes it moves the caller's clock
 * through setNow, so done days, trash entries and today's plan fall on the intended dates. It
 * waits for each repository task before the next, since later calls use the ids earlier ones
 * return, and ends with the clock back at galleryNow.
 */
#include "gallery_seed.h"

#include "data/providers.h"
#include "wait_for.h"

using namespace Qt::StringLiterals;

namespace {

// A sample text in both languages; the text lambda in seedGalleryStore picks one.
struct Sample
{
    QString en;
    QString de;
};

// Blocks on a repository task, so seeding runs in order and each returned id is at hand.
template <typename T> T run(QCoro::Task<T> task)
{
    return waitForTask(std::move(task));
}

} // namespace

// The moment every gallery shot is taken at; the seeded dates are counted from it.
QDateTime galleryNow()
{
    return QDateTime(QDate(2026, 3, 12), QTime(9, 30));
}

void seedGalleryStore(Providers &providers, bool english, const std::function<void(QDateTime)> &setNow)
{
    auto text = [english](const Sample &sample) { return english ? sample.en : sample.de; };
    TaskRepository &tasks = *providers.taskRepository();
    const QDateTime now = galleryNow();

    const QString move = run(providers.projectRepository()->create(text({ u"Move"_s, u"Umzug"_s })));
    const QString work = run(providers.projectRepository()->create(text({ u"Work"_s, u"Arbeit"_s })));
    const QString health = run(providers.projectRepository()->create(text({ u"Health"_s, u"Gesundheit"_s })));

    // Three earlier days, each finished: the streak chip shows them.
    const QList<Sample> earlier { { u"Sort the cellar"_s, u"Keller ausmisten"_s },
        { u"Send the notice to the old landlord"_s, u"Kündigung an den alten Vermieter schicken"_s },
        { u"Quarterly report draft"_s, u"Entwurf Quartalsbericht"_s } };
    // back runs 3, 2, 1: the task made three days before now is earlier.at(0), the one made
    // yesterday is earlier.at(2), and each is moved to today and done on its own day.
    for (int back = 3; back >= 1; --back) {
        setNow(now.addDays(-back));
        const QString id = run(tasks.createInBacklog({ .title = text(earlier.at(3 - back)) }));
        run(tasks.moveToToday(id));
        run(tasks.setDone(id, true));
    }

    // The trash: one task deleted yesterday, one this morning.
    const QList<Sample> deleted { { u"Water the office plants"_s, u"Büropflanzen gießen"_s },
        { u"Old draft of the newsletter"_s, u"Alter Entwurf des Newsletters"_s } };
    for (int i = 0; i < deleted.size(); ++i) {
        // The first deleted task gets yesterday; the second gets now minus 7200 s, two hours
        // earlier.
        setNow(i == 0 ? now.addDays(-1) : now.addSecs(-7200));
        run(tasks.softDelete(run(tasks.createInBacklog({ .title = text(deleted.at(i)) }))));
    }
    // The planned tasks below are made an hour before now, on the same day.
    setNow(now.addSecs(-3600));

    struct Planned
    {
        Sample title;
        QString projectId;
        int minutes;
        bool important;
        bool urgent;
    };
    const QList<Planned> today {
        { { u"Pack the kitchen boxes"_s, u"Küchenkisten packen"_s }, move, 60, true, false },
        { { u"Call the removal company"_s, u"Umzugsfirma anrufen"_s }, move, 30, true, true },
        { { u"Transfer the deposit"_s, u"Kaution überweisen"_s }, move, 15, true, true },
        { { u"Order the new internet contract"_s, u"Neuen Internetvertrag bestellen"_s }, move, 30, false,
            true },
        { { u"Book the van for Saturday"_s, u"Transporter für Samstag buchen"_s }, move, 30, false, false },
        { { u"Reply to Jana's e-mail"_s, u"Janas Mail beantworten"_s }, work, 15, false, false },
    };
    QStringList todayIds;
    for (const Planned &planned : today) {
        const QString id = run(tasks.createInBacklog({ .title = text(planned.title),
            .projectId = planned.projectId,
            .estimatedMinutes = planned.minutes,
            .important = planned.important,
            .urgent = planned.urgent }));
        run(tasks.moveToToday(id));
        todayIds.append(id);
    }
    // The first planned task is finished and the second gets priority level 1; the rest stay open
    // and unranked.
    run(tasks.setDone(todayIds.first(), true));
    run(tasks.setPriorityLevel(todayIds.at(1), 1));

    struct Waiting
    {
        Sample title;
        QString projectId;
        std::optional<int> minutes;
        bool important;
        bool urgent;
        std::optional<int> dueInDays;
        std::optional<int> level;
    };
    // dueInDays counts from now: -1 is yesterday and 0 is today, while none means no due date;
    // level is set only when given.
    const QList<Waiting> backlog {
        { { u"Renew the passport"_s, u"Reisepass verlängern"_s }, {}, 30, true, true, -1, 1 },
        { { u"Book a physio appointment"_s, u"Physiotermin vereinbaren"_s }, health, 15, true, false, 0, 2 },
        { { u"Prepare the team retro"_s, u"Team-Retro vorbereiten"_s }, work, 60, true, false, 4, {} },
        { { u"Cancel the gym contract"_s, u"Fitnessstudio kündigen"_s }, health, 15, false, true, 9, {} },
        { { u"Label the moving boxes"_s, u"Umzugskartons beschriften"_s }, move, 45, false, false, {}, 3 },
        { { u"Update the address at the bank"_s, u"Adresse bei der Bank ändern"_s }, move, 15, false, true,
            {}, {} },
        { { u"Read the onboarding guide"_s, u"Einarbeitungsleitfaden lesen"_s }, work, 90, false, false, {},
            {} },
        { { u"Sort old photos"_s, u"Alte Fotos sortieren"_s }, {}, {}, false, false, {}, {} },
    };
    for (const Waiting &waiting : backlog) {
        // An empty projectId stands for no project.
        const QString id = run(tasks.createInBacklog({ .title = text(waiting.title),
            .projectId = waiting.projectId.isEmpty() ? std::nullopt : std::optional(waiting.projectId),
            .dueDate = waiting.dueInDays ? std::optional(now.addDays(*waiting.dueInDays)) : std::nullopt,
            .estimatedMinutes = waiting.minutes,
            .important = waiting.important,
            .urgent = waiting.urgent }));
        if (waiting.level)
            run(tasks.setPriorityLevel(id, waiting.level));
    }

    const QString settle = run(providers.goalRepository()->create(
        text({ u"Settle into the new flat"_s, u"In der neuen Wohnung ankommen"_s })));
    const QString fit = run(providers.goalRepository()->create(text({ u"Stay fit"_s, u"Fit bleiben"_s })));
    // Links Move to one goal and Health to the other; Work stays without a goal.
    run(providers.goalRepository()->setProjectGoal(move, settle));
    run(providers.goalRepository()->setProjectGoal(health, fit));

    // Back at galleryNow for the settings and the unplanned entry, which are given now.
    setNow(now);
    run(providers.settingsRepository()->setAvailableOverride(now, 240));
    run(providers.settingsRepository()->setBufferMinutes(30));
    run(providers.taskEventRepository()->logUnplanned(now, UnplannedLoad::Some, 30));
}
