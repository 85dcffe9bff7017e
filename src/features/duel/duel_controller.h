#pragma once

#include "data/connection_group.h"
#include "data/local/live_query.h"
#include "data/providers.h"
#include "domain/records.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The duel: today's most pressing open tasks (those sharing the top task's quadrant, at most five),
// compared two at a time until one is left, which then moves to the top of the day. The candidates
// are taken once, from the first list of today's tasks the controller sees; later changes to the
// day do not alter the duel.
class DuelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)
    // "loading", "error", "empty", "duel" or "result".
    Q_PROPERTY(QString view READ view NOTIFY stateChanged)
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
    // How many tasks take part at most.
    static constexpr int maxCandidates = 5;

    explicit DuelController(QObject *parent = nullptr);
    ~DuelController() override;

    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);

    // The open tasks of `today` that take part, best first.
    static QList<Task> candidatesFrom(const QList<Task> &today);

    QString view() const;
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
    void providersChanged();
    void stateChanged();
    void busyChanged();
    void focusReady();
    void failed(const QString &message);

private:
    void followToday();
    void takeCandidates();
    void answer(bool upperWins);
    void setBusy(bool busy);
    QCoro::Task<void> moveWinnerToTop(QString taskId, std::optional<double> below);

    QPointer<Providers> m_providers;
    QPointer<LiveQuery<QList<Task>>> m_today;
    ConnectionGroup m_providerConnections;
    QMetaObject::Connection m_todayConnection;
    QList<Task> m_candidates;
    bool m_taken = false;
    QString m_error;
    int m_winner = 0;
    int m_challenger = 1;
    bool m_busy = false;
};
