#pragma once

#include "core/App.h"

#include <QString>
#include <functional>

// The program's start-up before the event loop: the application object with
// its subsystems connected, the menu bar with the About command, and the
// search window as the default window. `prepare` sees the application object
// just before the loop runs. Returns the exit status.
int RunVocabularista(int &argc, char **argv, const QString &longVersion,
                     const std::function<void(App &)> &prepare = {});

// Connects the start-up of App to the subsystems above the core.
void ConnectSubsystems(App::Subsystems &hooks);
