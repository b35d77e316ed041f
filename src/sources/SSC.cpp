#include "SSC.h"

#include "CFString.h"
#include "Cocoa.h"
#include "FunctionNotFoundException.h"
#include "framework/Thread.h"
#include "platform/CFRuntime.h"
#include "platform/ObjCRuntime.h"
#include "platform/SpellServer.h"

namespace SSC {
namespace {

const char kCocoaLibrary[] = "/System/Library/Frameworks/Cocoa.framework/Cocoa";
const char kCheckSelector[] =
    "checkSpellingOfString:startingAt:language:wrap:inSpellDocumentWithTag:wordCount:";

qint32 Send(qint32 receiver, qint32 selector, MsgArg argument = 0)
{
    return qint32(objc_msgSend(ObjCId(receiver), SEL(selector), argument));
}

} // namespace

void Initialize()
{
    Cocoa::Initialize();
    gSpellTag = GetSpellTag();
}

qint32 GetNSSpellChecker()
{
    return Send(Cocoa::ClassRef("NSSpellChecker"), Cocoa::Selector("sharedSpellChecker"));
}

qint32 GetSpellTag()
{
    return Send(Cocoa::ClassRef("NSSpellChecker"), Cocoa::Selector("uniqueSpellDocumentTag"));
}

bool SetLanguage(const QString &language)
{
    const qint32 selector = Cocoa::Selector("setLanguage:");
    const CFString languageString(language);
    const qint32 checker = GetNSSpellChecker();
    // An Objective-C BOOL: only the low byte counts, its low bit being the answer.
    return (Send(checker, selector, MsgArg(qint32(languageString))) & 1) != 0;
}

bool CheckString(const QString &word, const QString &language)
{
    const qint32 selector = Cocoa::Selector(kCheckSelector);
    // The answer is a two-field range, so the entry point is fetched by name
    // and called with the range's result type.
    const auto checkSpelling = reinterpret_cast<MsgSendFunction>(
        platform::FindExportedFunction(kCocoaLibrary, "objc_msgSend"));
    if (!checkSpelling)
        throw FunctionNotFoundException("objc_msgSend", kCocoaLibrary);
    const qint32 checker = GetNSSpellChecker();

    const CFString wordString(word);
    const CFString languageString(language);
    const NSRange misspelled = NSRangeFromMsgResult(
        checkSpelling(ObjCId(checker), SEL(selector), MsgArg(qint32(wordString)), 0,
                      MsgArg(qint32(languageString)), false, MsgArg(gSpellTag), 0));
    return misspelled.length < 1;
}

QStringList GetGuessesForWord(const QString &word)
{
    QStringList guesses;
    const CFString wordString(word);
    const qint32 checker = GetNSSpellChecker();
    const qint32 selector = Cocoa::Selector("guessesForWord:");

    const qint32 array = Send(checker, selector, MsgArg(qint32(wordString)));
    if (array == 0)
        return guesses;

    // The array belongs to the autorelease pool, which the pool's timer may
    // replace while this loop yields: hold it until the loop is done.
    const CFType arrayHold(array);
    const CFIndex count = CFArrayGetCount(CFArrayRef(array));
    for (CFIndex index = 0; index < count; ++index) {
        const qint32 element = qint32(CFArrayGetValueAtIndex(CFArrayRef(array), index));
        if (element != 0) {
            const CFString guess(element);
            guesses.append(QString(guess));
        }
        fw::Yield();
    }
    return guesses;
}

void PrepareGuesses()
{
    platform::PrepareSuggestions();
}

} // namespace SSC
