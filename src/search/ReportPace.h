#pragma once

#include <chrono>

namespace PMC::detail {

// How often a report built on the event loop lets the pending events
// through: often enough for a window to answer at once, seldom enough that
// the pumps cost little beside the report.
inline constexpr std::chrono::milliseconds kReportPumpInterval(20);

// The yield of the report's loops. A yield on the event loop runs only the
// threads' slices; a report built there (a double-click on a tail, the
// timers, the answers of the online services) would hold up every window
// event, the request to quit included, until it is done. So on the event
// loop this also lets pending events through every kReportPumpInterval.
// False once the program is quitting: the loop ends, since nobody will read
// the report.
bool YieldWithinReport();

} // namespace PMC::detail
