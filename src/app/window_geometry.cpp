#include "app/window_geometry.h"

#include <QRegion>

namespace {

// Farther than any desktop reaches; it also keeps the arithmetic on stored values clear of overflow.
constexpr int farthestCoordinate = 100'000;
// The strip along the top that the user grabs to move the window (or that lies just under the
// system's title bar).
constexpr int titleBarHeight = 32;

std::optional<int> storedNumber(const QVariant &value)
{
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    if (!ok || qAbs(number) > farthestCoordinate)
        return std::nullopt;
    return number;
}

qint64 area(const QRect &rect)
{
    return qint64(rect.width()) * rect.height();
}

// The screen that holds most of the window's title-bar strip, when the screens together hold at
// least half of it: enough to grab and move the window.
std::optional<QRect> screenUnderTitleBar(const QRect &window, const QList<QRect> &screens)
{
    const QRect strip(window.topLeft(), QSize(window.width(), qMin(window.height(), titleBarHeight)));
    QRegion covered;
    std::optional<QRect> holder;
    qint64 largest = 0;
    for (const QRect &screen : screens) {
        const QRect part = strip & screen;
        covered += part;
        if (area(part) > largest) {
            largest = area(part);
            holder = screen;
        }
    }
    qint64 coveredArea = 0;
    for (const QRect &part : covered)
        coveredArea += area(part);
    return 2 * coveredArea >= area(strip) ? holder : std::nullopt;
}

QSize fitted(QSize size, const QRect &screen, QSize minimum)
{
    return size.boundedTo(screen.size()).expandedTo(minimum);
}

} // namespace

std::optional<QRect> storedWindowRect(
    const QVariant &x, const QVariant &y, const QVariant &width, const QVariant &height)
{
    const auto left = storedNumber(x);
    const auto top = storedNumber(y);
    const auto w = storedNumber(width);
    const auto h = storedNumber(height);
    if (!left || !top || !w || !h || *w <= 0 || *h <= 0)
        return std::nullopt;
    return QRect(*left, *top, *w, *h);
}

QRect placeWindow(
    std::optional<QRect> saved, const QList<QRect> &availableScreens, QSize minimum, QSize defaultSize)
{
    const QSize size = saved ? saved->size() : defaultSize;
    if (availableScreens.isEmpty())
        return { saved ? saved->topLeft() : QPoint(), size.expandedTo(minimum) };
    if (saved) {
        if (const auto screen = screenUnderTitleBar(*saved, availableScreens)) {
            QRect placed(saved->topLeft(), fitted(size, *screen, minimum));
            // Shrunk to its screen, it is moved wholly onto it as well.
            if (size.width() > screen->width())
                placed.moveLeft(screen->left());
            if (size.height() > screen->height())
                placed.moveTop(screen->top());
            return placed;
        }
    }
    const QRect &primary = availableScreens.constFirst();
    const QSize placedSize = fitted(size, primary, minimum);
    const QPoint topLeft(primary.x() + (primary.width() - placedSize.width()) / 2,
        primary.y() + (primary.height() - placedSize.height()) / 2);
    return { topLeft, placedSize };
}
