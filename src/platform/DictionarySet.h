#pragma once

#include "SpellDictionary.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The dictionary names a checker language stands for, as far as their files
// are in `folder`: "de" de_DE, "en" en_US, "Multilingual" every dictionary
// there, any other name the dictionary of that name. Empty when none is.
std::vector<std::string> DictionaryNamesFor(const std::string &folder, const std::string &language);

// The dictionaries of one thread, each loaded once. A dictionary loaded in
// the background is handed over to the owning thread when that thread first
// needs it; until then no one touches it.
class DictionarySet
{
public:
    explicit DictionarySet(std::string folder) : m_folder(std::move(folder)) {}
    // Waits for the loads still under way.
    ~DictionarySet();

    DictionarySet(const DictionarySet &) = delete;
    DictionarySet &operator=(const DictionarySet &) = delete;

    // Starts loading, each on a thread of its own, those of the dictionaries
    // that are neither loaded nor under way.
    void LoadInBackground(const std::vector<std::string> &names);

    // The loaded dictionaries of those names that could be loaded. Waits for
    // a load under way; loads on the calling thread what nobody started.
    std::vector<const SpellDictionary *> Get(const std::vector<std::string> &names);

    bool Spell(const std::vector<std::string> &names, const std::string &utf8Word);
    // The suggestions of each dictionary in turn, each text only once.
    std::vector<std::string> Suggest(const std::vector<std::string> &names,
                                     const std::string &utf8Word);

private:
    struct Entry
    {
        // Empty when the dictionary's files are missing or unusable, so that
        // a missing dictionary costs one attempt, not one per call.
        std::unique_ptr<SpellDictionary> dictionary;
        std::future<std::unique_ptr<SpellDictionary>> loading;
    };

    const SpellDictionary *dictionaryNamed(const std::string &name);

    std::string m_folder;
    std::map<std::string, Entry> m_entries;
};

} // namespace platform
