/*
 * Tests chooseTodayHint, which picks a single hint for the Today header from a TodayHintMaterial
 * and a set of dismissed keys. The cases show a fixed order: load advice first, then the dominant
 * project, then neglected goals, then neglected projects. Dismissing a hint's key lets the next
 * candidate through. A candidate whose goal or project is missing from the lookup maps is skipped.
 * A load card appears only when the advice calls for one, and each hint carries the name and
 * numbers of its own card.
 */
#include "features/today/today_hint.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets only id and name, which is all the chooser reads from the lookup maps here.
Project project(const QString &id, const QString &name)
{
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

Goal goal(const QString &id, const QString &name)
{
    Goal g;
    g.id = id;
    g.name = name;
    return g;
}

// Every kind of candidate at once: the load advice, a dominant project, two neglected goals (one of
// which no longer exists) and two neglected projects.
TodayHintMaterial everything()
{
    TodayHintMaterial m;
    m.advice = LoadAdvice::TooMuch;
    m.dailyLimit = 5;
    // p1 is present in projectsById below, so the dominant-project card can be shown.
    m.dominantProject = ProjectShare { u"p1"_s, 0.8 };
    // The trailing two numbers of an entry reach the hint as days and waiting: g1 gives days 999
    // and waiting 3 in carriesTheNumbersOfItsCard. "gone" comes first but has no entry in
    // goalsById.
    m.neglectedGoals = { { u"gone"_s, 40, 2 }, { u"g1"_s, 999, 3 }, { u"g2"_s, 25, 1 } };
    m.neglectedProjects = { { u"p2"_s, 10, 4 }, { u"p3"_s, 999, 1 } };
    m.projectsById = { { u"p1"_s, project(u"p1"_s, u"Haus"_s) }, { u"p2"_s, project(u"p2"_s, u"Garten"_s) },
        { u"p3"_s, project(u"p3"_s, u"Steuern"_s) } };
    m.goalsById = { { u"g1"_s, goal(u"g1"_s, u"Fit bleiben"_s) }, { u"g2"_s, goal(u"g2"_s, u"Spanisch"_s) } };
    return m;
}

} // namespace

class TestTodayHint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void candidatesInOrderAsEachIsDismissed_data();
    void candidatesInOrderAsEachIsDismissed();
    void loadHintRules_data();
    void loadHintRules();
    void dominantProjectMissingFromTheMapIsSkipped();
    void carriesTheNumbersOfItsCard();
};

void TestTodayHint::candidatesInOrderAsEachIsDismissed_data()
{
    // Each row passes the keys to dismiss and expects the hint that comes through next, with its
    // kind stored as int.
    QTest::addColumn<QStringList>("dismissed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");

    // Keys follow the shapes "load", "dominant", "goal:<id>" and "neglect:<id>". Each row
    // dismisses every key shown in the rows before it, so the rows walk the whole priority order.
    QTest::newRow("nothing dismissed: load")
        << QStringList {} << u"load"_s << int(TodayHintKind::LoadTooMuch);
    QTest::newRow("then the dominant project")
        << QStringList { u"load"_s } << u"dominant"_s << int(TodayHintKind::DominantProject);
    // "gone" is skipped: the goal is not in the map any more.
    QTest::newRow("then the first neglected goal that exists")
        << QStringList { u"load"_s, u"dominant"_s } << u"goal:g1"_s << int(TodayHintKind::NeglectedGoal);
    QTest::newRow("then the next goal") << QStringList { u"load"_s, u"dominant"_s, u"goal:g1"_s }
                                        << u"goal:g2"_s << int(TodayHintKind::NeglectedGoal);
    QTest::newRow("then the neglected projects") << QStringList { u"load"_s, u"dominant"_s, u"goal:g1"_s,
        u"goal:g2"_s } << u"neglect:p2"_s << int(TodayHintKind::NeglectedProject);
    QTest::newRow("a dismissed project makes way for the next")
        << QStringList { u"load"_s, u"dominant"_s, u"goal:g1"_s, u"goal:g2"_s, u"neglect:p2"_s }
        << u"neglect:p3"_s << int(TodayHintKind::NeglectedProject);
    // With every candidate dismissed, the kind is None and the key is a null QString.
    QTest::newRow("all dismissed: empty header") << QStringList { u"load"_s, u"dominant"_s, u"goal:g1"_s,
        u"goal:g2"_s, u"neglect:p2"_s, u"neglect:p3"_s }
                                                 << QString() << int(TodayHintKind::None);
}

