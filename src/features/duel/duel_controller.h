#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "domain/records.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The duel: today's most pressing open tasks (those sharing the top task's quadrant, at most five),
// compared two at a time until one is left, which then moves to the top of the day. The candidates
// are taken once, from the first list of today's tasks the controller sees; later changes to the
// day do not alter the duel.
class DuelController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(View view READ view NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int candidateCount READ candidateCount NOTIFY stateChanged)
    Q_PROPERTY(int winner READ winner NOTIFY stateChanged)
    Q_PROPERTY(int challenger READ challenger NOTIFY stateChanged)
    // The upper (winner) and lower (challenger) cards: {taskId, title, important, urgent}.
    Q_PROPERTY(QVariantMap upper READ upper NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap lower READ lower NOTIFY stateChanged)
    // True while the winner is being moved to the top of the day.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // What the screen shows: the list still loading or failed, too few tasks, a question, the winner.
    enum class View
    {
        Loading,
        Error,
        Empty,
        Duel,
        Result,
    };
    Q_ENUM(View)

    // How many tasks take part at most.
    static constexpr int maxCandidates = 5;

    explicit DuelController(QObject *parent = nullptr);
    ~DuelController() override;

    // The open tasks of `today` that take part, best first.
    static QList<Task> candidatesFrom(const QList<Task> &today);

    View view() const;
    QString errorText() const { return m_error; }
    int candidateCount() const { return int(m_candidates.size()); }
    int winner() const { return m_winner; }
    int challenger() const { return m_challenger; }
    QVariantMap upper() const;
    QVariantMap lower() const;
    bool busy() const { return m_busy; }
    const QList<Task> &candidates() const { return m_candidates; }

    // The user prefers the upper card (the current winner) or the lower one (the challenger).
    Q_INVOKABLE void pickUpper();
    Q_INVOKABLE void pickLower();
    // Moves the winner before every task of the day, then emits focusReady.
    Q_INVOKABLE void startFocus();
    // Up/1 and Down/2 answer a question, Enter and Return start the result in focus; true when
    // consumed. Escape is left to the screen.
    Q_INVOKABLE bool handleKey(int key);

Q_SIGNALS:
    void stateChanged();
    void busyChanged();
    void focusReady();

private:
    void followProviders() override;
    void takeCandidates();
    void answer(bool upperWins);
    void setBusy(bool busy);
    QCoro::Task<void> moveWinnerToTop(QString taskId, std::optional<double> below);

    QPointer<LiveValue<QList<Task>>> m_today;
    QMetaObject::Connection m_todayConnection;
    QList<Task> m_candidates;
    bool m_taken = false;
    QString m_error;
    int m_winner = 0;
    int m_challenger = 1;
    bool m_busy = false;
};
