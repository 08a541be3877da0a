/*
 * Checks what is left in a project, fee rate or unit price file once the owner's figures have been
 * stripped from it. The project tests share one path: the fixture puts a copy of the example in
 * the user folder, Edit plants values through the database connection and saves, the function
 * under test rewrites the file by its path, and Read opens the result afresh. Nothing is handed
 * over in memory, so what the checks see is what was really saved. OwnersFigures sweeps every
 * table for planted text and surviving amounts, so a table nobody thought of is covered too.
 */
#include "projects/packages/static_bills.h"

#include "data/archive/database_archivers.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/example_project.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QFile>
#include <QRegularExpression>

namespace kovalt {
namespace {

// A copy of the example's section in which the owner has locked bill 101 and left 102, with its rations, to the
// bidders.
class StaticBills : public HomeFixture
{
protected:
    // Bill 101 comes to 10 × 12.5 = 125 and bill 102 to 20 × 30 = 600. The fee, design and tender
    // columns get values other than 0 so that a cleared column can be told from one that was never
    // filled.
    StaticBills()
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
        QFile::copy(HomePath(u"例题/示例公路/示例清单标段.zvp"_s), Copy());
        QFile::setPermissions(Copy(), QFile::ReadOwner | QFile::WriteOwner);
        Edit([this](SqlDatabase& db) {
            db.ExecuteScript(
                u"UPDATE Bills SET Locked = 1, Quantity = 10, UnitPrice = 12.5, TotalPrice = 125, "
                "  BuildingFee = 7, HaveBookmark = 1, TenderUnitPrice = 12.5 WHERE Code = '101';"
                "UPDATE Bills SET Locked = 0, Quantity = 20, UnitPrice = 30, TotalPrice = 600, "
                "  RationTotalPrice = 600, IndirectFee = 3, BuildingFee = 9, RationBuildingFee = 9, "
                "  DesignPrice = 31, TenderBuildingFee = 9, TenderDesignPrice = 31 WHERE Code = '102';"
                "DELETE FROM RationCalcList WHERE BillsItemID = (SELECT ID FROM Bills WHERE Code = '102');"_s);
            // The script above has removed the rations the example had under bill 102, so the two
            // inserted below are its only ones. The next ID is read once and the offset keeps the
            // rows apart: with a highest ID of 40 they become 41 and 42.
            const int bill102 = db.QueryValue(u"SELECT ID FROM Bills WHERE Code = '102'"_s).ToInt();
            const int nextId = db.QueryValue(u"SELECT MAX(ID) + 1 FROM RationCalcList"_s).ToInt();
            for (const auto& [offset, code] : {std::pair{0, u"OWNER-7-1"}, std::pair{1, u"OWNER-7-2"}})
                db.Execute(u"INSERT INTO RationCalcList (SerialNo, ID, Code, BillsItemID, Quantity) "
                           "VALUES (?, ?, ?, ?, 1)"_s,
                           {nextId + offset, nextId + offset, code, bill102});
            // Collected while the rations still exist, for the search through the raw bytes later
            // on. Empty codes must stay out, because every byte array contains the empty one and
            // that search would then fail for no reason.
            m_rationCodes = Column(db, u"SELECT DISTINCT Code FROM RationCalcList WHERE Code <> ''"_s);
        });
    }

    QString Copy() const { return HomePath(u"stripped.zvp"_s); }

