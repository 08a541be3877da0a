#pragma once

#include "platform/errors.h"
#include "platform/variant.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace kovalt {

class TempFileCount;

class SqlError : public Error
{
public:
    using Error::Error;
};

// SQLite could not have the memory that it asked for, as under a SqlMemoryBound.
class SqlMemoryError : public SqlError
{
public:
    using SqlError::SqlError;
};

// A database could not grow: the disk is full, or the database has reached its bound, as the TEMP schema under a
// SqlTempScope.
class SqlFullError : public SqlError
{
public:
    using SqlError::SqlError;
};

// What a column's declared type says about its values. Unknown is a computed column.
enum class SqlType { Unknown, Boolean, Integer, Float, Currency, Decimal, DateTime, Text, Memo, Bytes };

// The declaration for CREATE TABLE: "BOOLEAN DEFAULT 0", "INTEGER", "DOUBLE", "CURRENCY REAL", "DECIMAL REAL",
// "DATETIME REAL", "VARCHAR(width) COLLATE NOCASE", "MEMO TEXT COLLATE NOCASE", "BLOB". The second words give SQLite
// the right affinity: without them a whole amount would divide as an integer and the memo "007" would become 7.
QString SqlTypeDeclaration(SqlType type, int width = 255);
// Goes by the first word, and knows the usual synonyms (BIT, SMALLINT, BYTE, SINGLE, MONEY, TEXT…).
SqlType SqlTypeOf(QStringView declaredType);
// A table or column name, quoted for a statement.
QString QuoteIdentifier(QStringView name);

// How SQLite holds a value, whatever its column declares.
enum class SqlStorage { Null, Integer, Float, Text, Bytes };

// One column of a statement's current row, valid until the next step. Reading it asks SQLite once, where each of
// the statement's own readers asks again: for loops over many rows and columns. Null reads as 0, false or nothing.
class SqlCell
{
public:
    bool IsNull() const;
    bool ToBool() const;
    int ToInt() const;
    // A fraction is rounded, ties to even.
    std::int64_t ToInt64() const;
    // Infinity and NaN throw ArithmeticError.
    double ToDouble() const;
    Currency ToCurrency() const { return Currency::FromFloat(ToDouble()); }
    // The text's UTF-8 without a copy.
    QByteArrayView Utf8() const;

private:
    friend class SqlStatement;
    explicit SqlCell(sqlite3_value* value)
        : m_value(value)
    {
    }

    sqlite3_value* m_value;
};

// A prepared statement. Parameters and columns both count from 0.
class SqlStatement
{
public:
    void BindNull(int index);
    void BindInteger(int index, std::int64_t value);
    // Infinity and NaN throw ArithmeticError.
    void BindDouble(int index, double value);
    void BindCurrency(int index, Currency value) { BindDouble(index, value.ToDouble()); }
    void BindText(int index, QStringView value);
    void BindBytes(int index, QByteArrayView value);
    void Bind(int index, const Variant& value);
    void BindAll(std::span<const Variant> values);
    int ParameterCount() const;

    // Moves to the next row. At the end it returns false and is ready to be bound and run again.
    bool Step();
    // Runs to the end.
    void Run();
    void Run(std::initializer_list<Variant> values);
    // Leaves a result early. Bindings stay.
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // -1 when there is none; case is ignored.
    int ColumnIndex(QStringView name) const;
    QString DeclaredType(int column) const;
    SqlType ColumnType(int column) const;

    SqlStorage StorageAt(int column) const;
    SqlCell CellAt(int column) const;
    // Read as SqlCell reads them.
    bool IsNull(int column) const { return CellAt(column).IsNull(); }
    bool BoolAt(int column) const { return CellAt(column).ToBool(); }
    int IntAt(int column) const { return CellAt(column).ToInt(); }
    std::int64_t Int64At(int column) const { return CellAt(column).ToInt64(); }
    double DoubleAt(int column) const { return CellAt(column).ToDouble(); }
    Currency CurrencyAt(int column) const { return CellAt(column).ToCurrency(); }
    QString TextAt(int column) const;
    // The bytes of a text or binary value as SQLite holds it, without reading it; 0 for a number or null.
    std::int64_t SizeAt(int column) const;
    // Valid until the next step.
    QByteArrayView Utf8At(int column) const { return CellAt(column).Utf8(); }
    QByteArray BytesAt(int column) const;
    // Typed by the column's declaration where the stored value allows it, else as stored.
    Variant ValueAt(int column) const;

private:
    friend class SqlDatabase;
    struct Finalizer
    {
        void operator()(sqlite3_stmt* statement) const;
    };

