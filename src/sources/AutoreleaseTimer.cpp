#include "AutoreleaseTimer.h"

AutoreleaseTimer::AutoreleaseTimer()
    : fw::Timer([this] { Action(); })
{
    m_pool = std::make_unique<NSAutoreleasePool>();
    SetMode(ModeMultiple);
    SetPeriod(1000);
}

void AutoreleaseTimer::Action()
{
    m_pool.reset();
    m_pool = std::make_unique<NSAutoreleasePool>();
}
