/*
 * Gives QML the control rules it needs as pure functions on plain and QVariant values: clamped
 * steppers for minutes and intervals, a choose-again-to-clear toggle, the neighbouring positions
 * after a row move, the drop target of a dragged row and the content of the streak chip. QML
 * values arrive as QVariants, and those that isAbsent reports as absent stand for no value;
 * missing results go back as a null QVariant. dropIndex turns the QML row maps into RowSpans and
 * hands them to the static dropTarget.
 */
#include "control_rules.h"

#include "domain/gamification.h"
#include "domain/position.h"
#include "domain/title_text.h"
#include "features/shared/qml_value.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QVariant nullable(std::optional<double> value)
{
    // A null QVariant reaches QML as null rather than 0, so "no neighbour" stays distinct from
    // position 0.
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

} // namespace

int ControlRules::maxTitleLength()
{
    // Exposes the shared title length limit to QML.
    return ::maxTitleLength;
}

int ControlRules::steppedMinutes(int value, int delta, int upperBound) const
{
    // The std::max guard keeps the bounds ordered for std::clamp when upperBound is negative; for
    // example 25 plus 10 with a bound of 30 gives 30.
    return std::clamp(value + delta, 0, std::max(0, upperBound));
}

int ControlRules::steppedInterval(int interval, int delta) const
{
    return std::clamp(interval + delta, s_minInterval, s_maxInterval);
}

int ControlRules::customInterval(const QVariant &interval) const
{
    bool isNumber = false;
    // Absent and non-numeric input leave isNumber false and fall to the proposed interval.
    const int value = isAbsent(interval) ? 0 : interval.toInt(&isNumber);
    // Values under the minimum fall to the proposed interval, while values above the maximum are
    // capped.
    return isNumber && value >= s_minInterval ? std::min(value, s_maxInterval) : s_proposedInterval;
}

QVariant ControlRules::toggled(const QVariant &current, const QVariant &chosen) const
{
    // Choosing the current value again clears it: current 3, chosen 3 gives null; current 3,
    // chosen 5 gives 5.
    if (isAbsent(chosen) || (!isAbsent(current) && current.toInt() == chosen.toInt()))
        return QVariant::fromValue(nullptr);
    return chosen.toInt();
}

QVariantMap ControlRules::neighboursAfterMove(const QVariantList &positions, int from, int to) const
{
    QList<std::optional<double>> values;
    values.reserve(positions.size());
    for (const QVariant &position : positions)
        values.append(isAbsent(position) ? std::nullopt : std::optional(position.toDouble()));
    const Neighbours neighbours = ::neighboursAfterMove(values, from, to);
    return { { u"above"_s, nullable(neighbours.above) }, { u"below"_s, nullable(neighbours.below) } };
}

int ControlRules::dropTarget(QList<RowSpan> rows, int from, qreal centreY)
{
    if (rows.isEmpty())
        return -1;
    // Sorted by index, so the scan below takes the rows to stand in index order from top to
    // bottom.
    std::sort(rows.begin(), rows.end(), [](const RowSpan &a, const RowSpan &b) { return a.index < b.index; });
    // Above the first row drops at the first row, which also means the gap case below never sees i
    // equal to 0.
    if (centreY < rows.first().top)
        return rows.first().index;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowSpan &row = rows.at(i);
        if (centreY >= row.bottom)
            continue;
        if (centreY >= row.top)
            return row.index;
        // In the gap above this row: the row comes to stand between its two neighbours.
        const int above = rows.at(i - 1).index;
        return from <= above ? above : row.index;
    }
    // Below every row drops at the last row.
    return rows.last().index;
}

int ControlRules::dropIndex(const QVariantList &rows, int from, qreal centreY) const
{
    QList<RowSpan> spans;
    spans.reserve(rows.size());
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        // Missing keys read as 0, so a malformed row map gives a span at index 0.
        spans.append(
            { map.value(u"index"_s).toInt(), map.value(u"top"_s).toReal(), map.value(u"bottom"_s).toReal() });
    }
    return dropTarget(std::move(spans), from, centreY);
}

QVariantMap ControlRules::streakChip(bool enabled, int streak, int points, bool paused) const
{
    // Hidden when gamification is off, or when there is neither a streak nor any points.
    const bool visible = enabled && (streak != 0 || points != 0);
    const QString icon = paused ? u"holiday"_s : (streak >= 1 ? u"flame"_s : u"leaf"_s);
    // Without a streak the chip shows the level for the points instead: streak 0 with 120 points
    // shows levelForPoints(120) with the leaf icon.
    const int value = streak >= 1 ? streak : levelForPoints(points);
    return { { u"visible"_s, visible }, { u"value"_s, value }, { u"icon"_s, icon } };
}
