#pragma once

#include <QtGlobal>

// Owns an Objective-C autorelease pool: objects autoreleased while it is in
// force are released when this object goes.
class NSAutoreleasePool
{
public:
    // Raises RuntimeException when the pool cannot be allocated or initialised.
    NSAutoreleasePool();
    ~NSAutoreleasePool();

    NSAutoreleasePool(const NSAutoreleasePool &) = delete;
    NSAutoreleasePool &operator=(const NSAutoreleasePool &) = delete;

    qint32 ObjCRef() const { return m_objCRef; }

private:
    qint32 m_objCRef = 0;
};
