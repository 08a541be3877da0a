/*
 * Runs the comparisons that take two file names on the example road and checks totals, resource
 * lines and the state after a failure. The expected values come from the files themselves: from
 * the totals of an opened project, from a query on the file or from the submitted side of the same
 * row. For known differences a test copies a section, changes the copy with an SQL script and
 * compares it with its source. The audited file is the first argument and the submitted one the
 * second, and the project list has to be empty again afterwards.
 */
#include "compare_fixture.h"

#include "data/archive/database_archivers.h"
#include "data/archive/stream_archivers.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_list.h"
#include "platform/files.h"
#include "platform/sqlite.h"
#include "projects/workspace.h"

#include <gmock/gmock.h>

#include <functional>

namespace kovalt {
namespace {

using ExampleSheets = CompareFixture;

/// Edits a section file on disk, as another copy of the program would have saved it.
void EditFile(const QString& fileName, const QString& script)
{
    TKvProjectFileArchiver file;
    // A failed assertion leaves only this helper, so the calling test continues with an unedited
    // file. The name must be set before the file is opened, which && guarantees.
    ASSERT_TRUE(file.SetFileName(fileName) && file.OpenFile());
    file.GetConnection().ExecuteScript(script);
    // The script works on the opened database; saving carries the change back to the section file,
    // so it comes last.
    ASSERT_TRUE(file.SaveChecked());
}

// Returns a single value, so callers that need several join them with | in the query and split the
// text. It throws where EditFile asserts, as a fatal assertion cannot be used in a function that
// returns a value.
Variant QueryFile(const QString& fileName, const QString& sql)
{
    TKvProjectFileArchiver file;
    if (!file.SetFileName(fileName) || !file.OpenFile())
        throw Error(u"Cannot open %1"_s.arg(fileName));
    return file.GetConnection().QueryValue(sql);
}

TEST_F(ExampleSheets, TheBidOfEachSideIsItsChaptersDayworksAndProvisionalSum)
{
    ASSERT_TRUE(Module().CompareTotals(SecondBillsFile(), BillsFile()));
    EXPECT_EQ(GetProjList().Count(), 0);
    GatherTable& sheet = Module().BillsQuantity();
    const std::vector<TlmDataRecord*> rows = sheet.Rows();
    // Ten chapter rows from 100 to 1000 and five closing rows from 001 to 005 make fifteen.
    ASSERT_EQ(rows.size(), 15u);
    std::vector<QString> codes;
    for (const TlmDataRecord* row : rows)
        codes.push_back(sheet.Text(*row, u"B_Code"_s));
    EXPECT_EQ(codes.front(), u"100"_s);
    EXPECT_EQ(codes[9], u"1000"_s);
    EXPECT_THAT(std::vector(codes.begin() + 10, codes.end()),
                testing::ElementsAre(u"001"_s, u"002"_s, u"003"_s, u"004"_s, u"005"_s));

    const auto bid = [&](const QString& fileName) {
        TKvProject* project = GetWorkspace().OpenProject(fileName);
        const TKvBillsRecord& bill = project->BillsTree().FindItem(FixedBill::GrandTotal)->Record();
        // The totals are copied out as numbers before the project closes, because the bill record
        // belongs to the project.
        const std::pair<double, double> totals{bill.TotalPrice().ToDouble(), bill.TenderTotalPrice().ToDouble()};
        GetWorkspace().Close(*project);
        return totals;
    };
    // The last row, 005, carries the bid that is checked against the grand total of each file.
    const TlmDataRecord& total = *rows.back();
    const auto [submitted, tenderSubmitted] = bid(BillsFile());
    const auto [audited, tenderAudited] = bid(SecondBillsFile());
    // Rules out that the comparisons below pass because everything is zero.
    EXPECT_GT(submitted, 0);
    EXPECT_DOUBLE_EQ(sheet.Number(total, u"SourceTotalPrice"_s), submitted);
    EXPECT_DOUBLE_EQ(sheet.Number(total, u"CompareTotalPrice"_s), audited);
    EXPECT_DOUBLE_EQ(sheet.Number(total, u"TenderSourceTotalPrice"_s), tenderSubmitted);
    EXPECT_DOUBLE_EQ(sheet.Number(total, u"TenderCompareTotalPrice"_s), tenderAudited);
    EXPECT_DOUBLE_EQ(sheet.Number(total, u"DifferentTotalPrice"_s), audited - submitted);
}

class ExampleRations : public CompareFixture
{
protected:
    GatherTable& Lines() { return Module().RationsData(); }

