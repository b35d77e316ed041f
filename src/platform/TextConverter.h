#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A conversion between two text encodings by iconv's names ("UTF-8",
// "ISO8859-1", "UTF-16LE"). Not for use by two threads at once.
class TextConverter
{
public:
    TextConverter(const char *from, const char *to);
    ~TextConverter();

    TextConverter(const TextConverter &) = delete;
    TextConverter &operator=(const TextConverter &) = delete;

    bool IsValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The converted bytes; nothing when the input is not valid in the source
    // encoding or has no form in the target encoding.
    std::optional<std::string> Convert(std::string_view input) const;

private:
    iconv_t m_cd;
};

// The iconv name of UTF-16 in this machine's byte order.
const char *NativeUtf16Name();

} // namespace platform
