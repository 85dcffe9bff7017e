#include "title_text.h"

#include <QRegularExpression>

QString oneLineTitle(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{0085}\\x{2028}\\x{2029}]"));
    QString line = text;
    return line.replace(lineBreak, QStringLiteral(" "));
}
