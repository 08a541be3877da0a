#include "platform/sqlite.h"

#include "platform/strings.h"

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

int AuthorizeTemplateSql(void*, int action, const char* first, const char*, const char* databaseName, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_FUNCTION:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_VIEW:
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_REINDEX:
        return IsTemporary(databaseName) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ALTER_TABLE:
        return IsTemporary(first) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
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
    if (m_database.m_sandboxDepth++ == 0)
        sqlite3_set_authorizer(m_database.m_connection.get(), AuthorizeTemplateSql, nullptr);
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
