/*
 * Builds what the task page's goal drop-down offers from the task, its project and the goal lists.
 * Also merges a draft into a task's note.
 */
#include "goal_field.h"

#include "domain/goal_balance.h"

#include <algorithm>

using namespace Qt::StringLiterals;

GoalField goalFieldOf(const Task &task, const QHash<QString, Project> &activeProjects,
    const QList<Goal> &activeGoals, const QHash<QString, Goal> &goalsById)
{
    const GoalContext context = goalContextOf(task, activeProjects);
    GoalField field;
    // Shown when any goal is active or the task resolves to a goal, even when no goals are active
    // any more.
    field.visible = !activeGoals.isEmpty() || context.goalId.has_value();
    // The via-names are set only when the goal comes through the project and its id is in
    // goalsById; an unknown id leaves them unset.
    if (context.source == GoalSource::ViaProject && goalsById.contains(*context.goalId)) {
        field.viaGoalName = goalsById.value(*context.goalId).name;
        field.viaProjectName = activeProjects.value(*task.projectId).name;
    }
    for (const Goal &goal : activeGoals)
        field.choices.append({ goal.id, goal.name });
    const bool ownListed = !task.goalId
        || std::any_of(field.choices.cbegin(), field.choices.cend(),
            [&task](const GoalChoice &choice) { return choice.goalId == *task.goalId; });
    // An inactive own goal is appended after the active ones; an id missing from goalsById is left
    // out.
    if (!ownListed && goalsById.contains(*task.goalId))
        field.choices.append({ *task.goalId, goalsById.value(*task.goalId).name });
    return field;
}

QString noteWithDraft(const QString &note, const QString &draft)
{
    const QString trimmedNote = note.trimmed();
    const QString trimmedDraft = draft.trimmed();
    // The note "a " and the draft " b" give "a\n\nb"; a blank note gives just "b".
    return trimmedNote.isEmpty() ? trimmedDraft : trimmedNote + u"\n\n"_s + trimmedDraft;
}
