/*
 * Loads SQLite tables into datasets, edits the records, saves, and reads the result back with
 * plain SQL. The fixture creates the project schema and three bills and opens a record table on
 * them; tests then change keys, provoke failures or alter the database behind the dataset's back.
 * The rule checked throughout is that a failed save leaves the rows as they were and keeps the
 * changes for another try. Undo across a save, property tables and the rewriting of unchanged rows
 * are covered with the same fixture.
 */
#include "data/archive/archive_fixture.h"

#include "data/dataset/record_table.h"
#include "data/history/operation_manager.h"
#include "data/provider/property_table.h"
#include "data/provider/row_refill.h"
#include "data/provider/table_provider.h"
#include "data/schema/schemas.h"

namespace kovalt {
namespace {

// The names and types here become the record's accessors and its Col constants. Code is left out
// although the stored bills have one, which lets the tests see that saving keeps a column the
// record does not know.
#define KOVALT_STORED_BILL_COLUMNS(COLUMN, TWINS)                                                                      \
    COLUMN(ID, Integer)                                                                                                \
    COLUMN(Name, WideString)                                                                                           \
    COLUMN(TotalPrice, BCD)                                                                                            \
    COLUMN(Quantity, FMTBcd)                                                                                           \
    COLUMN(MemoStr, Memo)                                                                                              \
    COLUMN(Locked, Boolean)

class StoredBill : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_STORED_BILL_COLUMNS)
};

class TableProvider : public ArchiveFixture
{
protected:
    TableProvider()
    {
        CreateTables(database, ProjectSchema());
        // Inserted out of order on purpose: the tests count on loading by ID, so GetRecord(0) is
        // bill 1 with the name "a".
        database.Execute(u"INSERT INTO Bills (ID, Name, Code) VALUES (3, 'c', 'C'), (1, 'a', 'A'), (2, 'b', 'B')");
        OpenTable(bills, database, u"Bills"_s);
    }

    // Shows what is really stored, past any dataset: the expression is worked out for each row in
    // rowid order and the results are joined with blanks, as in "1x 4d 5b" for ID || Name. Both
    // arguments go into the statement as they are.
    QString Stored(QStringView expression, QStringView table = u"Bills")
    {
        const QString sql = u"SELECT group_concat(x, ' ') FROM (SELECT %1 AS x FROM %2 ORDER BY rowid)"_s;
        return database.QueryValue(sql.arg(expression, table)).ToString();
    }

    void AddBill(int id, const QString& name)
    {
        bills.AddRecord([&](StoredBill& bill) {
            bill.SetID(id);
            bill.SetName(name);
        });
    }

    SqlDatabase database;
    RecordTable<StoredBill> bills{u"Bills"_s};
};

TEST_F(TableProvider, ValuesComeBackUnchangedAfterSaveAndOpen)
{
    const std::optional<Currency> amounts[] = {std::nullopt, Currency(), Currency::FromRaw(1),
                                               Currency::FromRaw(1999999999999999),
                                               Currency::FromRaw(-1999999999999999)};
    // Quotes, a semicolon and characters beyond ASCII would spoil a statement that had the text
    // pasted into it.
    const QString text = u"桥'A\";×m³㎡"_s;
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    OpenTable(bills, file.GetConnection(), u"Bills"_s);
    bills.DeleteAll();
    for (const auto& amount : amounts) {
        bills.AddRecord([&](StoredBill& bill) {
            // The IDs rise with the count, so after loading, row n again belongs to amounts[n].
            bill.SetID(bills.RecordCount());
            // Leaves everything but the ID unset; row 0 later shows that null comes back as null
            // and not as zero.
            if (!amount)
                return;
            bill.SetTotalPrice(*amount);
            bill.SetName(text);
            bill.SetQuantity(1234.56789012345);
            // Has to stay text: read as a number it would come back as 7.
            bill.SetMemoStr(u"007"_s);
        });
    }
    bills.Save();
    ASSERT_TRUE(file.SaveChecked() && file.Close() && file.OpenFile());

    OpenTable(bills, file.GetConnection(), u"Bills"_s);
    ASSERT_EQ(bills.RecordCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const StoredBill& bill = *bills.GetRecord(row);
        EXPECT_EQ(bill.IsNull(StoredBill::Col::TotalPrice), row == 0);
        EXPECT_EQ(bill.TotalPrice(), amounts[row].value_or(Currency()));
        EXPECT_EQ(bill.Name(), row == 0 ? QString() : text);
        EXPECT_EQ(bill.Quantity(), row == 0 ? 0 : 1234.56789012345);
        EXPECT_EQ(bill.MemoStr(), row == 0 ? QString() : u"007"_s);
    }
    // An unset name is stored as NULL, while an unset Locked gets 0.
    EXPECT_EQ(file.GetConnection().QueryValue(u"SELECT COUNT(*) FROM Bills WHERE Name IS NULL AND Locked = 0").ToInt(),
              1);
    EXPECT_FALSE(bills.HasChanges());
}

