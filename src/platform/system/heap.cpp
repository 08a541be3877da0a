#include "platform/heap.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kovalt {
namespace {

// Beyond what the heap uses, the program's code, libraries and fonts take about 150 MB; a heap that keeps a further
// quarter of a gigabyte free is worth handing back.
constexpr std::size_t kCodeAndLibraries = std::size_t{160} << 20;
constexpr std::size_t kWorthReturning = std::size_t{256} << 20;

} // namespace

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

void ReturnFreedMemoryIfMuch()
{
    if (ResidentBytes() > HeapBytesInUse() + kCodeAndLibraries + kWorthReturning)
        ReturnFreedMemory();
}

std::size_t HeapBytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

std::size_t ResidentBytes()
{
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> statm(std::fopen("/proc/self/statm", "r"), std::fclose);
    unsigned long long pages = 0;
    unsigned long long resident = 0;
    if (!statm || std::fscanf(statm.get(), "%llu %llu", &pages, &resident) != 2)
        return 0;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace kovalt
