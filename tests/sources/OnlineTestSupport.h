#pragma once

#include "TemporaryPreferences.h"
#include "dictionary/DIC.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "search/OnlineClientsLink.h"
#include "search/PMC.h"
#include "sources/SearchAccess.h"
#include "sources/ServiceSettings.h"
#include "support/FakeHttpServer.h"
#include "ui/SearchWinControls.h"

#include <QColor>
#include <QRegularExpression>
#include <functional>
#include <utility>

// A search window of nothing but the parts the online clients and their
// completions touch: the field's colour and the request time-out.
class StandInSearchWin : public SearchWinControls
{
public:
    StandInSearchWin() { socketTimeOut.SetPeriod(10000); }

    QString UserInputText() const override { return {}; }
    void SetUserInputText(const QString &) override {}
    void SetUserInputTextColor(const QColor &color) override { colors.append(color); }
    int UserInputSelStart() const override { return 0; }
    int UserInputSelLength() const override { return 0; }
    void SetUserInputSelection(int, int) override {}
    bool UserInputHasFocus() const override { return true; }
    void FocusUserInput() override {}
    void SetProgressWheelVisible(bool) override {}
    bool ProgressWheelVisible() const override { return false; }
    fw::Thread &SynonymSearchThread() override { return thread; }
    fw::Thread &FragmentSearchThread() override { return thread; }
    fw::Thread &SoundexSearchThread() override { return thread; }
    fw::Timer &SearchTimer() override { return otherTimer; }
    fw::Timer &FinishedSoundexSearchTimer() override { return otherTimer; }
    fw::Timer &RefreshLaterTimer() override { return otherTimer; }
    fw::Timer &SocketTimeOut() override { return socketTimeOut; }
    QRect Geometry() const override { return {}; }
    void MoveTo(int, int) override {}
    void Show() override {}
    void BringToFront() override {}

    QList<QColor> colors;
    fw::Thread thread;
    fw::Timer otherTimer;
    fw::Timer socketTimeOut;

private:
    const fw::Seam<SearchWinControls>::Override m_installed{*this};
};

// A search module that records what the clients report, with lists of its
// own and the program's word filter.
class RecordingSearch : public SearchAccess
{
public:
    struct Report
    {
        QString callback;
        bool error = false;
        bool found = false;
        QString word;
        bool firstTry = false;

        bool operator==(const Report &) const = default;
    };

    QString SearchWord() const override { return searchWord; }
    bool CheckWord(const QString &word) const override
    {
        if (onCheckWord)
            std::exchange(onCheckWord, {})();
        static const QRegularExpression outside(QStringLiteral("[^a-zA-Z üöäÜÖÄß-]"));
        return !word.contains(outside) && !word.startsWith(QLatin1Char('-'));
    }
    QStringList &WordBaseform() override { return baseforms; }
    QStringList &WordType() override { return types; }
    QStringList &WordSachgebiete() override { return subjects; }
    QStringList &SynonymWords() override { return synonyms; }
    QStringList &ForbiddenSynonyms() override { return forbidden; }

    void FinishedULBaseformSearch(bool error, bool found, const QString &word, bool firstTry) override
    {
        reports.append({QStringLiteral("Baseform"), error, found, word, firstTry});
    }
    void FinishedULSynonymsSearch(bool error, bool found, const QString &word) override
    {
        reports.append({QStringLiteral("Synonyms"), error, found, word});
    }
    void FinishedULThesaurusSearch(bool error, bool found, const QString &word) override
    {
        reports.append({QStringLiteral("Thesaurus"), error, found, word});
    }
    void FinishedULSachgebieteSearch(bool error, bool found, const QString &word) override
    {
        reports.append({QStringLiteral("Sachgebiete"), error, found, word});
    }
    void FinishedWordNetSearch(bool error, bool found, const QString &word) override
    {
        reports.append({QStringLiteral("WordNet"), error, found, word});
    }

