#include "gallery_seed.h"

#include "data/providers.h"
#include "wait_for.h"

using namespace Qt::StringLiterals;

namespace {

struct Sample
{
    QString en;
    QString de;
};

template<typename T>
T run(QCoro::Task<T> task)
{
    return waitForTask(std::move(task));
}

} // namespace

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
    for (int back = 3; back >= 1; --back) {
        setNow(now.addDays(-back));
        const QString id = run(tasks.createInBacklog({ .title = text(earlier.at(3 - back)) }));
        run(tasks.moveToToday(id));
        run(tasks.setDone(id, true));
    }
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
        { { u"Order the new internet contract"_s, u"Neuen Internetvertrag bestellen"_s }, move, 30, false, true },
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
    run(tasks.setDone(todayIds.first(), true));
    run(tasks.setPriorityLevel(todayIds.at(1), 1));

    const QList<Sample> backlog { { u"Renew the passport"_s, u"Reisepass verlängern"_s },
        { u"Book a physio appointment"_s, u"Physiotermin vereinbaren"_s },
        { u"Prepare the team retro"_s, u"Team-Retro vorbereiten"_s } };
    const QStringList backlogProjects { QString(), health, work };
    for (qsizetype i = 0; i < backlog.size(); ++i) {
        const QString project = backlogProjects.at(i);
        run(tasks.createInBacklog({ .title = text(backlog.at(i)),
            .projectId = project.isEmpty() ? std::nullopt : std::optional(project) }));
    }

    setNow(now);
    run(providers.settingsRepository()->setAvailableOverride(now, 240));
    run(providers.settingsRepository()->setBufferMinutes(30));
    run(providers.taskEventRepository()->logUnplanned(now, UnplannedLoad::Some, 30));
}
