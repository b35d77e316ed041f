#include "DictionarySet.h"

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

bool IsInstalled(const std::filesystem::path &folder, const std::string &name)
{
    std::error_code error;
    return std::filesystem::is_regular_file(folder / (name + ".aff"), error)
           && std::filesystem::is_regular_file(folder / (name + ".dic"), error);
}

std::vector<std::string> InstalledDictionaries(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".dic")
            continue;
        const std::string name = entry.path().stem().string();
        if (IsInstalled(folder, name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::string> DictionaryNamesFor(const std::string &folder, const std::string &language)
{
    if (language.empty())
        return {};
    if (language == "Multilingual")
        return InstalledDictionaries(folder);
    std::string name = language;
    if (language == "de")
        name = "de_DE";
    else if (language == "en")
        name = "en_US";
    // A language is a file name, never a path.
    if (name.find('/') != std::string::npos || name.starts_with('.') || !IsInstalled(folder, name))
        return {};
    return {name};
}

std::vector<const SpellDictionary *> DictionarySet::Get(const std::vector<std::string> &names)
{
    std::vector<const SpellDictionary *> dictionaries;
    for (const std::string &name : names) {
        if (const SpellDictionary *dictionary = dictionaryNamed(name))
            dictionaries.push_back(dictionary);
    }
    return dictionaries;
}

const SpellDictionary *DictionarySet::dictionaryNamed(const std::string &name)
{
    auto it = m_dictionaries.find(name);
    if (it == m_dictionaries.end())
        it = m_dictionaries.emplace(name, SpellDictionary::Load(m_folder, name)).first;
    return it->second.get();
}

bool DictionarySet::Spell(const std::vector<std::string> &names, const std::string &utf8Word)
{
    const auto dictionaries = Get(names);
    return std::any_of(dictionaries.begin(), dictionaries.end(),
                       [&](const SpellDictionary *dictionary) { return dictionary->Spell(utf8Word); });
}

std::vector<std::string> DictionarySet::Suggest(const std::vector<std::string> &names,
                                                const std::string &utf8Word)
{
    const auto dictionaries = Get(names);
    if (dictionaries.size() == 1)
        return dictionaries.front()->Suggest(utf8Word);
    std::vector<std::string> merged;
    for (const SpellDictionary *dictionary : dictionaries) {
        for (std::string &suggestion : dictionary->Suggest(utf8Word)) {
            if (std::find(merged.begin(), merged.end(), suggestion) == merged.end())
                merged.push_back(std::move(suggestion));
        }
    }
    return merged;
}

} // namespace platform