    QString searchWord;
    QStringList baseforms, types, subjects, synonyms, forbidden;
    QList<Report> reports;
    // Runs once, at the next word the filter is asked about.
    mutable std::function<void()> onCheckWord;

private:
    const fw::Seam<SearchAccess>::Override m_installed{*this};
};

// Failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const RecordingSearch::Report &r, std::ostream *os)
{
    *os << r.callback.toStdString() << "(error " << r.error << ", found " << r.found << ", \""
        << r.word.toStdString() << "\", firstTry " << r.firstTry << ")";
}

// The program's search state as it is at start-up.
inline void ResetSearchState()
{
    PMC::gSearchWord.clear();
    PMC::gHitWord.clear();
    PMC::gHitWordID = -1;
    PMC::gHitWordSource.clear();
    PMC::gDirectHit = false;
    for (bool *flag : {&PMC::gSynonymSearchRunning, &PMC::gFragmentSearchRunning,
                       &PMC::gSoundexSearchRunning, &PMC::gULBaseformSearchRunning,
                       &PMC::gULSynonymsSearchRunning, &PMC::gULThesaurusSearchRunning,
                       &PMC::gULSachgebieteSearchRunning, &PMC::gWordNetSearchRunning})
        *flag = false;
    for (QStringList *list : {&PMC::gFragmentStart, &PMC::gFragmentEnd, &PMC::gFragmentAny,
                              &PMC::gSoundexWords, &PMC::gSynonymWords, &PMC::gWordBaseform,
                              &PMC::gWordType, &PMC::gWordSachgebiete, &PMC::gForbiddenSynonyms})
        list->clear();
    PMC::gInternetError = false;
}

// Both services on a fake server of the test's, and the five clients of the
// run, for as long as the object lives.
class OnlineServices
{
public:
    OnlineServices()
    {
        m_preferences.Store(ServiceSettings::cWordCorpusURLRow, server.Url(QString()));
        m_preferences.Store(ServiceSettings::cLexicalDatabaseURLRow, server.Url(QString()));
        ServiceSettings::Load();
        DIC::gUL_Baseform = std::make_unique<UL_Baseform>();
        DIC::gUL_Sachgebiete = std::make_unique<UL_Sachgebiete>();
        DIC::gUL_Synonyms = std::make_unique<UL_Synonyms>();
        DIC::gUL_Thesaurus = std::make_unique<UL_Thesaurus>();
        DIC::gWordNet = std::make_unique<WordNetSocket>();
    }
    ~OnlineServices()
    {
        DIC::gUL_Baseform.reset();
        DIC::gUL_Sachgebiete.reset();
        DIC::gUL_Synonyms.reset();
        DIC::gUL_Thesaurus.reset();
        DIC::gWordNet.reset();
    }

private:
    // Gone last: the settings go back to the built-in values once the
    // preferences are closed.
    struct BuiltInSettingsAfterwards
    {
        ~BuiltInSettingsAfterwards() { ServiceSettings::Load(); }
    } m_builtInAfterwards;

public:
    FakeHttpServer server;

private:
    TemporaryPreferences m_preferences;
};

// A word-corpus answer whose dataRow elements hold the values, in the
// service's style: each value behind a start tag with a namespace prefix.
inline QByteArray WordCorpusAnswer(const QStringList &values)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope "
                      "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                      "<executeResponse><executeReturn><result><dataVectors>";
    int n = 0;
    for (const QString &value : values) {
        const QByteArray ns = "ns" + QByteArray::number(++n);
        body += "<" + ns + ":dataRow>" + value.toUtf8() + "</" + ns + ":dataRow>";
    }
    body += "</dataVectors></result></executeReturn></executeResponse></soapenv:Body></soapenv:Envelope>";
    return FakeHttpServer::Answer(200, body, {"Content-Type: text/xml; charset=utf-8"});
}
