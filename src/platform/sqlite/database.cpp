/*
 * Opens SQLite connections, runs SQL text on them and turns SQLite's error codes into exceptions.
 * Both constructors go through Open, which sets up the connection and puts its own ROUND in place
 * before callers' SQL runs. PrepareNext cuts one statement at a time from the text: Prepare
 * demands exactly one, ExecuteScript runs as many as there are, and the queries about tables,
 * sizes and integrity are built on these two. ThrowSqlFailure reads the error that the connection
 * noted last, so it has to follow the failed call before another SQLite call replaces that error.
 */
#include "platform/sqlite.h"

#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/sqlite/status.h"
#include "platform/sqlite/temp_files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

#include <algorithm>

#include <sqlite3.h>

namespace kovalt {
namespace {

// How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;
// A working copy is the program's own: the only reader that can hold a write back is the integrity check that runs
// beside its opening, and that ends, however large the project.
constexpr int kWorkingBusyTimeoutMs = 120'000;

int OpenFlags(SqlDatabase::Mode mode)
{
    if (mode == SqlDatabase::Mode::ReadOnly)
        return SQLITE_OPEN_READONLY;
    // ReadWrite fails on a missing file, while the other writing modes make it.
    return SQLITE_OPEN_READWRITE | (mode == SqlDatabase::Mode::ReadWrite ? 0 : SQLITE_OPEN_CREATE);
}

// Prepares the first statement and moves past it. Null when only blanks and comments are left.
sqlite3_stmt* PrepareNext(sqlite3* connection, const char*& sql)
{
    sqlite3_stmt* statement = nullptr;
    // SQLite gives a null statement for an empty piece of text and still moves sql past it, so the
    // loop goes on to the next piece. With ";SELECT 1" the first pass takes the ";" and the second
    // compiles the SELECT.
    while (!statement && *sql != '\0') {
        if (sqlite3_prepare_v2(connection, sql, -1, &statement, &sql) != SQLITE_OK)
            ThrowSqlFailure(connection);
    }
    return statement;
}

// Copies the value out, since SQLite's own buffers last no longer than the call of the function.
Variant ArgumentValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return QByteArray(bytes, sqlite3_value_bytes(value));
    }
    default:
        return {};
    }
}

