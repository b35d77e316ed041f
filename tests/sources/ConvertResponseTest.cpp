#include "framework/Text.h"
#include "sources/UL_HTTPSocket.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The character a reference stands for: the Windows-1252 character of a
// plain hexadecimal code from 1 to 255, else the replacement character.
QString Referenced(const QString &hex)
{
    static const QRegularExpression plainHex(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (!plainHex.match(hex).hasMatch())
        return QString(QChar::ReplacementCharacter);
    bool ok = false;
    const qulonglong code = hex.toULongLong(&ok, 16);
    if (!ok || code == 0 || code > 255)
        return QString(QChar::ReplacementCharacter);
    return fw::Text::FromWindows1252(QByteArray(1, char(code)));
}

// The straightforward loop: replace the first reference in the text, then
// search again from the start, until none is left.
QString ReplaceFromTheStartEachTime(const QByteArray &bytes)
{
    static const QRegularExpression reference(QStringLiteral("(&#x)([^;]*)(;)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromUtf8(bytes);
    while (true) {
        const QRegularExpressionMatch match = reference.match(text);
        if (!match.hasMatch())
            return text;
        text.replace(match.capturedStart(0), match.capturedLength(0), Referenced(match.captured(2)));
    }
}

} // namespace

TEST(ConvertResponseToUTF8, ReplacesHexadecimalReferencesByWindows1252Characters)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"Gr&#xFC;n", "Grün"},
        {"&#x80; 5", "€ 5"},
        {"&#XE4;&#xe4;", "ää"},
        {"&#228; &auml;", "&#228; &auml;"},
        {"&#x0000E4;", "ä"},
        {"&#x41", "&#x41"},
        {"&#x;|&#xZZ;|&#x100;", "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD"},
        // A replacement that completes a new reference, up to two characters
        // before itself.
        {"&#&#x78;E4;", "ä"},
        {"&&#x23;xFC;", "ü"},
        {"&#x26;&#x23;x41;", "A"},
        // The leftmost reference runs to the first ";" after it.
        {"&#x4&#x31;;", "\xEF\xBF\xBD;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UL_HTTPSocket::ConvertResponseToUTF8(c.text), QString::fromUtf8(c.expected));
    }
}

TEST(ConvertResponseToUTF8, GivesWhatReplacingFromTheStartEachTimeGives)
{
    QList<QByteArray> texts = {
        "", "plain text", "&#x26;#x26;#x41;;", "&#x26;&#x26;#x23;x78;;", "&#x&#x3B;",
        "&#x\nE4;", "\xC3\xA4&#x26;#x\xC3\xA4;", "abc&#x41;def&#x42", "&#X26;#X26;#X26;",
        "&#x26;&#x23;&#x78;&#x34;&#x31;&#x3B;", "&#x26;&#x26;&#x23;&#x23;xx41;;",
    };
    // Short texts over the characters that make and break references.
    const QByteArray alphabet = "&&&##xX;;4126F \xC3";
    QRandomGenerator random(20070327);
    for (int i = 0; i < 5000; ++i) {
        QByteArray text;
        const int length = random.bounded(1, 24);
        for (int j = 0; j < length; ++j)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        texts.append(text);
    }
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(UL_HTTPSocket::ConvertResponseToUTF8(text), ReplaceFromTheStartEachTime(text));
    }
}
