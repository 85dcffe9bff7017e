#pragma once

#include <QList>
#include <QString>
#include <optional>

// Minutes available for tasks per weekday, Monday first, stored as seven numbers joined by ",".
// Every value is cut to 0–960 (a value below 1 is 0, meaning "not set") on writing and on reading.

// Takes the first seven values and fills missing days with 0.
QString encodeWeekly(const QList<int> &minutesPerWeekday);

// Always seven values; an absent or empty text, and any part that is not a number, read as 0.
QList<int> decodeWeekly(const std::optional<QString> &text);
