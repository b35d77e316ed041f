#include "UL_HTTPSocket.h"

#include "AnswerReading.h"
#include "ServiceSettings.h"
#include "framework/Text.h"

#include <algorithm>

namespace {

// The character a reference stands for. Its text is read as a hexadecimal
// number; a text that is none, and a code beyond the one byte that
// Windows-1252 covers, stand for the replacement character.
QChar ReferencedCharacter(QStringView hex)
{
    if (hex.isEmpty())
        return QChar::ReplacementCharacter;
    uint code = 0;
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const int digit = (u >= u'0' && u <= u'9') ? u - u'0'
            : (u >= u'a' && u <= u'f')             ? u - u'a' + 10
            : (u >= u'A' && u <= u'F')             ? u - u'A' + 10
                                                   : -1;
        if (digit < 0)
            return QChar::ReplacementCharacter;
        if (code <= 255)
            code = code * 16 + uint(digit);
    }
    if (code == 0 || code > 255)
        return QChar::ReplacementCharacter;
    return fw::Text::FromWindows1252(char(code));
}

// Where the next reference begins at or after `from`, -1 when nowhere:
// "&#x" in either case, looked for by its "&", which is far quicker than a
// search that ignores case.
qsizetype NextReference(const QString &text, qsizetype from)
{
    for (qsizetype at = text.indexOf(QLatin1Char('&'), from); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        if (at + 2 < text.size() && text.at(at + 1) == QLatin1Char('#')
            && (text.at(at + 2) == QLatin1Char('x') || text.at(at + 2) == QLatin1Char('X')))
            return at;
    }
    return -1;
}

QByteArray Envelope(const UL_HTTPSocket::Service &service, const QString &word)
{
    // One line, markup next to markup: the service reads it as it comes.
    QString body = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\""
                       " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                       " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                       "<soapenv:Body><execute xmlns=\"")
        + service.urn + QStringLiteral("\"><objRequestParameters><corpus>de</corpus><parameters>");
    int prefix = 0;
    const auto dataRow = [&](const QString &text, bool close) {
        const QString ns = QStringLiteral("ns") + QString::number(++prefix);
        body += QLatin1Char('<') + ns + QStringLiteral(":dataRow xmlns:") + ns + QStringLiteral("=\"")
            + ServiceSettings::cWordCorpusDatatypesURI + QStringLiteral("\">") + text;
        if (close)
            body += QStringLiteral("</") + ns + QStringLiteral(":dataRow>");
    };
    for (const auto &[key, value] : service.rowsBeforeWord) {
        body += QStringLiteral("<dataVectors>");
        dataRow(key, true);
        dataRow(value, true);
        body += QStringLiteral("</dataVectors>");
    }
    body += QStringLiteral("<dataVectors>");
    dataRow(QStringLiteral("Wort"), true);
    // The word goes in as it is, unescaped.
    dataRow(word, false);
    body += QStringLiteral("</ns") + QString::number(prefix)
        + QStringLiteral(":dataRow></dataVectors></parameters></objRequestParameters></execute>"
                         "</soapenv:Body></soapenv:Envelope>");
    return body.toUtf8();
}

} // namespace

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

// Replacing the leftmost reference and searching again from the start of
// the text would be quadratic. One pass suffices: the text before the
// replaced reference held no reference, and a new one can only begin at
// most two characters before the replacement ("&#" + "x" made of "&#x78;"),
// so the pass backs up that far and goes on. Replaced text is compacted in
// place, since a reference is always longer than its character.
QString UL_HTTPSocket::ConvertResponseToUTF8(const QByteArray &text)
{
    AnswerReading pace;
    QString s = QString::fromUtf8(text);
    const qsizetype n = s.size();
    QChar *const data = s.data();
    qsizetype write = 0; // s[0, write) is done
    qsizetype read = 0;  // s[read, n) is still to be read
    const auto copyDown = [&](qsizetype end) {
        if (write != read)
            std::copy(data + read, data + end, data + write);
        write += end - read;
        read = end;
    };
    while (true) {
        const qsizetype start = NextReference(s, read);
        if (start < 0)
            break;
        const qsizetype end = s.indexOf(QLatin1Char(';'), start + 3);
        // No reference after a start without a ";" behind it, nor after any later one.
        if (end < 0)
            break;
        const QChar replacement = ReferencedCharacter(QStringView(data + start + 3, end - start - 3));
        copyDown(start);
        data[write++] = replacement;
        read = end + 1;
        // Hand the last three characters back to the unread part.
        const qsizetype back = std::min<qsizetype>(3, write);
        std::copy_backward(data + write - back, data + write, data + read);
        write -= back;
        read -= back;
        pace.Step();
    }
    copyDown(n);
    s.truncate(write);
    return s;
}

QString UL_HTTPSocket::PrepareRequest(const Service &service, const QString &word)
{
    const QString url = ServiceSettings::WordCorpusURL() + service.path;
    SetPostContent(Envelope(service, word), QStringLiteral("text/xml; charset=utf-8"));

    ClearRequestHeaders();
    SetRequestHeader(QStringLiteral("Accept"),
                     QStringLiteral("application/soap+xml, application/dime, multipart/related, text/*"));
    SetRequestHeader(QStringLiteral("User-Agent"), QStringLiteral("Axis/1.2RC3"));
    SetRequestHeader(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
    SetRequestHeader(QStringLiteral("Pragma"), QStringLiteral("no-cache"));
    SetRequestHeader(QStringLiteral("SOAPAction"), QStringLiteral("execute"));
    SetRequestHeader(QStringLiteral("Authorization"),
                     QStringLiteral("Basic ") + ServiceSettings::WordCorpusCredential());
    return url;
}

UL_AnswerValues::UL_AnswerValues(const QString &answer)
{
    static const QRegularExpression value(QStringLiteral("(<ns[0-9]+:dataRow>)([^<]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    m_matches = value.globalMatch(answer);
}

bool UL_AnswerValues::Next(QString &value)
{
    if (!m_matches.hasNext())
        return false;
    value = m_matches.next().captured(2);
    return true;
}

bool UL_AnswerValues::IsBlank(const QString &value)
{
    return QStringView(value).trimmed().isEmpty();
}
