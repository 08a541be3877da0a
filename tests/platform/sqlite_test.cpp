/*
 * Runs a SQLite wrapper through real statements and checks what callers can rely on: value types,
 * rounding, nesting of transactions, limits on templates, and bounds on temporary files and
 * memory. The fixture gives each test a new connection with a one-row Bills table, and tests that
 * need a file open further databases in the fixture's home directory. Much of the behaviour comes
 * from guard objects that act from construction to destruction, so the inner blocks are part of
 * the tests: the checks after a closing brace show that the guard has put things back. Memory
 * checks compare SqlMemoryInUse with a figure taken earlier in the same test.
 */
#include "platform/errors.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QFile>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// GoogleTest builds this anew for each test, so every test starts with exactly one bill, and the
// counts below build on that 1.
class Sqlite : public HomeFixture
{
protected:
    // The trailing comment leaves text after the last semicolon that holds no statement; a script
    // ending so must still be accepted.
    Sqlite() { db.ExecuteScript(u"CREATE TABLE Bills (ID INTEGER); INSERT INTO Bills VALUES (1); -- done"); }

    int BillCount() { return db.QueryValue(u"SELECT count(*) FROM Bills").ToInt(); }
    // Bills has no unique key, so repeated calls each add a row with ID 2; the tests look at the
    // count only.
    void AddBill() { db.Execute(u"INSERT INTO Bills VALUES (?)", {2}); }

    SqlDatabase db;
};

