#pragma once

#include "RuntimeException.h"

class CocoaUnregisteredSelectorException : public RuntimeException
{
public:
    explicit CocoaUnregisteredSelectorException(const QString &name)
        : RuntimeException("The selector " + name + " is not registered with the Cocoa runtime.")
    {
    }
};
