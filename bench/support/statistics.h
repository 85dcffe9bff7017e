#pragma once

#include <QList>

// The nearest-rank percentile of the values, `fraction` from 0 to 1 (0.5 is the median, 1 the
// largest); 0 for none.
double percentile(QList<double> values, double fraction);
