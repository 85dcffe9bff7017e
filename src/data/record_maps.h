#pragma once

#include "domain/records.h"

#include <QVariantList>
#include <QVariantMap>

// Records as QML sees them: one key per field in lower camel case, enumerations by name,
// date-times as dates, absent values as null.
QVariantMap toVariantMap(const Task &task);
QVariantMap toVariantMap(const TaskEvent &event);
QVariantMap toVariantMap(const Subtask &subtask);

template <typename R> QVariantList toVariantList(const QList<R> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const R &record : records)
        list.append(toVariantMap(record));
    return list;
}
