#pragma once

#include "RuntimeException.h"

class CocoaUnregisteredClassException : public RuntimeException
{
public:
    explicit CocoaUnregisteredClassException(const QString &name)
        : RuntimeException("The class " + name + " is not registered with the Cocoa runtime.")
    {
    }
};
