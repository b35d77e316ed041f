#include "ObjectTable.h"

namespace platform {

ObjectTable &ObjectTable::Instance()
{
    // Never destroyed: objects may still be released by other static objects
    // as the process ends.
    static ObjectTable *const table = new ObjectTable;
    return *table;
}

ObjCId ObjectTable::Add(std::unique_ptr<Object> object)
{
    return insert(std::move(object), false);
}

ObjCId ObjectTable::AddPermanent(std::unique_ptr<Object> object)
{
    return insert(std::move(object), true);
}

ObjCId ObjectTable::insert(std::unique_ptr<Object> object, bool permanent)
{
    const ObjCId ref = ++m_lastHandle;
    m_entries.emplace(ref, Entry{std::move(object), 1, permanent});
    if (!permanent)
        ++m_live;
    return ref;
}

Object *ObjectTable::Find(ObjCId ref) const
{
    const auto it = m_entries.find(ref);
    return it == m_entries.end() ? nullptr : it->second.object.get();
}

ObjCId ObjectTable::Retain(ObjCId ref)
{
    const auto it = m_entries.find(ref);
    if (it == m_entries.end())
        return 0;
    if (!it->second.permanent)
        ++it->second.retainCount;
    return ref;
}

void ObjectTable::Release(ObjCId ref)
{
    const auto it = m_entries.find(ref);
    if (it == m_entries.end() || it->second.permanent || --it->second.retainCount > 0)
        return;
    // The object leaves the table before it is destroyed: its destructor may
    // release other objects and so change the table.
    std::unique_ptr<Object> dying = std::move(it->second.object);
    m_entries.erase(it);
    --m_live;
    dying.reset();
}

int ObjectTable::LiveObjectCount() const
{
    return m_live;
}

} // namespace platform
