#include "core/update/update_schedule.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 checkIntervalMs = 24LL * 60 * 60 * 1000;

// The numeric parts of a version, each as its digits without leading zeros, so parts of any
// length compare without overflow.
QStringList versionParts(const QString &version)
{
    const QString release = version.section(u'+', 0, 0).trimmed();
    QStringList parts;
    for (const QString &part : release.split(u'.')) {
        QString digits;
        for (const QChar c : part) {
            if (c >= u'0' && c <= u'9')
                digits.append(c);
        }
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        parts.append(digits);
    }
    return parts;
}

// Compares two parts in the form versionParts gives (the empty part is 0).
int compareParts(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

QString currentVersion()
{
    return QStringLiteral(TAVREL_VERSION);
}

bool isNewer(const QString &candidate)
{
    const QStringList offered = versionParts(candidate);
    const QStringList current = versionParts(currentVersion());
    const qsizetype length = std::max(offered.size(), current.size());
    for (qsizetype i = 0; i < length; ++i) {
        const int order = compareParts(offered.value(i), current.value(i));
        if (order != 0)
            return order > 0;
    }
    return false;
}

bool shouldCheck(const UpdateState &state, const QDateTime &now)
{
    if (!state.lastCheck)
        return true;
    const qint64 elapsed = state.lastCheck->msecsTo(now);
    return elapsed < 0 || elapsed >= checkIntervalMs;
}

bool shouldAnnounce(const QString &version, const UpdateState &state, const QDateTime &now)
{
    if (state.snoozedVersion != version || !state.snoozedOn)
        return true;
    // Only the snooze day itself is quiet: a clock set back before it must not hide the
    // version until that day comes round again.
    return now.toLocalTime().date() != state.snoozedOn->toLocalTime().date();
}
