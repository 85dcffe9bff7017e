#pragma once

#include "core/theme/color_math.h"

#include <QRgb>

// A colour's appearance in CAM16 under the standard viewing conditions: hue angle in degrees,
// chroma, and lightness J. The colourfulness correlates are left out: the scheme never uses them.
struct Cam16
{
    double hue;
    double chroma;
    double j;

    static Cam16 fromArgb(QRgb argb);
    static Cam16 fromLinrgb(const colormath::Vec3 &linrgb);

    // The linear RGB (0–100, possibly outside the gamut) of the colour with lightness j, chroma
    // and hue (in radians).
    static colormath::Vec3 linrgbFrom(double j, double chroma, double hueRadians);
};
