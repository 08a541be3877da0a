#include "platform/heap.h"

#include <cstdlib>
#include <limits>
#include <memory>

#include <malloc.h>
#include <sys/mman.h>

namespace kovalt {

// The advice clings to addresses, so they are claimed once and never given back. Until used they cost no memory.
// Where any step is refused, the program is only slower.
void PrepareHeapForLargeProjects()
{
    constexpr std::size_t kHugePage = 2 << 20;
    constexpr std::size_t kAdvisedSize = 1 << 30;
    // The threads that help to open and save a project (sorting indexes, checking, looking for orphans) draw on two
    // heaps between them and the main thread, so that what one of them frees serves the next; each in a heap of its
    // own would keep its share for good, since no heap gives memory back. One heap for all makes the main thread wait.
    constexpr int kHeaps = 2;
    if (mallopt(M_MMAP_MAX, 0) != 1 || mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max()) != 1)
        return;
    mallopt(M_ARENA_MAX, kHeaps);

    const std::unique_ptr<void, decltype(&std::free)> block(std::malloc(kAdvisedSize + kHugePage), std::free);
    void* start = block.get();
    std::size_t room = kAdvisedSize + kHugePage;
    if (block && std::align(kHugePage, kAdvisedSize, start, room))
        madvise(start, kAdvisedSize, MADV_HUGEPAGE);
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

std::size_t HeapBytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

} // namespace kovalt
