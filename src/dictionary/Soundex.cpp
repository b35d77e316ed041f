#include "Soundex.h"

#include <QVarLengthArray>

// The stored codes of every shipped word list were made by this routine, so
// it must keep their quirks: the key letter is not part of the code, a
// vowel-initial word loses its first consonant's digit, H and W neither count
// nor separate equal digits, and a short code is filled up with "400".

namespace DIC {

namespace {

using Buffer = QVarLengthArray<char, 64>;

// The word with its umlauts and sharp s folded and upper-cased. Plain ASCII
// letters are upper-cased directly; a word with any other character goes
// through Qt's full upper-casing, which may map a non-ASCII letter onto A to
// Z (the dotless i becomes I).
QString foldedUpperCase(const QString &word)
{
    QString text;
    text.reserve(word.size() * 2);
    bool asciiOnly = true;
    for (const QChar c : word) {
        switch (c.unicode()) {
        case u'Ü': case u'ü': text += u"UE"; break;
        case u'Ö': case u'ö': text += u"OE"; break;
        case u'Ä': case u'ä': text += u"AE"; break;
        case u'ß': case u'\u1E9E': text += u"SS"; break;
        default:
            if (c >= u'a' && c <= u'z') {
                text += QChar(c.unicode() - 0x20);
            } else {
                text += c;
                asciiOnly = asciiOnly && c.unicode() < 0x80;
            }
        }
    }
    return asciiOnly ? text : text.toUpper();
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
