#pragma once

#include <chrono>
#include <functional>

// How the program's heap gives memory back to the system (glibc's malloc).
namespace fw::Memory {

// Buffers of 128 KiB and more are mapped on their own and go back to the
// system when freed. glibc would otherwise take the first such buffer freed
// as a sign to keep later ones in the heap, resident for the rest of the run.
void ReturnLargeBuffersWhenFreed();

// Runs `release` on the event loop's next pass, unless `stillIdle` says
// that work has begun by then. Freeing many small buffers (a list of a few
// hundred thousand texts, say) takes milliseconds; work that has ended hands
// them here, so that neither it nor the work after it waits for them. A call
// before that pass takes the place of the pending one.
void ReleaseOnNextPass(std::function<void()> release, std::function<bool()> stillIdle);

// Gives the free pages inside the heap back to the system once the program
// has been idle for `idle`; each call starts the wait anew. Returning them
// walks the heap and the next allocations fault the pages in again, so it
// waits for a pause and is skipped when `stillIdle` says work has begun.
void ReturnFreePagesWhenIdle(std::chrono::milliseconds idle, std::function<bool()> stillIdle);

} // namespace fw::Memory
