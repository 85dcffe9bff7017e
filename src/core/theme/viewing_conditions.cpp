/*
 * Computes the derived CAM16 constants for the standard viewing conditions once. It caches them in
 * a function-local static, so standard() returns the same object for the life of the program, and
 * C++ makes its first initialisation thread-safe.
 */
#include "core/theme/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

ViewingConditions makeStandard()
{
    constexpr colormath::Vec3 whitePoint { 95.047, 100.0, 108.883 };
    const double backgroundY = colormath::yFromLstar(50.0);
    // The CAM16 adapting luminance: 200/π times the background's relative luminance as a fraction.
    const double adaptingLuminance = (200.0 / std::numbers::pi) * backgroundY / 100.0;
    // Average surround: F = 1, c = 0.69, Nc = 1.
    constexpr double f = 1.0;

    ViewingConditions vc {};
    vc.c = 0.69;
    vc.nc = f;
    vc.n = backgroundY / whitePoint[1];

    // Degree of adaptation D, clamped to 0..1 because the formula can stray outside that range.
    const double degree
        = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    const colormath::Vec3 rgbW = colormath::multiply(cam16ConeFromXyz, whitePoint);
    for (std::size_t i = 0; i < 3; ++i)
        vc.rgbD[i] = degree * (100.0 / rgbW[i]) + 1.0 - degree;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4f = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;
    vc.z = 1.48 + std::sqrt(vc.n);

    colormath::Vec3 whiteAdapted {};
    for (std::size_t i = 0; i < 3; ++i) {
        const double factor = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
        whiteAdapted[i] = 400.0 * factor / (factor + 27.13);
    }
    // The achromatic response of the adapted white, the reference that lightness is measured
    // against.
    vc.aw = (2.0 * whiteAdapted[0] + whiteAdapted[1] + 0.05 * whiteAdapted[2]) * vc.nbb;
    return vc;
}

} // namespace

const ViewingConditions &ViewingConditions::standard()
{
    static const ViewingConditions s_standard = makeStandard();
    return s_standard;
}
