#include "CFString.h"

#include "CoreFoundation.h"
#include "platform/CFRuntime.h"

#include <vector>

qint32 CFString::Create(const QString &s)
{
    // A QString always knows its text, so it always goes as UTF-8; the C
    // string ends at the first NUL.
    const QByteArray bytes = s.toUtf8();
    const qint32 ref = qint32(
        CFStringCreateWithCString(kCFAllocatorDefault, bytes.constData(), kCFStringEncodingUTF8));
    CoreFoundation::CheckCFTypeRef(ref, "CFString", "Constructor", "CFStringCreateWithCString");
    return ref;
}

CFString::CFString(const QString &s)
    : CFType(Create(s))
{
    // The creation's retain goes back; this object keeps its own.
    CoreFoundation::Release(Ref());
}

CFString::operator QString() const
{
    const CFStringRef r = CFStringRef(Ref());
    const CFIndex n = CFStringGetLength(r);
    const CFIndex max = CFStringGetMaximumSizeForEncoding(n, kCFStringEncodingUTF8);
    if (max < 0)
        return QString();
    std::vector<char> buffer(size_t(max) + 1, '\0');
    if (!CFStringGetCString(r, buffer.data(), max + 1, kCFStringEncodingUTF8))
        return QString();
    return QString::fromUtf8(buffer.data(), max).left(n);
}
