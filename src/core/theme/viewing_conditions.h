#pragma once

#include "core/theme/color_math.h"

// The CAM16 viewing conditions every HCT colour is measured under: D65 white, an adapting
// luminance of a mid-grey (L* 50) surround, background L* 50, average surround.
struct ViewingConditions
{
    double n;
    double aw;
    double nbb;
    double ncb;
    double c;
    double nc;
    double fl;
    double z;
    colormath::Vec3 rgbD;

    static const ViewingConditions &standard();
};

// CIE XYZ → CAM16 cone responses (M16).
inline constexpr colormath::Mat3 cam16ConeFromXyz { { { 0.401288, 0.650173, -0.051461 },
    { -0.250268, 1.204414, 0.045854 }, { -0.002079, 0.048952, 0.953127 } } };