TEST_F(TableProvider, ATemporaryTableOfTheSameNameNeitherLoadsNorTakesTheChanges)
{
    // SQLite looks in the temporary schema first when a table is named without one, so loading and
    // saving must both name the main schema. The copy's names are all set to "f" to make a mix-up
    // visible.
    database.ExecuteScript(u"CREATE TEMP TABLE Bills AS SELECT * FROM main.Bills; UPDATE temp.Bills SET Name = 'f'");
    OpenTable(bills, database, u"Bills"_s);
    ASSERT_EQ(bills.RecordCount(), 3);
    EXPECT_EQ(bills.GetRecord(0)->Name(), u"a"_s);
    bills.GetRecord(0)->SetName(u"x"_s);
    bills.GetRecord(1)->SetID(5);
    bills.GetRecord(2)->Delete();
    AddBill(4, u"d"_s);
    bills.Save();
    EXPECT_EQ(Stored(u"ID || Name", u"main.Bills"), u"1x 4d 5b"_s);
    EXPECT_EQ(Stored(u"Name", u"temp.Bills"), u"f f f"_s);
}

TEST_F(TableProvider, RecordsMaySwapAndTakeOverKeys)
{
    // The new bill takes key 3 from the one deleted below, while bills 1 and 2 exchange theirs.
    // Written one by one in the order of editing, these changes would run into keys still in use.
    AddBill(3, u"d"_s);
    bills.GetRecord(0)->SetID(2);
    bills.GetRecord(1)->SetID(1);
    bills.GetRecord(1)->SetName(u"x"_s);
    bills.GetRecord(2)->Delete();
    bills.Save();
    // Codes travel with their bills: "a" keeps A under its new key 2. The new bill 3 has no code,
    // so it did not inherit the deleted row.
    EXPECT_EQ(Stored(u"ID || Name || IFNULL(Code, '-')"), u"1xB 2aA 3d-"_s);

    // The record must by now be known under its new key 2, or this name would land on the wrong
    // row.
    bills.GetRecord(0)->SetName(u"y"_s);
    bills.Save();
    EXPECT_EQ(Stored(u"Name"), u"x y d"_s);
}

TEST_F(TableProvider, FailedSaveWritesNothingAndCanBeRepeated)
{
    bills.GetRecord(0)->Delete();
    // After the deletion position 0 is bill 2.
    bills.GetRecord(0)->SetName(u"x"_s);
    // Key 3 still belongs to "c", so the insert fails, and the deletion and the new name must be
    // undone with it.
    AddBill(3, u"d"_s);
    EXPECT_THROW(bills.Save(), ElmProvider);
    EXPECT_EQ(Stored(u"Name"), u"a b c"_s);

    bills.GetRecord(2)->Clear(StoredBill::Col::ID);
    EXPECT_THROW(bills.Save(), ElmProvider);
    bills.GetRecord(2)->SetID(4);
    // The earlier deletion and the new name are still pending and are written along with the
    // corrected bill.
    bills.Save();
    EXPECT_EQ(Stored(u"Name"), u"x c d"_s);
}

TEST_F(TableProvider, AFullDiskIsReportedWithoutTheStatement)
{
    // Capping the file at its present page count makes it unable to grow, and the 1990 long names
    // below cannot fit.
    database.Execute(u"PRAGMA max_page_count = "_s + database.QueryValue(u"PRAGMA page_count").ToString());
    for (int id = 10; id < 2000; ++id)
        AddBill(id, QString(200, u'长'));

    try {
        bills.Save();
        FAIL() << "the database cannot grow";
    } catch (const ElmProvider& error) {
        EXPECT_EQ(error.Message(), u"数据库错误：磁盘空间不足。"_s);
    }
    EXPECT_EQ(Stored(u"Name"), u"a b c"_s);
}

TEST_F(TableProvider, SkippedRecordStaysUnsavedAndItsRowStaysWhole)
{
    int questions = 0;
    // The first question is answered with false, which makes the save throw. From the second on
    // the answer is true, which skips the failing record and saves the others.
    BindTable(bills, database, u"Bills"_s).OnUpdateError = [&](const Error&) { return ++questions > 1; };
    bills.Open();
    // Key 3 is taken by a bill that stays, so this update fails on each save until the ID changes.
    bills.GetRecord(0)->SetID(3);
    bills.GetRecord(1)->SetName(u"x"_s);
    EXPECT_THROW(bills.Save(), ElmProvider);
    bills.Save();
    EXPECT_EQ(Stored(u"ID || Name"), u"1a 2x 3c"_s);
    // Only the skipped record is still changed; "x" has been saved and is not written again.
    EXPECT_EQ(bills.ChangedRecords(), RecordList{bills.GetRecord(0)});

    bills.GetRecord(0)->SetID(4);
    bills.Save();
    EXPECT_EQ(Stored(u"ID || Name"), u"2x 3c 4a"_s);
    EXPECT_EQ(questions, 2);
}

