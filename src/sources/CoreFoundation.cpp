#include "CoreFoundation.h"

#include "CFTypeRefException.h"
#include "platform/CFRuntime.h"

namespace CoreFoundation {

void Release(qint32 ref)
{
    if (ref != 0)
        CFRelease(CFTypeRef(ref));
}

void CheckCFTypeRef(qint32 ref, const QString &className, const QString &methodName,
                    const QString &functionName)
{
    if (ref == 0)
        throw CFTypeRefException(className, methodName, functionName);
}

} // namespace CoreFoundation
