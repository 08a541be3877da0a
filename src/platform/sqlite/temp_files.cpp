#include "platform/sqlite/temp_files.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <sqlite3.h>

namespace kovalt {
namespace {

constexpr char kLayerName[] = "kovalt-temp-files";
constexpr int kTempFileKinds =
    SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;
// The first version of the file methods with memory mapping.
constexpr int kFetchVersion = 3;

std::atomic<std::int64_t> g_heldBytes{0};
std::atomic<std::int64_t> g_mostBytes{0};
sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_layer{};

// A temporary file: the system's own file follows this head in the memory that SQLite gives.
struct TempFile
{
    sqlite3_file base;
    std::int64_t size;

    sqlite3_file* System() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    const sqlite3_io_methods& Methods() { return *System()->pMethods; }
};

TempFile& Of(sqlite3_file* file)
{
    return *reinterpret_cast<TempFile*>(file);
}

int Close(sqlite3_file* file)
{
    TempFile& temp = Of(file);
    g_heldBytes -= temp.size;
    temp.size = 0;
    return temp.Methods().xClose(temp.System());
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return Of(file).Methods().xRead(Of(file).System(), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    TempFile& temp = Of(file);
    const std::int64_t growth = std::max<std::int64_t>(offset + amount - temp.size, 0);
    const std::int64_t most = g_mostBytes;
    if (growth > 0 && most > 0 && g_heldBytes + growth > most)
        return SQLITE_FULL;
    const int status = temp.Methods().xWrite(temp.System(), buffer, amount, offset);
    if (status == SQLITE_OK && growth > 0) {
        temp.size += growth;
        g_heldBytes += growth;
    }
    return status;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    TempFile& temp = Of(file);
    const int status = temp.Methods().xTruncate(temp.System(), size);
    if (status == SQLITE_OK && size < temp.size) {
        g_heldBytes -= temp.size - size;
        temp.size = size;
    }
    return status;
}

int Sync(sqlite3_file* file, int flags)
{
    return Of(file).Methods().xSync(Of(file).System(), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Of(file).Methods().xFileSize(Of(file).System(), size);
}

int Lock(sqlite3_file* file, int level)
{
    return Of(file).Methods().xLock(Of(file).System(), level);
}

int Unlock(sqlite3_file* file, int level)
{
    return Of(file).Methods().xUnlock(Of(file).System(), level);
}

int CheckReservedLock(sqlite3_file* file, int* reserved)
{
    return Of(file).Methods().xCheckReservedLock(Of(file).System(), reserved);
}

int FileControl(sqlite3_file* file, int operation, void* argument)
{
    return Of(file).Methods().xFileControl(Of(file).System(), operation, argument);
}

int SectorSize(sqlite3_file* file)
{
    return Of(file).Methods().xSectorSize(Of(file).System());
}

int DeviceCharacteristics(sqlite3_file* file)
{
    return Of(file).Methods().xDeviceCharacteristics(Of(file).System());
}

// Temporary files are never shared between connections.
int ShmMap(sqlite3_file*, int, int, int, void volatile** region)
{
    *region = nullptr;
    return SQLITE_IOERR_SHMMAP;
}

int ShmLock(sqlite3_file*, int, int, int)
{
    return SQLITE_IOERR_SHMLOCK;
}

void ShmBarrier(sqlite3_file*) {}

int ShmUnmap(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages)
{
    TempFile& temp = Of(file);
    *pages = nullptr;
    return temp.Methods().iVersion >= kFetchVersion ? temp.Methods().xFetch(temp.System(), offset, amount, pages)
                                                    : SQLITE_OK;
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages)
{
    TempFile& temp = Of(file);
    return temp.Methods().iVersion >= kFetchVersion ? temp.Methods().xUnfetch(temp.System(), offset, pages) : SQLITE_OK;
}

constexpr sqlite3_io_methods kTempFileMethods = {.iVersion = kFetchVersion,
                                                 .xClose = Close,
                                                 .xRead = Read,
                                                 .xWrite = Write,
                                                 .xTruncate = Truncate,
                                                 .xSync = Sync,
                                                 .xFileSize = FileSize,
                                                 .xLock = Lock,
                                                 .xUnlock = Unlock,
                                                 .xCheckReservedLock = CheckReservedLock,
                                                 .xFileControl = FileControl,
                                                 .xSectorSize = SectorSize,
                                                 .xDeviceCharacteristics = DeviceCharacteristics,
                                                 .xShmMap = ShmMap,
                                                 .xShmLock = ShmLock,
                                                 .xShmBarrier = ShmBarrier,
                                                 .xShmUnmap = ShmUnmap,
                                                 .xFetch = Fetch,
                                                 .xUnfetch = Unfetch};

// Any other file is the system's own, in the same memory.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    if ((flags & kTempFileKinds) == 0)
        return g_system->xOpen(g_system, name, file, flags, outFlags);
    TempFile& temp = Of(file);
    temp.base.pMethods = nullptr;
    temp.size = 0;
    temp.System()->pMethods = nullptr;
    const int status = g_system->xOpen(g_system, name, temp.System(), flags, outFlags);
    // SQLite closes a file whose opening failed when it has methods.
    if (temp.System()->pMethods)
        temp.base.pMethods = &kTempFileMethods;
    return status;
}

void Install()
{
    g_system = sqlite3_vfs_find(nullptr);
    g_layer = *g_system;
    g_layer.szOsFile = static_cast<int>(sizeof(TempFile)) + g_system->szOsFile;
    g_layer.zName = kLayerName;
    g_layer.pNext = nullptr;
    g_layer.xOpen = Open;
    sqlite3_vfs_register(&g_layer, 0);
}

} // namespace

const char* TempFilesLayer()
{
    static std::once_flag installed;
    std::call_once(installed, Install);
    return kLayerName;
}

std::int64_t TempFileBytes()
{
    return g_heldBytes;
}

std::int64_t SetMostTempFileBytes(std::int64_t bytes)
{
    return g_mostBytes.exchange(std::max<std::int64_t>(bytes, 0));
}

} // namespace kovalt
