/*
 * Implements the sRGB transfer curve, CIE L* from luminance and back, and 3×3 matrix helpers.
 * Linear RGB flows to Y through the luminance row of xyzFromLinrgb and on to L*. The inverse path
 * goes from L* to Y and then to a grey.
 */
#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace colormath {

namespace {

// CIE L* constants: ε = 216/24389 and κ = 24389/27.
constexpr double epsilon = 216.0 / 24389.0;
constexpr double kappa = 24389.0 / 27.0;

// Takes the cube root above ε and the linear segment below it, mirroring labInvF.
double labF(double t)
{
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

double labInvF(double ft)
{
    const double ft3 = ft * ft * ft;
    return ft3 > epsilon ? ft3 : (116.0 * ft - 16.0) / kappa;
}

} // namespace

Vec3 multiply(const Mat3 &m, const Vec3 &v)
{
    Vec3 result {};
    for (std::size_t row = 0; row < 3; ++row)
        result[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return result;
}

Mat3 multiply(const Mat3 &a, const Mat3 &b)
{
    Mat3 result {};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col)
            result[row][col] = a[row][0] * b[0][col] + a[row][1] * b[1][col] + a[row][2] * b[2][col];
    }
    return result;
}

// Adjugate over determinant; m must be invertible.
Mat3 inverse(const Mat3 &m)
{
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return Mat3 { { { (e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det },
        { (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det },
        { (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det } } };
}

double linearized(int channel)
{
    const double normalized = channel / 255.0;
    // sRGB's linear segment below the knee. linearized(0) is 0 and linearized(255) is 100.
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double linear)
{
    const double normalized = linear / 100.0;
    // Negative input takes the linear branch, so std::pow never sees a negative base, and the
    // clamp turns the result into 0.
    const double encoded
        = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(encoded * 255.0)), 0, 255);
}

Vec3 linrgbFromArgb(QRgb argb)
{
    return { linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb)) };
}

QRgb argbFromLinrgb(const Vec3 &linrgb)
{
    return qRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

double yFromLinrgb(const Vec3 &linrgb)
{
    return multiply(xyzFromLinrgb, linrgb)[1];
}

double yFromLstar(double lstar)
{
    // Example: tone 50 gives (66/116)³ ≈ 0.1842, so Y ≈ 18.42.
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return 116.0 * labF(y / 100.0) - 16.0;
}

double lstarFromArgb(QRgb argb)
{
    return lstarFromY(yFromLinrgb(linrgbFromArgb(argb)));
}

QRgb argbFromLstar(double lstar)
{
    // The luminance weights sum to 1, so a grey's linear channel equals its Y.
    const int channel = delinearized(yFromLstar(lstar));
    return qRgb(channel, channel, channel);
}

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign of its dividend. −30 stays −30 here and becomes 330, while 720 becomes
    // 0.
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

} // namespace colormath
