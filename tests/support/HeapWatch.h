#pragma once

// How much heap a piece of code takes: the program's malloc family is
// replaced by one that counts the live bytes and notes the largest single
// request, then hands over to the C library's own.
//
// The replacement is defined here, so include this header in one source file
// of a test or benchmark program only. Under AddressSanitizer, which brings
// its own allocator, nothing is replaced and Available() is false.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <malloc.h>

namespace heap_watch::detail {

inline std::atomic<qint64> gLive{0};
inline std::atomic<qint64> gPeak{0};
inline std::atomic<qint64> gLargestRequest{0};

inline void Raise(std::atomic<qint64> &value, qint64 to)
{
    qint64 seen = value.load(std::memory_order_relaxed);
    while (seen < to && !value.compare_exchange_weak(seen, to, std::memory_order_relaxed)) {
    }
}

inline void *Allocated(void *p, size_t requested)
{
    if (p) {
        Raise(gLargestRequest, qint64(requested));
        Raise(gPeak, gLive.fetch_add(qint64(malloc_usable_size(p)), std::memory_order_relaxed)
                         + qint64(malloc_usable_size(p)));
    }
    return p;
}

inline void Released(void *p)
{
    if (p)
        gLive.fetch_sub(qint64(malloc_usable_size(p)), std::memory_order_relaxed);
}

} // namespace heap_watch::detail

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_WATCH_AVAILABLE 0
#else
#define HEAP_WATCH_AVAILABLE 1

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void *__libc_valloc(size_t size);
void *__libc_pvalloc(size_t size);
void __libc_free(void *p);

void *malloc(size_t size) noexcept
{
    return heap_watch::detail::Allocated(__libc_malloc(size), size);
}

void *calloc(size_t count, size_t size) noexcept
{
    return heap_watch::detail::Allocated(__libc_calloc(count, size), count * size);
}

void *realloc(void *p, size_t size) noexcept
{
    const qint64 before = p ? qint64(malloc_usable_size(p)) : 0;
    void *const moved = __libc_realloc(p, size);
    if (!moved && size != 0)
        return nullptr; // failed: the old block stays as it was
    heap_watch::detail::gLive.fetch_sub(before, std::memory_order_relaxed);
    return heap_watch::detail::Allocated(moved, size);
}

void *memalign(size_t alignment, size_t size) noexcept
{
    return heap_watch::detail::Allocated(__libc_memalign(alignment, size), size);
}

void *aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}

void *valloc(size_t size) noexcept
{
    return heap_watch::detail::Allocated(__libc_valloc(size), size);
}

void *pvalloc(size_t size) noexcept
{
    return heap_watch::detail::Allocated(__libc_pvalloc(size), size);
}

int posix_memalign(void **out, size_t alignment, size_t size) noexcept
{
    void *const p = memalign(alignment, size);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

void free(void *p) noexcept
{
    heap_watch::detail::Released(p);
    __libc_free(p);
}
}
#endif

// The heap taken while an object lives: the highest live total above the one
// at its start, and the largest single request.
class HeapWatch
{
public:
    static constexpr bool Available() { return HEAP_WATCH_AVAILABLE; }

    HeapWatch()
        : m_start(heap_watch::detail::gLive.load())
    {
        heap_watch::detail::gPeak.store(m_start);
        heap_watch::detail::gLargestRequest.store(0);
    }

    qint64 PeakGrowth() const { return std::max<qint64>(0, heap_watch::detail::gPeak.load() - m_start); }
    qint64 LargestRequest() const { return heap_watch::detail::gLargestRequest.load(); }

private:
    qint64 m_start;
};
