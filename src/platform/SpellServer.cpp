#include "SpellServer.h"

namespace platform {

void SetDictionaryFolder(const std::string &folder)
{
    SpellServer::Instance().SetFolder(folder);
}

std::string DictionaryFolder()
{
    return SpellServer::Instance().Folder();
}

void PrepareSuggestions()
{
    SpellServer::Instance().PrepareSuggestions();
}

SpellServer &SpellServer::Instance()
{
    static SpellServer server;
    return server;
}

SpellServer::SpellServer()
{
    SetFolder("/usr/share/hunspell");
}

void SpellServer::SetFolder(const std::string &folder)
{
    m_worker.reset();
    m_folder = folder;
    m_names.clear();
    m_dictionaries = std::make_unique<DictionarySet>(folder);
    m_preparedLanguage.reset();
}

bool SpellServer::SetLanguage(const std::string &language)
{
    // The answer rests on the files being there. Each copy of a dictionary
    // takes megabytes and tens of milliseconds to load: it loads when it is
    // first needed, which may never be.
    if (namesFor(language).empty())
        return false;
    m_language = language;
    return true;
}

void SpellServer::PrepareSuggestions()
{
    if (m_preparedLanguage == m_language)
        return;
    m_preparedLanguage = m_language;
    const std::vector<std::string> &names = namesFor(m_language);
    if (!names.empty())
        worker().Preload(names);
}

bool SpellServer::Spell(const std::string &language, const std::string &utf8Word)
{
    return m_dictionaries->Spell(namesFor(language.empty() ? m_language : language), utf8Word);
}

std::future<std::vector<std::string>> SpellServer::Suggest(const std::string &utf8Word)
{
    return worker().Suggest(namesFor(m_language), utf8Word);
}

const std::vector<std::string> &SpellServer::namesFor(const std::string &language)
{
    auto it = m_names.find(language);
    if (it == m_names.end())
        it = m_names.emplace(language, DictionaryNamesFor(m_folder, language)).first;
    return it->second;
}

SuggestionWorker &SpellServer::worker()
{
    if (!m_worker)
        m_worker = std::make_unique<SuggestionWorker>(m_folder);
    return *m_worker;
}

} // namespace platform
