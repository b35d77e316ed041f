#pragma once

#include "framework/Timer.h"
#include "core/SearchWinControls.h"

// How long an online request may go without an answer, and the search
// window's one watchdog for the base-form and lexical-database requests.
// Without a search window there is nothing to start or stop.
namespace RequestTimeOut {

// In milliseconds; the period of every online request's watchdog.
inline constexpr int kPeriod = 10000;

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
