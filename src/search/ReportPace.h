#pragma once

namespace PMC::detail {

// The yield of the report's loops. A yield on the event loop runs only the
// threads' slices; a report built there (a double-click on a tail, the
// timers, the answers of the online services) would hold up every window
// event, the request to quit included, until it is done. So on the event
// loop this also lets pending events through every few milliseconds.
void YieldWithinReport();

} // namespace PMC::detail
