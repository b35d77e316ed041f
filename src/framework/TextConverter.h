#pragma once

#include <iconv.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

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

    // Stands in for an input sequence that is not valid in the source encoding
    // or has no form in the target: appends a replacement to the output and
    // answers how many input bytes, from the start of `rest`, it replaces.
    using Substitute = std::function<std::size_t(std::string &output, std::string_view rest)>;

    // The converted bytes. Without a substitute, a sequence that cannot be
    // converted makes the whole conversion fail.
    std::optional<std::string> Convert(std::string_view input, const Substitute &substitute = {}) const;

private:
    iconv_t m_cd;
};

// The iconv name of UTF-16 in this machine's byte order.
const char *NativeUtf16Name();

} // namespace fw
