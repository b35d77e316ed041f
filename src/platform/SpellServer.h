#pragma once

#include "DictionarySet.h"
#include "SuggestionWorker.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where the checker finds its Hunspell dictionaries; "/usr/share/hunspell"
// unless set. Setting it drops every dictionary loaded so far.
void SetDictionaryFolder(const std::string &folder);
std::string DictionaryFolder();
// Starts loading the dictionaries of the language last set for suggestions,
// in the background, so that the first suggestions need not wait for them.
void PrepareSuggestions();

// The state behind the shared NSSpellChecker: its language, its document
// tags and its dictionaries. Checks run on the calling (GUI) thread,
// suggestions on the worker; each has its own copy of a dictionary, loaded
// when it is first needed: the checks' copy by the first check, on the
// calling thread; the suggestions' copy on the worker, by the first
// suggestion or ahead of it by PrepareSuggestions. A request that arrives
// while its copy loads waits for it.
class SpellServer
{
public:
    static SpellServer &Instance();

    void SetFolder(const std::string &folder);
    const std::string &Folder() const { return m_folder; }

    // False, and the language unchanged, when its dictionary files are
    // missing. Loads no dictionary.
    bool SetLanguage(const std::string &language);
    // Once per language set: the suggestions' dictionaries load on the
    // worker from now on.
    void PrepareSuggestions();
    std::int32_t NewDocumentTag() { return ++m_lastTag; }

    // The empty language stands for the one last set.
    bool Spell(const std::string &language, const std::string &utf8Word);
    std::future<std::vector<std::string>> Suggest(const std::string &utf8Word);

private:
    SpellServer();

    const std::vector<std::string> &namesFor(const std::string &language);
    SuggestionWorker &worker();

    std::string m_folder;
    std::string m_language = "en";
    std::int32_t m_lastTag = 0;
    std::map<std::string, std::vector<std::string>> m_names;
    std::optional<std::string> m_preparedLanguage;
    std::unique_ptr<DictionarySet> m_dictionaries;
    std::unique_ptr<SuggestionWorker> m_worker;
};

} // namespace platform
