#pragma once

#include <functional>

// Runs the event loop until the condition holds or the time is up; returns
// the condition's last value.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
// Runs the event loop for the given time.
void PumpEvents(int ms);
