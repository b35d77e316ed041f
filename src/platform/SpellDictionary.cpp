#include "SpellDictionary.h"

#include <hunspell/hunspell.hxx>

#include <atomic>
#include <filesystem>

namespace platform {
namespace {

std::atomic<int> gLoads = 0;

bool IsUtf8Name(const std::string &encoding)
{
    return encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8";
}

} // namespace

std::unique_ptr<SpellDictionary> SpellDictionary::Load(const std::string &folder,
                                                       const std::string &name)
{
    const std::filesystem::path base = std::filesystem::path(folder) / name;
    const std::string aff = base.string() + ".aff";
    const std::string dic = base.string() + ".dic";
    std::error_code error;
    if (!std::filesystem::is_regular_file(aff, error) || !std::filesystem::is_regular_file(dic, error))
        return nullptr;
    try {
        ++gLoads;
        auto hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
        const std::string encoding = hunspell->get_dict_encoding();
        return std::unique_ptr<SpellDictionary>(new SpellDictionary(std::move(hunspell), encoding));
    } catch (const std::exception &) {
        // Out of memory, most likely: a checker without this dictionary
        // beats no checker at all.
        return nullptr;
    }
}

int SpellDictionary::LoadsSoFar()
{
    return gLoads;
}

SpellDictionary::SpellDictionary(std::unique_ptr<Hunspell> hunspell, const std::string &encoding)
    : m_hunspell(std::move(hunspell))
    , m_conversions(IsUtf8Name(encoding) ? nullptr : std::make_unique<Conversions>(encoding))
{
}

SpellDictionary::~SpellDictionary() = default;

bool SpellDictionary::Spell(const std::string &utf8Word) const
{
    if (!m_conversions)
        return m_hunspell->spell(utf8Word);
    // A word with letters the dictionary's encoding lacks cannot be in it.
    const std::optional<std::string> word = m_conversions->toDictionary.Convert(utf8Word);
    return word && m_hunspell->spell(*word);
}

std::vector<std::string> SpellDictionary::Suggest(const std::string &utf8Word) const
{
    if (!m_conversions)
        return m_hunspell->suggest(utf8Word);
    const std::optional<std::string> word = m_conversions->toDictionary.Convert(utf8Word);
    if (!word)
        return {};
    std::vector<std::string> suggestions;
    for (const std::string &suggestion : m_hunspell->suggest(*word)) {
        if (std::optional<std::string> utf8 = m_conversions->fromDictionary.Convert(suggestion))
            suggestions.push_back(std::move(*utf8));
    }
    return suggestions;
}

} // namespace platform
