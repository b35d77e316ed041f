#include "TextConverter.h"

#include <algorithm>
#include <bit>
#include <cerrno>

namespace fw {

TextConverter::TextConverter(const char *from, const char *to)
    : m_cd(iconv_open(to, from))
{
}

TextConverter::~TextConverter()
{
    if (IsValid())
        iconv_close(m_cd);
}

std::optional<std::string> TextConverter::Convert(std::string_view input, const Substitute &substitute) const
{
    if (!IsValid())
        return std::nullopt;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);

    std::string output(input.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    size_t used = 0;
    while (inLeft > 0) {
        char *out = output.data() + used;
        size_t outLeft = output.size() - used;
        const size_t result = iconv(m_cd, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != size_t(-1))
            continue;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ, or EINVAL for a sequence cut off at the end.
        if (!substitute)
            return std::nullopt;
        output.resize(used);
        const size_t replaced = std::clamp(substitute(output, std::string_view(in, inLeft)), size_t(1), inLeft);
        in += replaced;
        inLeft -= replaced;
        used = output.size();
        output.resize(used + inLeft * 4 + 8);
    }
    output.resize(used);
    return output;
}

const char *NativeUtf16Name()
{
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

} // namespace fw
