#include "OnlineClientsLink.h"

#include "PMC.h"

namespace PMC {

OnlineClientsLink::OnlineClientsLink()
    : m_installed(*this)
{
}

QString OnlineClientsLink::SearchWord() const
{
    return gSearchWord;
}

bool OnlineClientsLink::CheckWord(const QString &word) const
{
    return PMC::CheckWord(word);
}

QStringList &OnlineClientsLink::WordBaseform()
{
    return gWordBaseform;
}

QStringList &OnlineClientsLink::WordType()
{
    return gWordType;
}

QStringList &OnlineClientsLink::WordSachgebiete()
{
    return gWordSachgebiete;
}

QStringList &OnlineClientsLink::SynonymWords()
{
    return gSynonymWords;
}

QStringList &OnlineClientsLink::ForbiddenSynonyms()
{
    return gForbiddenSynonyms;
}

void OnlineClientsLink::FinishedULBaseformSearch(bool error, bool found, const QString &word,
                                                 bool firstTry)
{
    PMC::FinishedULBaseformSearch(error, found, word, firstTry);
}

void OnlineClientsLink::FinishedULSynonymsSearch(bool error, bool found, const QString &word)
{
    PMC::FinishedULSynonymsSearch(error, found, word);
}

void OnlineClientsLink::FinishedULThesaurusSearch(bool error, bool found, const QString &word)
{
    PMC::FinishedULThesaurusSearch(error, found, word);
}

void OnlineClientsLink::FinishedULSachgebieteSearch(bool error, bool found, const QString &word)
{
    PMC::FinishedULSachgebieteSearch(error, found, word);
}

void OnlineClientsLink::FinishedWordNetSearch(bool error, bool found, const QString &word)
{
    PMC::FinishedWordNetSearch(error, found, word);
}

} // namespace PMC
