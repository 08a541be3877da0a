#pragma once

#include <cstddef>

namespace kovalt {

// Opening or saving a large project would spend a third of its time being handed fresh memory, page by page. After
// this call the heap grows in huge pages and keeps what is freed for the next use. For the start of main().
void PrepareHeapForLargeProjects();
// Hands what the heap keeps back to the system: after a large piece of work that failed, whose memory would otherwise
// stay with the program until it ends.
void ReturnFreedMemory();
// The bytes that the program holds on the heap now, not counting what it has freed and the heap keeps.
std::size_t HeapBytesInUse();

} // namespace kovalt