TEST_F(Sqlite, ValuesComeBackWithTheirDeclaredTypes)
{
    // These are values that are easily changed in storage: 2.0 could return as an integer, "007"
    // as 7, and a null must keep its type. The large amount has 16 digits; doubles near 2e11 lie
    // about 0.00003 apart, still finer than its last place of 0.0001. The bytes need their
    // explicit length, as they begin with a zero byte.
    const std::pair<SqlType, Variant> cases[] = {
        {SqlType::Boolean, true},    {SqlType::Integer, -7},
        {SqlType::Float, 2.0},       {SqlType::Currency, 199'999'999'999.9999_yuan},
        {SqlType::Currency, 7_yuan}, {SqlType::Currency, {}},
        {SqlType::Decimal, 0.1},     {SqlType::DateTime, DateTime(42370)},
        {SqlType::Text, u"路'基"},   {SqlType::Text, QString()},
        {SqlType::Memo, "007"},      {SqlType::Bytes, QByteArray("\0\1", 2)},
    };
    for (const auto& [type, value] : cases) {
        // The table is made anew for each case because the declared type belongs to the column,
        // and the value has to come back by it.
        db.ExecuteScript(u"DROP TABLE IF EXISTS T; CREATE TABLE T (V %1)"_s.arg(SqlTypeDeclaration(type)));
        EXPECT_EQ(db.Execute(u"INSERT INTO T VALUES (?)", {value}), 1);
        const Variant read = db.QueryValue(u"SELECT V FROM T");
        EXPECT_EQ(read, value);
        // Checked apart from the value, so that a number returning as another numeric type shows
        // even where the two compare equal.
        EXPECT_EQ(read.GetType(), value.GetType());
        // The table was created as T and is asked for as t: the lookup must ignore case.
        EXPECT_EQ(SqlTypeOf(db.Columns(u"t").at(0).declaredType), type);
    }
}

// How a loader reads a row: each cell once, as its field's kind.
TEST_F(Sqlite, ACellReadsAsItsFieldAsks)
{
    // Columns count from 0. The NULL at 0 and the 0 at 6 both read as the number 0, so only IsNull
    // tells them apart.
    SqlStatement row = db.Prepare(u"SELECT NULL, 2.5, 3.5, 'x', 12.0, 9e999, 0");
    ASSERT_TRUE(row.Step());
    EXPECT_TRUE(row.CellAt(0).IsNull());
    EXPECT_EQ(row.CellAt(0).ToInt(), 0);
    EXPECT_TRUE(row.CellAt(0).Utf8().isEmpty());
    EXPECT_FALSE(row.CellAt(6).IsNull());
    // Fractions read as whole numbers round half to even.
    EXPECT_EQ(row.CellAt(1).ToInt64(), 2);
    // Two ties are needed: rounding half up would turn 2.5 into 3, and cutting off the fraction
    // would turn 3.5 into 3.
    EXPECT_EQ(row.CellAt(2).ToInt(), 4);
    EXPECT_EQ(row.CellAt(1).ToCurrency(), 2.5_yuan);
    EXPECT_EQ(row.CellAt(3).Utf8(), "x");
    EXPECT_EQ(row.CellAt(4).Utf8(), "12.0");
    EXPECT_TRUE(row.CellAt(4).ToBool());
    EXPECT_FALSE(row.CellAt(6).ToBool());
    // 9e999 is beyond the range of a double and SQLite reads it as infinity, which must raise an
    // error and not reach a calculation.
    EXPECT_THROW(row.CellAt(5).ToDouble(), ArithmeticError);
    EXPECT_EQ(row.IntAt(2), 4);
}

// Reading a number as text converts the value that SQLite holds; its kind, and what it reads as, stay.
TEST_F(Sqlite, ACellReadAsTextKeepsItsNumber)
{
    SqlStatement row = db.Prepare(u"SELECT 2.5, 7, '3.5'");
    ASSERT_TRUE(row.Step());
    // The same cell is kept for both reads, and the text is asked for first, so the number is read
    // after the conversion.
    const SqlCell fraction = row.CellAt(0);
    EXPECT_EQ(fraction.Utf8(), "2.5");
    EXPECT_EQ(fraction.ToInt64(), 2);
    EXPECT_EQ(row.StorageAt(0), SqlStorage::Float);
    const SqlCell whole = row.CellAt(1);
    EXPECT_EQ(whole.Utf8(), "7");
    EXPECT_EQ(whole.ToDouble(), 7);
    EXPECT_EQ(row.StorageAt(1), SqlStorage::Integer);
    // A text that reads as a number stays a text.
    EXPECT_EQ(row.CellAt(2).ToDouble(), 3.5);
    EXPECT_EQ(row.CellAt(2).Utf8(), "3.5");
    EXPECT_EQ(row.StorageAt(2), SqlStorage::Text);
}

TEST_F(Sqlite, AmountsDivideAndRoundAsMoney)
{
    // The script inserts a whole 5. SQLite divides two integers without a fraction, 5 / 2 = 2, so
    // the 2.5 below needs the column's declared type to hold the 5 as a floating-point number.
    db.ExecuteScript(u"CREATE TABLE T (V %1); INSERT INTO T VALUES (5)"_s.arg(SqlTypeDeclaration(SqlType::Currency)));
    EXPECT_EQ(db.QueryValue(u"SELECT V / 2 FROM T"), Variant(2.5));
    // SQLite's built-in round would give 3 here; the connection must round half to even, 2.5 to 2.
    EXPECT_EQ(db.QueryValue(u"SELECT round(V / 2) FROM T"), Variant(2));
    // 0.125 is exact in binary, so this is a true tie and goes to the even 0.12. The changing case
    // of the function name must make no difference.
    EXPECT_EQ(db.QueryValue(u"SELECT Round(0.125, 2)"), Variant(0.12));
    EXPECT_TRUE(db.QueryValue(u"SELECT ROUND(NULL, 2)").IsNull());
    EXPECT_THROW(db.Execute(u"INSERT INTO T VALUES (?)", {HUGE_VAL}), ArithmeticError);
}

TEST_F(Sqlite, TransactionsNestAndRollBackUnlessCommitted)
{
    {
        // From 1 bill, the outer transaction adds one and the inner another. The inner ends
        // uncommitted and takes back its own row alone, so the outer commits 2.
        SqlTransaction outer(db);
        AddBill();
        {
            const SqlTransaction inner(db);
            AddBill();
        }
        outer.Commit();
    }
    EXPECT_EQ(BillCount(), 2);
    {
        // The reverse case: the inner commit is only provisional. Locals are destroyed in reverse
        // order, so inner ends first and the uncommitted outer then undoes its row as well.
        const SqlTransaction outer(db);
        SqlTransaction inner(db);
        AddBill();
        inner.Commit();
    }
    EXPECT_EQ(BillCount(), 2);
    EXPECT_FALSE(db.InTransaction());
}

TEST_F(Sqlite, TemplatesWriteOnlyTemporaryTablesOfTheirOwnNames)
{
    db.ExecuteScript(u"CREATE VIEW Priced AS SELECT ID FROM Bills");
    {
        const SqlSandbox sandbox(db);
        // W and U are dropped again but V is left, because the refused ALTER statements and the
        // check of TempTableNames below need it.
        EXPECT_NO_THROW(db.ExecuteScript(
            u"CREATE TEMP TABLE W AS SELECT * FROM Bills; CREATE INDEX I ON W (ID); UPDATE W SET ID = 5;"
            "DELETE FROM W; DROP TABLE W; CREATE TABLE temp.V (A); CREATE TEMP VIEW U AS SELECT A FROM V; DROP VIEW "
            "U"));
        // SQLite looks up an unqualified name among temporary objects before the main database. A
        // temporary Bills would therefore answer later queries for Bills, which is why creating
        // one is refused in any spelling or case.
        const QString refused[] = {
            u"DELETE FROM Bills"_s,
            u"UPDATE Bills SET ID = 2"_s,
            u"DROP TABLE Bills"_s,
            u"CREATE TABLE N (A)"_s,
            u"CREATE INDEX J ON Bills (ID)"_s,
            u"ALTER TABLE Bills RENAME TO B"_s,
            // Each would stand in for the database's own table or view.
            u"CREATE TEMP TABLE Bills AS SELECT * FROM main.Bills"_s,
            u"CREATE TEMP TABLE \"BILLS\" (ID)"_s,
            u"CREATE TABLE temp.bills (ID)"_s,
            u"CREATE TEMP VIEW Bills AS SELECT 7 AS ID"_s,
            u"CREATE VIEW temp.Priced AS SELECT 7 AS ID"_s,
            // SQLite does not tell the new name.
            u"ALTER TABLE V RENAME TO Bills"_s,
            u"ALTER TABLE V ADD COLUMN B"_s,
            u"PRAGMA user_version = 3"_s,
            u"BEGIN"_s,
            u"CREATE TEMP TRIGGER G AFTER INSERT ON Bills BEGIN DELETE FROM Bills; END"_s,
            u"ATTACH '%1' AS other"_s.arg(HomePath(u"out"_s)),
            u"VACUUM INTO '%1'"_s.arg(HomePath(u"out"_s)),
        };
        for (const QString& sql : refused) {
            // The message is matched too, so a statement that fails for another reason, such as a
            // mistake in its SQL, does not pass as refused.
            EXPECT_THAT([&] { db.Execute(sql); }, ThrowsMessage<SqlError>(HasSubstr("不被允许"))) << sql.toStdString();
        }
        // Looking up the schema must keep working while the sandbox is in force.
        EXPECT_TRUE(db.ColumnExists(u"bills", u"id"));
    }
    // The sandbox limits statements but does not clean up: V outlives it. Ordinary writes work
    // again afterwards, and 1 + 1 = 2 bills shows that no refused statement changed the table.
    EXPECT_EQ(db.TempTableNames(), QStringList{u"V"_s});
    EXPECT_FALSE(QFile::exists(HomePath(u"out"_s)));
    AddBill();
    EXPECT_EQ(BillCount(), 2);
}

TEST_F(Sqlite, WhatATempScopeSawMadeIsGoneAtItsEndAndItsGrowthIsBounded)
{
    constexpr std::int64_t kKilobyte = 1024;
    // A working copy keeps its TEMP tables in a file, other connections in memory.
    SqlDatabase working(HomePath(u"working.db"_s), SqlDatabase::Mode::Working);
    for (SqlDatabase* database : {&db, &working}) {
        SCOPED_TRACE(database->Path().toStdString());
        // sqlite_temp_master lists tables, indexes, views and triggers alike; sorting in the
        // subquery gives the joined names a fixed order.
        const auto tempObjects = [database] {
            return database
                ->QueryValue(u"SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_temp_master ORDER BY name)")
                .ToString();
        };
        database->ExecuteScript(u"CREATE TEMP TABLE Kept (A, B); INSERT INTO Kept VALUES (1, zeroblob(2000000))");
        {
            // Kept already takes about 1953 KB, so with the 1024 KB of growth the limit is near
            // 2977 KB. Once Kept is emptied, 2900 KB fits in Made, 200 KB more does not, and 4000
            // KB fails even with Made empty.
            const SqlTempScope scope(*database, 1024 * kKilobyte);
            EXPECT_EQ(database->MostTempBytes(), 1024 * kKilobyte);
            database->ExecuteScript(u"CREATE TEMP TABLE Made (B); CREATE INDEX temp.OnKept ON Kept (A);"
                                    "CREATE TEMP VIEW Seen AS SELECT B FROM Made;"
                                    "CREATE TEMP TRIGGER Told AFTER INSERT ON Made BEGIN SELECT 1; END");
            // The file may hold the pages in use at the start and the bound: what Kept gives up may be used again.
            database->ExecuteScript(u"DELETE FROM Kept");
            EXPECT_NO_THROW(database->Execute(u"INSERT INTO Made VALUES (zeroblob(2900 * 1024))"));
            EXPECT_THROW(database->Execute(u"INSERT INTO Made VALUES (zeroblob(200 * 1024))"), SqlFullError);
            database->Execute(u"DELETE FROM Made");
            EXPECT_THROW(database->Execute(u"INSERT INTO Made VALUES (zeroblob(4000 * 1024))"), SqlFullError);
            EXPECT_EQ(tempObjects(), u"Kept Made OnKept Seen Told"_s);
        }
        // OnKept goes too, although its table was there before: the scope removes each object made
        // during it, not just tables.
        EXPECT_EQ(tempObjects(), u"Kept"_s);
        // Zero stands for no bound, and the insert of 8000 KB that follows would fail if the old
        // one still held.
        EXPECT_EQ(database->MostTempBytes(), 0);
        EXPECT_NO_THROW(database->Execute(u"INSERT INTO Kept VALUES (2, zeroblob(8000 * 1024))"));
    }
}

TEST_F(Sqlite, WhatAWorkingCopyKeepsAsideForASortOrDistinctIsBoundedByATempScope)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    // About 40 MB of rows, more than the working copy's cache, so that sorting them or telling them apart goes to disk.
    SqlDatabase working(HomePath(u"working.db"_s), SqlDatabase::Mode::Working);
    // The given SELECT is placed inside the statement that defines N, so it can draw its 40,000
    // rows from N.
    const auto count = [&working](const char* rows) {
        return working
            .QueryValue(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N LIMIT 40000) "
                        "SELECT count(*) FROM (%1)"_s.arg(QLatin1StringView(rows)))
            .ToInt();
    };
    constexpr const char* kSorted = "SELECT randomblob(1000) AS B FROM N ORDER BY B";
    constexpr const char* kDistinct = "SELECT DISTINCT randomblob(1000) FROM N";
    {
        const SqlTempScope scope(working, 4 * kMegabyte);
        EXPECT_THROW(count(kSorted), SqlFullError);
        EXPECT_THROW(count(kDistinct), SqlFullError);
    }
    {
        const SqlTempScope scope(working, 200 * kMegabyte);
        EXPECT_EQ(count(kSorted), 40'000);
    }
    // Random blobs of 1000 bytes do not repeat in practice, so DISTINCT keeps every row and has to
    // remember about 40 MB. With no scope left, that is allowed.
    EXPECT_EQ(count(kDistinct), 40'000);
}

TEST_F(Sqlite, ATempScopeCountsTheFilesOfItsOwnWorkingCopyAlone)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    SqlDatabase report(HomePath(u"report.db"_s), SqlDatabase::Mode::Working);
    SqlDatabase other(HomePath(u"other.db"_s), SqlDatabase::Mode::Working);
    // About 40 MB of rows, more than a working copy's cache holds.
    const QString sortedCount = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N LIMIT 40000) "
                                "SELECT count(*) FROM (SELECT randomblob(1000) AS B FROM N ORDER BY B)"_s;
    // These 8000 KB exceed the report's 4 MB by themselves, so counting the other copy's files by
    // mistake would show.
    other.ExecuteScript(u"CREATE TEMP TABLE Kept (B); INSERT INTO Kept VALUES (zeroblob(8000 * 1024))");
    const SqlTempScope scope(report, 4 * kMegabyte);
    // The other copy's files, and what they grow by while the report runs, are none of the report's.
    EXPECT_EQ(other.QueryValue(sortedCount).ToInt(), 40'000);
    EXPECT_NO_THROW(other.Execute(u"INSERT INTO Kept VALUES (zeroblob(8000 * 1024))"));
    EXPECT_THROW(report.QueryValue(sortedCount), SqlFullError);
    other.Execute(u"DELETE FROM Kept");
    EXPECT_THROW(report.QueryValue(sortedCount), SqlFullError);
}

