#pragma once

#include "TemporaryPreferences.h"
#include "dictionary/DIC.h"
#include "search/OnlineClientsLink.h"
#include "search/PMC.h"
#include "sources/SearchAccess.h"
#include "sources/ServiceSettings.h"
#include "support/FakeHttpServer.h"
#include "support/ModuleState.h"
#include "support/SearchStandIns.h"

#include <QColor>
#include <QRegularExpression>
#include <functional>
#include <utility>

// The search window: its field's colour and the request time-out are what
// the online clients and their completions touch.
using search_test::FakeSearchWin;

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
