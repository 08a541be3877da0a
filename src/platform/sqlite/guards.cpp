#include "platform/sqlite.h"

#include "platform/log.h"
#include "platform/sqlite/temp_files.h"
#include "platform/strings.h"

#include <algorithm>
#include <array>
#include <utility>

#include <sqlite3.h>

namespace kovalt {
namespace {

// In kibibytes, as SQLite counts a negative cache size. Loading reads no faster with more.
constexpr int kPassingCacheKiB = 1024;

bool IsTemporary(const char* databaseName)
{
    return databaseName && sqlite3_stricmp(databaseName, "temp") == 0;
}

using OwnNames = std::vector<QByteArray>;

// SQLite compares names without regard to ASCII case, and so does this.
bool IsOwnName(const OwnNames& names, const char* name)
{
    return name && std::ranges::any_of(
                       names, [name](const QByteArray& own) { return sqlite3_stricmp(own.constData(), name) == 0; });
}

// A statement may make a TEMP table or view of a name of its own. Renaming is refused, as SQLite does not tell the new
// name to the authorizer.
int AuthorizeTemplateSql(void* ownNames, int action, const char* first, const char*, const char* databaseName,
                         const char*)
{
    const OwnNames& names = *static_cast<const OwnNames*>(ownNames);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_FUNCTION:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_VIEW:
        return SQLITE_OK;
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
        return IsOwnName(names, first) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_VIEW:
        return IsTemporary(databaseName) && !IsOwnName(names, first) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_REINDEX:
        return IsTemporary(databaseName) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

std::int64_t PragmaValue(SqlDatabase& database, const char* pragma)
{
    return database.QueryValue(u"PRAGMA temp.%1"_s.arg(QLatin1StringView(pragma))).ToInt64();
}

int AskWhetherCancelled(void* isCancelled)
{
    try {
        return (*static_cast<std::function<bool()>*>(isCancelled))() ? 1 : 0;
    } catch (const std::exception&) {
        return 1;
    }
}

} // namespace

SqlTransaction::SqlTransaction(SqlDatabase& database)
    : m_database(database)
    , m_outermost(!database.InTransaction())
{
    m_database.ExecuteScript(m_outermost ? QStringView(u"BEGIN") : QStringView(u"SAVEPOINT nested"));
}

SqlTransaction::~SqlTransaction()
{
    // After some failures SQLite has rolled back by itself.
    if (m_open && m_database.InTransaction()) {
        const char* sql = m_outermost ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested";
        sqlite3_exec(m_database.m_connection.get(), sql, nullptr, nullptr, nullptr);
    }
}

void SqlTransaction::Commit()
{
    m_database.ExecuteScript(m_outermost ? QStringView(u"COMMIT") : QStringView(u"RELEASE nested"));
    m_open = false;
}

SqlSandbox::SqlSandbox(SqlDatabase& database)
    : m_database(database)
{
    if (m_database.m_sandboxDepth > 0) {
        ++m_database.m_sandboxDepth;
        return;
    }
    SqlStatement names = m_database.Prepare(u"SELECT name FROM sqlite_master WHERE type IN ('table', 'view')");
    while (names.Step())
        m_ownNames.emplace_back(names.Utf8At(0).toByteArray());
    ++m_database.m_sandboxDepth;
    sqlite3_set_authorizer(m_database.m_connection.get(), AuthorizeTemplateSql, &m_ownNames);
}

SqlSandbox::~SqlSandbox()
{
    if (--m_database.m_sandboxDepth == 0)
        sqlite3_set_authorizer(m_database.m_connection.get(), nullptr, nullptr);
}

SqlPassingCache::SqlPassingCache(SqlDatabase& database)
    : m_database(database)
    , m_usualSize(database.QueryValue(u"PRAGMA cache_size").ToInt64())
{
    sqlite3_db_release_memory(m_database.m_connection.get());
    m_database.ExecuteScript(u"PRAGMA cache_size = -%1"_s.arg(kPassingCacheKiB));
}

SqlPassingCache::~SqlPassingCache()
{
    sqlite3* connection = m_database.m_connection.get();
    sqlite3_db_release_memory(connection);
    const QByteArray restore = "PRAGMA cache_size = " + QByteArray::number(m_usualSize);
    sqlite3_exec(connection, restore.constData(), nullptr, nullptr, nullptr);
}

SqlDiskJournal::SqlDiskJournal(SqlDatabase& database)
    : m_database(database)
    , m_usualMode(database.QueryValue(u"PRAGMA journal_mode").ToString())
{
    m_database.QueryValue(u"PRAGMA journal_mode = DELETE");
}

SqlDiskJournal::~SqlDiskJournal()
{
    const QByteArray restore = "PRAGMA journal_mode = " + m_usualMode.toUtf8();
    sqlite3_exec(m_database.m_connection.get(), restore.constData(), nullptr, nullptr, nullptr);
}

SqlTempScope::SqlTempScope(SqlDatabase& database, std::int64_t mostBytes)
    : m_database(database)
    , m_objectsBefore(TempObjects())
    , m_outerMostBytes(database.m_mostTempBytes)
{
    if (mostBytes <= 0)
        return;
    m_usualMaxPages = PragmaValue(database, "max_page_count");
    // Pages that earlier work freed are used again first, so the bound holds without the file having to shrink.
    const std::int64_t pagesInUse = PragmaValue(database, "page_count") - PragmaValue(database, "freelist_count");
    const std::int64_t pageSize = PragmaValue(database, "page_size");
    const std::int64_t mostPages = pagesInUse + (mostBytes + pageSize - 1) / pageSize;
    m_database.QueryValue(u"PRAGMA temp.max_page_count = %1"_s.arg(std::min(mostPages, m_usualMaxPages)));
    m_database.m_mostTempBytes = mostBytes;
    // Only this connection's files count; an outer scope's bound, if tighter, holds.
    if (TempFileCount* files = m_database.m_tempFiles.get()) {
        const std::int64_t mostFileBytes = files->HeldBytes() + mostBytes;
        m_outerMostFileBytes = files->SetMostBytes(mostFileBytes);
        if (m_outerMostFileBytes > 0 && m_outerMostFileBytes < mostFileBytes)
            files->SetMostBytes(m_outerMostFileBytes);
    }
}

SqlTempScope::~SqlTempScope()
{
    try {
        DropMadeObjects();
        if (m_usualMaxPages > 0)
            m_database.QueryValue(u"PRAGMA temp.max_page_count = %1"_s.arg(m_usualMaxPages));
    } catch (const Error& error) {
        LogError(u"临时表清理失败：%1"_s.arg(error.Message()));
    }
    if (m_usualMaxPages > 0 && m_database.m_tempFiles)
        m_database.m_tempFiles->SetMostBytes(m_outerMostFileBytes);
    m_database.m_mostTempBytes = m_outerMostBytes;
}

std::vector<SqlTempScope::SchemaObject> SqlTempScope::TempObjects()
{
    std::vector<SchemaObject> objects;
    // The indexes that SQLite makes for a table's constraints have no statement, and go with their table.
    SqlStatement query =
        m_database.Prepare(u"SELECT type, name FROM sqlite_temp_master WHERE sql IS NOT NULL ORDER BY name");
    while (query.Step())
        objects.push_back({query.TextAt(0), query.TextAt(1)});
    return objects;
}

void SqlTempScope::DropMadeObjects()
{
    // Views and triggers first, since they name the tables; a table takes its indexes with it.
    static constexpr std::array kDropOrder = {u"view", u"trigger", u"index", u"table"};
    const std::vector<SchemaObject> objects = TempObjects();
    for (const char16_t* type : kDropOrder) {
        for (const SchemaObject& object : objects) {
            if (object.type == type && std::ranges::find(m_objectsBefore, object) == m_objectsBefore.end()) {
                m_database.ExecuteScript(
                    u"DROP %1 IF EXISTS temp.%2"_s.arg(object.type.toUpper(), QuoteIdentifier(object.name)));
            }
        }
    }
}

SqlMemoryBound::SqlMemoryBound(std::int64_t mostBytes)
    : m_usualHardLimit(sqlite3_hard_heap_limit64(-1))
    , m_usualSoftLimit(sqlite3_soft_heap_limit64(-1))
{
    sqlite3_int64 lastRequest = 0;
    sqlite3_int64 largestRequest = 0;
    sqlite3_status64(SQLITE_STATUS_MALLOC_SIZE, &lastRequest, &largestRequest, 1);
    SetMostBytes(mostBytes);
}

SqlMemoryBound::~SqlMemoryBound()
{
    sqlite3_hard_heap_limit64(m_usualHardLimit);
    // Setting the hard limit lowered the soft one to it.
    sqlite3_soft_heap_limit64(m_usualSoftLimit);
}

void SqlMemoryBound::SetMostBytes(std::int64_t mostBytes)
{
    // A bound of 0 would be none at all; an outer bound that is tighter holds.
    std::int64_t limit = std::max<std::int64_t>(mostBytes, 1);
    if (m_usualHardLimit > 0)
        limit = std::min(limit, m_usualHardLimit);
    m_limit = limit;
    sqlite3_hard_heap_limit64(limit);
}

bool SqlMemoryBound::IsReached() const
{
    // SQLite notes the size of every request, those that it refuses included.
    sqlite3_int64 lastRequest = 0;
    sqlite3_int64 largestRequest = 0;
    sqlite3_status64(SQLITE_STATUS_MALLOC_SIZE, &lastRequest, &largestRequest, 0);
    return SqlMemoryInUse() + largestRequest >= m_limit;
}

std::int64_t SqlMemoryInUse()
{
    return sqlite3_memory_used();
}

SqlCancelGuard::SqlCancelGuard(SqlDatabase& database, std::function<bool()> isCancelled)
    : m_database(database)
    , m_previous(std::exchange(database.m_isCancelled, std::move(isCancelled)))
{
    Install();
}

SqlCancelGuard::~SqlCancelGuard()
{
    m_database.m_isCancelled = std::move(m_previous);
    Install();
}

void SqlCancelGuard::Install()
{
    std::function<bool()>& isCancelled = m_database.m_isCancelled;
    sqlite3_progress_handler(m_database.m_connection.get(), kStepsPerQuestion,
                             isCancelled ? AskWhetherCancelled : nullptr, &isCancelled);
}

} // namespace kovalt
