#pragma once

#include <QRgb>
#include <array>

// sRGB, CIE L* and small linear-algebra helpers shared by the CAM16 and HCT code. Linear RGB and Y
// are on a 0–100 scale, as in the colour science the scheme method is written in.
namespace colormath {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 multiply(const Mat3 &m, const Vec3 &v);
Mat3 multiply(const Mat3 &a, const Mat3 &b);
Mat3 inverse(const Mat3 &m);

// Linear sRGB (0–100) → CIE XYZ (D65, Y 0–100).
inline constexpr Mat3 xyzFromLinrgb { { { 0.41233895, 0.35762064, 0.18051042 }, { 0.2126, 0.7152, 0.0722 },
    { 0.01932141, 0.11916382, 0.95034478 } } };

// One 8-bit sRGB channel → linear 0–100.
double linearized(int channel);
// Linear 0–100 → the nearest 8-bit sRGB channel, clamped.
int delinearized(double linear);

Vec3 linrgbFromArgb(QRgb argb);
// Opaque colour from linear RGB; channels are rounded and clamped.
QRgb argbFromLinrgb(const Vec3 &linrgb);

// Relative luminance (0–100) of linear RGB.
double yFromLinrgb(const Vec3 &linrgb);
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(QRgb argb);
// The grey with lightness `lstar`.
QRgb argbFromLstar(double lstar);

// An angle in degrees brought into [0, 360).
double sanitizeDegrees(double degrees);

} // namespace colormath
