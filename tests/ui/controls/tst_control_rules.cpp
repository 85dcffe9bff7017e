/*
 * Checks the rules that the controls' QML leans on: stepping minutes and repeat intervals within
 * their bounds, reading a stored custom interval, toggling a choice, finding the neighbours and
 * the drop row of a reordered task, the streak chip, and the labels and due states from
 * TaskFormat. Most tests are data driven: a _data slot fills a table and the matching slot fetches
 * each row and compares one call's answer. Each call uses a fresh ControlRules or TaskFormat.
 * Variants that take QVariantList or QVariantMap check the values as QML passes them: nulls,
 * doubles and maps.
 */
#include "features/shared/control_rules.h"
#include "features/shared/task_format.h"
#include "l10n/language.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A QVariant holding nullptr is how a JavaScript null reaches C++, unlike QVariant(), which is an
// undefined value.
const QVariant none = QVariant::fromValue(nullptr);

// In Qt 6 isNull is true both for an empty QVariant and for one holding nullptr, so either form
// counts as nothing.
bool isNone(const QVariant &value)
{
    return value.isNull();
}

} // namespace

class TestControlRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steppedMinutes_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("bound");
        QTest::addColumn<int>("expected");

        // 60 + 30 = 90 lies inside 0..960, so it is kept as it is.
        QTest::newRow("plus inside") << 60 << 30 << 960 << 90;
        QTest::newRow("plus stops at the bound") << 950 << 30 << 960 << 960;
        QTest::newRow("plus at the bound") << 960 << 30 << 960 << 960;
        QTest::newRow("minus stops at 0") << 20 << -30 << 960 << 0;
        QTest::newRow("minus at 0") << 0 << -30 << 480 << 0;
        // 600 - 30 = 570 is still above the bound 480, so the result is clamped down to 480.
        QTest::newRow("value above a smaller bound") << 600 << -30 << 480 << 480;
        // The floor of 0 wins over a bound below it: 0 + 30 = 30 is clamped to -10, and that in
        // turn rises to 0.
        QTest::newRow("negative bound keeps 0") << 0 << 30 << -10 << 0;
    }

    void steppedMinutes()
    {
        QFETCH(int, value);
        QFETCH(int, delta);
        QFETCH(int, bound);
        QFETCH(int, expected);
        QCOMPARE(ControlRules().steppedMinutes(value, delta, bound), expected);
    }

    void steppedInterval_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");

        // Intervals step by the delta and stay within 1..365, as the rows at both ends show.
        QTest::newRow("up") << 14 << 1 << 15;
        QTest::newRow("down") << 14 << -1 << 13;
        QTest::newRow("not below 1") << 1 << -1 << 1;
        QTest::newRow("not above 365") << 365 << 1 << 365;
        QTest::newRow("a stored 0 steps up to 1") << 0 << 1 << 1;
    }

    void steppedInterval()
    {
        QFETCH(int, interval);
        QFETCH(int, delta);
        QFETCH(int, expected);
        QCOMPARE(ControlRules().steppedInterval(interval, delta), expected);
    }

    void customInterval_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");

        // Anything that is not a positive number falls back to 14: no value, null, 0, a negative
        // and a string alike.
        QTest::newRow("absent") << QVariant() << 14;
        QTest::newRow("null") << none << 14;
        QTest::newRow("0") << QVariant(0) << 14;
        QTest::newRow("negative") << QVariant(-2) << 14;
        QTest::newRow("3 stays") << QVariant(3) << 3;
        QTest::newRow("1 stays") << QVariant(1) << 1;
        // A value above the picker's maximum is clamped to 365 rather than replaced by the
        // default.
        QTest::newRow("above the picker's range") << QVariant(500) << 365;
        QTest::newRow("not a number") << QVariant(u"x"_s) << 14;
    }

    void customInterval()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        QCOMPARE(ControlRules().customInterval(stored), expected);
    }

    // Choosing the level (or preset) already set clears it; any other choice sets it.
    void toggled_data()
    {
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("B chosen on B clears") << QVariant(2) << QVariant(2) << none;
        QTest::newRow("C chosen on B sets 3") << QVariant(2) << QVariant(3) << QVariant(3);
        QTest::newRow("chosen on none") << none << QVariant(60) << QVariant(60);
        QTest::newRow("chosen on undefined") << QVariant() << QVariant(15) << QVariant(15);
        // Equality is numeric: the double 60.0 that JavaScript passes matches the stored int 60,
        // so the choice clears.
        QTest::newRow("a JS number (double) equal to the int") << QVariant(60) << QVariant(60.0) << none;
        // Choosing nothing gives nothing, whatever was set.
        QTest::newRow("nothing chosen") << QVariant(2) << none << none;
    }

    void toggled()
    {
        QFETCH(QVariant, current);
        QFETCH(QVariant, chosen);
        QFETCH(QVariant, expected);
        const QVariant result = ControlRules().toggled(current, chosen);
        // A null result is checked with isNone, so both forms of null pass; a value is compared
        // through toInt, so int and double results both count.
        if (isNone(expected))
            QVERIFY2(isNone(result), qPrintable(result.toString()));
        else
            QCOMPARE(result.toInt(), expected.toInt());
    }

    // The QML side: nulls in and out, doubles as positions.
    void neighboursAfterMove()
    {
        const ControlRules rules;
        // The step at index 2 has no position and comes in as null.
        const QVariantList positions { 1.0, 2.0, none, 4.0 };

        // Moving the last step to the top leaves nothing above it, and the former first step, at
        // 1.0, below it.
        QVariantMap top = rules.neighboursAfterMove(positions, 3, 0);
        QVERIFY(isNone(top[u"above"_s]));
        QCOMPARE(top[u"below"_s].toDouble(), 1.0);

        // Moving the first step to the bottom puts the former last step, at 4.0, above it and
        // nothing below it.
        QVariantMap bottom = rules.neighboursAfterMove(positions, 0, 3);
        QCOMPARE(bottom[u"above"_s].toDouble(), 4.0);
        QVERIFY(isNone(bottom[u"below"_s]));

        // Moving next to a step without a position gives no position for that side.
        QVariantMap nextToAbsent = rules.neighboursAfterMove(positions, 0, 1);
        // Moved from 0 to 1, the step sits after the step at 2.0 and before the step at index 2,
        // which has no position.
        QCOMPARE(nextToAbsent[u"above"_s].toDouble(), 2.0);
        QVERIFY(isNone(nextToAbsent[u"below"_s]));
    }

    void dropTarget_data()
    {
        // Four rows of 50 under a 40 high header, 2 apart: 40–90, 92–142, 144–194, 196–246.
        QList<ControlRules::RowSpan> rows;
        for (int i = 0; i < 4; ++i)
            rows.append({ i, 40.0 + i * 52, 90.0 + i * 52 });
        QTest::addColumn<QList<ControlRules::RowSpan>>("rows");
        QTest::addColumn<int>("from");
        QTest::addColumn<qreal>("centreY");
        QTest::addColumn<int>("target");
        // 120 lies inside row 1, which spans 92 to 142.
        QTest::newRow("on a row") << rows << 0 << 120.0 << 1;
        QTest::newRow("on its own row") << rows << 2 << 160.0 << 2;
        // 143 falls in the gap between row 1 (to 142) and row 2 (from 144); a drag from above
        // takes row 1, the row just over the gap.
        QTest::newRow("gap, moving down") << rows << 0 << 143.0 << 1;
        // The same gap, reached from below, takes row 2, the row just under it.
        QTest::newRow("gap, moving up") << rows << 3 << 143.0 << 2;
        // Next to its own row the gap keeps the row that is dragged, whichever side it lies on.
        QTest::newRow("gap just under itself") << rows << 1 << 143.0 << 1;
        QTest::newRow("gap just over itself") << rows << 2 << 143.0 << 2;
        // 90 is row 0's lower edge; that counts as the gap between rows 0 and 1, and a drag from
        // below takes row 1.
        QTest::newRow("row's lower edge belongs to the gap") << rows << 3 << 90.0 << 1;
        // Above every row the target is the first row, and below every row (409) the last.
        QTest::newRow("over the header") << rows << 3 << 10.0 << 0;
        QTest::newRow("under the last row") << rows << 0 << 400.0 << 3;
        QList<ControlRules::RowSpan> scrolled { rows[3], rows[2] }; // the first rows are not created
        // Only rows 3 and 2 exist, in that order; above them the target is index 2, the smallest
        // index present, not 0.
        QTest::newRow("over the first created row") << scrolled << 3 << 100.0 << 2;
        // With no rows there is no target, so the answer is -1.
        QTest::newRow("no rows") << QList<ControlRules::RowSpan>() << 0 << 100.0 << -1;
    }

    void dropTarget()
    {
        QFETCH(QList<ControlRules::RowSpan>, rows);
        QFETCH(int, from);
        QFETCH(qreal, centreY);
        QFETCH(int, target);
        // dropTarget is static and takes typed RowSpans; dropIndex below takes the same rows as
        // maps.
        QCOMPARE(ControlRules::dropTarget(rows, from, centreY), target);
    }

    // The QML side: rows as maps.
    void dropIndex()
    {
        const ControlRules rules;
        const auto row = [](int index, qreal top, qreal bottom) {
            return QVariantMap { { u"index"_s, index }, { u"top"_s, top }, { u"bottom"_s, bottom } };
        };
        // The rows come out of order, just as the view may hand them over: row 0 spans 0 to 50 and
        // row 1 spans 60 to 110.
        const QVariantList rows { row(1, 60, 110), row(0, 0, 50) };
        QCOMPARE(rules.dropIndex(rows, 1, 20), 0);
        QCOMPARE(rules.dropIndex(rows, 0, 80), 1);
        // 55 lies in the gap between 50 and 60, and next to its own row the dragged row 0 stays in
        // place.
        QCOMPARE(rules.dropIndex(rows, 0, 55), 0); // the gap just under itself
    }

    void streakChip_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("streak");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("icon");

        // Without a streak the chip shows the level for the points with a leaf: 40 points gives
        // level 1 and 300 gives level 3.
        QTest::newRow("no streak, 40 points: leaf and level 1")
            << true << 0 << 40 << false << true << 1 << u"leaf"_s;
        QTest::newRow("no streak, 300 points: level 3")
            << true << 0 << 300 << false << true << 3 << u"leaf"_s;
        QTest::newRow("streak 4: flame and 4") << true << 4 << 500 << false << true << 4 << u"flame"_s;
        // A pause shows the holiday icon while the value stays the streak.
        QTest::newRow("holiday wins over the flame") << true << 4 << 500 << true << true << 4 << u"holiday"_s;
        // With no streak and no points the chip hides but still reports level 1 and the leaf.
        QTest::newRow("nothing yet: hidden") << true << 0 << 0 << false << false << 1 << u"leaf"_s;
        // With the layer off the chip hides even though value and icon are still computed from the
        // streak.
        QTest::newRow("layer off: hidden") << false << 5 << 500 << false << false << 5 << u"flame"_s;
    }

    void streakChip()
    {
        QFETCH(bool, enabled);
        QFETCH(int, streak);
        QFETCH(int, points);
        QFETCH(bool, paused);
        QFETCH(bool, visible);
        QFETCH(int, value);
        QFETCH(QString, icon);

        const QVariantMap chip = ControlRules().streakChip(enabled, streak, points, paused);
        QCOMPARE(chip[u"visible"_s].toBool(), visible);
        QCOMPARE(chip[u"value"_s].toInt(), value);
        QCOMPARE(chip[u"icon"_s].toString(), icon);
    }

    void formatFollowsTheLanguage()
    {
        LanguageSwitcher language;
        // The language is switched before TaskFormat is made, so its first labels are already
        // German.
        language.apply(Language::german);
        TaskFormat format;
        QCOMPARE(format.oneOffLabel(), u"Einmalig"_s);
        const QVariantList germanQuadrants = format.quadrants();
        QCOMPARE(germanQuadrants.size(), 4);
        QCOMPARE(germanQuadrants[0].toMap()[u"label"_s].toString(), u"Wichtig & dringend"_s);

        // QML re-reads the labels on textsChanged.
        QSignalSpy texts(&format, &TaskFormat::textsChanged);
        language.apply(Language::english);
        QVERIFY(texts.count() >= 1);
        QCOMPARE(format.oneOffLabel(), u"One-off"_s);
        const QVariantList quadrants = format.quadrants();
        QCOMPARE(quadrants[3].toMap()[u"label"_s].toString(), u"Neither"_s);
        // Each quadrant map carries a label, a colour and the important and urgent flags; index 1
        // is important but not urgent.
        QCOMPARE(quadrants[0].toMap()[u"color"_s].value<QColor>(), QColor(0xEF, 0x53, 0x50));
        QVERIFY(quadrants[1].toMap()[u"important"_s].toBool());
        QVERIFY(!quadrants[1].toMap()[u"urgent"_s].toBool());

        const QVariantList rules = format.recurrenceChoices();
        // The custom rule comes last, as the fifth of five choices.
        QCOMPARE(rules.size(), 5);
        QCOMPARE(rules[4].toMap()[u"rule"_s].toString(), u"custom"_s);
        QCOMPARE(rules[4].toMap()[u"label"_s].toString(), u"Every N days"_s);
    }

    void formatValues()
    {
        const TaskFormat format;
        // 90 minutes are written as whole hours and remaining minutes: 1 h and 30.
        QCOMPARE(format.duration(90), u"1 h 30"_s);
        QCOMPARE(format.durationPresets(), QVariantList({ 15, 30, 60, 120, 240 }));
        QCOMPARE(format.quadrantColor(false, true), QColor(0x42, 0xA5, 0xF5));
        QCOMPARE(format.levelLabel(2), u"B"_s);
        // Level labels exist only for known levels: 2 gives B, while null or 7 give an empty
        // string.
        QCOMPARE(format.levelLabel(none), QString());
        QCOMPARE(format.levelLabel(7), QString());
        // 100 points reach level 2; 40 points stayed at level 1 in the streak chip table.
        QCOMPARE(format.levelForPoints(100), 2);
    }

    void dueInfo_data()
    {
        QTest::addColumn<QVariant>("due");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("days");

        // Without a usable due date the state is quiet with 0 days.
        QTest::newRow("absent") << QVariant() << u"quiet"_s << 0;
        QTest::newRow("null") << none << u"quiet"_s << 0;
        QTest::newRow("invalid date") << QVariant(QDateTime()) << u"quiet"_s << 0;
        // Due late on the day before counts as one day overdue, even though it is less than a day
        // before the morning clock.
        QTest::newRow("yesterday late")
            << QVariant(QDateTime(QDate(2025, 6, 10), QTime(23, 0))) << u"overdue"_s << -1;
        // Due later on the same day is today with 0 days, not a future day.
        QTest::newRow("today late") << QVariant(QDateTime(QDate(2025, 6, 11), QTime(23, 0))) << u"today"_s
                                    << 0;
        // Midnight three days on gives 3 days and the soon state, so days are counted by calendar
        // date.
        QTest::newRow("in 3 days") << QVariant(QDateTime(QDate(2025, 6, 14), QTime(0, 0))) << u"soon"_s << 3;
    }

    void dueInfo()
    {
        QFETCH(QVariant, due);
        QFETCH(QString, state);
        QFETCH(int, days);
        // All rows are judged against one fixed morning clock, so the results do not depend on
        // when the test runs.
        const QVariantMap info = TaskFormat().dueInfo(due, QDateTime(QDate(2025, 6, 11), QTime(8, 0)));
        QCOMPARE(info[u"state"_s].toString(), state);
        QCOMPARE(info[u"days"_s].toInt(), days);
    }
};

// Runs under a QCoreApplication, as none of these checks needs a window.
QTEST_GUILESS_MAIN(TestControlRules)
#include "tst_control_rules.moc"
