#pragma once

#include "data/providers.h"

#include <QObject>
#include <functional>

// A change signal of the provider graph or of one of its areas, named without a graph at hand
// (`&TaskLists::todayTasksProviderChanged`, `&Providers::dayChanged`) and connected later to
// whichever graph a follower is given.
class GraphSignal
{
public:
    // Implicit, so that one braced list can name signals of different areas.
    template <typename Area>
    GraphSignal(void (Area::*signal)())
        : m_connect([signal](const Providers &graph, const QObject *receiver, std::function<void()> answer) {
            return QObject::connect(&graph.area<Area>(), signal, receiver, std::move(answer));
        })
    { }

    QMetaObject::Connection connect(
        const Providers &graph, const QObject *receiver, std::function<void()> answer) const
    {
        return m_connect(graph, receiver, std::move(answer));
    }

private:
    std::function<QMetaObject::Connection(const Providers &, const QObject *, std::function<void()>)>
        m_connect;
};
