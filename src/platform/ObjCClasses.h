#pragma once

#include "ObjCRuntime.h"
#include "ObjectTable.h"

#include <array>
#include <string>
#include <unordered_map>

// The inside of the runtime: how classes are defined and their methods found.
namespace platform {

using MsgArgs = std::array<MsgArg, 6>;
using Method = MsgResult (*)(ObjCId self, const MsgArgs &args);

class ClassObject : public Object
{
public:
    explicit ClassObject(std::string name) : m_name(std::move(name)) {}

    const std::string &name() const { return m_name; }

    void AddClassMethod(const char *selector, Method method);
    void AddInstanceMethod(const char *selector, Method method);
    Method ClassMethod(SEL selector) const;
    Method InstanceMethod(SEL selector) const;

private:
    std::string m_name;
    std::unordered_map<SEL, Method> m_classMethods;
    std::unordered_map<SEL, Method> m_instanceMethods;
};

// Defines a class; answers its handle. Called by the Register... functions
// when the runtime starts.
ObjCId DefineClass(ClassObject *&definition, const char *name);

void RegisterAutoreleasePoolClass();
void RegisterSpellCheckerClass();

// Adds `ref` to the innermost pool in force and answers it; without a pool
// the object stays alive (as Cocoa does, it leaks).
ObjCId Autorelease(ObjCId ref);

} // namespace platform
