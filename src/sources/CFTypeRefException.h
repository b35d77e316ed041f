#pragma once

#include "RuntimeException.h"

// A CoreFoundation function answered a null reference. Carries no message,
// only where it happened.
class CFTypeRefException : public RuntimeException
{
public:
    CFTypeRefException(const QString &className, const QString &methodName,
                       const QString &functionName)
        : pClassName(className)
        , pMethodName(methodName)
        , pFunctionName(functionName)
    {
    }

    const QString pClassName;
    const QString pMethodName;
    const QString pFunctionName;
};