    // The assertions stand in this void function because ASSERT macros return without a value,
    // which a constructor does not allow. A failed one leaves only Edit, not the test that called
    // it, and when the file does not open the edit is skipped.
    void Edit(const std::function<void(SqlDatabase&)>& edit) const
    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(Copy()) && file.Open());
        edit(file.GetConnection());
        ASSERT_TRUE(file.Save());
    }

    // Returns whatever the reader returns, so the checks on opening are EXPECT: an ASSERT cannot
    // leave a function that has a result. The archiver ends with the call, so a reader should hand
    // back plain values and not the connection or a statement on it.
    template <class Reader>
    auto Read(Reader read) const
    {
        TKvProjectFileArchiver file;
        EXPECT_TRUE(file.SetFileName(Copy()) && file.Open());
        return read(file.GetConnection());
    }

    static QStringList Column(SqlDatabase& db, const QString& sql)
    {
        QStringList values;
        for (SqlStatement row = db.Prepare(sql); row.Step();)
            values << row.TextAt(0);
        return values;
    }

    // The first bill with this code as one line of numbers, which lets a test compare twelve
    // columns at once. QString::number drops trailing zeros, so 12.5 gives "12.5" and 125 gives
    // "125". The order of the columns is the order of the expected strings, so change both
    // together.
    static QString Row(SqlDatabase& db, const QString& code)
    {
        SqlStatement row = db.Prepare(u"SELECT Flag, Quantity, UnitPrice, TotalPrice, IndirectFee, BuildingFee, "
                                      "RationBuildingFee, DesignPrice, TenderBuildingFee, TenderDesignPrice, "
                                      "TenderUnitPrice, HaveBookmark FROM Bills WHERE Code = ?"_s,
                                      {code});
        EXPECT_TRUE(row.Step());
        QStringList cells;
        for (int column = 0; column < row.ColumnCount(); ++column)
            cells << QString::number(row.DoubleAt(column));
        return cells.join(u' ');
    }

    // The text goes into the statement as it stands, so a caller may add a condition to the table
    // name, as with "Exprs WHERE MajorID IN (2, 3)".
    static int Count(SqlDatabase& db, const QString& table)
    {
        return db.QueryValue(u"SELECT COUNT(*) FROM %1"_s.arg(table)).ToInt();
    }

    QStringList m_rationCodes;
};

TEST_F(StaticBills, KeepOnlyTheLockedBillsFiguresAndNoTraceOfTheRations)
{
    // Without this, an empty list of codes would let the byte search at the end pass without
    // looking for anything.
    ASSERT_TRUE(m_rationCodes.contains(u"OWNER-7-1"_s));
    ASSERT_TRUE(MakeStaticBills(Copy()));

    Read([this](SqlDatabase& db) {
        //  Flag Qty UnitPrice Total Indirect Building RationBuilding Design TBuilding TDesign TUnitPrice Bookmark
        EXPECT_EQ(Row(db, u"101"_s), u"1 10 12.5 125 0 7 0 0 0 0 0 0"_s);
        // The unlocked bill keeps its quantity of 20 and loses every price and fee. The locked one
        // above keeps 12.5, 125 and its building fee of 7, but not its bookmark or its tender unit
        // price.
        EXPECT_EQ(Row(db, u"102"_s), u"0 20 0 0 0 0 0 0 0 0 0 0"_s);
        for (const QString& table : {u"RationCalcList"_s, u"GLJList"_s, u"ProjectGLJ"_s, u"FeesStdCache"_s})
            EXPECT_EQ(Count(db, table), 0) << table.toStdString();
        // The fee table is emptied of the owner's content but not of rows: 18 named fees have to
        // be there afterwards.
        EXPECT_EQ(Count(db, u"Fees"_s), 18);
        EXPECT_EQ(db.QueryValue(u"SELECT Name FROM Fees WHERE Code = 18"_s).ToString(), u"钢材及钢结构(除桥以外)"_s);
        EXPECT_EQ(db.QueryValue(u"SELECT ItemValue FROM ProjProperty WHERE Name = 'ISFINALDATA'"_s).ToString(), u"0"_s);
        EXPECT_EQ(Count(db, u"Exprs WHERE MajorID IN (2, 3)"_s), 0);

        // Counting rows is not enough, since SQLite can leave the content of deleted rows in free
        // pages. The whole image of the database is searched for each ration code instead.
        const QByteArray bytes = db.Serialize();
        for (const QString& code : m_rationCodes)
            EXPECT_FALSE(bytes.contains(code.toUtf8())) << code.toStdString();
    });
}

