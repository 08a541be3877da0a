#pragma once

#include <cstddef>

namespace kovalt {

// Opening or saving a large project would spend a third of its time being handed fresh memory, page by page. After
// this call the heap grows in huge pages and keeps what is freed for the next use. For the start of main().
void PrepareHeapForLargeProjects();
// Hands what the heap keeps back to the system: after a large piece of work that failed, whose memory would otherwise
// stay with the program until it ends.
void ReturnFreedMemory();
// The same once a large piece of work is over (a long operation, a command, a report or project window), but only when
// the system holds much more for the program than its heap uses. The look takes a few milliseconds at most; handing
// back a gigabyte and a half takes about 0.2 s, and whatever then needs that memory again is handed it page by page.
// So small work, after which there is little to give back, leaves the heap as it is for the next large open or save.
void ReturnFreedMemoryIfMuch();
// The bytes that the program holds on the heap now, not counting what it has freed and the heap keeps.
std::size_t HeapBytesInUse();
// The bytes of the program's memory that the system holds now.
std::size_t ResidentBytes();

} // namespace kovalt
