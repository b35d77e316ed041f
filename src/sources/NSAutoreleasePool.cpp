#include "NSAutoreleasePool.h"

#include "Cocoa.h"
#include "RuntimeException.h"
#include "platform/ObjCRuntime.h"

NSAutoreleasePool::NSAutoreleasePool()
{
    m_objCRef = qint32(objc_msgSend(Cocoa::ClassRef("NSAutoreleasePool"), Cocoa::Selector("alloc")));
    if (m_objCRef == 0)
        throw RuntimeException();
    m_objCRef = qint32(objc_msgSend(m_objCRef, Cocoa::Selector("init")));
    if (m_objCRef == 0)
        throw RuntimeException();
}

NSAutoreleasePool::~NSAutoreleasePool()
{
    if (m_objCRef != 0) {
        objc_msgSend(m_objCRef, Cocoa::Selector("release"));
        m_objCRef = 0;
    }
}
