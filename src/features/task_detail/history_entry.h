#pragma once

#include "domain/records.h"

#include <QLocale>
#include <QString>

// One line of a task's history as the task page shows it. Labels and fixed words come from the
// installed translation (context "TaskHistory"); dates follow `locale`.
struct HistoryEntry
{
    QString label;
    // A code point of the Material icon font.
    QString icon;
    // The label, " · ", the creation date (short form) and time.
    QString caption;
    QString body;
    bool operator==(const HistoryEntry &) const = default;
};

HistoryEntry historyEntryOf(const TaskEvent &event, const QLocale &locale);

QString historyLabel(const TaskEvent &event);
QString historyBody(const TaskEvent &event, const QLocale &locale);
