#include "CFType.h"

#include "CoreFoundation.h"
#include "InvalidParameterException.h"
#include "platform/CFRuntime.h"

CFType::CFType(qint32 theRef)
{
    if (theRef == 0)
        throw InvalidParameterException("CFType", "Constructor", "theRef cannot be 0");
    m_ref = qint32(CFRetain(CFTypeRef(theRef)));
    CoreFoundation::CheckCFTypeRef(m_ref, "CFType", "Constructor", "CFRetain");
}

CFType::~CFType()
{
    if (m_ref != 0) {
        CFRelease(CFTypeRef(m_ref));
        m_ref = 0;
    }
}
