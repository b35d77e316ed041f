#pragma once

#include "RuntimeException.h"

// A function that a library, found by its path, does not export.
class FunctionNotFoundException : public RuntimeException
{
public:
    FunctionNotFoundException(const QString &functionName, const QString &library)
        : RuntimeException("The function " + functionName + " was not found in " + library + ".")
    {
    }
};
