#pragma once

#include "AutoreleaseTimer.h"

#include <QString>
#include <memory>

// The Cocoa application environment and the Objective-C names of the
// spell-checker bridge.
namespace Cocoa {

// Despite its name, the timer that keeps the autorelease pool; no object
// until Initialize has loaded the environment.
inline std::unique_ptr<AutoreleaseTimer> AutoreleasePool;

void Initialize();
// Raise CocoaUnregisteredClassException / CocoaUnregisteredSelectorException
// for a name the runtime does not know.
qint32 ClassRef(const QString &name);
qint32 Selector(const QString &name);

} // namespace Cocoa
