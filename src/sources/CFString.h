#pragma once

#include "CFPropertyList.h"
#include "CFType.h"

#include <QString>

// A CoreFoundation string, made from a UTF-8 string or wrapping one that
// exists; converts back to a UTF-8 string.
class CFString : public CFType, public CFPropertyList
{
public:
    explicit CFString(const QString &s);
    // Takes its own retain on an existing string.
    explicit CFString(qint32 theRef) : CFType(theRef) {}

    operator qint32() const override { return CFType::operator qint32(); }
    // Empty when the string cannot be read.
    operator QString() const;

private:
    static qint32 Create(const QString &s);
};
