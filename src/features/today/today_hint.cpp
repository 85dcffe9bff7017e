/*
 * Picks the single hint card for the today header from precomputed load advice, project shares and
 * neglect lists, skipping any card whose key is in the dismissal set. Candidates are tried in a
 * fixed order, and the first one that applies wins.
 */
#include "today_hint.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int s_defaultLimit = 5;

std::optional<TodayHint> loadHint(const TodayHintMaterial &material)
{
    // An unknown limit counts as 5, e.g. advice too-much on an unset limit compares
    // `suggestedLimit(5, TooMuch)` with 5.
    const int current = material.dailyLimit.value_or(s_defaultLimit);
    const int suggested = suggestedLimit(current, material.advice);
    switch (material.advice) {
    case LoadAdvice::TooMuch:
        // A suggestion equal to the current limit gives no card, while spare-time advice always
        // gives one.
        if (suggested == current)
            return std::nullopt;
        return TodayHint { .kind = TodayHintKind::LoadTooMuch,
            .key = u"load"_s,
            .currentLimit = current,
            .suggestedLimit = suggested };
    case LoadAdvice::SpareTime:
        return TodayHint { .kind = TodayHintKind::LoadSpareTime,
            .key = u"load"_s,
            .currentLimit = current,
            .suggestedLimit = suggested };
    case LoadAdvice::Keep:
        break;
    }
    return std::nullopt;
}

std::optional<TodayHint> dominantHint(const TodayHintMaterial &material)
{
    if (!material.dominantProject)
        return std::nullopt;
    const auto project = material.projectsById.constFind(material.dominantProject->projectId);
    // A project that the map no longer holds gives no card.
    if (project == material.projectsById.cend())
        return std::nullopt;
    return TodayHint { .kind = TodayHintKind::DominantProject, .key = u"dominant"_s, .name = project->name };
}

} // namespace

TodayHint chooseTodayHint(const TodayHintMaterial &material, const QSet<QString> &dismissed)
{
    if (!dismissed.contains(u"load"_s)) {
        if (auto hint = loadHint(material))
            return *hint;
    }
    if (!dismissed.contains(u"dominant"_s)) {
        if (auto hint = dominantHint(material))
            return *hint;
    }
    // The first goal that is neither dismissed nor missing from the map wins, and dismissed goals
    // let later ones show.
    for (const GoalNeglect &neglect : material.neglectedGoals) {
        const QString key = u"goal:"_s + neglect.goalId;
        const auto goal = material.goalsById.constFind(neglect.goalId);
        if (dismissed.contains(key) || goal == material.goalsById.cend())
            continue;
        return TodayHint { .kind = TodayHintKind::NeglectedGoal,
            .key = key,
            .name = goal->name,
            .days = neglect.days,
            .waiting = neglect.waiting };
    }
    for (const ProjectNeglect &neglect : material.neglectedProjects) {
        const QString key = u"neglect:"_s + neglect.projectId;
        const auto project = material.projectsById.constFind(neglect.projectId);
        if (dismissed.contains(key) || project == material.projectsById.cend())
            continue;
        return TodayHint { .kind = TodayHintKind::NeglectedProject,
            .key = key,
            .name = project->name,
            .days = neglect.days,
            .waiting = neglect.waiting };
    }
    // With no candidate left, the default hint has kind `None`.
    return {};
}
