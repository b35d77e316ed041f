#include "DrawerHeight.h"

#include <algorithm>

namespace PMC::detail {

int ReportHeight(int lastLine, int textSize, qsizetype boldMarkers, qsizetype italicMarkers)
{
    // Half the marker counts: an odd count (never written) would weigh half a run.
    const double height = double(lastLine + 3) * double(textSize + 3) + double(boldMarkers) / 2.0
                          - double(italicMarkers) / 2.0;
    return int(height);
}

int DrawerTarget(int reportHeight, int spaceBelow)
{
    return std::max(std::min(reportHeight, spaceBelow), kDrawerMinimumHeight);
}

int NextDrawerHeight(int current, int target, int step)
{
    step = std::max(step, 1);
    const int difference = current - target;
    if (difference < 0)
        return difference < -step ? current + step : target;
    if (difference > 0)
        return step < difference ? current - step : target;
    return target;
}

} // namespace PMC::detail
