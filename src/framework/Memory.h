#pragma once

// How the program's heap gives memory back to the system (glibc's malloc).
namespace fw::Memory {

// Buffers of 128 KiB and more are mapped on their own and go back to the
// system when freed. glibc would otherwise take the first such buffer freed
// as a sign to keep later ones in the heap, resident for the rest of the run.
void ReturnLargeBuffersWhenFreed();

// Gives the free pages inside the heap back to the system. It walks the
// heap, so it belongs where a burst of work has ended, not in a loop.
void ReturnFreePages();

} // namespace fw::Memory
