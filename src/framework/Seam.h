#pragma once

#include <utility>

namespace fw {

// One replaceable implementation of an interface that the program reaches
// through a single slot: a window registers itself for the layers below it,
// a test puts a recorder in place of a desktop service. Whoever installs an
// implementation holds an Override; when that goes, the slot gets back what
// it held before, so overrides nest and never outlive their object.
template<typename Interface>
class Seam
{
public:
    // The installed implementation, or nullptr when there is none.
    static Interface *Current() { return slot(); }

    // The installed implementation or, when there is none, the interface's
    // own: for services that always have one (the real desktop, say), the
    // interface declares `static Interface &Default();`.
    static Interface &Get()
    {
        Interface *const installed = slot();
        return installed ? *installed : Interface::Default();
    }

    class Override
    {
    public:
        explicit Override(Interface &implementation)
            : m_previous(std::exchange(slot(), &implementation))
        {
        }
        ~Override() { slot() = m_previous; }

        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        Interface *m_previous;
    };

private:
    static Interface *&slot()
    {
        static Interface *installed = nullptr;
        return installed;
    }
};

} // namespace fw
