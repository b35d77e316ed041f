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

int LinesFillingSpace(int spaceBelow, int textSize, qsizetype boldMarkers, qsizetype italicMarkers)
{
    const double runs = double(boldMarkers - italicMarkers) / 2.0;
    int lastLine = std::max(0, int((double(spaceBelow) - runs) / double(std::max(textSize + 3, 1))) - 3);
    while (ReportHeight(lastLine, textSize, boldMarkers, italicMarkers) < spaceBelow)
        ++lastLine;
    return lastLine + 1;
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
