#pragma once

#include <QVariant>

// A value QML left out: undefined (invalid) or null.
inline bool isAbsent(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}
