#include "Text.h"

#include "TextConverter.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace fw::Text {

// Case is ignored by Unicode simple case folding, one character against one
// character, as Qt folds: "ÄRGER" equals "ärger" and capital sharp s equals
// "ß", but "ß" does not equal "SS" (that needs full folding, which changes
// lengths and would make positions of InStr meaningless).
// Simple folding keeps the length, so texts of different lengths differ
// without a look at their characters.
bool Equals(const QString &a, const QString &b)
{
    return a.size() == b.size() && QString::compare(a, b, Qt::CaseInsensitive) == 0;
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
    return list.contains(text, Qt::CaseInsensitive);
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
    const TextConverter converter("UTF-8", "WINDOWS-1252");
    const QByteArray utf8 = text.toUtf8();
    const std::optional<std::string> converted = converter.Convert(
        std::string_view(utf8.constData(), size_t(utf8.size())), [](std::string &output, std::string_view rest) {
            output.push_back('?');
            return utf8SequenceLength(static_cast<unsigned char>(rest.front()));
        });
    return converted ? QByteArray::fromStdString(*converted) : QByteArray();
}

namespace {

// The character of each byte, as iconv reads it. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters of the same number, as web browsers read them.
const std::array<QChar, 256> &windows1252Characters()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> characters{};
        const TextConverter converter("WINDOWS-1252", "UTF-16LE");
        for (int code = 0; code < 256; ++code) {
            const char byte = char(code);
            const std::optional<std::string> converted = converter.Convert(std::string_view(&byte, 1));
            characters[size_t(code)] = converted && converted->size() == 2
                ? QChar(char16_t(uchar((*converted)[0]) | uchar((*converted)[1]) << 8))
                : QChar(char16_t(code));
        }
        return characters;
    }();
    return table;
}

} // namespace

// Byte by byte through a table rather than through iconv each time: pages of
// megabytes are read on the event loop, and a single byte (a character
// reference) must not cost a converter.
QString FromWindows1252(QByteArrayView bytes)
{
    const std::array<QChar, 256> &characters = windows1252Characters();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = characters[static_cast<unsigned char>(byte)];
    return text;
}

QChar FromWindows1252(char byte)
{
    return windows1252Characters()[static_cast<unsigned char>(byte)];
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
    // Only the "%" signs are looked at, so that a page of megabytes is not
    // rebuilt byte by byte.
    QByteArray escaped;
    qsizetype copied = 0;
    for (qsizetype i = bytes.indexOf('%'); i >= 0; i = bytes.indexOf('%', i + 1)) {
        if (i + 2 < bytes.size() && isHex(bytes.at(i + 1)) && isHex(bytes.at(i + 2)))
            continue;
        escaped.append(bytes.constData() + copied, i - copied).append("%25");
        copied = i + 1;
    }
    if (copied == 0)
        return QByteArray::fromPercentEncoding(bytes);
    escaped.append(bytes.constData() + copied, bytes.size() - copied);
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
