#include "Memory.h"

#include <malloc.h>

namespace fw::Memory {

void ReturnLargeBuffersWhenFreed()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void ReturnFreePages()
{
    malloc_trim(0);
}

} // namespace fw::Memory
