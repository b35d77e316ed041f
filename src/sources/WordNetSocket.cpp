#include "WordNetSocket.h"

#include "RequestTimeOut.h"
#include "SearchAccess.h"
#include "ServiceSettings.h"
#include "Windows1252Characters.h"
#include "core/TT.h"
#include "framework/Text.h"
#include "framework/Thread.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <algorithm>
#include <array>

namespace {

// The program's pattern defaults: letter case ignored, and a dot that
// matches neither CR nor LF, so that a match stays within one line of the page.
QRegularExpression Pattern(const char *pattern)
{
    return QRegularExpression(QStringLiteral("(*ANYCRLF)") + QLatin1String(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

constexpr qint64 kPumpIntervalMs = 10;

const QString kNoResults = QStringLiteral("<h3>Your search did not return any results.</h3>");

// The bytes read as Windows-1252, written as UTF-8.
QByteArray Windows1252ToUtf8(const QByteArray &bytes)
{
    static const std::array<QByteArray, 256> utf8 = [] {
        std::array<QByteArray, 256> sequences;
        const std::array<QChar, 256> &characters = Windows1252Characters();
        for (size_t i = 0; i < 256; ++i)
            sequences[i] = QString(characters[i]).toUtf8();
        return sequences;
    }();
    // A Windows-1252 character takes at most three bytes of UTF-8.
    QByteArray text(bytes.size() * 3, Qt::Uninitialized);
    char *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            *out++ = byte;
        } else {
            const QByteArray &sequence = utf8[code];
            out = std::copy(sequence.cbegin(), sequence.cend(), out);
        }
    }
    text.truncate(out - text.constData());
    return text;
}

// Where the text holds the needle, ignoring case, at or after `from`; -1
// when nowhere. The needle begins with "<", which has no other case, so
// only the places of a "<" are compared.
qsizetype IndexOfTag(const QString &text, QStringView needle, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf(QLatin1Char('<'), from); at >= 0;
         at = text.indexOf(QLatin1Char('<'), at + 1)) {
        if (QStringView(text).sliced(at).startsWith(needle, Qt::CaseInsensitive))
            return at;
    }
    return -1;
}

// The key of a sense, label + ":" + words + ":" + gloss, as
// QString::toCaseFolded gives it, so that two keys are equal exactly when
// they are equal ignoring case. ASCII, by far the most of a page, is folded
// here without the general tables.
QString FoldedKey(const QString &label, const QString &words, const QString &gloss)
{
    QString folded(label.size() + words.size() + gloss.size() + 2, Qt::Uninitialized);
    QChar *out = folded.data();
    for (const QString *part : {&label, &words, &gloss}) {
        if (part != &label)
            *out++ = QLatin1Char(':');
        for (const QChar c : *part) {
            const char16_t u = c.unicode();
            if (u < 0x80)
                *out++ = QChar(u >= u'A' && u <= u'Z' ? u + 32 : u);
            else if (!c.isSurrogate())
                *out++ = c.toCaseFolded();
            else
                return (label + QLatin1Char(':') + words + QLatin1Char(':') + gloss).toCaseFolded();
        }
    }
    return folded;
}

} // namespace

void WordNetSocket::Check(const QString &word)
{
    ++m_request;
    gSearchWord = word;
    if (SearchAccess *const search = SearchAccess::Instance()) {
        search->WordBaseform().clear();
        search->WordType().clear();
        search->WordSachgebiete().clear();
        search->ForbiddenSynonyms().clear();
    }
    RequestTimeOut::Start();
    Get(ServiceSettings::LexicalDatabaseURL()
        + QStringLiteral("/perl/webwn?o2=&o0=&o7=&o5=&o1=1&o6=&o4=&o3=&s=")
        + QString::fromLatin1(fw::Text::EncodeURLComponent(gSearchWord.toUtf8())));
}

