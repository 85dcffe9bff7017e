/*
 * Grades confidence from an observation count, then lowers it once for a wide spread and once more
 * for old data.
 */
#include "confidence.h"

namespace {

Confidence lowered(Confidence confidence)
{
    // Lowering stops at None.
    return confidence == Confidence::None ? Confidence::None : Confidence(int(confidence) - 1);
}

} // namespace

Confidence confidenceFrom(int count, std::optional<double> spread, std::optional<int> ageInDays)
{
    if (count < 3)
        return Confidence::None;
    // Example: 10 observations give Fair; a spread of 1.5 makes it Weak, and an age of 200 days
    // makes it None.
    Confidence confidence
        = count < 8 ? Confidence::Weak : (count < 20 ? Confidence::Fair : Confidence::Strong);
    if (spread && *spread > 1.0)
        confidence = lowered(confidence);
    if (ageInDays && *ageInDays > 180)
        confidence = lowered(confidence);
    return confidence;
}