TEST_F(Sqlite, AMemoryBoundRefusesTheAllocationThatWouldPassIt)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const auto length = [this](const char* value) {
        return db.QueryValue(u"SELECT length(%1)"_s.arg(QLatin1StringView(value))).ToInt64();
    };
    {
        // The bound is an absolute figure for SQLite's memory, so what is already in use is added
        // to leave 16 MB of room.
        const SqlMemoryBound bound(SqlMemoryInUse() + 16 * kMegabyte);
        EXPECT_EQ(length("printf('%.*c', 4000000, 'x')"), 4'000'000);
        EXPECT_FALSE(bound.IsReached());
        EXPECT_THROW(length("printf('%.*c', 64000000, 'x')"), SqlMemoryError);
        EXPECT_TRUE(bound.IsReached());
        // Joining a byte forces SQLite to build the blob, whose length it could otherwise tell
        // without allocating it. The result stays just under SQLite's default limit of a billion
        // bytes, so it is memory that runs out and not the length limit.
        EXPECT_THROW(length("zeroblob(999999000) || x'00'"), SqlMemoryError);
        EXPECT_EQ(BillCount(), 1);
    }
    // Twice the room that the bound left, so this succeeds only if the bound ended with its block.
    EXPECT_EQ(length("printf('%.*c', 32000000, 'x')"), 32'000'000);
}

