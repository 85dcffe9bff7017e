#pragma once

#include <optional>

// How sure the system is of something learned, from least to most sure.
enum class Confidence
{
    None,
    Weak,
    Fair,
    Strong
};

// From the number of observations (below 3 none, 3–7 weak, 8–19 fair, 20 or more strong), one step
// lower for a relative spread above 1.0 and one more for an age above 180 days.
Confidence confidenceFrom(
    int count, std::optional<double> spread = std::nullopt, std::optional<int> ageInDays = std::nullopt);
