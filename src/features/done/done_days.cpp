/*
 * Groups a done list into runs of tasks that share a calendar day, and words those days for
 * headers and for the bring-back message.
 */
#include "done_days.h"

#include "domain/title_text.h"

namespace {

// About one line of a snack bar, so the sentence around a long title is still read.
constexpr qsizetype quotedTitleLength = 60;

} // namespace

QList<DoneGroup> DoneDays::group(const QList<Task> &doneList)
{
    QList<DoneGroup> groups;
    for (const Task &task : doneList) {
        const std::optional<QDate> day = task.doneAt ? std::optional(task.doneAt->date()) : std::nullopt;
        // Only neighbours merge: days A, A, B, A give three groups, not two.
        if (groups.isEmpty() || groups.last().day != day)
            groups.append({ day, {} });
        groups.last().tasks.append(task);
    }
    return groups;
}

QString DoneDays::label(const std::optional<QDate> &day, const QDate &today, const QLocale &locale)
{
    if (!day)
        return tr("No date");
    if (*day == today)
        return tr("Today");
    if (*day == today.addDays(-1))
        return tr("Yesterday");
    return locale.toString(*day, QLocale::LongFormat);
}

QString DoneDays::broughtBackMessage(const QString &title)
{
    // The 60-character limit is passed on to quotableTitle.
    return tr("\"%1\" is back in your backlog").arg(quotableTitle(title, quotedTitleLength));
}
