#include "ObjCClasses.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// The pools in force, innermost last. Never destroyed, like the object table.
std::vector<ObjCId> &g_poolStack = *new std::vector<ObjCId>;

class AutoreleasePool : public Object
{
public:
    using Object::Object;

    ~AutoreleasePool() override
    {
        ObjectTable &table = ObjectTable::Instance();
        const auto self = std::find(g_poolStack.begin(), g_poolStack.end(), m_self);
        if (self != g_poolStack.end()) {
            // Pools nested inside this one go with it, innermost first.
            while (g_poolStack.back() != m_self) {
                const ObjCId inner = g_poolStack.back();
                g_poolStack.pop_back();
                table.Release(inner);
            }
            g_poolStack.pop_back();
        }
        for (const ObjCId ref : m_objects)
            table.Release(ref);
    }

    void Push(ObjCId self)
    {
        if (m_self)
            return;
        m_self = self;
        g_poolStack.push_back(self);
    }

    void Add(ObjCId ref) { m_objects.push_back(ref); }

private:
    ObjCId m_self = 0;
    std::vector<ObjCId> m_objects;
};

ObjCId g_poolClass = 0;

MsgResult Alloc(ObjCId, const MsgArgs &)
{
    return ObjectTable::Instance().Add(std::make_unique<AutoreleasePool>(g_poolClass));
}

MsgResult Init(ObjCId self, const MsgArgs &)
{
    auto *pool = ObjectTable::Instance().FindAs<AutoreleasePool>(self);
    if (!pool)
        return 0;
    pool->Push(self);
    return self;
}

} // namespace

void RegisterAutoreleasePoolClass()
{
    ClassObject *cls = nullptr;
    g_poolClass = DefineClass(cls, "NSAutoreleasePool");
    cls->AddClassMethod("alloc", &Alloc);
    cls->AddInstanceMethod("init", &Init);
}

ObjCId Autorelease(ObjCId ref)
{
    if (g_poolStack.empty())
        return ref;
    if (auto *pool = ObjectTable::Instance().FindAs<AutoreleasePool>(g_poolStack.back()))
        pool->Add(ref);
    return ref;
}

} // namespace platform
