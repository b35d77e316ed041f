#include "Text.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <iconv.h>

namespace fw::Text {

// Case is ignored by Unicode simple case folding, one character against one
// character, as Qt folds: "ÄRGER" equals "ärger" and capital sharp s equals
// "ß", but "ß" does not equal "SS" (that needs full folding, which changes
// lengths and would make positions of InStr meaningless).
bool Equals(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

int InStr(const QString &haystack, const QString &needle)
{
    return InStr(1, haystack, needle);
}

// An empty needle is found nowhere.
int InStr(int start, const QString &haystack, const QString &needle)
{
    if (needle.isEmpty() || start > haystack.size())
        return 0;
    const qsizetype found = haystack.indexOf(needle, std::max(start, 1) - 1, Qt::CaseInsensitive);
    return found < 0 ? 0 : int(found) + 1;
}

bool Contains(const QStringList &list, const QString &text)
{
    return std::any_of(list.cbegin(), list.cend(), [&text](const QString &entry) { return Equals(entry, text); });
}

namespace {

QCollator &collator()
{
    static QCollator instance{QLocale(QStringLiteral("en"))};
    return instance;
}

} // namespace

void SetCollationLanguage(const QString &language)
{
    collator() = QCollator(QLocale(language));
}

int Compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

void Sort(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), collator());
}

namespace {

class Converter
{
public:
    Converter(const char *to, const char *from) : m_handle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (isValid())
            iconv_close(m_handle);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool isValid() const { return m_handle != iconv_t(-1); }

    // Converts `input`; for a sequence that has no counterpart, `substitute`
    // appends a replacement and answers how many input bytes it stands for.
    template<typename Substitute>
    QByteArray convert(const QByteArray &input, Substitute substitute) const
    {
        QByteArray output;
        if (!isValid())
            return output;
        char *in = const_cast<char *>(input.constData());
        size_t inLeft = size_t(input.size());
        qsizetype used = 0;
        output.resize(input.size() * 4 + 16);
        while (inLeft > 0) {
            char *out = output.data() + used;
            size_t outLeft = size_t(output.size() - used);
            const size_t converted = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            used = out - output.data();
            if (converted != size_t(-1))
                break;
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            output.truncate(used);
            const size_t skipped = std::clamp(substitute(output, in), size_t(1), inLeft);
            in += skipped;
            inLeft -= skipped;
            used = output.size();
            output.resize(used + qsizetype(inLeft) * 4 + 16);
        }
        output.truncate(used);
        return output;
    }

private:
    iconv_t m_handle;
};

// Length of the UTF-8 sequence that starts with `lead`.
size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

// Characters that Windows-1252 lacks become "?".
QByteArray ToWindows1252(const QString &text)
{
    const Converter converter("WINDOWS-1252", "UTF-8");
    return converter.convert(text.toUtf8(), [](QByteArray &output, const char *in) {
        output.append('?');
        return utf8SequenceLength(static_cast<unsigned char>(*in));
    });
}

// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the control characters of the same number, as web browsers
// read them.
QString FromWindows1252(const QByteArray &bytes)
{
    const Converter converter("UTF-8", "WINDOWS-1252");
    return QString::fromUtf8(converter.convert(bytes, [](QByteArray &output, const char *in) {
        output.append(QString(QChar(static_cast<unsigned char>(*in))).toUtf8());
        return size_t(1);
    }));
}

// Everything but the unreserved characters of RFC 3986 (letters, digits,
// "-", ".", "_", "~") is encoded; a blank becomes "%20".
QByteArray EncodeURLComponent(const QByteArray &bytes)
{
    return bytes.toPercentEncoding();
}

// A "%" that does not begin a valid escape stays as it is ("100%" and "%zz"
// are kept); Qt would turn it into an arbitrary byte. "+" stays "+".
QByteArray DecodeURLComponent(const QByteArray &bytes)
{
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    QByteArray escaped;
    escaped.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool validEscape = i + 2 < bytes.size() && isHex(bytes.at(i + 1)) && isHex(bytes.at(i + 2));
        if (bytes.at(i) == '%' && !validEscape)
            escaped.append("%25");
        else
            escaped.append(bytes.at(i));
    }
    return QByteArray::fromPercentEncoding(escaped);
}

// Blanks, a sign, digits with a decimal point and an exponent are read as far
// as they form a number; what follows is ignored.
double Val(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    const char *p = latin.constData();
    const char *const end = p + latin.size();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const char *const numberStart = p;
    while (p < end && isDigit(*p))
        ++p;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p == numberStart || (p == numberStart + 1 && *numberStart == '.'))
        return 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char *exponent = p + 1;
        if (exponent < end && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        if (exponent < end && isDigit(*exponent)) {
            p = exponent;
            while (p < end && isDigit(*p))
                ++p;
        }
    }
    double value = 0;
    std::from_chars(numberStart, p, value);
    return negative ? -value : value;
}

} // namespace fw::Text
