/*
 * Checks that databases with older or damaged tables reach the current schema and keep the rows
 * that belong there. Most tests make a file or a bare database, spoil it by SQL, run one of the
 * upgrade functions and read the tables back through Rows to compare them as text. Two tests drive
 * TKvUpdater directly, in the order Setup, AddTable for the tables, then Execute, whose result
 * tells whether the update succeeded.
 */
#include "data/archive/archive_fixture.h"

#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"
#include "data/schema/updater.h"
#include "data/schema/upgrades.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using namespace schema;
using SchemaUpgrade = ArchiveFixture;
using testing::ElementsAre;

// The rows as "a,b;c,d", with "null" for null.
QString Rows(SqlDatabase& database, QStringView sql)
{
    QStringList rows;
    for (SqlStatement query = database.Prepare(sql); query.Step();) {
        QStringList cells;
        // A NULL cell reads the same as the text null, and an empty result the same as one row
        // with a single empty text.
        for (int column = 0; column < query.ColumnCount(); ++column)
            cells << (query.IsNull(column) ? u"null"_s : query.TextAt(column));
        rows << cells.join(u',');
    }
    return rows.join(u';');
}

TEST_F(SchemaUpgrade, FreshDatabaseOfEveryKindNeedsNoChange)
{
    for (const DatabaseSchema* schema : AllSchemas()) {
        SqlDatabase database;
        CreateTables(database, *schema);
        // Comparing serialized bytes also catches changes that a look at rows and columns would
        // miss, such as a rewritten table definition.
        const QByteArray before = database.Serialize();
        TKvUpdater updater;
        updater.Setup(database);
        for (const TableSchema& table : schema->tables)
            updater.AddTable(table);
        EXPECT_TRUE(updater.Execute());
        // Compared inside EXPECT_TRUE so that a failure prints the schema's name and not two whole
        // databases.
        EXPECT_TRUE(database.Serialize() == before) << schema->name.toStdString();
    }
    EXPECT_EQ(ProjectSchema().FindTable(u"fees")->columns.size(), 52u);
    EXPECT_EQ(FeeRateSchema().FindTable(u"Fees")->columns.size(), 27u);
    EXPECT_EQ(ProjectSchema().FindTable(u"Bills")->columns.size(), 107u);
    EXPECT_THAT(ProjectSchema().FindTable(u"GLJList")->KeyColumns(), ElementsAre(u"RationID"_s, u"RGLJID"_s));
}

TEST_F(SchemaUpgrade, OldProjectGainsTablesAndColumnsAndKeepsItsRows)
{
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, MakeProject(u"a.zvp"_s, u"version = 10.0.1.900"_s)));
    SqlDatabase& database = file.GetConnection();
    // Three of the dropped tables stay missing and have to be created. ProjectGLJ and ProjData
    // come back in a narrower shape with rows in them, so they have to be altered without losing
    // those rows.
    database.ExecuteScript(u"DROP TABLE Exprs; DROP TABLE FTBills; DROP TABLE ProjectGLJ; DROP TABLE ProjData;"
                           u"DROP TABLE RationCalcList;"
                           u"CREATE TABLE ProjectGLJ (ID INTEGER, Code INTEGER, Unit TEXT, Amount INTEGER, Mine TEXT);"
                           u"INSERT INTO ProjectGLJ VALUES (7, 865, 'kw.h', 3, '007'), (8, 1, '工日', NULL, NULL);"
                           u"CREATE TABLE ProjData (ID INTEGER PRIMARY KEY); INSERT INTO ProjData VALUES (1)");

    ASSERT_TRUE(UpgradeProjectFile(file));

    EXPECT_EQ(file.GetFileVersion(), u"10.1.5.1012"_s);
    for (const TableSchema& table : ProjectSchema().tables) {
        for (const QString& column : table.ColumnNames())
            EXPECT_TRUE(database.ColumnExists(table.name, column));
        EXPECT_EQ(StoredKeyColumns(database, table.name), table.KeyColumns());
    }
    // Amount / 2 gives 1.5 for the stored 3 only if the column no longer holds integers, as
    // integer division would give 1. Code turns into text, and Mine keeps its leading zeros
    // because it stays text. The unit kw.h is respelt while 工日 stays, and NULLs survive. Of the
    // added columns, BasePrice and IsEvaluate start at 0 but TenderPrice at null.
    EXPECT_EQ(Rows(database, u"SELECT ID, typeof(Code), Unit, Amount / 2, Mine, BasePrice, TenderPrice, IsEvaluate "
                             u"FROM ProjectGLJ ORDER BY ID"),
              u"7,text,kW·h,1.5,007,0,null,0;8,text,工日,null,null,0,null,0"_s);
    // The row is older than the column, so this value was filled in by the upgrade.
    EXPECT_EQ(Rows(database, u"SELECT EditDate FROM ProjData"), u"36526.5"_s);
    EXPECT_EQ(Rows(database, u"SELECT Name FROM Bills"), u"old"_s);
}