    explicit SqlStatement(sqlite3_stmt* statement);
    void Check(int status) const;

    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
    mutable std::vector<SqlType> m_types;
};

// One connection. ROUND rounds half to even. Every failure throws SqlError.
class SqlDatabase
{
public:
    enum class Mode {
        ReadOnly,
        // An existing file that is itself the user's data: every commit is synced.
        ReadWrite,
        // The same, created when missing.
        Create,
        // A working copy, created when missing: transactions roll back, but nothing is synced.
        Working,
    };
    // The quick check looks at the file's structure; the full one also compares every index with its table.
    enum class Check { Quick, Full };
    struct Column
    {
        QString name;
        QString declaredType;
    };
    using Function = std::function<Variant(std::span<const Variant> arguments)>;

    // An empty database in memory.
    SqlDatabase();
    // A file that is no database is refused at once.
    SqlDatabase(const QString& path, Mode mode);
    ~SqlDatabase();
    Q_DISABLE_COPY_MOVE(SqlDatabase)

    const QString& Path() const { return m_path; }

    // Exactly one statement; the values are bound in order.
    SqlStatement Prepare(QStringView sql, std::initializer_list<Variant> values = {});
    // One statement; returns the number of rows it changed.
    int Execute(QStringView sql, std::initializer_list<Variant> values = {});
    // Any number of statements, without values.
    void ExecuteScript(QStringView sql);
    // The first column of the first row; null when there is no row.
    Variant QueryValue(QStringView sql, std::initializer_list<Variant> values = {});

    std::int64_t LastInsertId() const;
    // Rows changed since the connection was opened.
    std::int64_t TotalChanges() const;
    bool InTransaction() const;
    // Tables and views, temporary ones included; case is ignored.
    bool TableExists(QStringView table);
    bool ColumnExists(QStringView table, QStringView column);
    // The permanent tables, in order of creation.
    QStringList TableNames();
    // The TEMP tables, by name.
    QStringList TempTableNames();
    // What the innermost SqlTempScope that lives lets the TEMP schema grow by; 0 when nothing bounds it.
    std::int64_t MostTempBytes() const { return m_mostTempBytes; }
    std::vector<Column> Columns(QStringView table);
    bool IsIntact(Check check = Check::Quick);
    // Builds every index again from its table.
    void RebuildIndexes();
    void Compact();
    // Replaces the whole content, or none of it, by that of another database. TEMP tables stay.
    void CopyFrom(SqlDatabase& source);
    // The content of the database file as it is now.
    QByteArray Serialize();
    // What the pages of that content in use hold.
    std::int64_t StoredBytes();
    // Adds a scalar function; -1 takes any number of arguments. What it throws fails the statement.
    void DefineFunction(const QString& name, int argumentCount, Function function);

private:
    friend class SqlTransaction;
    friend class SqlSandbox;
    friend class SqlCancelGuard;
    friend class SqlPassingCache;
    friend class SqlDiskJournal;
    friend class SqlTempScope;
    struct Closer
    {
        void operator()(sqlite3* connection) const;
    };

    // Through the system's file layer when none is named.
    void Open(const QString& name, int flags, const char* fileLayer = nullptr);

    QString m_path;
    // A working copy's temporary files, counted apart from every other connection's; it outlives the connection.
    std::unique_ptr<TempFileCount> m_tempFiles;
    std::unique_ptr<sqlite3, Closer> m_connection;
    int m_sandboxDepth = 0;
    std::int64_t m_mostTempBytes = 0;
    std::function<bool()> m_isCancelled;
};

// Rolls back unless committed. Transactions nest.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlDatabase& database);
    ~SqlTransaction();
    Q_DISABLE_COPY_MOVE(SqlTransaction)

    void Commit();

private:
    SqlDatabase& m_database;
    bool m_outermost;
    bool m_open = true;
};