TEST_F(Sqlite, AnEndlessQueryCanBeCancelled)
{
    int asked = 0;
    // The query has no end of its own, so it stops only when the callback returns true. The first
    // two answers let it go on, and after the third the callback returns false again, which lets
    // BillCount run while the guard still lives.
    const SqlCancelGuard guard(db, [&asked] { return ++asked == 3; });
    EXPECT_THROW(db.QueryValue(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N) SELECT max(I) FROM N"),
                 Abort);
    EXPECT_EQ(BillCount(), 1);
}

TEST_F(Sqlite, AWorkingCopySortsMoreThanItsCacheOutsideMemory)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    // About 60 MB of rows, four times the working copy's cache.
    SqlDatabase working(HomePath(u"working.db"_s), SqlDatabase::Mode::Working);
    working.ExecuteScript(u"CREATE TABLE Lines (Name TEXT); "
                          "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N LIMIT 300000) "
                          "INSERT INTO Lines SELECT hex(randomblob(100)) FROM N");

    // Taken after the table is filled, so pages already cached do not count towards the sort.
    const std::int64_t before = SqlMemoryInUse();
    std::int64_t most = 0;
    int rows = 0;
    SqlStatement sorted = working.Prepare(u"SELECT Name FROM Lines ORDER BY Name");
    while (sorted.Step()) {
        ++rows;
        most = std::max(most, SqlMemoryInUse() - before);
    }
    EXPECT_EQ(rows, 300'000);
    EXPECT_LT(most, 40 * kMegabyte);
}

