#pragma once

#include <QList>
#include <QRect>
#include <QVariant>
#include <optional>

// Where the main window opens, worked out from what was stored and the screens there are now.
// Pure functions, so that every arrangement of screens can be tested without having it.

// A stored normal geometry read back from its four values. None when one is missing or not a whole
// number, when the size is not positive, or when a value lies beyond any desktop.
std::optional<QRect> storedWindowRect(
    const QVariant &x, const QVariant &y, const QVariant &width, const QVariant &height);

// The saved geometry when its title-bar strip still lies mostly on the screens, its size held to
// the screen that holds most of that strip; otherwise the saved (or, with nothing saved, the
// default) size held to the primary screen and centred there. Never smaller than `minimum`.
// `availableScreens` are the screens' available geometries, the primary first.
QRect placeWindow(
    std::optional<QRect> saved, const QList<QRect> &availableScreens, QSize minimum, QSize defaultSize);