TEST_F(SchemaUpgrade, FailedTableIsLeftAsItWasAndTheOthersGoOn)
{
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, MakeProject(u"a.zvp"_s, u"version = 10.1.0.0"_s)));
    SqlDatabase& database = file.GetConnection();
    // Two rows with the same ID can't take a unique key on that column, while Place is merely
    // missing and can be created.
    database.ExecuteScript(u"DROP TABLE ProjectGLJ; DROP TABLE Place;"
                           u"CREATE TABLE ProjectGLJ (ID INTEGER); INSERT INTO ProjectGLJ VALUES (1), (1)");

    ExpectWarning(u"错误信息：\r\nUpdate operation [Modify] on table [ProjectGLJ] can not be executed!"_s);
    EXPECT_FALSE(UpgradeProjectFile(file));
    // One cell a row shows that the failed change left no new column behind; a half-done one would
    // read like 1,null.
    EXPECT_EQ(Rows(database, u"SELECT * FROM ProjectGLJ"), u"1;1"_s);
    EXPECT_TRUE(database.TableExists(u"Place"));
    // One failed table is enough to keep the old version number, even though Place was created.
    EXPECT_EQ(file.GetFileVersion(), u"10.1.0.0"_s);
}

TEST_F(SchemaUpgrade, CurrentProjectIsOnlyRepaired)
{
    const QString path = MakeProject();
    // The escape \012 is octal and ends after three digits, so it gives one byte of value 10,
    // which is also the length of the text after it. A hexadecimal escape would swallow the digits
    // that follow.
    Patch(path, 929, "\01210.1.1.212");
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    SqlDatabase& database = file.GetConnection();
    // FTItemFlag chooses where BillsItemID is looked up: in FTBills when it is 1, in Bills when it
    // is 0 or NULL. Ration 1 finds bill 1, and ration 2 finds 50 in FTBills. Ration 3 looks for 50
    // in Bills, 4 looks for 1 in FTBills, and 5 names 9, which is in neither, so these three go.
    database.ExecuteScript(
        u"DROP TABLE Place; INSERT INTO FTBills (ID) VALUES (50);"
        u"INSERT INTO RationCalcList (ID, BillsItemID, FTItemFlag, IsMECalc, Tax) VALUES "
        u"(1, 1, NULL, 1, 5), (2, 50, 1, 1, 0), (3, 50, 0, 0, 0), (4, 1, 1, 0, 0), (5, 9, NULL, 0, 0);"
        u"INSERT INTO GLJList (RationID, RGLJID) VALUES (1, 1), (2, 1), (3, 1);"
        u"INSERT INTO XSAdjust (RationID, CoeID) VALUES (2, 1), (4, 1)");

    EXPECT_TRUE(UpgradeProjectFile(file));
    // IsMECalc is 1 in both rows, yet IsCalcTax comes out as 1 beside a Tax of 5 and as 0 beside a
    // Tax of 0.
    EXPECT_EQ(Rows(database, u"SELECT ID, IsCalcTax FROM RationCalcList ORDER BY ID"), u"1,1;2,0"_s);
    EXPECT_EQ(Rows(database, u"SELECT RationID FROM GLJList ORDER BY 1"), u"1;2"_s);
    EXPECT_EQ(Rows(database, u"SELECT RationID FROM XSAdjust"), u"2"_s);
    // Place is not created again, so for this version the tables are left alone and only rows are
    // mended.
    EXPECT_FALSE(database.TableExists(u"Place"));
}

