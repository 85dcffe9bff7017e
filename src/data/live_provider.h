#pragma once

#include "data/live_value.h"

#include <QProperty>
#include <memory>
#include <optional>

// A live provider: one watched query, replaced whenever an input of the provider changes, and its
// latest data as a bindable value (none while loading or after a failed read), so value providers
// bound to it recompute on every emission.
template <typename T> class LiveProvider
{
public:
    LiveProvider() = default;
    LiveProvider(const LiveProvider &) = delete;
    LiveProvider &operator=(const LiveProvider &) = delete;

    LiveValue<T> *query() const { return m_query.get(); }

    void reset(std::unique_ptr<LiveValue<T>> query)
    {
        m_query = std::move(query);
        m_value.setValue(Snapshot {});
        LiveValue<T> *watched = m_query.get();
        QObject::connect(watched, &LiveSource::updated, watched,
            [this, watched] { m_value.setValue(Snapshot { watched->value() }); });
    }

    std::optional<T> value() const { return m_value.value().data; }

private:
    // Without an equality operator, so every emission notifies at once: comparing thousands of
    // rows field by field (local date-times above all) costs more than the recomputation it saves.
    struct Snapshot
    {
        std::optional<T> data;
    };

    std::unique_ptr<LiveValue<T>> m_query;
    QProperty<Snapshot> m_value;
};
