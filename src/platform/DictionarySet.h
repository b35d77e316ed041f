#pragma once

#include "SpellDictionary.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The dictionary names a checker language stands for, as far as their files
// are in `folder`: "de" de_DE, "en" en_US, "Multilingual" every dictionary
// there, any other name the dictionary of that name. Empty when none is.
std::vector<std::string> DictionaryNamesFor(const std::string &folder, const std::string &language);

// The dictionaries of one thread, each loaded on that thread when it is
// first asked for, and only once.
class DictionarySet
{
public:
    explicit DictionarySet(std::string folder) : m_folder(std::move(folder)) {}

    DictionarySet(const DictionarySet &) = delete;
    DictionarySet &operator=(const DictionarySet &) = delete;

    // The dictionaries of those names that could be loaded, loading those
    // not asked for before.
    std::vector<const SpellDictionary *> Get(const std::vector<std::string> &names);

    bool Spell(const std::vector<std::string> &names, const std::string &utf8Word);
    // The suggestions of each dictionary in turn, each text only once.
    std::vector<std::string> Suggest(const std::vector<std::string> &names,
                                     const std::string &utf8Word);

private:
    const SpellDictionary *dictionaryNamed(const std::string &name);

    std::string m_folder;
    // Null for a dictionary whose files are missing or unusable, so that it
    // costs one attempt, not one per call.
    std::map<std::string, std::unique_ptr<SpellDictionary>> m_dictionaries;
};

} // namespace platform
