#include "load_stats.h"

#include <QString>
#include <algorithm>

QByteArray latencyLine(const char *what, const QList<double> &ms)
{
    const double max = ms.isEmpty() ? 0 : *std::max_element(ms.cbegin(), ms.cend());
    return QByteArray(what).leftJustified(40, ' ')
        + QString::asprintf(" median %7.1f  p90 %7.1f  p99 %7.1f  max %8.1f ms  (n=%lld)",
            percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 0.99), max, qlonglong(ms.size()))
              .toLatin1();
}