// Booleans go out as 0 or 1, SQL having no type of their own for them. What is left for the last
// branch, such as Currency and DateTime, goes out as a double, the same form in which
// SqlStatement::Bind stores it.
void SetResult(sqlite3_context* context, const Variant& result)
{
    if (result.IsNull()) {
        sqlite3_result_null(context);
    } else if (result.GetIf<bool>() || result.GetIf<std::int64_t>()) {
        sqlite3_result_int64(context, result.ToInt64());
    } else if (const auto* bytes = result.GetIf<QByteArray>()) {
        sqlite3_result_blob64(context, bytes->constData(), bytes->size(), SQLITE_TRANSIENT);
    } else if (result.IsText()) {
        // The UTF-8 form dies with this block, so SQLITE_TRANSIENT has SQLite make its own copy.
        const QByteArray utf8 = result.ToBytes();
        sqlite3_result_text64(context, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        sqlite3_result_double(context, result.ToDouble());
    }
}

// The bridge from SQLite's C callback to a Function. An exception must not unwind through SQLite's
// C frames, so it becomes an SQL error; the statement that called the function then fails, and its
// message comes out again through FailureReason's default case.
void CallFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    try {
        std::vector<Variant> arguments;
        arguments.reserve(count);
        std::transform(values, values + count, std::back_inserter(arguments), ArgumentValue);
        SetResult(context, (*static_cast<SqlDatabase::Function*>(sqlite3_user_data(context)))(arguments));
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

Variant RoundToEven(std::span<const Variant> arguments)
{
    // As with the built-in ROUND, a NULL in either argument makes the result NULL.
    if (std::ranges::any_of(arguments, &Variant::IsNull))
        return {};
    const Variant& value = arguments[0];
    // Text is parsed as a number, with 0 standing in for text that is none.
    const double number = value.IsNumber() ? value.ToDouble() : static_cast<double>(StrToFloatDef(value.ToString(), 0));
    return RoundHalfEven(number, arguments.size() > 1 ? arguments[1].ToInt() : 0);
}

QString FailureReason(sqlite3* connection)
{
    switch (sqlite3_errcode(connection)) {
    case SQLITE_CANTOPEN:
        return u"文件不存在或无法访问。"_s;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return u"文件格式不正确或已损坏。"_s;
    case SQLITE_FULL:
        return u"磁盘空间不足。"_s;
    case SQLITE_NOMEM:
        return u"内存不足。"_s;
    // Raised while a statement is compiled, when the authorizer that SqlSandbox installs denies an
    // action.
    case SQLITE_AUTH:
        return u"语句不被允许：这里只可读取数据和写入临时表，不可改动数据库的结构和设置，"
               "临时表和视图也不可与数据库中的表或视图同名。"_s;
    case SQLITE_BUSY:
        return u"文件正在被其它程序使用。"_s;
    case SQLITE_READONLY:
        return u"文件为只读。"_s;
    default:
        return QString::fromUtf8(sqlite3_errmsg(connection));
    }
}

} // namespace

// Does not return. An interrupt comes from the progress handler of SqlCancelGuard and so becomes
// Abort, not a database error. Lack of memory and lack of space get types of their own, so that
// callers can tell them apart; SQLite reports them also when a heap limit or a max_page_count is
// reached.
void ThrowSqlFailure(sqlite3* connection)
{
    const int status = sqlite3_errcode(connection);
    if (status == SQLITE_INTERRUPT)
        throw Abort();
    const QString message = u"数据库错误："_s + FailureReason(connection);
    if (status == SQLITE_NOMEM)
        throw SqlMemoryError(message);
    if (status == SQLITE_FULL)
        throw SqlFullError(message);
    throw SqlError(message);
}

void SqlDatabase::Closer::operator()(sqlite3* connection) const
{
    // Unlike sqlite3_close, this accepts statements that are still alive: the connection is then
    // freed when the last of them is finalized.
    sqlite3_close_v2(connection);
}

SqlDatabase::SqlDatabase()
{
    Open(u":memory:"_s, OpenFlags(Mode::Create));
}

SqlDatabase::SqlDatabase(const QString& path, Mode mode)
    : m_path(NormalizePath(path))
{
    try {
        // Made absolute, no name has a special meaning to SQLite.
        if (mode == Mode::Working)
            m_tempFiles = std::make_unique<TempFileCount>();
        // SQLite would take an empty name as a request for a private temporary database and
        // succeed. The root directory stands in for it, as it cannot be opened as a file, so an
        // empty path fails like a missing one.
        Open(path.isEmpty() ? u"/"_s : QFileInfo(m_path).absoluteFilePath(), OpenFlags(mode),
             m_tempFiles ? m_tempFiles->LayerName() : nullptr);
        // A working copy is as large as the project: what a report sorts or keeps aside goes to temporary files
        // beyond the cache, so that memory does not grow with the project.
        if (mode == Mode::Working) {
            // The TEMP schema, made later, journals as the rest does: in memory, not in a file of its own.
            ExecuteScript(u"PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA cache_size = -16384; "
                          "PRAGMA temp_store = FILE; PRAGMA temp.journal_mode = MEMORY");
            // Replaces the shorter wait that Open has set.
            sqlite3_busy_timeout(m_connection.get(), kWorkingBusyTimeoutMs);
        }
        // SQLite opens a file without reading it. Reading the schema brings out a file that is
        // damaged or no database here, where the error still gets the path, and not at the
        // caller's first query.
        QueryValue(u"SELECT count(*) FROM sqlite_master");
    } catch (const SqlError& error) {
        throw SqlError(u"无法打开“%1”。%2"_s.arg(m_path, error.Message()));
    }
}

SqlDatabase::~SqlDatabase() = default;

void SqlDatabase::Open(const QString& name, int flags, const char* fileLayer)
{
    sqlite3* connection = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out the connection's lock, so two threads must not use it at the
    // same time.
    const int status = sqlite3_open_v2(name.toUtf8().constData(), &connection, flags | SQLITE_OPEN_NOMUTEX, fileLayer);
    // SQLite usually hands back a connection even when opening fails, and that one must be closed
    // too. Taking ownership before the check covers both outcomes and keeps the handle alive while
    // the error is read from it.
    m_connection.reset(connection);
    if (status != SQLITE_OK)
        ThrowSqlFailure(connection);

    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    // Project files come from other people.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Changing temp_store deletes the temporary tables that exist, so it is set before there are
    // any. A working copy switches to FILE later, in the constructor, under the same condition.
    ExecuteScript(u"PRAGMA temp_store = MEMORY");
    // SQLite tells functions apart by name and argument count, so both forms of the built-in ROUND
    // have to be replaced separately.
    DefineFunction(u"ROUND"_s, 1, RoundToEven);
    DefineFunction(u"ROUND"_s, 2, RoundToEven);
}

SqlStatement SqlDatabase::Prepare(QStringView sql, std::initializer_list<Variant> values)
{
    // The bytes must outlive rest, which points into them. The finished statement no longer needs
    // them.
    const QByteArray utf8 = sql.toUtf8();
    const char* rest = utf8.constData();
    SqlStatement statement(PrepareNext(m_connection.get(), rest));
    // Compiling what follows is the way to tell a second statement from a trailing comment:
    // "SELECT 1; -- note" passes, "SELECT 1; SELECT 2" and an empty text throw.
    const SqlStatement further(PrepareNext(m_connection.get(), rest));
    if (!statement.m_statement || further.m_statement)
        throw SqlError(u"数据库错误：应有且只有一条 SQL 语句。"_s);
    statement.BindAll(values);
    return statement;
}

int SqlDatabase::Execute(QStringView sql, std::initializer_list<Variant> values)
{
    // The difference of the running totals counts rows changed by triggers as well, and is 0 for a
    // statement that changes no rows, where sqlite3_changes would still give the count of an
    // earlier one.
    const std::int64_t before = TotalChanges();
    Prepare(sql, values).Run();
    return static_cast<int>(TotalChanges() - before);
}

void SqlDatabase::ExecuteScript(QStringView sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* rest = utf8.constData();
    // Each statement is compiled only after the one before it has run, so a script can use a table
    // that it has just created. If one fails, the earlier ones stay in effect unless a transaction
    // around them is rolled back.
    while (sqlite3_stmt* statement = PrepareNext(m_connection.get(), rest))
        SqlStatement(statement).Run();
}

Variant SqlDatabase::QueryValue(QStringView sql, std::initializer_list<Variant> values)
{
    SqlStatement query = Prepare(sql, values);
    // No row and a NULL in the first column give the same null Variant. Further rows are not read.
    return query.Step() ? query.ValueAt(0) : Variant();
}

std::int64_t SqlDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_connection.get());
}

