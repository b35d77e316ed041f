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

// The dictionaries of one thread, each loaded once. A dictionary may be
// loaded by another thread and handed over through a future: the owning
// thread takes it when it first needs it, and until then nobody touches it.
class DictionarySet
{
public:
    using Loading = std::future<std::unique_ptr<SpellDictionary>>;

    explicit DictionarySet(std::string folder) : m_folder(std::move(folder)) {}

    DictionarySet(const DictionarySet &) = delete;
    DictionarySet &operator=(const DictionarySet &) = delete;

    // Whether the dictionary is loaded, known to be missing or under way.
    bool Has(const std::string &name) const { return m_entries.contains(name); }
    // The dictionary of that name is the one `loading` delivers; ignored
    // when the set has it already.
    void Expect(const std::string &name, Loading loading);

    // The loaded dictionaries of those names that could be loaded. Waits for
    // a dictionary under way; loads on the calling thread what nobody did.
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
        Loading loading;
    };

    const SpellDictionary *dictionaryNamed(const std::string &name);

    std::string m_folder;
    std::map<std::string, Entry> m_entries;
};

} // namespace platform