void TestTodayHint::candidatesInOrderAsEachIsDismissed()
{
    QFETCH(QStringList, dismissed);
    QFETCH(QString, key);
    QFETCH(int, kind);
    // The chooser takes a QSet, so the list from the data row is converted here.
    const TodayHint hint = chooseTodayHint(everything(), QSet<QString>(dismissed.cbegin(), dismissed.cend()));
    QCOMPARE(int(hint.kind), kind);
    QCOMPARE(hint.key, key);
}

void TestTodayHint::loadHintRules_data()
{
    QTest::addColumn<int>("advice");
    QTest::addColumn<std::optional<int>>("limit");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("suggested");

    // TooMuch lowers the limit by one, so a limit of 5 gives a suggested limit of 4.
    QTest::newRow("too much lowers 5 to 4")
        << int(LoadAdvice::TooMuch) << std::optional(5) << int(TodayHintKind::LoadTooMuch) << 4;
    // An unknown daily limit is treated as 5, so the suggestion is still 5 - 1 = 4.
    QTest::newRow("limit unknown counts as 5")
        << int(LoadAdvice::TooMuch) << std::optional<int>() << int(TodayHintKind::LoadTooMuch) << 4;
    // Suggested 1 equals the current 1: no load card, the dominant project comes next.
    QTest::newRow("too much at limit 1 gives no load card")
        << int(LoadAdvice::TooMuch) << std::optional(1) << int(TodayHintKind::DominantProject) << 0;
    // SpareTime gives a note card whose suggested limit stays at the current 5.
    QTest::newRow("spare time is a note")
        << int(LoadAdvice::SpareTime) << std::optional(5) << int(TodayHintKind::LoadSpareTime) << 5;
    // Keep gives no load card, so the dominant project comes through, and a card that is not a
    // load card reports suggestedLimit 0.
    QTest::newRow("keep says nothing")
        << int(LoadAdvice::Keep) << std::optional(5) << int(TodayHintKind::DominantProject) << 0;
}

void TestTodayHint::loadHintRules()
{
    QFETCH(int, advice);
    QFETCH(std::optional<int>, limit);
    QFETCH(int, kind);
    QFETCH(int, suggested);
    // The full material is the starting point, so when no load card is made the dominant project
    // is what comes through.
    TodayHintMaterial material = everything();
    material.advice = LoadAdvice(advice);
    material.dailyLimit = limit;
    const TodayHint hint = chooseTodayHint(material, {});
    QCOMPARE(int(hint.kind), kind);
    QCOMPARE(hint.suggestedLimit, suggested);
}

void TestTodayHint::dominantProjectMissingFromTheMapIsSkipped()
{
    TodayHintMaterial material = everything();
    material.advice = LoadAdvice::Keep;
    // "archived" is not in projectsById and Keep removes the load card, so the choice moves past
    // "gone" to the first existing goal.
    material.dominantProject = ProjectShare { u"archived"_s, 1.0 };
    QCOMPARE(chooseTodayHint(material, {}).key, u"goal:g1"_s);
}

void TestTodayHint::carriesTheNumbersOfItsCard()
{
    // With load and dominant dismissed, g1 comes through, carrying its name and both numbers.
    const TodayHint goalCard = chooseTodayHint(everything(), { u"load"_s, u"dominant"_s });
    QCOMPARE(goalCard.name, u"Fit bleiben"_s);
    QCOMPARE(goalCard.days, 999);
    QCOMPARE(goalCard.waiting, 3);
    // With nothing dismissed, the TooMuch card carries the current limit 5 and the suggested limit
    // 4.
    const TodayHint tooMuch = chooseTodayHint(everything(), {});
    QCOMPARE(tooMuch.currentLimit, 5);
    QCOMPARE(tooMuch.suggestedLimit, 4);
}

QTEST_GUILESS_MAIN(TestTodayHint)
#include "tst_today_hint.moc"