QString WordNetSocket::DefineType(const QString &mark)
{
    const struct
    {
        const char *mark;
        const fw::LocalizedConstant &label;
    } labels[] = {{"(n)", TT::REP_Noun}, {"(adj)", TT::REP_Adjective}, {"(v)", TT::REP_Verb}};
    for (const auto &entry : labels) {
        if (fw::Text::Equals(mark, QLatin1String(entry.mark)))
            return entry.label();
    }
    return mark;
}

QString WordNetSocket::DecodePage(const QByteArray &content)
{
    return QString::fromUtf8(fw::Text::DecodeURLComponent(Windows1252ToUtf8(content)));
}

void WordNetSocket::PageReceived(const QString &, int, const fw::HeaderList &, const QByteArray &content)
{
    RequestTimeOut::Stop();
    if (SearchAccess *const search = SearchAccess::Instance()) {
        const QString page = DecodePage(content);
        Reading reading = Reading::NothingFound;
        if (IndexOfTag(page, kNoResults) < 0) {
            // What precedes the first heading is not read.
            const qsizetype heading = IndexOfTag(page, u"<h3>");
            reading = ReadSenses(*search, page, std::max<qsizetype>(heading, 0));
        }
        // The newer request reports for itself and owns the connection now.
        if (reading == Reading::Abandoned)
            return;
        search->FinishedWordNetSearch(false, reading == Reading::Found, gSearchWord);
    }
}

WordNetSocket::Reading WordNetSocket::ReadSenses(SearchAccess &search, const QString &page,
                                                qsizetype from)
{
    static const QRegularExpression sensePattern = Pattern("<li>.+</li>");
    static const QRegularExpression markPattern = Pattern("\\([nv]\\)|\\(adj\\)");
    static const QRegularExpression glossPattern = Pattern("(\\()(.+)(\\))");
    static const QRegularExpression wordPattern = Pattern("(>)([a-zA-Z][a-zA-Z -]*)(<)");

    // A page of megabytes takes longer than the window may go without
    // drawing; its events are let through now and then, keystrokes aside.
    const quint64 request = m_request;
    QElapsedTimer sincePump;
    sincePump.start();

    // A sense repeated on the page is stored once. Keys are compared ignoring
    // case, through their case-folded form; a page may hold thousands, and
    // room for them is made at once, since growing would hash every key
    // again.
    QSet<QString> keys;
    keys.reserve(page.size() / 256);
    QRegularExpressionMatchIterator senses = sensePattern.globalMatch(page, from);
    while (senses.hasNext()) {
        const QString line = senses.next().captured(0);

        QString label = TT::REP_UnknownType();
        qsizetype start = 0;
        const QRegularExpressionMatch mark = markPattern.match(line);
        if (mark.hasMatch()) {
            label = DefineType(mark.captured(0));
            start = mark.capturedEnd(0);
        }
        const QString gloss = glossPattern.match(line, start).captured(2);

        QString words;
        QRegularExpressionMatchIterator candidates = wordPattern.globalMatch(line);
        while (candidates.hasNext()) {
            const QString word = candidates.next().captured(2);
            if (search.CheckWord(word)) {
                if (!words.isEmpty())
                    words += QStringLiteral(", ");
                words += word;
                search.ForbiddenSynonyms().append(word);
            }
            fw::Yield();
        }

        if (!words.isEmpty()) {
            QString key = FoldedKey(label, words, gloss);
            if (!keys.contains(key)) {
                search.WordType().append(label);
                search.WordBaseform().append(words);
                search.WordSachgebiete().append(gloss);
                keys.insert(std::move(key));
            }
        }
        fw::Yield();
        if (sincePump.hasExpired(kPumpIntervalMs)) {
            fw::DoEvents(-1, fw::UserInput::Deferred);
            if (m_request != request)
                return Reading::Abandoned;
            sincePump.restart();
        }
    }
    return search.WordBaseform().isEmpty() ? Reading::NothingFound : Reading::Found;
}

void WordNetSocket::Fail()
{
    RequestTimeOut::Stop();
    if (SearchAccess *const search = SearchAccess::Instance())
        search->FinishedWordNetSearch(true, false, gSearchWord);
}
