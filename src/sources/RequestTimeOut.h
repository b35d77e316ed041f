#pragma once

#include "framework/Timer.h"
#include "core/SearchWinControls.h"

// The search window's one watchdog for the base-form and lexical-database
// requests. Without a search window there is nothing to start or stop.
namespace RequestTimeOut {

inline void Start()
{
    if (SearchWinControls *const searchWin = SearchWinControls::Instance())
        searchWin->SocketTimeOut().SetMode(fw::Timer::ModeSingle);
}

inline void Stop()
{
    if (SearchWinControls *const searchWin = SearchWinControls::Instance())
        searchWin->SocketTimeOut().SetMode(fw::Timer::ModeOff);
}

} // namespace RequestTimeOut
