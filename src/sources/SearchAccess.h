#pragma once

#include "framework/Seam.h"

#include <QString>
#include <QStringList>

// What the online clients reach of the search module: the word of the
// current search, the word filter, the result lists they fill and the
// completion routines they report to. The search module installs it; a
// client without it has nobody to report to and drops its answer.
class SearchAccess
{
public:
    static SearchAccess *Instance() { return fw::Seam<SearchAccess>::Current(); }

    virtual ~SearchAccess() = default;

    virtual QString SearchWord() const = 0;
    virtual bool CheckWord(const QString &word) const = 0;

    virtual QStringList &WordBaseform() = 0;
    virtual QStringList &WordType() = 0;
    virtual QStringList &WordSachgebiete() = 0;
    virtual QStringList &SynonymWords() = 0;
    virtual QStringList &ForbiddenSynonyms() = 0;

    virtual void FinishedULBaseformSearch(bool error, bool found, const QString &word,
                                          bool firstTry) = 0;
    virtual void FinishedULSynonymsSearch(bool error, bool found, const QString &word) = 0;
    virtual void FinishedULThesaurusSearch(bool error, bool found, const QString &word) = 0;
    virtual void FinishedULSachgebieteSearch(bool error, bool found, const QString &word) = 0;
    virtual void FinishedWordNetSearch(bool error, bool found, const QString &word) = 0;
};
