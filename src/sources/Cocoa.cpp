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
    // Messages that wait for the spell checker's worker keep our event loop
    // running meanwhile.
    platform::SetRunLoopHook([] { fw::DoEvents(); });

    if (NSApplicationLoad()) {
        AutoreleasePool = std::make_unique<AutoreleaseTimer>();
        // The timer and its pool go with the application object, before the
        // event loop's machinery is torn down.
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
