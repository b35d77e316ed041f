#include "Soundex.h"

#include <QVarLengthArray>

// The stored codes of every shipped word list were made by this routine, so
// it must keep their quirks: the key letter is not part of the code, a
// vowel-initial word loses its first consonant's digit, H and W neither count
// nor separate equal digits, and a short code is filled up with "400".

namespace DIC {

namespace {

using Buffer = QVarLengthArray<char, 64>;

bool isUmlautOrSharpS(char16_t c)
{
    switch (c) {
    case u'Ü': case u'Ö': case u'Ä':
    case u'ü': case u'ö': case u'ä':
    case u'ß':
        return true;
    default:
        return false;
    }
}

// The word with its umlauts folded and upper-cased. Words of ASCII letters
// and German umlauts take a direct path; anything else goes through Qt's own
// case-insensitive replacement and full upper-casing, which may map a
// non-ASCII letter onto A to Z (the dotless i becomes I).
QString foldedUpperCase(const QString &word)
{
    bool simple = true;
    for (const QChar c : word) {
        if (c.unicode() >= 0x80 && !isUmlautOrSharpS(c.unicode())) {
            simple = false;
            break;
        }
    }
    if (!simple) {
        QString text = word;
        // In this order, ignoring case: the capital's replacement already
        // takes the small umlaut, which makes no difference after upper-casing.
        text.replace(QStringLiteral("Ü"), QStringLiteral("UE"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("Ö"), QStringLiteral("OE"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("Ä"), QStringLiteral("AE"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("ü"), QStringLiteral("ue"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("ö"), QStringLiteral("oe"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("ä"), QStringLiteral("ae"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("ß"), QStringLiteral("ss"), Qt::CaseInsensitive);
        return text.toUpper();
    }

    QString text;
    text.reserve(word.size() * 2);
    for (const QChar c : word) {
        switch (c.unicode()) {
        case u'Ü': case u'ü': text += u"UE"; break;
        case u'Ö': case u'ö': text += u"OE"; break;
        case u'Ä': case u'ä': text += u"AE"; break;
        case u'ß': text += u"SS"; break;
        default:
            text += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 0x20) : c;
        }
    }
    return text;
}

// The digit class of a capital letter; H and W are dropped before this.
char digitOf(char letter)
{
    switch (letter) {
    case 'B': case 'F': case 'P': case 'V':
        return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        return '2';
    case 'D': case 'T':
        return '3';
    case 'L':
        return '4';
    case 'M': case 'N':
        return '5';
    case 'R':
        return '6';
    default: // A E I O U Y
        return '0';
    }
}

// Writes the phonetic key into `key`; leaves it empty when the word has no
// letter A to Z.
void makeKey(const QString &word, int codeLength, Buffer &key)
{
    key.clear();
    if (word.isEmpty())
        return;

    // Every character but A to Z becomes a blank, so hyphens separate runs.
    const QString upper = foldedUpperCase(word);
    Buffer text;
    text.reserve(upper.size());
    for (const QChar c : upper)
        text.append((c >= u'A' && c <= u'Z') ? char(c.unicode()) : ' ');

    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    if (begin == end)
        return;

    const char keyLetter = text[begin];

    // Letters become digits; H and W vanish without separating equal digits,
    // except a leading one, which keeps the first place as "-".
    Buffer digits;
    digits.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const char c = text[i];
        if (i == begin && (c == 'H' || c == 'W'))
            digits.append('-');
        else if (c == 'H' || c == 'W')
            continue;
        else if (c == ' ')
            digits.append(' ');
        else
            digits.append(digitOf(c));
    }

    // A run of equal characters leaves one; then blanks and zeros go.
    Buffer code;
    code.reserve(digits.size() + codeLength);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        const bool lastOfRun = i + 1 == digits.size() || digits[i + 1] != c;
        if (lastOfRun && c != ' ' && c != '0')
            code.append(c);
    }

    // The filler: the code length in decimal, then zeros up to one character
    // less than the code length.
    const QByteArray length = QByteArray::number(codeLength);
    code.append(length.constData(), length.size());
    for (qsizetype i = length.size(); i < codeLength - 1; ++i)
        code.append('0');

    key.append(keyLetter);
    const qsizetype taken = std::min<qsizetype>(code.size(), codeLength);
    for (qsizetype i = 1; i < taken; ++i)
        key.append(code[i]);
}

} // namespace

QString GetSoundexAUX(const QString &word, int codeLength, bool mode)
{
    Q_UNUSED(mode) // the only caller passes true; its other meaning is unused
    Buffer key;
    makeKey(word, codeLength, key);
    return QString::fromLatin1(key.constData(), key.size());
}

qint32 GetSoundex(const QString &word)
{
    Buffer key;
    makeKey(word, 4, key);
    qint32 code = 0;
    for (qsizetype i = 1; i < key.size() && i < 4; ++i)
        code = code * 10 + (key[i] - '0');
    return code;
}

} // namespace DIC