TEST_F(TableProvider, FailedCommitKeepsTheChanges)
{
    // A deferred foreign key is checked at commit, so the deletion itself succeeds and the failure
    // comes only at the very end.
    database.ExecuteScript(u"PRAGMA foreign_keys = ON; CREATE TABLE Link (Bill REFERENCES Bills DEFERRABLE INITIALLY "
                           u"DEFERRED); INSERT INTO Link VALUES (1)");
    bills.GetRecord(0)->Delete();
    EXPECT_THROW(bills.Save(), ElmProvider);
    database.Execute(u"DELETE FROM Link");
    // Works only if the failed commit left the deletion marked as unsaved.
    bills.Save();
    EXPECT_EQ(Stored(u"Name"), u"b c"_s);
}

TEST_F(TableProvider, VanishedRowFailsAnUpdateButNotADelete)
{
    database.Execute(u"DELETE FROM Bills WHERE ID = 1");
    bills.GetRecord(0)->SetName(u"x"_s);
    // An update that finds no row would lose the user's change, so it is an error. Deleting a row
    // that is already gone has reached its goal.
    EXPECT_THROW(bills.Save(), ElmProvider);
    bills.GetRecord(0)->Delete();
    EXPECT_NO_THROW(bills.Save());
}

TEST_F(TableProvider, EqualRowsWithoutAKeyAreToldApartEvenAfterCompacting)
{
    // Three identical rows in a table without a key: a search by values would find them all, so
    // each record needs another way to its own row.
    database.Execute(u"INSERT INTO FeeOthers (Tax) VALUES (0.1 + 0.2), (0.1 + 0.2), (0.1 + 0.2)");
    TlmDataSet rates(u"FeeOthers"_s);
    OpenTable(rates, database, u"FeeOthers"_s);
    ASSERT_EQ(rates.FieldCount(), 6);
    rates.DeleteAt(0);
    rates.AddRecord()->ValueByName(u"Tax").SetAsFloat(1);
    rates.Save();
    database.Compact();

    // After the deletion and the addition the rows are 0.3, 0.3 and 1. Changing the first and the
    // last must leave the equal one between them alone, even though the database was compacted
    // since loading.
    rates.GetRecord(0)->ValueByName(u"Tax").SetAsFloat(9);
    rates.GetRecord(2)->ValueByName(u"Tax").SetAsFloat(2);
    rates.Save();
    EXPECT_EQ(Stored(u"Tax", u"FeeOthers"), u"9.0 0.3 2.0"_s);
}

TEST_F(TableProvider, UndoAcrossASaveIsSavedToo)
{
    TlmOperationManager history;
    history.AddDataSet(bills);
    {
        const UndoStep step(history, u"编辑"_s);
        bills.GetRecord(0)->Delete();
        bills.GetRecord(0)->SetName(u"x"_s);
        AddBill(4, u"d"_s);
    }
    bills.Save();
    // The step is already in storage, so undoing it has to create new pending changes: bring back
    // row 1, rename row 2 and delete row 4.
    history.Undo();
    bills.Save();
    EXPECT_EQ(Stored(u"ID || Name"), u"1a 2b 3c"_s);
}

TEST_F(TableProvider, LoadChecksFieldsAndAppliesTheFilter)
{
    bills.SetFilter(u"ID > 1"_s);
    bills.SetFiltered(true);
    EXPECT_EQ(bills.RecordCount(), 2);
    EXPECT_TRUE(bills.FindField(u"ID")->IsKey());
    // A table that does not fit the record's columns is refused on opening.
    EXPECT_THROW(OpenTable(bills, database, u"Place"_s), ElmProvider);

    TlmDataSet places;
    // Defined with another case and type; opening matches it to the table's column and takes type
    // and size from there.
    places.Fields().Add(u"name", FieldType::Integer).SetNeedProcessName(true);
    OpenTable(places, database, u"Place"_s);
    EXPECT_EQ(places.FindField(u"Name")->DataType(), FieldType::WideString);
    EXPECT_EQ(places.FindField(u"Name")->DataSize(), 128);
    {
        TlmMemoryProvider memory(u"Routes"_s);
        places.Close();
        // Passed by address, so the provider stays the caller's. When it goes out of scope first,
        // the dataset must end up closed and not hold a dangling pointer.
        places.SetProvider(&memory);
        places.Open();
        EXPECT_EQ(places.TableName(), u"Routes"_s);
    }
    EXPECT_FALSE(places.Active());
}

