#pragma once

#include "domain/goal_balance.h"
#include "domain/load_advice.h"
#include "domain/records.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The one card the hint header of the day shows; QML names them `TodayHint.LoadTooMuch` and so on.
namespace TodayHintKinds {
Q_NAMESPACE
QML_NAMED_ELEMENT(TodayHint)

enum class Kind
{
    None,
    LoadTooMuch,
    LoadSpareTime,
    DominantProject,
    NeglectedGoal,
    NeglectedProject
};
Q_ENUM_NS(Kind)
} // namespace TodayHintKinds

using TodayHintKind = TodayHintKinds::Kind;

struct TodayHint
{
    TodayHintKind kind = TodayHintKind::None;
    QString key; // what the dismissal set records: "load", "dominant", "goal:<id>", "neglect:<id>"
    QString name; // the project's or goal's name
    int days = 0; // since the last activity; 999 for never
    int waiting = 0;
    int currentLimit = 0;
    int suggestedLimit = 0;
    bool operator==(const TodayHint &) const = default;
};

// Everything the candidates are chosen from.
struct TodayHintMaterial
{
    LoadAdvice advice = LoadAdvice::Keep;
    std::optional<int> dailyLimit; // 5 while it is not known
    std::optional<ProjectShare> dominantProject;
    QList<GoalNeglect> neglectedGoals;
    QList<ProjectNeglect> neglectedProjects;
    QHash<QString, Project> projectsById;
    QHash<QString, Goal> goalsById;
};

// The first candidate that applies, in this order: the load hint, the dominant project, the neglected
// goals, the neglected projects. Dismissed keys are skipped, and so are goals and projects that the maps
// no longer hold. A load advice of "too much" whose suggestion equals the current limit gives no card.
TodayHint chooseTodayHint(const TodayHintMaterial &material, const QSet<QString> &dismissed);
