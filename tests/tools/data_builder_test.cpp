/*
 * Builds data files from a manifest and CSV tables and checks them from the outside, by SQL on the
 * finished database or by the text of the error. One test writes real source folders, a second
 * feeds faulty text straight to the builder, and the third opens the templates that ship with the
 * program. The fixture gives each test a home folder of its own for sources and output.
 */
#include "tools/data/data_builder.h"

#include "data/archive/database_archivers.h"
#include "data/archive/file_probes.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "support/home_fixture.h"
#include "tools/data/source_error.h"

#include <gmock/gmock.h>

namespace kovalt::datatool {
namespace {

using DataBuilder = HomeFixture;

TEST_F(DataBuilder, FolderBecomesADatabase)
{
    // The path in tables is relative to the manifest's own folder, so lib draws ProjData from its
    // sibling common as well as Bills from lib itself. The comment line and the CRLF endings must
    // not disturb the keys.
    WriteHomeFile(u"lib/manifest.txt"_s,
                  "# comment\r\ncontainer = Plain\r\nschema = project\r\ntables = ../common\r\n");
    WriteHomeFile(u"common/ProjData.csv"_s, "ID,EditDate\n1,1900-01-01 12:00:00");
    // A byte order mark, a heading in lower case, columns in an order of their own, a quoted cell
    // with doubled quotes and a line break, and a blank line between the records.
    WriteHomeFile(u"lib/Bills.csv"_s,
                  "\xef\xbb\xbfname,ID,TotalPrice,Locked\r\n\"桥,\"\"A\"\"\r\n二\",1,12.3456,true\r\n"
                  "\r\n\"\",2,0,\r\n,3,,0");
    BuildDataFile(HomePath(u"lib"_s), HomePath(u"out/a.dat"_s));

    SqlDatabase database(HomePath(u"out/a.dat"_s), SqlDatabase::Mode::ReadOnly);
    // The CRLF inside the quoted name is stored as a plain line feed. A quoted empty cell gives an
    // empty text and an unquoted one NULL, but an empty Locked becomes 0: a NULL there would make
    // the whole concatenation NULL, and group_concat would drop the row.
    EXPECT_EQ(
        database.QueryValue(u"SELECT group_concat(quote(Name) || quote(TotalPrice) || '/' || Locked, ' ') FROM Bills"),
        Variant(u"'桥,\"A\"\n二'12.3456/1 ''0.0/0 NULLNULL/0"));
    // Dates are stored as days since 1899-12-30, so noon on 1900-01-01 is 2.5. The addition makes
    // the result an expression, which in SQLite has no declared type, so the bare number is
    // compared.
    EXPECT_EQ(database.QueryValue(u"SELECT EditDate + 0 FROM ProjData"), Variant(2.5));
}

TEST_F(DataBuilder, BadInputNamesFileLineAndColumn)
{
    const QString good = u"container = Project\nschema = Project\n"_s;
    const struct
    {
        QString manifest;
        QString bills;
        QString message;
    } cases[] = {
        {u"container = Zip"_s, {}, u"manifest.txt:1:13: unknown container"_s},
        {good + u" colour = red"_s, {}, u"manifest.txt:3:2: unknown key"_s},
        {good + u"sub_kind=5"_s, {}, u"manifest.txt:3:10: expected a number"_s},
        {u"container = Project"_s, {}, u"manifest.txt:1:1: this container needs"_s},
        {u"container = BillsFairy\ncontent = x.xml"_s, {}, u"manifest.txt:2:11: \"x.xml\" does not exist"_s},
        {good, u"ID,Nmae"_s, u"Bills.csv:1:4: table Bills has no column"_s},
        {good, u"Name"_s, u"Bills.csv:1:1: the key column ID"_s},
        {good, u"Name,ID\n\"路\n基\",x"_s, u"Bills.csv:3:4: ID: expected a whole number"_s},
        {good, u"ID,TotalPrice\n1,0.00001"_s, u"Bills.csv:2:3: TotalPrice: expected an amount"_s},
        {good, u"ID,Name\n1,a,b"_s, u"Bills.csv:2:5: 3 cells for 2 columns"_s},
        {good, u"ID,Name\n1,\"a"_s, u"Bills.csv:2:3: the quote is never closed"_s},
        {good, u"ID\n1\n1"_s, u"Bills.csv:3:1: "_s},
    };
    const QString output = HomePath(u"a.zvp"_s);
    for (const auto& c : cases) {
        const auto build = [&] { BuildDataFileFromText(c.manifest, {{u"Bills.csv"_s, c.bills}}, output); };
        EXPECT_THAT(build, testing::ThrowsMessage<SourceError>(testing::StartsWith(c.message.toStdString())));
    }
    // All cases share one output path, so a single look after the loop shows that none of them
    // left a file behind.
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(DataBuilder, ShippedTemplatesAreReadyForUse)
{
    const QString folder = ShippedDataFolder() + u"Data/"_s;
    EXPECT_TRUE(IsTenderProjectFile(folder + u"MainTemplate1.dat"_s));
    EXPECT_TRUE(IsBudgetProjectFile(folder + u"MainTemplate2.dat"_s));
    EXPECT_TRUE(IsFeeRateFile(folder + u"MainTemplate20.dat"_s));
    EXPECT_TRUE(IsUnitPriceFile(folder + u"MainTemplate30.dat"_s));

    // Returns the connection that belongs to the archiver, so the archiver has to outlive the
    // reference. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const auto open = [&](TKvMDBArchiver& file, QStringView name, QStringView version) -> SqlDatabase& {
        EXPECT_TRUE(file.SetFileName(folder + name.toString()) && file.Open());
        EXPECT_EQ(file.GetFileVersion(), version.toString());
        EXPECT_EQ(file.GetNewFileFlag(), 1);
        return file.GetConnection();
    };
    // A new archiver for each template; the database reference ends with it in the same pass of
    // the loop.
    for (const QStringView name : {u"MainTemplate1.dat", u"MainTemplate2.dat"}) {
        TKvProjectFileArchiver file;
        SqlDatabase& database = open(file, name, u"10.1.5.1012");
        EXPECT_EQ(database.QueryValue(u"SELECT COUNT(*) FROM ProjData").ToInt(), 1);
        EXPECT_EQ(database.QueryValue(u"SELECT MaxBillID FROM MaxIDs").ToInt(), 999);
        EXPECT_EQ(database.QueryValue(u"SELECT COUNT(*) FROM MaterialConveyance WHERE ID IN (0, 2)").ToInt(), 2);
    }
    TKvFeeRateFileArchiver feeRates;
    EXPECT_TRUE(open(feeRates, u"MainTemplate20.dat", u"10.1.3.3").TableExists(u"FeeParams"));
    TKvUnitPriceFileArchiver unitPrices;
    EXPECT_TRUE(open(unitPrices, u"MainTemplate30.dat", u"10.1.5.1006").TableExists(u"StdFiles"));
}

} // namespace
} // namespace kovalt::datatool
