#pragma once

#include "NSAutoreleasePool.h"
#include "framework/Timer.h"

#include <memory>

// Replaces the autorelease pool every second, so that autoreleased objects
// live until the next tick at most.
class AutoreleaseTimer : public fw::Timer
{
public:
    AutoreleaseTimer();

    // The pool in force until the next tick.
    const NSAutoreleasePool *Pool() const { return m_pool.get(); }

    // What each tick does: the old pool goes first, then a new one is made,
    // so that two pools never exist at once.
    void Action();

private:
    std::unique_ptr<NSAutoreleasePool> m_pool;
};
