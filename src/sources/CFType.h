#pragma once

#include <QtGlobal>

// Owns one retain on a CoreFoundation reference, from construction to
// destruction.
class CFType
{
public:
    // Raises InvalidParameterException for 0.
    explicit CFType(qint32 theRef);
    virtual ~CFType();

    CFType(const CFType &) = delete;
    CFType &operator=(const CFType &) = delete;

    qint32 Ref() const { return m_ref; }
    operator qint32() const { return m_ref; }

private:
    qint32 m_ref = 0;
};