// While it lives, statements may read anything but write only TEMP tables, and may not attach, use pragmas, alter a
// table or control transactions. A TEMP table or view may not take the name of a table or view of the database itself:
// it would stand in for it in every statement that names it, the program's own included. Prepare and run SQL from a
// report template inside one.
class SqlSandbox
{
public:
    explicit SqlSandbox(SqlDatabase& database);
    ~SqlSandbox();
    Q_DISABLE_COPY_MOVE(SqlSandbox)

private:
    SqlDatabase& m_database;
    // Those of the outermost sandbox, in UTF-8 as SQLite names them.
    std::vector<QByteArray> m_ownNames;
};

// While it lives, the TEMP schema may grow by at most a number of bytes beyond the pages in use at its start, and so
// may all that working copies keep aside in temporary files (what a sort spills, the tables behind DISTINCT), past
// which a write fails with SqlFullError; at its end every TEMP table, view, index and trigger that was made meanwhile
// is dropped, whether the work went well or not. For the statements of someone else's file, such as a report template:
// what they make must neither fill the disk nor outlive them.
class SqlTempScope
{
public:
    // 0 or less leaves the size unbounded.
    SqlTempScope(SqlDatabase& database, std::int64_t mostBytes);
    ~SqlTempScope();
    Q_DISABLE_COPY_MOVE(SqlTempScope)

private:
    struct SchemaObject
    {
        QString type;
        QString name;
        bool operator==(const SchemaObject&) const = default;
    };

    std::vector<SchemaObject> TempObjects();
    void DropMadeObjects();

    SqlDatabase& m_database;
    std::vector<SchemaObject> m_objectsBefore;
    std::int64_t m_usualMaxPages = 0;
    std::int64_t m_outerMostBytes;
    std::int64_t m_outerMostFileBytes = 0;
};

// While it lives, SQLite may hold at most a number of bytes in all: an allocation beyond fails the statement that asked
// with SqlMemoryError. It counts what SQLite holds for every connection of the process, as SqlMemoryInUse does.
class SqlMemoryBound
{
public:
    explicit SqlMemoryBound(std::int64_t mostBytes);
    ~SqlMemoryBound();
    Q_DISABLE_COPY_MOVE(SqlMemoryBound)

    // Moves the bound, as what else the work holds grows.
    void SetMostBytes(std::int64_t mostBytes);
    // Whether SQLite holds so much that the largest request since the start would be refused. Some functions, such
    // as group_concat, go on without the memory they were refused, and an endless query would never end.
    bool IsReached() const;

private:
    std::int64_t m_usualHardLimit;
    std::int64_t m_usualSoftLimit;
    std::int64_t m_limit = 0;
};

// While it lives, the connection keeps only a small page cache, which starts empty and is given back at its end. For
// work that reads each page about once, such as loading the tables or checking the whole file: a large cache would
// only fill up, at the highest need of memory.
class SqlPassingCache
{
public:
    explicit SqlPassingCache(SqlDatabase& database);
    ~SqlPassingCache();
    Q_DISABLE_COPY_MOVE(SqlPassingCache)

private:
    SqlDatabase& m_database;
    std::int64_t m_usualSize;
};

// While it lives, what a transaction would need to undo its changes goes to a file beside the database, which is gone
// again at the commit or rollback, instead of into memory. For writing much of a working database at once, where a
// journal in memory would grow as large as what is written.
class SqlDiskJournal
{
public:
    explicit SqlDiskJournal(SqlDatabase& database);
    ~SqlDiskJournal();
    Q_DISABLE_COPY_MOVE(SqlDiskJournal)

private:
    SqlDatabase& m_database;
    QString m_usualMode;
};

// The memory that SQLite holds for all connections of the process, in bytes.
std::int64_t SqlMemoryInUse();

// While it lives, running statements ask the function now and then; when it says true they end by throwing Abort.
class SqlCancelGuard
{
public:
    // Steps of SQLite's machine between two questions: well under a millisecond.
    static constexpr int kStepsPerQuestion = 10'000;

    SqlCancelGuard(SqlDatabase& database, std::function<bool()> isCancelled);
    ~SqlCancelGuard();
    Q_DISABLE_COPY_MOVE(SqlCancelGuard)

private:
    void Install();

    SqlDatabase& m_database;
    std::function<bool()> m_previous;
};

} // namespace kovalt
