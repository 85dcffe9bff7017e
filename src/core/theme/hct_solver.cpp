#include "core/theme/hct_solver.h"

#include "core/theme/cam16.h"
#include "core/theme/color_math.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using colormath::Vec3;

bool anyNegative(const Vec3 &linrgb)
{
    return linrgb[0] < 0.0 || linrgb[1] < 0.0 || linrgb[2] < 0.0;
}

// Slightly above 100 still rounds into the cube.
bool anyAboveCube(const Vec3 &linrgb)
{
    constexpr double limit = 100.01;
    return linrgb[0] > limit || linrgb[1] > limit || linrgb[2] > limit;
}

// Newton's method on J until the colour's luminance matches y. Fails when the colour leaves the
// sRGB cube. The fifth round is taken as it stands: by then the luminance is off by about the
// tolerance, far below what rounding to 8 bits shows, and falling back to the rim instead would
// give a visibly more chromatic colour.
std::optional<Vec3> solveByLightness(double hueRadians, double chroma, double y)
{
    constexpr int rounds = 5;
    double j = std::sqrt(y) * 11.0;
    for (int round = 1;; ++round) {
        const Vec3 linrgb = Cam16::linrgbFrom(j, chroma, hueRadians);
        if (anyNegative(linrgb))
            return std::nullopt;
        const double fnj = colormath::yFromLinrgb(linrgb);
        if (fnj <= 0.0)
            return std::nullopt;
        if (std::abs(fnj - y) < 0.002 || round == rounds)
            return anyAboveCube(linrgb) ? std::nullopt : std::optional(linrgb);
        j -= (fnj - y) * j / (2.0 * fnj);
    }
}

double hueOf(const Vec3 &linrgb)
{
    return Cam16::fromLinrgb(linrgb).hue;
}

// Degrees to turn forward from `from` to reach `to`, in [0, 360).
double forwardTurn(double from, double to)
{
    return colormath::sanitizeDegrees(to - from);
}

// Where the plane of constant luminance y cuts the edges of the linear-RGB cube.
std::vector<Vec3> tonePlaneCorners(double y)
{
    const Vec3 weights { 0.2126, 0.7152, 0.0722 };
    std::vector<Vec3> corners;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t first = (axis + 1) % 3;
        const std::size_t second = (axis + 2) % 3;
        for (const double firstValue : { 0.0, 100.0 }) {
            for (const double secondValue : { 0.0, 100.0 }) {
                Vec3 point {};
                point[first] = firstValue;
                point[second] = secondValue;
                point[axis]
                    = (y - weights[first] * firstValue - weights[second] * secondValue) / weights[axis];
                if (point[axis] >= 0.0 && point[axis] <= 100.0)
                    corners.push_back(point);
            }
        }
    }
    return corners;
}

Vec3 midpoint(const Vec3 &a, const Vec3 &b)
{
    return { (a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0 };
}

// The colour of the given hue on the rim of the constant-luminance slice of the gamut: the most
// chromatic colour of that hue and luminance. The rim is a convex polygon around the grey axis
// along which hue turns monotonically, so the two corners nearest in hue bound the answer.
Vec3 rimColour(double hue, double y)
{
    const std::vector<Vec3> corners = tonePlaneCorners(y);
    Vec3 left = corners.front();
    Vec3 right = corners.front();
    double bestBelow = 360.0;
    double bestAbove = 360.0;
    for (const Vec3 &corner : corners) {
        const double cornerHue = hueOf(corner);
        if (forwardTurn(cornerHue, hue) < bestBelow) {
            bestBelow = forwardTurn(cornerHue, hue);
            left = corner;
        }
        if (forwardTurn(hue, cornerHue) < bestAbove) {
            bestAbove = forwardTurn(hue, cornerHue);
            right = corner;
        }
    }
    for (int step = 0; step < 60; ++step) {
        const Vec3 middle = midpoint(left, right);
        const double leftHue = hueOf(left);
        if (forwardTurn(leftHue, hue) <= forwardTurn(leftHue, hueOf(middle)))
            right = middle;
        else
            left = middle;
    }
    return midpoint(left, right);
}

} // namespace

QRgb solveHct(double hue, double chroma, double tone)
{
    if (chroma < 1e-4 || tone < 1e-4 || tone > 99.9999)
        return colormath::argbFromLstar(tone);
    const double sanitizedHue = colormath::sanitizeDegrees(hue);
    const double y = colormath::yFromLstar(tone);
    if (const auto linrgb = solveByLightness(sanitizedHue * std::numbers::pi / 180.0, chroma, y))
        return colormath::argbFromLinrgb(*linrgb);
    return colormath::argbFromLinrgb(rimColour(sanitizedHue, y));
}
