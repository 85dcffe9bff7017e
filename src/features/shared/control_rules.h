#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The decisions of the shared controls: what a step, a chip or a drop reports. Stateless. An
// absent value goes in and comes out as null.
class ControlRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The longest title a task or step takes; every title field stops there.
    Q_PROPERTY(int maxTitleLength READ maxTitleLength CONSTANT)

public:
    using QObject::QObject;

    static int maxTitleLength();

    static constexpr int s_minutesStep = 30;
    static constexpr int s_minInterval = 1;
    static constexpr int s_maxInterval = 365;
    static constexpr int s_proposedInterval = 14;

    // A row's extent in its list's content.
    struct RowSpan
    {
        int index = -1;
        qreal top = 0;
        qreal bottom = 0;
    };

    // Where a row lifted from index `from` lands when dropped with its centre at `centreY`: on the
    // row under the centre; in the gap between two rows, between them; above every row on the
    // first, below every row on the last; -1 without rows. Only the rows the list has created need
    // be given, in any order.
    static int dropTarget(QList<RowSpan> rows, int from, qreal centreY);

    // value + delta, kept between 0 and upperBound.
    Q_INVOKABLE int steppedMinutes(int value, int delta, int upperBound) const;
    // interval + delta, kept between 1 and 365.
    Q_INVOKABLE int steppedInterval(int interval, int delta) const;
    // The interval the custom rule starts with: the stored one, or 14 when it is absent or below 1.
    Q_INVOKABLE int customInterval(const QVariant &interval) const;
    // A choice that clears itself: choosing the value already chosen gives null, else the value.
    Q_INVOKABLE QVariant toggled(const QVariant &current, const QVariant &chosen) const;
    // {above, below}: the positions of the entries next to the one moved from index `from` to
    // index `to`, each null at an end. Positions may hold nulls.
    Q_INVOKABLE QVariantMap neighboursAfterMove(const QVariantList &positions, int from, int to) const;
    // dropTarget for QML, the rows as {index, top, bottom}.
    Q_INVOKABLE int dropIndex(const QVariantList &rows, int from, qreal centreY) const;
    // {visible, value, icon}: icon is "holiday", "flame" or "leaf"; value the streak, or the level
    // while there is no streak.
    Q_INVOKABLE QVariantMap streakChip(bool enabled, int streak, int points, bool paused) const;
};