// A figure of the owner's: a money column by its type or its name, or a property that holds an amount or a price.
bool IsMoney(const QString& name, const QString& declaredType)
{
    // The second pattern overrules the first: BuildingFee counts as money, while a FeeRate or a
    // FeeID does not. A column declared CURRENCY counts whatever its name is.
    static const QRegularExpression money(u"price|fee|total|money|profit|tax|cost|base"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notMoney(u"rate|percent|proportion|include|^is|lib|mode|file|id$"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    return declaredType.contains(u"CURRENCY"_s) || (name.contains(money) && !name.contains(notMoney));
}

// Every cell of the database that still holds one of the owner's figures or formulas, beside what a locked bill keeps.
QStringList OwnersFigures(SqlDatabase& db)
{
    // Collects names as table.column, or as table.key for a property, each listed once however
    // many rows hold it. An empty list means nothing was found, and a failing test prints the
    // places to look at.
    QStringList found;
    for (const QString& table : db.TableNames()) {
        const bool bills = table == u"Bills"_s;
        for (SqlStatement row = db.Prepare(u"SELECT * FROM %1"_s.arg(table)); row.Step();) {
            // A locked bill may keep its figures, so its row is passed over whole, planted text
            // included. Bill 9 is examined even when it is locked.
            if (bills && row.BoolAt(row.ColumnIndex(u"Locked")) && row.IntAt(row.ColumnIndex(u"ID")) != 9)
                continue;
            for (int column = 0; column < row.ColumnCount(); ++column) {
                const QString name = row.ColumnName(column);
                const QString text = row.TextAt(column);
                // Planted text is looked for in every column, before the column's name or type
                // matters, so a formula or a name is found as well as an amount.
                if (text.contains(u"OWNER"_s))
                    found << table + u'.' + name;
                else if (table == u"ProjProperty"_s && name == u"ItemValue"_s) {
                    // All properties share one value column, so the key in the Name column decides
                    // whether this is money. The conversion runs before its flag is read, and text
                    // that is no number gives 0 and is not reported.
                    const QString key = row.TextAt(row.ColumnIndex(u"Name"));
                    bool number = false;
                    if (IsMoney(key, {}) && text.toDouble(&number) != 0 && number)
                        found << table + u'.' + key;
                } else if (IsMoney(name, row.DeclaredType(column)) && row.DoubleAt(column) != 0 &&
                           !(bills && name == u"StandardPrice"_s))
                    found << table + u'.' + name;
            }
        }
    }
    found.removeDuplicates();
    return found;
}

TEST_F(StaticBills, KeepNothingOfTheOwnersFiguresOrFormulasBesideTheLockedBills)
{
    Edit([](SqlDatabase& db) {
        const int bill101 = db.QueryValue(u"SELECT ID FROM Bills WHERE Code = '101'"_s).ToInt();
        const int bill102 = db.QueryValue(u"SELECT ID FROM Bills WHERE Code = '102'"_s).ToInt();
        // Fills the money columns declared REAL in every row, so that none passes merely because
        // the example left it at 0. 4321.25 has an exact binary form, which lets the locked bill's
        // total be compared with EXPECT_EQ below.
        for (const QString& table : db.TableNames())
            for (const SqlDatabase::Column& column : db.Columns(table))
                if (IsMoney(column.name, column.declaredType) && column.declaredType.contains(u"REAL"_s))
                    db.Execute(u"UPDATE %1 SET %2 = 4321.25"_s.arg(table, column.name));
        db.Execute(u"INSERT INTO DrawingQuantity (ID, Name, BillsID, Quantity, RationID) VALUES "
                   "(71, '桩基', ?, 4, 0), (72, 'OWNER-LINE', ?, 6, 0)"_s,
                   {bill101, bill102});
        db.Execute(u"INSERT INTO Exprs (MajorID, MinorID, RecdID, Exprs, ExprsValue) VALUES "
                   "(1, 3, ?, 'KEPT-BILL*2', 20), (1, 3, ?, 'OWNER-BILL*2', 40), (2, 0, 5, 'OWNER-RATION', 1), "
                   "(3, 0, 6, 'OWNER-ITEM', 1), (4, 0, 71, 'KEPT-DRAW*4', 4), (4, 0, 72, 'OWNERDRAW*4', 6)"_s,
                   {bill101, bill102});
    });

    ASSERT_TRUE(MakeStaticBills(Copy()));

    Read([](SqlDatabase& db) {
        EXPECT_EQ(OwnersFigures(db), QStringList());
        // The list is exact, so the formulas that came with the example must be gone as well.
        EXPECT_EQ(Column(db, u"SELECT Exprs FROM Exprs ORDER BY MajorID"_s),
                  (QStringList{u"KEPT-BILL*2"_s, u"KEPT-DRAW*4"_s}));
        EXPECT_EQ(db.QueryValue(u"SELECT TotalPrice FROM Bills WHERE Code = '101'"_s).ToDouble(), 4321.25);
    });
}

// The calculation writes a formula's remark with the owner's totals filled in, and a plain expression's as typed.
TEST_F(StaticBills, DropTheRemarksWorkedOutFromTheOwnersFiguresAndKeepTypedOnes)
{
    int locked = 0;
    int unlocked = 0;
    Edit([&](SqlDatabase& db) {
        locked = db.QueryValue(u"SELECT MIN(ID) FROM Bills WHERE Code = '101'"_s).ToInt();
        unlocked = db.QueryValue(u"SELECT MIN(ID) FROM Bills WHERE Code = '102'"_s).ToInt();
        // The example's provisional sum is 5 % of the chapters.
        ASSERT_TRUE(db.QueryValue(u"SELECT Exprs FROM Exprs WHERE MajorID = 1 AND MinorID = 3 AND RecdID = 8"_s)
                        .ToString()
                        .startsWith(u'='));
        // Four cases: bill 8 has a formula starting with "=" and a remark showing its amounts,
        // bill 2 has a remark with no expression of that text, and bills 101 and 102 have remarks
        // equal to their plain expressions. Only the remarks of bill 8 and of the unlocked bill
        // 102 are to disappear.
        db.Execute(u"UPDATE Bills SET MemoStr = '13886986*0.05' WHERE ID = 8"_s);
        db.Execute(u"UPDATE Bills SET MemoStr = '按图纸计' WHERE ID = 2"_s);
        for (const auto& [id, text] : {std::pair{locked, u"5000*2"_s}, std::pair{unlocked, u"20*30"_s}}) {
            db.Execute(u"UPDATE Bills SET MemoStr = ? WHERE ID = ?"_s, {text, id});
            db.Execute(u"INSERT INTO Exprs (MajorID, MinorID, RecdID, Exprs) VALUES (1, 3, ?, ?)"_s, {id, text});
        }
    });

    ASSERT_TRUE(MakeStaticBills(Copy()));

    Read([&](SqlDatabase& db) {
        // NULL is turned into a dash, so a dash proves that the remark was set to NULL and not to
        // an empty text.
        const auto remark = [&db](int id) {
            return db.QueryValue(u"SELECT IFNULL(MemoStr, '-') FROM Bills WHERE ID = ?"_s, {id}).ToString();
        };
        EXPECT_EQ(remark(8), u"-"_s);
        EXPECT_EQ(remark(unlocked), u"-"_s);
        EXPECT_EQ(remark(locked), u"5000*2"_s);
        EXPECT_EQ(remark(2), u"按图纸计"_s);
    });
}

TEST_F(StaticBills, AFailingStatementStopsBeforeAnythingIsSaved)
{
    // The missing column makes a statement of the stripping fail. The file must then still hold
    // its rations and, in fields 2 to 3 counted from 0, bill 102's unit price of 30 and total of
    // 600.
    Edit([](SqlDatabase& db) { db.ExecuteScript(u"ALTER TABLE Bills DROP COLUMN XS_MachinePrice"_s); });

    ExpectWarning(u"表数据清0出错！"_s);
    EXPECT_FALSE(MakeStaticBills(Copy()));
    EXPECT_EQ(Read([](SqlDatabase& db) { return Count(db, u"RationCalcList"_s); }) > 0, true);
    EXPECT_EQ(Read([](SqlDatabase& db) { return Row(db, u"102"_s).section(u' ', 2, 3); }), u"30 600"_s);
}

TEST_F(StaticBills, AreMarkedFinalOnlyWithABidTotal)
{
    ASSERT_TRUE(MakeStaticBills(Copy()));
    // Stripping has left no tender total, so marking the file as final is refused until bill 1 has
    // one.
    ExpectWarning(u"无法导出最终报价清单!请填入报价单价和报价金额后，再进行上交最终报价"_s);
    EXPECT_FALSE(MakeFinalBills(Copy()));

    Edit([](SqlDatabase& db) {
        // Removing the property makes the first call below create the row. The second call finds
        // it there and must not add another, which is why the list read back has exactly one
        // entry.
        db.ExecuteScript(u"UPDATE Bills SET TenderTotalPrice = 725 WHERE ID = 1;"
                         "DELETE FROM ProjProperty WHERE Name = 'ISFINALDATA'"_s);
    });
    EXPECT_TRUE(MakeFinalBills(Copy()));
    EXPECT_TRUE(MakeFinalBills(Copy()));
    EXPECT_EQ(Read([](SqlDatabase& db) {
                  return Column(db, u"SELECT ItemValue FROM ProjProperty WHERE Name = 'ISFINALDATA'"_s);
              }),
              QStringList{u"1"_s});
}

TEST_F(StaticBills, AMissingFileIsNotOpened)
{
    ExpectWarning(u""_s);
    ExpectWarning(u"打开文件错误！"_s);
    EXPECT_FALSE(MakeStaticBills(HomePath(u"missing.zvp"_s)));
}

TEST_F(StaticBills, FeeRateCopiesLoseTheOwnersRatesAndParameters)
{
    const QString rates = HomePath(u"rates.zvf"_s);
    QFile::copy(HomePath(u"例题/示例公路/示例清单标段.zvf"_s), rates);
    QFile::setPermissions(rates, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The block closes this archiver before ClearFeeRateFile works on the same path.
        TKvFeeRateFileArchiver file;
        ASSERT_TRUE(file.SetFileName(rates) && file.Open());
        file.GetConnection().ExecuteScript(u"UPDATE FeeParams SET Param = 99, Caption = '自定' WHERE ID IN (1, 302);"
                                           "UPDATE Fees SET Value101 = 3.5;"
                                           "DELETE FROM FeesStdCache;"
                                           "INSERT INTO FeesStdCache (Code, Name, Sum1) VALUES (1, '土方', 3.656);"
                                           "INSERT INTO Property (ID, Name, ItemValue) VALUES (90, 'CompositeRate', "
                                           "'1.2')"_s);
        ASSERT_TRUE(file.Save());
    }

    ASSERT_TRUE(ClearFeeRateFile(rates));

    TKvFeeRateFileArchiver file;
    ASSERT_TRUE(file.SetFileName(rates) && file.Open());
    SqlDatabase& db = file.GetConnection();
    EXPECT_EQ(
        Column(db, u"SELECT Code || ' ' || Name || ' ' || IFNULL(Value101, 0) FROM Fees ORDER BY Code"_s).mid(0, 2),
        (QStringList{u"1 土方 0"_s, u"2 石方 0"_s}));
    EXPECT_EQ(Count(db, u"Fees"_s), 18);
    // Parameters are put back to standard values rather than deleted: the 99 planted in parameter
    // 1 becomes 27.0, and its caption changes back too.
    EXPECT_EQ(Column(db, u"SELECT ID || '/' || MinorID || ' ' || Param || ' ' || Caption FROM FeeParams "
                         "WHERE ID IN (1, 302) ORDER BY ID, MinorID"_s),
              (QStringList{u"1/0 27.0 广东"_s, u"302/0 0.0 0"_s, u"302/1 4.0 4"_s, u"302/2 4.0 4"_s, u"302/3 4.0 4"_s,
                           u"302/4 4.0 4"_s}));
    EXPECT_EQ(OwnersFigures(db), QStringList());
    // The rates worked out from the owner's fee standard, and his factor on them.
    EXPECT_EQ(Count(db, u"FeesStdCache"_s), 0);
    EXPECT_EQ(Count(db, u"Property"_s), 0);
    if (db.TableExists(u"SandTips"_s)) {
        EXPECT_EQ(Count(db, u"SandTips"_s), 0);
    }
}

TEST_F(StaticBills, UnitPriceCopiesLoseTheOwnersPrices)
{
    const QString prices = HomePath(u"prices.zvu"_s);
    QFile::copy(HomePath(u"例题/示例公路/示例清单标段.zvu"_s), prices);
    QFile::setPermissions(prices, QFile::ReadOwner | QFile::WriteOwner);
    // Opens the file anew on each call, so the second count sees what was written to disk. Tables
    // this kind of file does not have are skipped. The count before clearing must exceed 0, or the
    // 0 afterwards would prove nothing.
    const auto rowsLeft = [&] {
        TKvUnitPriceFileArchiver file;
        EXPECT_TRUE(file.SetFileName(prices) && file.Open());
        SqlDatabase& db = file.GetConnection();
        int rows = 0;
        for (const QString& table : StaticClearedTables())
            if (db.TableExists(table))
                rows += Count(db, table);
        return rows;
    };
    ASSERT_GT(rowsLeft(), 0);

    ASSERT_TRUE(ClearUnitPriceFile(prices));
    EXPECT_EQ(rowsLeft(), 0);
    TKvUnitPriceFileArchiver file;
    ASSERT_TRUE(file.SetFileName(prices) && file.Open());
    EXPECT_EQ(OwnersFigures(file.GetConnection()), QStringList());
}

} // namespace
} // namespace kovalt