    /// The resource lines whose field has that value.
    std::vector<TlmDataRecord*> LinesWhere(const QString& field, int value)
    {
        std::vector<TlmDataRecord*> found;
        for (TlmDataRecord* row : Lines().Rows()) {
            // The ration ID is null on a side that lacks the line, so null is skipped before the
            // conversion and cannot match a number.
            const Variant cell = Lines().Get(*row, field);
            if (!cell.IsNull() && cell.ToInt() == value)
                found.push_back(row);
        }
        return found;
    }
};

TEST_F(ExampleRations, AFileAgainstItsCopyPairsEveryLine)
{
    const QString copy = CopySection(BillsFile(), u"审核"_s);
    ASSERT_TRUE(Module().CompareRations(copy, BillsFile()));
    GatherTable& lines = Lines();
    // Makes sure that the loop below has lines to check.
    ASSERT_GT(lines.RowCount(), 100);
    GatherTable& bills = Module().BillsData();
    // The IDs of the listed bills; the NewBillsItemID of each line must be among them, or the line
    // would belong to no bill of the sheet.
    QSet<int> listed;
    for (const TlmDataRecord* row : bills.Rows())
        listed.insert(bills.Get(*row, u"ID"_s).ToInt());
    for (const TlmDataRecord* row : lines.Rows()) {
        ASSERT_FALSE(lines.Get(*row, u"SourceRID"_s).IsNull());
        // The copy keeps the ration IDs of its source, so here a pair has the same ID on both
        // sides.
        ASSERT_EQ(lines.Get(*row, u"SourceRID"_s), lines.Get(*row, u"CompareRID"_s));
        ASSERT_EQ(lines.Number(*row, u"SourceAmount"_s), lines.Number(*row, u"CompareAmount"_s));
        ASSERT_TRUE(listed.contains(lines.Get(*row, u"NewBillsItemID"_s).ToInt()));
    }
    // The copy is listed as 审核, yet the name shown is that of the section it was copied from, so
    // it does not follow the catalogue entry.
    EXPECT_EQ(bills.Text(bills.Row(0), u"CompareProjName"_s), u"示例清单标段"_s);
    EXPECT_EQ(GetProjList().Count(), 0);
}

TEST_F(ExampleRations, ChangedDeletedAndRenumberedRationsOfTheAudit)
{
    // A main line of one ration doubles; of the three rations of one bill the middle one goes; 19 is numbered past
    // what 16 bits hold.
    const QString copy = CopySection(BillsFile(), u"审核"_s);
    const QString codes = QueryFile(copy, u"SELECT group_concat(Code, '|') FROM RationCalcList WHERE ID IN (16, 17, 18)"
                                          " ORDER BY ID"_s)
                              .ToString();
    const QStringList each = codes.split(u'|');
    // The three codes must differ, or the submitted 17 could be paired with 16 or 18 and would not
    // appear as deleted.
    ASSERT_EQ(QSet<QString>(each.begin(), each.end()).size(), 3) << codes.toStdString();
    // Picks the first suitable line as ration ID and resource code joined by |. A zero quantity
    // would not change when doubled, and rations 16 to 19 are left out because they serve the
    // other cases.
    const QStringList doubled =
        QueryFile(copy, u"SELECT g.RationID || '|' || p.Code FROM GLJList g JOIN ProjectGLJ p ON p.ID = g.GLJID "
                        "WHERE p.Main = 1 AND g.Type <> 2 AND g.Quantity <> 0 AND g.RationID NOT BETWEEN 16 AND 19 "
                        "ORDER BY g.RationID, g.RGLJID LIMIT 1"_s)
            .ToString()
            .split(u'|');
    ASSERT_EQ(doubled.size(), 2);
    const int changed = doubled[0].toInt();
    // The ration and its lines are deleted together, and 19 becomes 40000 in both tables, so no
    // line loses its ration. 40000 lies above 32767, the largest signed 16-bit number.
    EditFile(copy, u"UPDATE GLJList SET Quantity = Quantity * 2 WHERE RationID = %1 AND GLJID = "
                   "(SELECT ID FROM ProjectGLJ WHERE Code = '%2');"
                   "DELETE FROM GLJList WHERE RationID = 17; DELETE FROM RationCalcList WHERE ID = 17;"
                   "UPDATE GLJList SET RationID = 40000 WHERE RationID = 19;"
                   "UPDATE RationCalcList SET ID = 40000 WHERE ID = 19;"_s.arg(changed)
                       .arg(doubled[1]));

    ASSERT_TRUE(Module().CompareRations(copy, BillsFile()));
    GatherTable& lines = Lines();
    const std::vector<TlmDataRecord*> changedLines = LinesWhere(u"SourceRID"_s, changed);
    ASSERT_FALSE(changedLines.empty());
    for (const TlmDataRecord* row : changedLines) {
        // Only the doubled resource has factor 2; the other lines of the ration must have the same
        // amount on both sides.
        const double factor = lines.Text(*row, u"GLJCode"_s) == doubled[1] ? 2 : 1;
        const double expected = lines.Number(*row, u"SourceAmount"_s) * factor;
        EXPECT_DOUBLE_EQ(lines.Number(*row, u"CompareAmount"_s), expected);
    }

    const std::vector<TlmDataRecord*> deleted = LinesWhere(u"SourceRID"_s, 17);
    ASSERT_FALSE(deleted.empty());
    // Ends up as the highest serial number among the lines of 16 and 18, the neighbours that the
    // audit kept.
    int laterSerialNo = 0;
    for (const int kept : {16, 18}) {
        for (const TlmDataRecord* row : LinesWhere(u"CompareRID"_s, kept))
            laterSerialNo = std::max(laterSerialNo, lines.Get(*row, u"RationSerialNo"_s).ToInt());
    }
    // The deleted ration gets an ID of its own in the result. Its lines must share it, and the
    // count after the loop shows that no other line uses it.
    const Variant newRationId = lines.Get(*deleted.front(), u"NewRationID"_s);
    for (const TlmDataRecord* row : deleted) {
        EXPECT_TRUE(lines.Get(*row, u"CompareRID"_s).IsNull());
        EXPECT_EQ(lines.Number(*row, u"CompareAmount"_s), 0);
        // The submitted ration follows the rations of its bill, its lines together.
        EXPECT_GT(lines.Get(*row, u"RationSerialNo"_s).ToInt(), laterSerialNo);
        EXPECT_EQ(lines.Get(*row, u"NewRationID"_s), newRationId);
    }
    EXPECT_TRUE(LinesWhere(u"NewRationID"_s, newRationId.ToInt()).size() == deleted.size());

    // 40000 has to be paired with the submitted 19, so rations cannot be paired by their ID alone.
    const std::vector<TlmDataRecord*> renumbered = LinesWhere(u"CompareRID"_s, 40000);
    ASSERT_FALSE(renumbered.empty());
    for (const TlmDataRecord* row : renumbered)
        EXPECT_EQ(lines.Get(*row, u"SourceRID"_s), 19);
}

TEST_F(ExampleSheets, BadInputLeavesNoSheetWithRows)
{
    const QString cut = CopySection(BillsFile(), u"截断"_s);
    QByteArray bytes = ReadFile(cut);
    // Half of the bytes leave a file that is there but cannot be read.
    bytes.truncate(bytes.size() / 2);
    ReplaceFile(cut, bytes);

    using Run = std::function<bool(TKvProjectCompareDM&, const QString&, const QString&)>;
    // The lambdas give the operations one signature, with the audited file before the submitted
    // one, so that the same loop can put each through both failures.
    const std::pair<const char*, Run> operations[] = {
        {"resources",
         [](auto& m, auto& a, auto& s) { return m.CompareResources(a, s, GLJCompareMode::WithTypeTotals); }},
        {"quantities", [](auto& m, auto& a, auto& s) { return m.CompareBillsQuantity(a, s, false); }},
        {"totals", [](auto& m, auto& a, auto& s) { return m.CompareTotals(a, s); }},
        {"materials", [](auto& m, auto& a, auto& s) { return m.CompareMaterials(a, s, false); }},
        {"rations", [](auto& m, auto& a, auto& s) { return m.CompareRations(a, s); }},
        {"properties", [](auto& m, auto& a, auto& s) { return m.CompareProperties(a, s); }},
    };
    for (const auto& [name, run] : operations) {
        for (const bool otherType : {false, true}) {
            // A successful run comes before each failure, so that empty sheets afterwards are the
            // work of the failed run and not just a fresh state.
            ASSERT_TRUE(run(Module(), SecondBillsFile(), BillsFile())) << name;
            if (otherType)
                ExpectHint(u"请选取两个同项目类型进行审核对比！"_s);
            else {
                // The file's own complaints come first.
                ExpectWarning(u"读取文件出错！\n文件：%1"_s.arg(cut));
                ExpectWarning(u"打开文件错误！"_s);
                ExpectWarning(u"无法打开文件[%1]"_s.arg(cut));
            }
            // The bad file takes the audited place; the submitted file is good both times.
            EXPECT_FALSE(run(Module(), otherType ? BudgetFile() : cut, BillsFile())) << name;
            VerifyPrompts();
            // The whole set is checked after each operation, including sheets that this operation
            // may not fill itself, so that no rows of an earlier one remain.
            for (GatherTable* sheet : {&Module().GLJCompare(), &Module().BillsQuantity(), &Module().Material(),
                                       &Module().ProjFees(), &Module().BillsData(), &Module().RationsData(),
                                       &Module().Property(), &Module().ProjNames(), &Module().ProjData()})
                EXPECT_EQ(sheet->RowCount(), 0) << name << " " << sheet->Table().Name().toStdString();
        }
    }
    // Neither the successful nor the failed runs may leave a project open.
    EXPECT_EQ(GetProjList().Count(), 0);
}

} // namespace
} // namespace kovalt
