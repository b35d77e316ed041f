#pragma once

#include "RuntimeException.h"

class InvalidParameterException : public RuntimeException
{
public:
    InvalidParameterException(const QString &className, const QString &methodName,
                              const QString &text)
        : RuntimeException(className + "." + methodName + ": " + text + ".")
    {
    }
};