TEST_F(Sqlite, APassingCacheHoldsLittleWhileItLivesAndTheUsualCacheReturnsAfter)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    // About 9 MB of rows: the working copy's usual cache would keep them all.
    SqlDatabase working(HomePath(u"working.db"_s), SqlDatabase::Mode::Working);
    // shrink_memory empties the cache after the fill; otherwise the starting figure would include
    // these pages and the growth expected at the end would not appear.
    working.ExecuteScript(u"CREATE TABLE Lines (Name TEXT); "
                          "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N LIMIT 40000) "
                          "INSERT INTO Lines SELECT hex(randomblob(100)) FROM N; PRAGMA shrink_memory");
    const Variant usualSize = working.QueryValue(u"PRAGMA cache_size");
    const auto readAll = [&] { return working.QueryValue(u"SELECT count(*) FROM Lines WHERE Name <> ''").ToInt(); };

    const std::int64_t before = SqlMemoryInUse();
    {
        const SqlPassingCache passing(working);
        EXPECT_EQ(readAll(), 40'000);
        EXPECT_LT(SqlMemoryInUse() - before, 2 * kMegabyte);
    }
    EXPECT_LT(SqlMemoryInUse() - before, kMegabyte);
    EXPECT_EQ(working.QueryValue(u"PRAGMA cache_size"), usualSize);
    EXPECT_EQ(readAll(), 40'000);
    // The setting alone would not prove much: this shows that the pages are really kept again
    // after a read.
    EXPECT_GT(SqlMemoryInUse() - before, 6 * kMegabyte);
}

TEST_F(Sqlite, AJournalOnDiskUndoesAFailedWriteAndHoldsNoMemory)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const QString path = HomePath(u"working.db"_s);
    SqlDatabase working(path, SqlDatabase::Mode::Working);
    working.ExecuteScript(u"CREATE TABLE Lines (Name TEXT); "
                          "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N LIMIT 40000) "
                          "INSERT INTO Lines SELECT hex(randomblob(100)) FROM N; PRAGMA shrink_memory");
    const Variant before = working.QueryValue(u"SELECT group_concat(Name) FROM Lines");
    // The added 'x' changes every row, even a name made of digits only, which lower would leave as
    // it is.
    const auto rewriteAll = [&] { working.Execute(u"UPDATE Lines SET Name = lower(Name) || 'x'"); };

    std::int64_t most = 0;
    {
        // Both guards are needed for a low figure: one keeps the changed pages from filling the
        // cache, the other keeps their old contents out of memory.
        const SqlPassingCache passing(working);
        const SqlDiskJournal journal(working);
        EXPECT_EQ(working.QueryValue(u"PRAGMA journal_mode"), u"delete"_s);
        const std::int64_t start = SqlMemoryInUse();
        try {
            // Declared inside the try block, so the exception rolls it back while the journal on
            // disk is still in force; the guards end after that.
            SqlTransaction transaction(working);
            rewriteAll(); // about 9 MB of pages, each kept as it was until the end
            // Measured before the throw, while the transaction is open and its journal still holds
            // the old pages.
            most = SqlMemoryInUse() - start;
            throw FileError(u"磁盘空间不足"_s);
        } catch (const FileError&) {
        }
    }
    EXPECT_LT(most, 3 * kMegabyte);
    EXPECT_EQ(working.QueryValue(u"SELECT group_concat(Name) FROM Lines"), before);
    EXPECT_TRUE(working.IsIntact());
    EXPECT_FALSE(QFile::exists(path + u"-journal"_s));
    EXPECT_EQ(working.QueryValue(u"PRAGMA journal_mode"), u"memory"_s);

    // Without it the journal of the same write is in memory.
    SqlTransaction transaction(working);
    const std::int64_t start = SqlMemoryInUse();
    rewriteAll();
    EXPECT_GT(SqlMemoryInUse() - start, 6 * kMegabyte);
}