TEST_F(SchemaUpgrade, RowsOfMissingRationsGoWhenEveryRationStays)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    SqlDatabase& database = file.GetConnection();
    // Rations 7, 8 and 9 don't exist, and no ration is removed here, so the dependent tables have
    // to be cleaned even when the ration table itself needs no repair.
    database.ExecuteScript(u"INSERT INTO RationCalcList (ID, BillsItemID, FTItemFlag) VALUES (1, 1, 0), (2, 1, NULL);"
                           u"INSERT INTO GLJList (RationID, RGLJID) VALUES (1, 1), (7, 1), (2, 1), (7, 2);"
                           u"INSERT INTO FZAdjust (RationID, ParamIndex) VALUES (8, 1);"
                           u"INSERT INTO XSAdjust (RationID, CoeID) VALUES (2, 1);"
                           u"INSERT INTO PBAdjust (RationID, GLJID) VALUES (1, 3), (9, 3)");

    EXPECT_TRUE(UpgradeProjectFile(file));
    EXPECT_EQ(Rows(database, u"SELECT ID FROM RationCalcList ORDER BY ID"), u"1;2"_s);
    EXPECT_EQ(Rows(database, u"SELECT RationID FROM GLJList ORDER BY 1"), u"1;2"_s);
    EXPECT_EQ(Rows(database, u"SELECT COUNT(*) FROM FZAdjust"), u"0"_s);
    EXPECT_EQ(Rows(database, u"SELECT RationID FROM XSAdjust"), u"2"_s);
    EXPECT_EQ(Rows(database, u"SELECT RationID FROM PBAdjust"), u"1"_s);
}

TEST_F(SchemaUpgrade, LibrariesAndBareDatabasesAreUpgradedAtEveryOpening)
{
    const QString path = HomePath(u"a.zvu"_s);
    datatool::BuildDataFileFromText(u"container=UnitPrice\nschema=UnitPrice\nversion=10.0.1.6"_s,
                                    {{u"GLJList.csv"_s, u"ID,Unit\n1,kw.h"_s}}, path);
    TKvUnitPriceFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    EXPECT_TRUE(UpgradeUnitPriceFile(file));
    EXPECT_EQ(Rows(file.GetConnection(), u"SELECT Unit FROM GLJList"), u"kW·h"_s);
    // The file has just been upgraded, so Property can come back only if the second call checks
    // the tables again.
    file.GetConnection().Execute(u"DROP TABLE Property");
    EXPECT_TRUE(UpgradeUnitPriceFile(file));
    EXPECT_TRUE(file.GetConnection().TableExists(u"Property"));

    SqlDatabase catalogue;
    // With a gap in the IDs, the result 4;6 shows that SerialNo is filled from ID; counting the
    // rows would give 1;2.
    catalogue.ExecuteScript(u"CREATE TABLE Projects (ID INTEGER PRIMARY KEY); INSERT INTO Projects VALUES (4), (6)");
    EXPECT_TRUE(UpgradeProjectsDatabase(catalogue));
    EXPECT_EQ(Rows(catalogue, u"SELECT SerialNo FROM Projects ORDER BY ID"), u"4;6"_s);
}

TEST_F(SchemaUpgrade, HookMayMendRowsBeforeTheNewKeyIsAdded)
{
    SqlDatabase database;
    database.ExecuteScript(u"CREATE TABLE T (A INTEGER PRIMARY KEY); INSERT INTO T VALUES (1), (2);"
                           u"CREATE TABLE Work (X); INSERT INTO Work VALUES (1)");
    TKvUpdater updater;
    QStringList calls;
    updater.OnUpdateData = [&](SqlDatabase& db, const QString& table, TKvUpdater::Stage stage, TKvUpdater::Mode) {
        calls << table + QString::number(static_cast<int>(stage));
        // The update needs column B to be there already and the old key on A to be gone, as it
        // sets A to 0 in both rows. It must run once: a second run would compute B from A = 0, and
        // the new key would meet two equal values. From 1 and 2 it makes 10 and 20.
        if (stage == TKvUpdater::Stage::KeyDropped)
            db.Execute(u"UPDATE T SET B = A * 10, A = 0");
    };
    updater.Setup(database);
    updater.AddTable(Table(u"T", {{kInteger, u"A"}, {kInteger, u"B", Key}}).WithKeyRebuild());
    updater.AddTable(Table(u"Work", {{kInteger, u"Y"}}), TKvUpdater::ExistingTable::ReCreate);

    EXPECT_TRUE(updater.Execute());
    // T passes through three stages, while the recreated Work reports only the last.
    EXPECT_EQ(calls.join(u' '), u"T0 T1 T2 Work2"_s);
    EXPECT_EQ(Rows(database, u"SELECT A, B FROM T ORDER BY B"), u"0,10;0,20"_s);
    // The query can name Y, so the new column exists, and the old row went with the old table.
    EXPECT_EQ(Rows(database, u"SELECT Y FROM Work"), QString());
}

} // namespace
} // namespace kovalt