TEST_F(TableProvider, PropertiesAreStoredAsTextUnderUpperCaseNames)
{
    TKvPropertyTable properties(&database, u"ProjProperty"_s);
    properties.SetValue(u"author"_s, u"x");
    // The same property as "author", so it replaces the value in row 1 and adds no row.
    properties.SetValue(u"Author"_s, u"O'Neil");
    properties.SetValue(u"EditDate"_s, DateTime::FromDate({2024, 3, 5}, {9, 30}));
    properties.SetValue(u"Gone"_s, 1);
    properties.SetValue(u"IsAlone"_s, true);
    // Setting an empty value removes the property. It had ID 3, hence the gap between 2 and 4 in
    // the stored rows.
    properties.SetValue(u"gone"_s, {});
    EXPECT_EQ(Stored(u"ID || Name || '=' || ItemValue", u"ProjProperty"),
              u"1AUTHOR=O'Neil 2EDITDATE=2024-03-05 4ISALONE=True"_s);
    EXPECT_TRUE(properties.GetValue(u"Gone"_s).IsNull());
    EXPECT_TRUE(properties.Exists(u"isalone"_s));
    EXPECT_THROW(properties.Exists(u" "_s), Error);

    properties.SetTableName(u"ProjFloatProperty"_s);
    properties.SetValue(u"Rate"_s, 0.03);
    EXPECT_EQ(properties.GetValue(u"Rate"_s).GetType(), Variant::Type::Float);
    TKvOleProperty blobs(&database, u"ProjOleProperty"_s);
    // The length is given because the first byte is zero and would otherwise end the array.
    blobs.SetValue(u"Picture"_s, QByteArray("\0\xff", 2));
    EXPECT_EQ(blobs.GetBytes(u"picture"_s), QByteArray("\0\xff", 2));
}

// Rows written again as they stand leave the table as it was, in whatever order they come; any difference, be it
// only null against 0 or the case of a letter, has them all written afresh.
TEST_F(TableProvider, RowsAreWrittenAfreshOnlyWhereTheyDiffer)
{
    struct Bill
    {
        int id;
        QString name;
        // Without a value the cell is left null, which must count as different from a total of 0.
        std::optional<Currency> total;
    };
    struct Case
    {
        const char* what;
        std::vector<Bill> rows;
        bool changes;
    };
    const Case cases[] = {
        {"the same rows in another order", {{2, u"b"_s}, {3, u"c"_s}, {1, u"a"_s}}, false},
        {"a name in capitals", {{1, u"A"_s}, {2, u"b"_s}, {3, u"c"_s}}, true},
        {"a total of 0 where there was none", {{1, u"a"_s, Currency()}, {2, u"b"_s}, {3, u"c"_s}}, true},
        {"a row fewer", {{1, u"a"_s}, {2, u"b"_s}}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        RefillRows(bills, [&](RecordTable<StoredBill>& table) {
            for (const Bill& row : test.rows) {
                table.AddRecord([&](StoredBill& bill) {
                    bill.SetID(row.id);
                    bill.SetName(row.name);
                    // The stored rows have 0 here, so a null left in the new ones would make every
                    // case look changed.
                    bill.SetLocked(false); // as the column's default has it
                    if (row.total)
                        bill.SetTotalPrice(*row.total);
                });
            }
        });
        EXPECT_EQ(bills.HasChanges(), test.changes);
        EXPECT_EQ(bills.RecordCount(), std::ssize(test.rows));
        // Drops the unsaved rows, so the next case again starts from the three stored bills.
        bills.Refresh();
    }
}

// A file whose properties are written again as they stand must not look changed.
TEST_F(TableProvider, APropertyIsWrittenOnlyWhenItsValueChanges)
{
    TKvPropertyTable properties(&database, u"ProjProperty"_s);
    properties.SetValue(u"Author"_s, u"li");
    // The connection's running count of changed rows shows a write even if it stores the same
    // value again.
    const std::int64_t written = database.TotalChanges();
    properties.SetValue(u"author"_s, u"li");
    EXPECT_EQ(database.TotalChanges(), written);
    properties.SetValue(u"Author"_s, u"Li");
    EXPECT_EQ(database.TotalChanges(), written + 1);
    EXPECT_EQ(properties.GetValue(u"Author"_s).ToString(), u"Li"_s);

    properties.SetTableName(u"ProjFloatProperty"_s);
    properties.SetValue(u"Rate"_s, 0.03);
    properties.SetValue(u"Rate"_s, 0.03);
    // One more than before: the first Rate was written, the equal second one was not.
    EXPECT_EQ(database.TotalChanges(), written + 2);
}

} // namespace
} // namespace kovalt