std::int64_t SqlDatabase::TotalChanges() const
{
    return sqlite3_total_changes64(m_connection.get());
}

bool SqlDatabase::InTransaction() const
{
    // Autocommit is off between BEGIN and its end. SqlTransaction relies on this to choose between
    // BEGIN and a savepoint, and to notice that SQLite has already rolled back.
    return sqlite3_get_autocommit(m_connection.get()) == 0;
}

bool SqlDatabase::TableExists(QStringView table)
{
    // Covers views and the TEMP schema too. NOCASE folds ASCII letters only, as SQLite does for
    // table names.
    return QueryValue(u"SELECT 1 FROM (SELECT type, name FROM sqlite_master "
                      "UNION ALL SELECT type, name FROM sqlite_temp_master) "
                      "WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE",
                      {table})
        .ToBool();
}

QStringList SqlDatabase::TempTableNames()
{
    QStringList names;
    SqlStatement query = Prepare(u"SELECT name FROM sqlite_temp_master WHERE type = 'table' ORDER BY name");
    while (query.Step())
        names.append(query.TextAt(0));
    return names;
}

bool SqlDatabase::ColumnExists(QStringView table, QStringView column)
{
    // False also for a missing table, for which Columns returns an empty list.
    return std::ranges::any_of(Columns(table), [column](const Column& other) { return SameText(other.name, column); });
}

