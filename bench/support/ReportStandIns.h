#pragma once

// The windows around the report, for benchmarks of the report: the search
// window and the drawer as the search engine sees them, the drawer's field
// as the real one (a report is not undone), the animation in one step.

#include "search/PMC.h"
#include "support/SearchStandIns.h"

namespace bench {

struct ReportStandIns
{
    ReportStandIns()
    {
        drawer.field.setUndoRedoEnabled(false);
        PMC::gWindowStep = 1000000;
    }

    search_test::FakeSearchWin searchWin{search_test::FakeSearchWin::Unwired};
    search_test::FakeDrawer drawer;
};

} // namespace bench
