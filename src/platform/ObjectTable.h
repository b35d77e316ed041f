#pragma once

#include "ObjCRuntime.h"

#include <memory>
#include <unordered_map>

namespace platform {

// Anything a handle can refer to. `isa` is the handle of its class (0 for
// plain CoreFoundation objects, which understand only the root messages).
class Object
{
public:
    explicit Object(ObjCId isa = 0) : m_isa(isa) {}
    virtual ~Object() = default;

    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    ObjCId isa() const { return m_isa; }

private:
    ObjCId m_isa;
};

// The reference-counted objects of the runtime, by handle. Handles are never
// reused within a run, so a stale handle finds nothing rather than another
// object. Used from the GUI thread only.
class ObjectTable
{
public:
    static ObjectTable &Instance();

    // Takes the object with a retain count of 1 and answers its handle.
    ObjCId Add(std::unique_ptr<Object> object);
    // Classes and singletons: never counted as live, never freed.
    ObjCId AddPermanent(std::unique_ptr<Object> object);

    Object *Find(ObjCId ref) const;
    template<class T>
    T *FindAs(ObjCId ref) const
    {
        return dynamic_cast<T *>(Find(ref));
    }

    // Both answer 0 for an unknown handle; Retain answers ref otherwise.
    ObjCId Retain(ObjCId ref);
    void Release(ObjCId ref);

    // Reference-counted objects that are still alive.
    int LiveObjectCount() const;

private:
    ObjectTable() = default;

    struct Entry
    {
        std::unique_ptr<Object> object;
        int retainCount = 1;
        bool permanent = false;
    };

    ObjCId insert(std::unique_ptr<Object> object, bool permanent);

    std::unordered_map<ObjCId, Entry> m_entries;
    ObjCId m_lastHandle = 0;
    int m_live = 0;
};

} // namespace platform
