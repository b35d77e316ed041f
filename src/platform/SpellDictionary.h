#pragma once

#include "framework/TextConverter.h"

#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace platform {

// One Hunspell dictionary ("de_DE" = de_DE.aff + de_DE.dic), spoken to in
// UTF-8 whatever its own encoding. Not thread-safe: one thread at a time,
// so each thread that checks or suggests keeps its own.
class SpellDictionary
{
public:
    // Nothing when the dictionary's files are not in `folder` or it cannot
    // be built.
    static std::unique_ptr<SpellDictionary> Load(const std::string &folder,
                                                 const std::string &name);
    // How many dictionaries Load has built in this process so far, on any
    // thread: each takes megabytes, so when that happens matters.
    static int LoadsSoFar();

    ~SpellDictionary();

    bool Spell(const std::string &utf8Word) const;
    std::vector<std::string> Suggest(const std::string &utf8Word) const;

private:
    // To and from a dictionary that is not in UTF-8.
    struct Conversions
    {
        explicit Conversions(const std::string &encoding)
            : toDictionary("UTF-8", encoding.c_str()), fromDictionary(encoding.c_str(), "UTF-8")
        {
        }

        fw::TextConverter toDictionary;
        fw::TextConverter fromDictionary;
    };

    SpellDictionary(std::unique_ptr<Hunspell> hunspell, const std::string &encoding);

    std::unique_ptr<Hunspell> m_hunspell;
    std::unique_ptr<Conversions> m_conversions; // none for a UTF-8 dictionary
};

} // namespace platform
