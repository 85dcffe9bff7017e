/*
 * Converts between linear RGB and CAM16 hue, chroma and J under the standard viewing conditions.
 * fromLinrgb runs the forward model. linrgbFrom undoes each of its steps in reverse order, using
 * the same matrices, compression and chroma factor, so the two stay inverse only as long as both
 * change together.
 */
#include "core/theme/cam16.h"

#include "core/theme/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using colormath::Mat3;
using colormath::Vec3;

const Mat3 &coneFromLinrgb()
{
    // Built once, on first use. Cone responses come from linear RGB through XYZ in a single
    // product.
    static const Mat3 s_matrix = colormath::multiply(cam16ConeFromXyz, colormath::xyzFromLinrgb);
    return s_matrix;
}

const Mat3 &linrgbFromCone()
{
    // The exact inverse of the forward matrix, so linrgbFrom lands back in linear RGB.
    static const Mat3 s_matrix = colormath::inverse(coneFromLinrgb());
    return s_matrix;
}

// Cone response after chromatic adaptation, compressed by the luminance-level adaptation.
double adapted(double discounted, double fl)
{
    const double factor = std::pow(fl * std::abs(discounted) / 100.0, 0.42);
    // copysign keeps negative discounted responses negative, which is the sign unadapted expects.
    return std::copysign(400.0 * factor / (factor + 27.13), discounted);
}

double unadapted(double adaptedValue, double fl)
{
    const double magnitude = std::abs(adaptedValue);
    // Above a magnitude of 400 the quotient turns negative; max makes it 0, so pow stays real.
    const double base = std::max(0.0, 27.13 * magnitude / (400.0 - magnitude));
    return std::copysign(100.0 / fl * std::pow(base, 1.0 / 0.42), adaptedValue);
}

double eccentricity(double hueRadians)
{
    return 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
}

// (1.64 − 0.29^n)^0.73, the factor between t^0.9·√(J/100) and chroma.
double chromaFactor(const ViewingConditions &vc)
{
    return std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
}

} // namespace

Cam16 Cam16::fromArgb(QRgb argb)
{
    return fromLinrgb(colormath::linrgbFromArgb(argb));
}

Cam16 Cam16::fromLinrgb(const Vec3 &linrgb)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    const Vec3 cone = colormath::multiply(coneFromLinrgb(), linrgb);
    // rgbD scales each cone channel for chromatic adaptation before compression. linrgbFrom
    // divides by the same factors again.
    const double rA = adapted(vc.rgbD[0] * cone[0], vc.fl);
    const double gA = adapted(vc.rgbD[1] * cone[1], vc.fl);
    const double bA = adapted(vc.rgbD[2] * cone[2], vc.fl);

    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double hueRadians = std::atan2(b, a);
    // atan2 gives (−π, π], and sanitizeDegrees moves negative angles into [0, 360). The raw
    // radians still feed eccentricity, where the cosine makes the wrap irrelevant.
    const double hue = colormath::sanitizeDegrees(hueRadians * 180.0 / std::numbers::pi);
    const double j = 100.0 * std::pow(p2 * vc.nbb / vc.aw, vc.c * vc.z);

    const double p1 = (50000.0 / 13.0) * eccentricity(hueRadians) * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double chroma = std::pow(t, 0.9) * chromaFactor(vc) * std::sqrt(j / 100.0);
    return { hue, chroma, j };
}

Vec3 Cam16::linrgbFrom(double j, double chroma, double hueRadians)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    const double jNormalized = j / 100.0;
    // Grey or black. Alpha 0 avoids dividing by √0, makes t and gamma 0, and makes the three
    // responses below equal.
    const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
    const double t = std::pow(alpha / chromaFactor(vc), 1.0 / 0.9);
    const double p1 = (50000.0 / 13.0) * eccentricity(hueRadians) * vc.nc * vc.ncb;
    const double p2 = vc.aw * std::pow(jNormalized, 1.0 / (vc.c * vc.z)) / vc.nbb;

    // The forward equations solved for the opponent dimensions a = γ·cos h, b = γ·sin h.
    const double hCos = std::cos(hueRadians);
    const double hSin = std::sin(hueRadians);
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;

    // These three lines invert the p2, a and b equations of fromLinrgb.
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    const Vec3 cone { unadapted(rA, vc.fl) / vc.rgbD[0], unadapted(gA, vc.fl) / vc.rgbD[1],
        unadapted(bA, vc.fl) / vc.rgbD[2] };
    return colormath::multiply(linrgbFromCone(), cone);
}
