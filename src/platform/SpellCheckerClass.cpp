#include "CFRuntime.h"
#include "ObjCClasses.h"
#include "SpellServer.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace platform {
namespace {

constexpr std::uint32_t kNSNotFound = 0x7fffffff;

bool IsWordCharacter(char16_t c)
{
    if (c == u'-' || c == u'\'')
        return true;
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    switch (c) {
    case 0x00a0: // no-break space
    case 0x00ab: case 0x00bb: // guillemets
    case 0x2013: case 0x2014: // dashes
    case 0x2018: case 0x2019: case 0x201a: case 0x201c: case 0x201d: case 0x201e:
    case 0x2026: // ellipsis
        return false;
    default:
        return true;
    }
}

// The first word in [from, to) that the language's dictionaries refuse.
std::optional<NSRange> FirstMisspelling(const std::u16string &text, size_t from, size_t to,
                                        const std::string &language)
{
    size_t i = from;
    while (i < to) {
        while (i < to && !IsWordCharacter(text[i]))
            ++i;
        size_t end = i;
        while (end < to && IsWordCharacter(text[end]))
            ++end;
        // Hyphens and apostrophes belong to a word only inside it.
        size_t first = i;
        size_t last = end;
        while (first < last && (text[first] == u'-' || text[first] == u'\''))
            ++first;
        while (last > first && (text[last - 1] == u'-' || text[last - 1] == u'\''))
            --last;
        if (first < last) {
            const std::string word = Utf16ToUtf8(std::u16string_view(text).substr(first, last - first));
            if (!SpellServer::Instance().Spell(language, word))
                return NSRange{std::uint32_t(first), std::uint32_t(last - first)};
        }
        i = end;
    }
    return std::nullopt;
}

ObjCId g_sharedChecker = 0;
ObjCId g_checkerClass = 0;

MsgResult SharedSpellChecker(ObjCId, const MsgArgs &)
{
    if (!g_sharedChecker)
        g_sharedChecker = ObjectTable::Instance().AddPermanent(std::make_unique<Object>(g_checkerClass));
    return g_sharedChecker;
}

MsgResult UniqueSpellDocumentTag(ObjCId, const MsgArgs &)
{
    return std::uint32_t(SpellServer::Instance().NewDocumentTag());
}

MsgResult SetLanguage(ObjCId, const MsgArgs &args)
{
    return SpellServer::Instance().SetLanguage(StringToUtf8(CFStringRef(args[0]))) ? 1 : 0;
}

// checkSpellingOfString:startingAt:language:wrap:inSpellDocumentWithTag:wordCount:
// The document tag only groups ignored words, which this checker has none of;
// no word count is given.
MsgResult CheckSpelling(ObjCId, const MsgArgs &args)
{
    const std::u16string text = StringToUtf16(CFStringRef(args[0]));
    const size_t start = std::min<size_t>(std::uint32_t(args[1]), text.size());
    const std::string language = StringToUtf8(CFStringRef(args[2]));
    const bool wrap = (args[3] & 0xff) != 0;

    std::optional<NSRange> range = FirstMisspelling(text, start, text.size(), language);
    if (!range && wrap && start > 0)
        range = FirstMisspelling(text, 0, start, language);
    return MsgResultFromNSRange(range.value_or(NSRange{kNSNotFound, 0}));
}

// The suggestions come from the worker; meanwhile the run loop hook keeps
// the application's events flowing.
MsgResult GuessesForWord(ObjCId, const MsgArgs &args)
{
    using namespace std::chrono_literals;
    const CFStringRef word = CFStringRef(args[0]);
    if (!ObjectTable::Instance().FindAs<Object>(word))
        return 0;
    auto answer = SpellServer::Instance().Suggest(StringToUtf8(word));
    while (answer.wait_for(1ms) != std::future_status::ready)
        RunRunLoopHook();
    return Autorelease(CreateArrayOfStrings(answer.get()));
}

} // namespace

void RegisterSpellCheckerClass()
{
    ClassObject *cls = nullptr;
    g_checkerClass = DefineClass(cls, "NSSpellChecker");
    cls->AddClassMethod("sharedSpellChecker", &SharedSpellChecker);
    cls->AddClassMethod("uniqueSpellDocumentTag", &UniqueSpellDocumentTag);
    cls->AddInstanceMethod("setLanguage:", &SetLanguage);
    cls->AddInstanceMethod(
        "checkSpellingOfString:startingAt:language:wrap:inSpellDocumentWithTag:wordCount:",
        &CheckSpelling);
    cls->AddInstanceMethod("guessesForWord:", &GuessesForWord);
}

} // namespace platform
