#include "title_text.h"

#include <QRegularExpression>

namespace {

// At most `length` code units of `text`, without the first half of a pair split at the end.
QString cutBefore(const QString &text, qsizetype length)
{
    if (text.size() < length)
        return text;
    QString cut = text.first(length);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

} // namespace

QString oneLineTitle(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{0085}\\x{2028}\\x{2029}]"));
    QString line = text;
    return line.replace(lineBreak, QStringLiteral(" "));
}

QString cappedTitle(const QString &text)
{
    return cutBefore(text, maxTitleLength);
}

QString quotableTitle(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    return cutBefore(text, length - 1) + u'…';
}
