#pragma once

#include <QtGlobal>

// The height of the result drawer that a report asks for, and the steps by
// which the drawer moves towards it.
namespace PMC::detail {

inline constexpr int kDrawerMinimumHeight = 100;

// From the line number of the report's end, the field's text size and the
// numbers of bold and italic markers (two per run).
int ReportHeight(int lastLine, int textSize, qsizetype boldMarkers, qsizetype italicMarkers);

// The number of lines from which on a report fills the space under the
// search window: a longer one asks for no other height, so that its lines
// need not be laid out to size the drawer.
int LinesFillingSpace(int spaceBelow, int textSize, qsizetype boldMarkers, qsizetype italicMarkers);

// The height the drawer can take: at most the space under the search window,
// never less than the drawer's minimum, whatever that space is.
int DrawerTarget(int reportHeight, int spaceBelow);

// One step of the animation: a whole step towards the target, or the target
// itself once it is within one step.
int NextDrawerHeight(int current, int target, int step);

} // namespace PMC::detail
