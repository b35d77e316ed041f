#include "CFRuntime.h"

#include "ObjectTable.h"
#include "framework/TextConverter.h"

#include <cstring>
#include <limits>

namespace platform {
namespace {

class StringObject : public Object
{
public:
    explicit StringObject(std::u16string text) : text(std::move(text)) {}
    const std::u16string text;
};

class ArrayObject : public Object
{
public:
    explicit ArrayObject(std::vector<CFTypeRef> values) : values(std::move(values))
    {
        for (const CFTypeRef value : this->values)
            ObjectTable::Instance().Retain(value);
    }
    ~ArrayObject() override
    {
        for (const CFTypeRef value : values)
            ObjectTable::Instance().Release(value);
    }
    const std::vector<CFTypeRef> values;
};

const StringObject *FindString(CFStringRef ref)
{
    return ObjectTable::Instance().FindAs<StringObject>(ref);
}

const ArrayObject *FindArray(CFArrayRef ref)
{
    return ObjectTable::Instance().FindAs<ArrayObject>(ref);
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8)
{
    static const fw::TextConverter converter("UTF-8", fw::NativeUtf16Name());
    const std::optional<std::string> bytes = converter.Convert(utf8);
    if (!bytes)
        return std::nullopt;
    std::u16string text(bytes->size() / 2, u'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * 2);
    return text;
}

std::optional<std::string> ConvertUtf16ToUtf8(std::u16string_view text)
{
    static const fw::TextConverter converter(fw::NativeUtf16Name(), "UTF-8");
    return converter.Convert(
        std::string_view(reinterpret_cast<const char *>(text.data()), text.size() * 2));
}

} // namespace

CFArrayRef CreateArrayOfStrings(const std::vector<std::string> &utf8Texts)
{
    std::vector<CFTypeRef> strings;
    strings.reserve(utf8Texts.size());
    for (const std::string &text : utf8Texts) {
        if (const CFStringRef string = CFStringCreateWithCString(
                kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8))
            strings.push_back(string);
    }
    const CFArrayRef array = ObjectTable::Instance().Add(std::make_unique<ArrayObject>(strings));
    for (const CFTypeRef string : strings)
        CFRelease(string);
    return array;
}

std::string StringToUtf8(CFStringRef string)
{
    const StringObject *object = FindString(string);
    return object ? Utf16ToUtf8(object->text) : std::string();
}

std::u16string StringToUtf16(CFStringRef string)
{
    const StringObject *object = FindString(string);
    return object ? object->text : std::u16string();
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    return ConvertUtf16ToUtf8(text).value_or(std::string());
}

int LiveObjectCount()
{
    return ObjectTable::Instance().LiveObjectCount();
}

} // namespace platform

using namespace platform;

CFTypeRef CFRetain(CFTypeRef cf)
{
    return ObjectTable::Instance().Retain(cf);
}

void CFRelease(CFTypeRef cf)
{
    ObjectTable::Instance().Release(cf);
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char *cStr, CFStringEncoding encoding)
{
    if (!cStr || encoding != kCFStringEncodingUTF8)
        return 0;
    std::optional<std::u16string> text = Utf8ToUtf16(cStr);
    if (!text)
        return 0;
    return ObjectTable::Instance().Add(std::make_unique<StringObject>(std::move(*text)));
}

CFIndex CFStringGetLength(CFStringRef string)
{
    const StringObject *object = FindString(string);
    return object ? CFIndex(object->text.size()) : 0;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    // One UTF-16 unit never takes more than three bytes in UTF-8 (a surrogate
    // pair takes four for its two units).
    constexpr CFIndex kBytesPerUnit = 3;
    if (encoding != kCFStringEncodingUTF8 || length < 0
        || length > std::numeric_limits<CFIndex>::max() / kBytesPerUnit)
        return kCFNotFound;
    return length * kBytesPerUnit;
}

Boolean CFStringGetCString(CFStringRef string, char *buffer, CFIndex bufferSize,
                           CFStringEncoding encoding)
{
    const StringObject *object = FindString(string);
    if (!object || !buffer || bufferSize <= 0 || encoding != kCFStringEncodingUTF8)
        return false;
    const std::optional<std::string> bytes = ConvertUtf16ToUtf8(object->text);
    if (!bytes || CFIndex(bytes->size()) >= bufferSize)
        return false;
    std::memcpy(buffer, bytes->data(), bytes->size());
    buffer[bytes->size()] = '\0';
    return true;
}

CFIndex CFArrayGetCount(CFArrayRef array)
{
    const ArrayObject *object = FindArray(array);
    return object ? CFIndex(object->values.size()) : 0;
}

CFTypeRef CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
    const ArrayObject *object = FindArray(array);
    if (!object || index < 0 || index >= CFIndex(object->values.size()))
        return 0;
    return object->values[size_t(index)];
}
