/*
 * Puts a counting layer between SQLite and the system's file layer, one for each connection. Open
 * wraps files of the temporary kinds in a TempFile, whose methods forward to the system's file
 * stored behind it; other files go to the system untouched. Growth by a write, a truncation or a
 * size hint is first checked against the layer's bound, and each file's size and the layer's total
 * then move together. The counters are plain integers without a lock, so calls that touch one
 * layer must not overlap.
 */
#include "platform/sqlite/temp_files.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include <sqlite3.h>

namespace kovalt {

// A layer of its own for each connection: SQLite tells a file layer nothing of the connection that opens a file.
struct TempFileCount::Layer
{
    // SQLite keeps a pointer to this table while it is registered, and pAppData points back at the
    // Layer, so the Layer must stay at one address.
    sqlite3_vfs methods{};
    // Backs methods.zName, so it must not change once the layer is registered.
    std::string name;
    // The sum of TempFile::size over the layer's open temporary files.
    std::int64_t heldBytes = 0;
    // 0 means no bound. With 1000 here and 900 held, a growth of 100 is allowed and one of 101 is
    // not.
    std::int64_t mostBytes = 0;

    // Whether the files may grow by that much.
    bool Allows(std::int64_t growth) const { return growth <= 0 || mostBytes <= 0 || heldBytes + growth <= mostBytes; }
};

namespace {

using Layer = TempFileCount::Layer;

constexpr char kLayerPrefix[] = "kovalt-temp-files-";
// The main database, its rollback journal and its WAL carry other flags, so they are neither
// counted nor bounded.
constexpr int kTempFileKinds =
    SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;
// The first version of the file methods with memory mapping.
constexpr int kFetchVersion = 3;

// Atomic because connections may be set up on several threads, and each layer needs a name of its
// own to be found by.
std::atomic<int> g_layersMade{0};
// Set once by SystemLayer() before the first layer is registered, and only read after that.
sqlite3_vfs* g_system = nullptr;

// A temporary file: the system's own file follows this head in the memory that SQLite gives.
struct TempFile
{
    // Must stay the first member: SQLite holds a pointer to it, which Of() casts back to the whole
    // TempFile.
    sqlite3_file base;
    Layer* layer;
    std::int64_t size;

