#include "Cocoa.h"

#include "CocoaUnregisteredClassException.h"
#include "CocoaUnregisteredSelectorException.h"
#include "framework/Thread.h"
#include "platform/ObjCRuntime.h"

#include <QCoreApplication>

namespace Cocoa {
namespace {

void DropAutoreleasePool()
{
    AutoreleasePool.reset();
}

} // namespace

void Initialize()
{
    // Messages that wait for the spell checker's worker keep the window
    // painting and the timers running meanwhile; what the user types waits
    // until the answer is there.
    platform::SetRunLoopHook([] { fw::DoEvents(-1, fw::UserInput::Deferred); });

    if (NSApplicationLoad()) {
        // The old pool must be gone before the new one is made: a pool
        // releases every pool made after it.
        const bool first = !AutoreleasePool;
        AutoreleasePool.reset();
        AutoreleasePool = std::make_unique<AutoreleaseTimer>();
        // The timer and its pool go with the application object, before the
        // event loop's machinery is torn down.
        if (first)
            qAddPostRoutine(&DropAutoreleasePool);
    }
}

qint32 ClassRef(const QString &name)
{
    const qint32 ref = qint32(objc_getClass(name.toUtf8().constData()));
    if (ref == 0)
        throw CocoaUnregisteredClassException(name);
    return ref;
}

qint32 Selector(const QString &name)
{
    const qint32 ref = qint32(sel_registerName(name.toUtf8().constData()));
    if (ref == 0)
        throw CocoaUnregisteredSelectorException(name);
    return ref;
}

} // namespace Cocoa
