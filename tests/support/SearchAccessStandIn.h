#pragma once

// A search module for the online clients to report to, without the search
// engine: for tests and benchmarks.

#include "sources/SearchAccess.h"
#include "sources/ValueLimits.h"

#include <QList>
#include <QRegularExpression>
#include <functional>
#include <ostream>
#include <utility>

// Lists of its own, a word filter and a record of what the clients report,
// installed for as long as it lives. The filter admits what the program
// admits (ASCII letters, umlauts, "ß", spaces and hyphens, but no hyphen
// first, and no more characters than a word can have) or, if so asked,
// every word.
class SearchAccessStandIn : public SearchAccess
{
public:
    enum class WordFilter { Letters, None };

    struct Report
    {
        QString callback;
        bool error = false;
        bool found = false;
        QString word;
        bool firstTry = false;

        bool operator==(const Report &) const = default;
    };

    explicit SearchAccessStandIn(WordFilter filter = WordFilter::Letters)
        : m_filter(filter)
    {
    }

    QString SearchWord() const override { return searchWord; }
    bool CheckWord(const QString &word) const override
    {
        if (onCheckWord)
            std::exchange(onCheckWord, {})();
        if (m_filter == WordFilter::None)
            return true;
        static const QRegularExpression outside(QStringLiteral("[^a-zA-Z üöäÜÖÄß-]"));
        return word.size() <= ValueLimits::kMaxWordLength && !word.contains(outside)
            && !word.startsWith(QLatin1Char('-'));
    }
    QStringList &WordBaseform() override { return baseforms; }
    QStringList &WordType() override { return types; }
    QStringList &WordSachgebiete() override { return subjects; }
    QStringList &SynonymWords() override { return synonyms; }
    QStringList &ForbiddenSynonyms() override { return forbidden; }

    void FinishedULBaseformSearch(bool error, bool found, const QString &word, bool firstTry) override
    {
        Record({QStringLiteral("Baseform"), error, found, word, firstTry});
    }
    void FinishedULSynonymsSearch(bool error, bool found, const QString &word) override
    {
        Record({QStringLiteral("Synonyms"), error, found, word});
    }
    void FinishedULThesaurusSearch(bool error, bool found, const QString &word) override
    {
        Record({QStringLiteral("Thesaurus"), error, found, word});
    }
    void FinishedULSachgebieteSearch(bool error, bool found, const QString &word) override
    {
        Record({QStringLiteral("Sachgebiete"), error, found, word});
    }
    void FinishedWordNetSearch(bool error, bool found, const QString &word) override
    {
        Record({QStringLiteral("WordNet"), error, found, word});
    }

    QString searchWord;
    QStringList baseforms, types, subjects, synonyms, forbidden;
    QList<Report> reports;
    // Runs once, at the next word the filter is asked about.
    mutable std::function<void()> onCheckWord;
    // Runs once, at the next report, once that is recorded: the place of a
    // completion routine's own work.
    std::function<void()> onReport;

private:
    void Record(const Report &report)
    {
        reports.append(report);
        if (onReport)
            std::exchange(onReport, {})();
    }

    const WordFilter m_filter;
    const fw::Seam<SearchAccess>::Override m_installed{*this};
};

inline void PrintTo(const SearchAccessStandIn::Report &r, std::ostream *os)
{
    *os << r.callback.toStdString() << "(error " << r.error << ", found " << r.found << ", \""
        << r.word.toStdString() << "\", firstTry " << r.firstTry << ")";
}
