#include "ObjCRuntime.h"

#include "ObjCClasses.h"

#include <cstring>

namespace platform {
namespace {

std::function<void()> &runLoopHook()
{
    static std::function<void()> hook;
    return hook;
}

class Runtime
{
public:
    static Runtime &Instance()
    {
        // Never destroyed, like the object table.
        static Runtime *const runtime = new Runtime;
        return *runtime;
    }

    SEL Selector(const std::string &name)
    {
        const auto [it, inserted] = m_selectors.try_emplace(name, SEL(m_selectors.size() + 1));
        return it->second;
    }

    ObjCId ClassNamed(const std::string &name) const
    {
        const auto it = m_classes.find(name);
        return it == m_classes.end() ? 0 : it->second;
    }

    ObjCId Define(ClassObject *&definition, const char *name)
    {
        auto object = std::make_unique<ClassObject>(name);
        definition = object.get();
        const ObjCId ref = ObjectTable::Instance().AddPermanent(std::move(object));
        m_classes.emplace(name, ref);
        return ref;
    }

    void EnsureClasses()
    {
        if (m_classesRegistered)
            return;
        m_classesRegistered = true;
        RegisterAutoreleasePoolClass();
        RegisterSpellCheckerClass();
    }

    // What every object understands.
    MsgResult RootMessage(ObjCId receiver, SEL selector)
    {
        ObjectTable &table = ObjectTable::Instance();
        if (selector == m_retain)
            return table.Retain(receiver);
        if (selector == m_release)
            table.Release(receiver);
        else if (selector == m_autorelease)
            return Autorelease(receiver);
        return 0;
    }

private:
    Runtime()
        : m_retain(Selector("retain"))
        , m_release(Selector("release"))
        , m_autorelease(Selector("autorelease"))
    {
    }

    std::unordered_map<std::string, SEL> m_selectors;
    std::unordered_map<std::string, ObjCId> m_classes;
    bool m_classesRegistered = false;
    SEL m_retain;
    SEL m_release;
    SEL m_autorelease;
};

struct Export
{
    const char *library;
    const char *name;
    ExportedFunction function;
};

const Export kExports[] = {
    {"/System/Library/Frameworks/Cocoa.framework/Cocoa", "objc_msgSend",
     reinterpret_cast<ExportedFunction>(&objc_msgSend)},
};

} // namespace

void ClassObject::AddClassMethod(const char *selector, Method method)
{
    m_classMethods[Runtime::Instance().Selector(selector)] = method;
}

void ClassObject::AddInstanceMethod(const char *selector, Method method)
{
    m_instanceMethods[Runtime::Instance().Selector(selector)] = method;
}

Method ClassObject::ClassMethod(SEL selector) const
{
    const auto it = m_classMethods.find(selector);
    return it == m_classMethods.end() ? nullptr : it->second;
}

Method ClassObject::InstanceMethod(SEL selector) const
{
    const auto it = m_instanceMethods.find(selector);
    return it == m_instanceMethods.end() ? nullptr : it->second;
}

ObjCId DefineClass(ClassObject *&definition, const char *name)
{
    return Runtime::Instance().Define(definition, name);
}

ExportedFunction FindExportedFunction(const char *library, const char *name)
{
    if (!library || !name)
        return nullptr;
    for (const Export &entry : kExports) {
        if (std::strcmp(entry.library, library) == 0 && std::strcmp(entry.name, name) == 0)
            return entry.function;
    }
    return nullptr;
}

ApplicationEnvironment &ApplicationEnvironment::Default()
{
    class Classes : public ApplicationEnvironment
    {
    public:
        bool Load() override
        {
            Runtime::Instance().EnsureClasses();
            return true;
        }
    };
    static Classes environment;
    return environment;
}

void SetRunLoopHook(std::function<void()> hook)
{
    runLoopHook() = std::move(hook);
}

void RunRunLoopHook()
{
    if (const std::function<void()> &hook = runLoopHook())
        hook();
}

} // namespace platform

using namespace platform;

bool NSApplicationLoad()
{
    return fw::Seam<ApplicationEnvironment>::Get().Load();
}

ObjCId objc_getClass(const char *name)
{
    if (!name)
        return 0;
    Runtime &runtime = Runtime::Instance();
    runtime.EnsureClasses();
    return runtime.ClassNamed(name);
}

SEL sel_registerName(const char *name)
{
    return name ? Runtime::Instance().Selector(name) : 0;
}

MsgResult objc_msgSend(ObjCId receiver, SEL selector, MsgArg a1, MsgArg a2, MsgArg a3,
                       MsgArg a4, MsgArg a5, MsgArg a6)
{
    const ObjectTable &table = ObjectTable::Instance();
    const Object *object = table.Find(receiver);
    if (!object)
        return 0;
    const MsgArgs args{a1, a2, a3, a4, a5, a6};
    if (const auto *cls = dynamic_cast<const ClassObject *>(object)) {
        const Method method = cls->ClassMethod(selector);
        return method ? method(receiver, args) : 0;
    }
    if (const auto *cls = table.FindAs<ClassObject>(object->isa())) {
        if (const Method method = cls->InstanceMethod(selector))
            return method(receiver, args);
    }
    return Runtime::Instance().RootMessage(receiver, selector);
}