QStringList SqlDatabase::TableNames()
{
    QStringList names;
    auto query = Prepare(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT GLOB 'sqlite_*' "
                         "ORDER BY rowid");
    while (query.Step())
        names += query.TextAt(0);
    return names;
}

std::vector<SqlDatabase::Column> SqlDatabase::Columns(QStringView table)
{
    std::vector<Column> columns;
    // Without this test, a missing table would make the query below throw.
    if (!TableExists(table))
        return columns;
    // A query, because a pragma would be refused inside a sandbox.
    const SqlStatement query = Prepare(u"SELECT * FROM "_s + QuoteIdentifier(table));
    // The query is compiled but not stepped: names and declared types are known without reading a
    // row.
    for (int column = 0; column < query.ColumnCount(); ++column)
        columns.push_back({query.ColumnName(column), query.DeclaredType(column)});
    return columns;
}

bool SqlDatabase::IsIntact(Check check)
{
    try {
        // The argument 1 ends the check at the first problem. The quick check leaves out comparing
        // the indexes with their tables, which makes it faster.
        return QueryValue(check == Check::Full ? u"PRAGMA integrity_check(1)" : u"PRAGMA quick_check(1)").ToString() ==
               u"ok";
    } catch (const SqlError&) {
        // Damage can be bad enough to stop the check itself, and that counts as not intact.
        return false;
    }
}

void SqlDatabase::RebuildIndexes()
{
    ExecuteScript(u"REINDEX");
}

void SqlDatabase::Compact()
{
    // VACUUM fails inside a transaction, so none may be open here.
    ExecuteScript(u"VACUUM");
}

void SqlDatabase::CopyFrom(SqlDatabase& source)
{
    // Replaces the whole main database of this connection. Errors of the backup's start are noted
    // on the destination, hence the message is read from m_connection.
    sqlite3_backup* backup = sqlite3_backup_init(m_connection.get(), "main", source.m_connection.get(), "main");
    if (!backup)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_connection.get())));
    // -1 copies all pages in one step, so success is SQLITE_DONE. The backup is finished before
    // the status is looked at, since it must be released after a failure too.
    const int status = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (status != SQLITE_DONE)
        throw SqlError(QString::fromUtf8(sqlite3_errstr(status)));
}

std::int64_t SqlDatabase::StoredBytes()
{
    // Free pages stay in the file but hold nothing. With 100 pages, 20 of them free, and 4096
    // bytes a page, the result is 80 * 4096 = 327680.
    const std::int64_t pages =
        QueryValue(u"PRAGMA main.page_count").ToInt64() - QueryValue(u"PRAGMA main.freelist_count").ToInt64();
    return pages * QueryValue(u"PRAGMA main.page_size").ToInt64();
}

QByteArray SqlDatabase::Serialize()
{
    sqlite3_int64 size = 0;
    const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(
        sqlite3_serialize(m_connection.get(), "main", &size, 0), sqlite3_free);
    // A null pointer with a size of 0 is an empty database; with another size it is a failure.
    if (!bytes && size != 0)
        throw SqlError(u"数据库错误：无法读出数据库的内容。"_s);
    return {reinterpret_cast<const char*>(bytes.get()), static_cast<qsizetype>(size)};
}

void SqlDatabase::DefineFunction(const QString& name, int argumentCount, Function function)
{
    // SQLite owns the Function from here on and calls this when the function is replaced, when the
    // connection closes and also when the registration fails, so the failure path below must not
    // delete it again.
    const auto destroy = [](void* owned) { std::default_delete<Function>()(static_cast<Function*>(owned)); };
    if (sqlite3_create_function_v2(m_connection.get(), name.toUtf8().constData(), argumentCount, SQLITE_UTF8,
                                   std::make_unique<Function>(std::move(function)).release(), CallFunction, nullptr,
                                   nullptr, destroy) != SQLITE_OK)
        ThrowSqlFailure(m_connection.get());
}

} // namespace kovalt
