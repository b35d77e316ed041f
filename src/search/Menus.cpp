#include "PMC.h"

#include "Shared.h"
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/Desktop.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "framework/Windows.h"
#include "sources/ServiceSettings.h"
#include "search/TextWindowOpener.h"

#include <QAction>
#include <QMenu>

namespace PMC {

namespace {

const QString kSeparator = QStringLiteral("-");
const QString kGoogle = QStringLiteral("Google");
const QString kWikipedia = QStringLiteral("Wikipedia");
const QString kWiktionary = QStringLiteral("Wiktionary");
const QString kWikiquote = QStringLiteral("Wikiquote");

// More windows than this and the new-window item is off.
constexpr int kWindowLimit = 12;

QString encoded(const QByteArray &bytes)
{
    return QString::fromLatin1(fw::Text::EncodeURLComponent(bytes));
}

QString wikiURL(const QString &project, const QString &word)
{
    const QString language = DIC::IsDE() ? QStringLiteral("de") : QStringLiteral("en");
    return QStringLiteral("http://%1.%2.org/wiki/").arg(language, project) + encoded(word.toUtf8());
}

// The page about the word that a look-up item opens; empty for any other
// command.
QString lookUpURL(const QString &command, const QString &word)
{
    using fw::Text::Equals;
    if (Equals(command, kGoogle)) {
        const QString query = encoded(word.toUtf8());
        if (DIC::IsDE())
            return QStringLiteral("http://www.google.de/search?hl=de&q=define%3A") + query
                + QStringLiteral("&btnG=Google-Suche&meta=lr%3Dlang_de");
        return QStringLiteral("http://www.google.com/search?hl=en&q=define%3A") + query
            + QStringLiteral("&btnG=Google+Search&meta=lr%3Dlang_en");
    }
    // The portal lies beside the word-corpus service, the lexical database's
    // page beside the query its client sends.
    if (Equals(command, kWortschatz)) {
        // The portal reads its query as Windows-1252.
        return ServiceSettings::WordCorpusURL() + QStringLiteral("/cgi-portal/de/wort_www?site=10&Wort=")
            + encoded(fw::Text::ToWindows1252(word));
    }
    if (Equals(command, kWordNet)) {
        return ServiceSettings::LexicalDatabaseURL() + QStringLiteral("/perl/webwn?o2=&o0=1&o7=&o5=&o1=1&o6=&o4=&o3=&s=")
            + encoded(word.toUtf8());
    }
    if (Equals(command, kWikipedia))
        return wikiURL(QStringLiteral("wikipedia"), word);
    if (Equals(command, kWiktionary))
        return wikiURL(QStringLiteral("wiktionary"), word);
    if (Equals(command, kWikiquote))
        return wikiURL(QStringLiteral("wikiquote"), word);
    return {};
}

bool newWindowAllowed()
{
    return !IsAnySearchRunning() && fw::Windows::WindowCount() < kWindowLimit;
}

} // namespace

void ConstructContextualMenu(QMenu &base, const QString &word, bool searchField)
{
    QStringList captions;
    const bool hasWord = word.length() > 1;
    if (hasWord) {
        captions << TT::MEN_Search() + QLatin1Char('"') + word + QLatin1Char('"') + TT::MEN_At()
                 << kGoogle << (DIC::IsEN() ? kWordNet : kWortschatz) << kWikipedia
                 << kWiktionary << kWikiquote << kSeparator << TT::MEN_CopyWord()
                 << TT::MEN_AppendWord();
    } else {
        captions << TT::MEN_NoWord();
    }
    if (!searchField)
        captions << kSeparator << TT::MEN_NewWindow();
    const qsizetype newWindowIndex = searchField ? -1 : captions.size() - 1;

    for (qsizetype index = 0; index < captions.size(); ++index) {
        QAction *const item = captions.at(index) == kSeparator
            ? base.addSeparator()
            // A word may hold an "&", which a menu would take for an access key.
            : base.addAction(QString(captions.at(index)).replace(QLatin1Char('&'), QLatin1String("&&")));
        if (index == 0)
            item->setEnabled(false);
        else if (index == newWindowIndex)
            item->setEnabled(newWindowAllowed());
        fw::Yield();
    }
}

void DoContextualMenu(const QString &command, const QString &word)
{
    using fw::Text::Equals;
    const QString url = lookUpURL(command, word);
    if (url.isEmpty()) {
        if (Equals(command, TT::MEN_CopyWord())) {
            fw::Desktop::SetClipboardText(word);
        } else if (Equals(command, TT::MEN_AppendWord())) {
            const QString old = fw::Desktop::ClipboardText();
            fw::Desktop::SetClipboardText(old.isEmpty() ? word : old + QLatin1Char(' ') + word);
        } else if (Equals(command, TT::MEN_NewWindow())) {
            if (TextWindowOpener *const opener = TextWindowOpener::Instance())
                opener->OpenNewTextWindow();
        }
        return;
    }
    fw::Desktop::ShowURL(url);
}

} // namespace PMC