TEST_F(Sqlite, RefusesWhatIsNoDatabaseOrNotOneStatement)
{
    using Mode = SqlDatabase::Mode;
    // ReadWrite does not create a missing file, whereas the tests above let Working create theirs.
    EXPECT_THROW(SqlDatabase(HomePath(u"missing"_s), Mode::ReadWrite), SqlError);
    EXPECT_THROW(SqlDatabase(WriteHomeFile(u"text"_s, QByteArray(2000, 'x')), Mode::Working), SqlError);
    EXPECT_THROW(db.Execute(u"SELECT 1; DELETE FROM Bills"), SqlError);
    // SQLite may take an unknown name in double quotes for a text, and the query would then
    // succeed. The quoted name must stay a column name, backtick included, so that a wrong one
    // fails.
    EXPECT_THROW(db.Prepare(u"SELECT %1 FROM Bills"_s.arg(QuoteIdentifier(u"no`such"))), SqlError);

    // The serialized bytes are written out unchanged and must open as a complete database, here
    // under a name outside ASCII.
    SqlDatabase copy(WriteHomeFile(u"副本"_s, db.Serialize()), Mode::ReadOnly);
    EXPECT_TRUE(copy.IsIntact());
    EXPECT_EQ(copy.TableNames(), QStringList{u"Bills"_s});
    EXPECT_THROW(copy.Execute(u"DELETE FROM Bills"), SqlError);
}

} // namespace
} // namespace kovalt
