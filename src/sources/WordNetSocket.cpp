#include "WordNetSocket.h"

#include "RequestTimeOut.h"
#include "SearchAccess.h"
#include "ServiceSettings.h"
#include "Windows1252Characters.h"
#include "core/TT.h"
#include "framework/Text.h"
#include "framework/Thread.h"

#include <QRegularExpression>

namespace {

// The program's pattern defaults: letter case ignored, and a dot that
// matches neither CR nor LF, so that a match stays within one line of the page.
QRegularExpression Pattern(const char *pattern)
{
    return QRegularExpression(QStringLiteral("(*ANYCRLF)") + QLatin1String(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

const QString kNoResults = QStringLiteral("<h3>Your search did not return any results.</h3>");

QString Windows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = Windows1252Character(static_cast<unsigned char>(byte));
    return text;
}

} // namespace

void WordNetSocket::Check(const QString &word)
{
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
    return QString::fromUtf8(fw::Text::DecodeURLComponent(Windows1252(content).toUtf8()));
}

void WordNetSocket::PageReceived(const QString &, int, const fw::HeaderList &, const QByteArray &content)
{
    RequestTimeOut::Stop();
    if (SearchAccess *const search = SearchAccess::Instance()) {
        QString page = DecodePage(content);
        bool found = false;
        if (!page.contains(kNoResults, Qt::CaseInsensitive)) {
            const qsizetype heading = page.indexOf(QLatin1String("<h3>"), 0, Qt::CaseInsensitive);
            if (heading > 0)
                page.remove(0, heading);
            found = ReadSenses(*search, page);
        }
        search->FinishedWordNetSearch(false, found, gSearchWord);
    }
    if (IsConnected())
        Close();
}

bool WordNetSocket::ReadSenses(SearchAccess &search, const QString &page)
{
    static const QRegularExpression sensePattern = Pattern("<li>.+</li>");
    static const QRegularExpression markPattern = Pattern("\\([nv]\\)|\\(adj\\)");
    static const QRegularExpression glossPattern = Pattern("(\\()(.+)(\\))");
    static const QRegularExpression wordPattern = Pattern("(>)([a-zA-Z][a-zA-Z -]*)(<)");

    // A sense repeated on the page is stored once.
    QStringList keys;
    QRegularExpressionMatchIterator senses = sensePattern.globalMatch(page);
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
            const QString key = label + QLatin1Char(':') + words + QLatin1Char(':') + gloss;
            if (!fw::Text::Contains(keys, key)) {
                search.WordType().append(label);
                search.WordBaseform().append(words);
                search.WordSachgebiete().append(gloss);
                keys.append(key);
            }
        }
        fw::Yield();
    }
    return !search.WordBaseform().isEmpty();
}

bool WordNetSocket::AuthenticationRequired(const fw::HeaderList &, QString &, QString &)
{
    Fail();
    return false;
}

void WordNetSocket::Error(int)
{
    Fail();
}

void WordNetSocket::Fail()
{
    RequestTimeOut::Stop();
    if (IsConnected())
        Close();
    if (SearchAccess *const search = SearchAccess::Instance())
        search->FinishedWordNetSearch(true, false, gSearchWord);
}
