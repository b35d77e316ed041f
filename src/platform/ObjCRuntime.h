#pragma once

#include "framework/Seam.h"

#include <cstdint>
#include <functional>

// A small Objective-C runtime of our own: classes and selectors by name, and
// one entry point that delivers a message to an object. Objects, classes and
// selectors travel as 32-bit handles; 0 is nil.

using ObjCId = std::uint32_t;
using SEL = std::uint32_t;

// One argument of a message: a 32-bit value or a pointer.
using MsgArg = std::uintptr_t;

// The answer of a message in the pair of 32-bit registers it comes back in:
// a plain answer (an object, an integer, a BOOL) in the low word, a
// two-field structure such as NSRange in both words.
using MsgResult = std::uint64_t;

using MsgSendFunction = MsgResult (*)(ObjCId receiver, SEL selector, MsgArg, MsgArg, MsgArg,
                                      MsgArg, MsgArg, MsgArg);

struct NSRange
{
    std::uint32_t location = 0;
    std::uint32_t length = 0;
};

constexpr NSRange NSRangeFromMsgResult(MsgResult result)
{
    return {static_cast<std::uint32_t>(result), static_cast<std::uint32_t>(result >> 32)};
}

constexpr MsgResult MsgResultFromNSRange(NSRange range)
{
    return MsgResult(range.location) | (MsgResult(range.length) << 32);
}

// Loads the application environment; false when it cannot be loaded.
bool NSApplicationLoad();

// The class registered under `name`, 0 when there is none.
ObjCId objc_getClass(const char *name);

// The selector of `name`, registering it on first use.
SEL sel_registerName(const char *name);

// Sends a message. Unused arguments are 0. A message to nil, or one the
// receiver does not understand, answers 0.
MsgResult objc_msgSend(ObjCId receiver, SEL selector, MsgArg a1 = 0, MsgArg a2 = 0,
                       MsgArg a3 = 0, MsgArg a4 = 0, MsgArg a5 = 0, MsgArg a6 = 0);

namespace platform {

// An exported function of the platform's libraries, found by the library's
// path and the function's name; nullptr when that library does not export it.
// Cast the answer back to the function's own type before calling it.
using ExportedFunction = void (*)();
ExportedFunction FindExportedFunction(const char *library, const char *name);

// What NSApplicationLoad loads. Tests install one that fails with
// fw::Seam<platform::ApplicationEnvironment>::Override, to see how the
// program copes when the environment cannot be loaded.
class ApplicationEnvironment
{
public:
    // Registers the runtime's classes; never fails.
    static ApplicationEnvironment &Default();

    virtual ~ApplicationEnvironment() = default;
    // False when the environment cannot be loaded.
    virtual bool Load() = 0;
};

// What a message that waits for work on another thread runs between its
// waits, so that the application's event loop keeps going; by default
// nothing (the message blocks).
void SetRunLoopHook(std::function<void()> hook);
void RunRunLoopHook();

} // namespace platform
