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
    ~SpellDictionary();

    bool Spell(const std::string &utf8Word) const;
    std::vector<std::string> Suggest(const std::string &utf8Word) const;

private:
    SpellDictionary(std::unique_ptr<Hunspell> hunspell, const std::string &encoding);

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_isUtf8;
    fw::TextConverter m_toDictionary;
    fw::TextConverter m_fromDictionary;
};

} // namespace platform
