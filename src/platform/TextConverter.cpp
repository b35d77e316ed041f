#include "TextConverter.h"

#include <bit>
#include <cerrno>

namespace platform {

TextConverter::TextConverter(const char *from, const char *to)
    : m_cd(iconv_open(to, from))
{
}

TextConverter::~TextConverter()
{
    if (IsValid())
        iconv_close(m_cd);
}

std::optional<std::string> TextConverter::Convert(std::string_view input) const
{
    if (!IsValid())
        return std::nullopt;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);

    std::string output(input.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    char *out = output.data();
    size_t outLeft = output.size();
    while (inLeft > 0) {
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            continue;
        if (errno != E2BIG)
            return std::nullopt;
        const size_t used = output.size() - outLeft;
        output.resize(output.size() * 2);
        out = output.data() + used;
        outLeft = output.size() - used;
    }
    output.resize(output.size() - outLeft);
    return output;
}

const char *NativeUtf16Name()
{
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

} // namespace platform
