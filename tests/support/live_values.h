#pragma once

#include "data/live_value.h"
#include "domain/records.h"

#include <QSignalSpy>
#include <memory>
#include <stdexcept>

// The first result of a new watched query; throws when it fails or never arrives.
template <typename T> T firstValue(std::unique_ptr<LiveValue<T>> query)
{
    QSignalSpy updates(query.get(), &LiveSource::updated);
    if (!updates.wait(5000))
        throw std::runtime_error("the query gave no result");
    if (query->hasError())
        throw std::runtime_error(query->error().toStdString());
    return *query->value();
}

inline QStringList titlesOf(const QList<Task> &tasks)
{
    QStringList titles;
    for (const Task &task : tasks)
        titles.append(task.title);
    return titles;
}
