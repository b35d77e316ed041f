#pragma once

#include "sources/SearchAccess.h"

namespace PMC {

// Connects the online clients to this module's search state and completion
// routines for as long as it lives. The program holds one for its whole run.
class OnlineClientsLink final : public SearchAccess
{
public:
    OnlineClientsLink();

    QString SearchWord() const override;
    bool CheckWord(const QString &word) const override;

    QStringList &WordBaseform() override;
    QStringList &WordType() override;
    QStringList &WordSachgebiete() override;
    QStringList &SynonymWords() override;
    QStringList &ForbiddenSynonyms() override;

    void FinishedULBaseformSearch(bool error, bool found, const QString &word, bool firstTry) override;
    void FinishedULSynonymsSearch(bool error, bool found, const QString &word) override;
    void FinishedULThesaurusSearch(bool error, bool found, const QString &word) override;
    void FinishedULSachgebieteSearch(bool error, bool found, const QString &word) override;
    void FinishedWordNetSearch(bool error, bool found, const QString &word) override;

private:
    fw::Seam<SearchAccess>::Override m_installed;
};

} // namespace PMC
