#pragma once

#include "core/theme/brightness.h"
#include "domain/enums.h"

#include <QRgb>

// What an appearance fixes: the seed of its colour scheme, whether the program runs light or dark,
// and the page background for each brightness.
struct AppearanceSpec
{
    QRgb seed;
    Brightness brightness;
    QRgb lightSurface;
    QRgb darkSurface;
};

AppearanceSpec specOf(Appearance appearance);
