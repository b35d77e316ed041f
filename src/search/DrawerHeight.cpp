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
    return current < target ? std::min(current + step, target) : std::max(current - step, target);
}

} // namespace PMC::detail
