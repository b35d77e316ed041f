#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A CoreFoundation subset of our own: reference counting, strings and arrays.
// References are 32-bit handles shared with the Objective-C runtime, so a
// string or an array may also receive messages; 0 is NULL.

using CFTypeRef = std::uint32_t;
using CFStringRef = CFTypeRef;
using CFArrayRef = CFTypeRef;
using CFAllocatorRef = CFTypeRef;
using CFIndex = std::int32_t;
using CFStringEncoding = std::uint32_t;
using Boolean = unsigned char;

constexpr CFAllocatorRef kCFAllocatorDefault = 0;
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
constexpr CFStringEncoding kCFStringEncodingInvalidId = 0xffffffffu;
constexpr CFIndex kCFNotFound = -1;

// Answers cf, or 0 when cf is not a live reference.
CFTypeRef CFRetain(CFTypeRef cf);
// Does nothing for 0 or a reference that is no longer alive.
void CFRelease(CFTypeRef cf);

// A string from the NUL-terminated bytes in `encoding` (only UTF-8 is known);
// 0 for an unknown encoding or bytes not valid in it.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char *cStr,
                                      CFStringEncoding encoding);
// The length in UTF-16 units; 0 for a reference that is not a string.
CFIndex CFStringGetLength(CFStringRef string);
// The most bytes `length` UTF-16 units take in `encoding`, without the NUL;
// kCFNotFound for an unknown encoding or a length too large.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
// Writes the string and a NUL into buffer; false when it does not fit or the
// reference is not a string.
Boolean CFStringGetCString(CFStringRef string, char *buffer, CFIndex bufferSize,
                           CFStringEncoding encoding);

CFIndex CFArrayGetCount(CFArrayRef array);
// 0 for an index out of range or a reference that is not an array.
CFTypeRef CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

namespace platform {

// A new array (retain count 1) of new strings made from UTF-8 texts.
CFArrayRef CreateArrayOfStrings(const std::vector<std::string> &utf8Texts);

// The text of a string, empty for a reference that is not a string.
std::string StringToUtf8(CFStringRef string);
std::u16string StringToUtf16(CFStringRef string);
std::string Utf16ToUtf8(std::u16string_view text);

// CoreFoundation and Objective-C objects alive now (classes and singletons
// aside), so that tests can show that nothing leaks.
int LiveObjectCount();

} // namespace platform
