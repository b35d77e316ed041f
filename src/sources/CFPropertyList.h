#pragma once

#include <QtGlobal>

// A CoreFoundation value that can be handed on as its reference.
class CFPropertyList
{
public:
    virtual ~CFPropertyList() = default;
    virtual operator qint32() const = 0;
};
