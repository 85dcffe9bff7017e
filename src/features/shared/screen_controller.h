#pragma once

#include "data/connection_group.h"
#include "data/graph_signal.h"
#include "data/providers.h"
#include "undoable_task_actions.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <initializer_list>
#include <memory>

// What every screen controller shares: the provider graph it follows, the clock it reads, and
// the one way its actions report a failure. A controller names once, in its constructor, which
// signals of the graph it answers and how; the base remakes those ties for whichever graph is set.
class ScreenController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)

public:
    ~ScreenController() override;

    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);
    // Tests without a graph set the clock here; a graph brings its own.
    void setClock(const Clock *clock);

Q_SIGNALS:
    void providersChanged();
    // A failed action, in words for the user.
    void failed(const QString &message);

protected:
    explicit ScreenController(QObject *parent);

    // Runs `answer` after each of `signals` (of the graph or any of its areas), for whichever graph
    // is followed.
    void answerGraph(std::initializer_list<GraphSignal> signals, std::function<void()> answer);
    // Takes the repositories and queries of the followed graph (or lets go of them when there is
    // none); runs for a new graph and whenever a tie made with answerGraph asks for it.
    virtual void followProviders() = 0;
    // Called after setClock; controllers that show the time re-read here.
    virtual void clockChanged() { }

    QDateTime now() const;
    // The followed graph's repositories, for a flow that must know after a wait whether the user
    // changed meanwhile (compare with what this returns then); none without a graph.
    std::shared_ptr<RepositorySet> repositories() const;

    // Task writes on `tasks` that the user can take back, kept in the followed graph's history
    // (nowhere without a graph).
    UndoableTaskActions undoable(TaskRepository *tasks) const;

    // Awaits an action. The repositories it was started on stay alive until it ends, even when a
    // user change replaces them meanwhile; a failure reaches the screen through `failed`. Also
    // safe from a destructor: the action then finishes on its own and a failure is only logged.
    QCoro::Task<void> run(QCoro::Task<void> action);
    // The same for an action whose result the screen has no use for (a new row's id: the lists
    // follow the store).
    template <typename T> QCoro::Task<void> run(QCoro::Task<T> action)
    {
        return run(withoutResult(std::move(action)));
    }

private:
    template <typename T> static QCoro::Task<void> withoutResult(QCoro::Task<T> action)
    {
        co_await std::move(action);
    }

    struct Tie
    {
        GraphSignal signal;
        std::function<void()> answer;
    };

    QPointer<Providers> m_providers;
    const Clock *m_clock = nullptr;
    QList<Tie> m_ties;
    ConnectionGroup m_graphConnections;
};
