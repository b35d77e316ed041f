#include "UL_HTTPSocket.h"

UL_HTTPSocket::UL_HTTPSocket() = default;

QString UL_HTTPSocket::ChangeCase(const QString &word)
{
    if (word.isEmpty())
        return word;
    // A plain offset of 32 over the ASCII range (so "[" becomes ";" and "@"
    // becomes "`"), and only the six umlauts above it: the toggle of the
    // service the form is sent to, not Unicode's case mapping.
    const char16_t c = word.front().unicode();
    char16_t toggled = c;
    if (c <= 90)
        toggled = c + 32;
    else if (c <= 122)
        toggled = c - 32;
    else {
        switch (c) {
        case u'Ü': toggled = u'ü'; break;
        case u'ü': toggled = u'Ü'; break;
        case u'Ö': toggled = u'ö'; break;
        case u'ö': toggled = u'Ö'; break;
        case u'Ä': toggled = u'ä'; break;
        case u'ä': toggled = u'Ä'; break;
        default: break;
        }
    }
    return QChar(toggled) + word.mid(1);
}