    // The memory right behind this head, which is there because the constructor of TempFileCount
    // adds sizeof(TempFile) to szOsFile.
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
    // The file's whole share leaves the total here, whatever the system's close returns.
    temp.layer->heldBytes -= temp.size;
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
    // Only bytes past the counted end are growth, including a gap that is skipped: with a size of
    // 4096, writing 4096 bytes at offset 8192 grows the file by 8192, while rewriting the first
    // page gives 0.
    const std::int64_t growth = std::max<std::int64_t>(offset + amount - temp.size, 0);
    if (!temp.layer->Allows(growth))
        return SQLITE_FULL;
    const int status = temp.Methods().xWrite(temp.System(), buffer, amount, offset);
    if (status == SQLITE_OK && growth > 0) {
        temp.size += growth;
        temp.layer->heldBytes += growth;
    }
    return status;
}

// The file as large as the system says it is now, which a size hint may have made it.
void CountTrueSize(TempFile& temp)
{
    sqlite3_int64 size = 0;
    // Takes over only a larger size, so this never lowers the count.
    if (temp.Methods().xFileSize(temp.System(), &size) == SQLITE_OK && size > temp.size) {
        temp.layer->heldBytes += size - temp.size;
        temp.size = size;
    }
}

// Truncating may also make a file larger.
int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    TempFile& temp = Of(file);
    // Shrinking gives a negative growth, which is let through even when the total is already above
    // a lowered bound.
    if (!temp.layer->Allows(size - temp.size))
        return SQLITE_FULL;
    const int status = temp.Methods().xTruncate(temp.System(), size);
    if (status == SQLITE_OK) {
        // The difference may be negative: cutting 8192 bytes to 4096 gives 4096 back to the total.
        temp.layer->heldBytes += size - temp.size;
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

// A size hint may make the file as large as it says at once. It is only a hint: past the bound it is not passed on,
// and the writes that follow fail instead.
int FileControl(sqlite3_file* file, int operation, void* argument)
{
    TempFile& temp = Of(file);
    // The argument is a size only for this operation; for others its type differs, so it must not
    // be read before this check.
    if (operation != SQLITE_FCNTL_SIZE_HINT)
        return temp.Methods().xFileControl(temp.System(), operation, argument);
    if (!temp.layer->Allows(*static_cast<sqlite3_int64*>(argument) - temp.size))
        return SQLITE_OK;
    const int status = temp.Methods().xFileControl(temp.System(), operation, argument);
    // Counted whatever the status, since what matters is the size the file has now.
    CountTrueSize(temp);
    return status;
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
    // SQLITE_OK with a null page tells SQLite that nothing is mapped, and it reads through xRead
    // instead.
    return temp.Methods().iVersion >= kFetchVersion ? temp.Methods().xFetch(temp.System(), offset, amount, pages)
                                                    : SQLITE_OK;
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages)
{
    TempFile& temp = Of(file);
    return temp.Methods().iVersion >= kFetchVersion ? temp.Methods().xUnfetch(temp.System(), offset, pages) : SQLITE_OK;
}

// Version 3 is claimed whatever the system's file offers, which is why Fetch and Unfetch check the
// system's version themselves.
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
int Open(sqlite3_vfs* layer, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    // The system fills in its own methods here, so the functions above never see such a file and
    // Of() is never applied to it.
    if ((flags & kTempFileKinds) == 0)
        return g_system->xOpen(g_system, name, file, flags, outFlags);
    TempFile& temp = Of(file);
    // The memory may hold anything before this. Both method pointers are cleared so that a failed
    // opening is not taken for an open file.
    temp.base.pMethods = nullptr;
    temp.layer = static_cast<Layer*>(layer->pAppData);
    temp.size = 0;
    temp.System()->pMethods = nullptr;
    // The system's own layer is passed rather than ours, because its functions may rely on their
    // own pAppData.
    const int status = g_system->xOpen(g_system, name, temp.System(), flags, outFlags);
    // SQLite closes a file whose opening failed when it has methods.
    if (temp.System()->pMethods)
        temp.base.pMethods = &kTempFileMethods;
    return status;
}

sqlite3_vfs* SystemLayer()
{
    static std::once_flag found;
    std::call_once(found, [] { g_system = sqlite3_vfs_find(nullptr); });
    return g_system;
}

} // namespace

TempFileCount::TempFileCount()
    : m_layer(std::make_unique<Layer>())
{
    m_layer->name = kLayerPrefix + std::to_string(++g_layersMade);
    // The whole table is copied first and then adjusted, so whatever is not replaced below, such
    // as deleting files, still runs the system's code.
    m_layer->methods = *SystemLayer();
    m_layer->methods.szOsFile = static_cast<int>(sizeof(TempFile)) + g_system->szOsFile;
    m_layer->methods.zName = m_layer->name.c_str();
    m_layer->methods.pNext = nullptr;
    m_layer->methods.pAppData = m_layer.get();
    m_layer->methods.xOpen = Open;
    // The 0 keeps the system's layer as the default; only connections that ask for this name use
    // it.
    sqlite3_vfs_register(&m_layer->methods, 0);
}

TempFileCount::~TempFileCount()
{
    // Runs before m_layer is freed, so SQLite's list never points at released memory.
    sqlite3_vfs_unregister(&m_layer->methods);
}

const char* TempFileCount::LayerName() const
{
    return m_layer->name.c_str();
}

std::int64_t TempFileCount::HeldBytes() const
{
    return m_layer->heldBytes;
}

std::int64_t TempFileCount::SetMostBytes(std::int64_t bytes)
{
    // A bound below what is already held removes nothing; it only refuses further growth.
    return std::exchange(m_layer->mostBytes, std::max<std::int64_t>(bytes, 0));
}

} // namespace kovalt
