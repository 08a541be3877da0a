/*
 * Audits one copy of a section file against another and checks that every change made by a test
 * appears as the expected row of kind, object and result. The constructor makes both copies from
 * the same example section, so they are equal until a test edits one. Edit and EditOpen change a
 * copy through the open project, and Audit then compares the two paths and turns the sheet into
 * Row values. The rows keep the sheet's order, on which the tests with ElementsAre depend.
 */
#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "gather/compare/project_compare.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_calc.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/model_fixture.h"
#include "model/rations/glj_data.h"
#include "model/rations/glj_record.h"
#include "model/rations/ration_data.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"

#include <QFile>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

/// The example bills section as submitted, and an audited copy of it that a test edits.
class ChangeAudit : public ModelFixture
{
protected:
    ChangeAudit()
    {
        // The catalogue database is removed while no workspace is open, and the example is listed
        // before the new workspace opens; the lookup of 示例公路 below relies on that.
        CloseWorkspace();
        QFile::remove(TKvConfigInfo::GetProjectsDatabaseFileName());
        ListExampleAtFirstStart();
        OpenWorkspace();
        TManageProjects& catalogue = GetWorkspace().Catalogue();
        const auto* road = catalogue.FindBuildProjectByName(u"示例公路"_s);
        // The road's first child is the section that both copies are made from; its next sibling
        // serves the last test as a file of another type.
        const QString example = road->FirstChild()->GetRecord()->FileName();
        // Each name is paired with the address of the member that receives its path, so one loop
        // fills m_submitted and m_audited.
        for (const auto& [name, file] : {std::pair{u"原报"_s, &m_submitted}, std::pair{u"审核"_s, &m_audited}}) {
            *file = HomePath(name + u".zvp"_s);
            QFile::copy(example, *file);
            // A section is added first and then tied to its file through the new ID, which gives
            // each copy a catalogue entry of its own.
            const int id = catalogue.AddSection(road->ID(), name).ID();
            catalogue.SetSectionFileName(id, *file);
        }
    }

    /// Opens the file, lets the test edit it as a user would, saves and closes it.
    void Edit(const QString& file, const std::function<void()>& edit)
    {
        EditOpen(file, edit);
        Save();
        GetWorkspace().Close(Project());
    }
    /// The same, leaving the file open with its changes unsaved; the audit reads it as it stands.
    void EditOpen(const QString& file, const std::function<void()>& edit)
    {
        // OpenProject makes the file the current project, and the edits reach it through
        // Project().
        OpenProject(file);
        edit();
    }

    // Searches the current project and returns the first bill with that code, so it belongs inside
    // an edit. A code that is not found throws, which ends the test instead of handing out a null
    // reference.
    TKvBillsItem& BillCoded(const QString& code)
    {
        for (TKvBillsRecord& bill : Project().BillsModule().lmsBills().Records()) {
            if (bill.Code() == code)
                return *bill.GetBillsItem();
        }
        throw Error(u"No bill %1"_s.arg(code));
    }

    struct Row
    {
        QString kind, object, result;
        // Contains and ElementsAre use this equality, so kind, object and result must all match
        // exactly.
        bool operator==(const Row&) const = default;
        // GoogleTest finds this overload by argument-dependent lookup and prints a failing row as
        // readable text instead of raw bytes.
        friend void PrintTo(const Row& row, std::ostream* out)
        {
            *out << (row.kind + u" | "_s + row.object + u" | "_s + row.result).toStdString();
        }
    };
    std::vector<Row> Audit()
    {
        // A fatal ASSERT_TRUE would not compile here, since it returns without a value and this
        // method returns the rows.
        EXPECT_TRUE(m_module.AuditProjects(m_audited, m_submitted));
        GatherTable& sheet = m_module.CmpAll();
        std::vector<Row> rows;
        for (const TlmDataRecord* row : sheet.Rows())
            rows.push_back(
                {sheet.Text(*row, u"Kind"_s), sheet.Text(*row, u"Object"_s), sheet.Text(*row, u"CompResult"_s)});
        return rows;
    }

    TKvProjectCompareDM m_module;
    QString m_submitted, m_audited;
};

TEST_F(ChangeAudit, IdenticalFilesHaveNoChange)
{
    EXPECT_THAT(Audit(), testing::IsEmpty());
    // The one row in ProjData shows that the audit did run, so the empty result means no change
    // and not an audit that failed.
    EXPECT_EQ(m_module.ProjData().RowCount(), 1);
}

TEST_F(ChangeAudit, EachChangedItemIsOneRowWithTheSubmittedValueFirst)
{
    // The submitted quantity is typed in as well, so that the old value in the expected text is
    // known to be 100.
    Edit(m_submitted, [&] { Type(BillCoded(u"203-1-a"_s), u"Quantity", u"100"_s); });
    Edit(m_audited, [&] {
        TKvBillsItem& bill = BillCoded(u"203-1-a"_s);
        Type(bill, u"Name", u"挖方"_s);
        Type(bill, u"Quantity", u"90"_s);
        // The step stays open to the end of the lambda and covers the deletion and the new ration,
        // which go straight to the data modules.
        const UndoStep step(Project().OpManager(), u"编辑"_s);
        Project().BillsData().DeleteNodeByID(BillCoded(u"202-1-b"_s).ID());
        // AddRation is given just a code and no bill, so the bill that is to receive the ration
        // has to be made current first.
        ASSERT_TRUE(BillCoded(u"202-2-b"_s).MakeCurrent());
        ASSERT_TRUE(Project().RationData().AddRation(u"1-1-1-1"_s));
    });
    const std::vector<Row> rows = Audit();

    const auto count = [&](const QString& kind, const QString& result) {
        return std::ranges::count_if(rows, [&](const Row& row) { return row.kind == kind && row.result == result; });
    };
    // Two changed fields of one bill share a row, separated by ；, and the object shows the audited
    // name 挖方 while the result gives the submitted value first.
    EXPECT_THAT(rows, testing::Contains(Row{u"清单"_s, u"203-1-a 挖方"_s, u"名称“挖土方”改“挖方”；数量“100”改“90”"_s}));
    EXPECT_THAT(rows, testing::Contains(Row{u"清单"_s, u"202-1-b 砍伐树木"_s, u"被删除"_s}));
    // A deleted bill is reported once; rations and resource lines that went with it get no rows of
    // their own. In the same way the added ration is one row and its resource lines are none.
    EXPECT_EQ(count(u"清单"_s, u"被删除"_s), 1);
    EXPECT_EQ(count(u"定额"_s, u"被删除"_s), 0);
    EXPECT_EQ(count(u"工料机"_s, u"被删除"_s), 0);
    EXPECT_EQ(count(u"定额"_s, u"新增"_s), 1);
    EXPECT_EQ(count(u"工料机"_s, u"新增"_s), 0);
}

TEST_F(ChangeAudit, ProfitAndPropertiesAreComparedAndAnEmptyValueEqualsZero)
{
    // One side holds an empty ROADLEVEL and the other 0. The exact list expected below has no row
    // for it, which shows that the two count as equal.
    Edit(m_submitted, [&] { Project().Property().SetString(u"ROADLEVEL", QString()); });
    EditOpen(m_audited, [&] {
        const UndoStep step(Project().OpManager(), u"编辑"_s);
        Project().FeeRates().SetOtherRate(RateType::Profit, Currency::FromFloat(9.5));
        Project().Property().SetAuthor(u"张工"_s);
        Project().Property().SetString(u"ROADLEVEL", u"0"_s);
    });
    // The submitted values were not edited and come from the example. The list is exact and
    // ordered: the fee rate stands before the project properties.
    EXPECT_THAT(Audit(), testing::ElementsAre(Row{u"费率"_s, u"利润"_s, u"“7.42”改“9.5”"_s},
                                              Row{u"项目属性"_s, u"编制"_s, u"“张明”改“张工”"_s}));
}

TEST_F(ChangeAudit, AChangedResourceLineAndADeletedOneAreARowEach)
{
    QString changed, deleted;
    EditOpen(m_audited, [&] {
        std::vector<TKvGLJRecord*> lines;
        for (TKvGLJRecord& line : Project().GLJData().lmsGLJ().Records()) {
            // Takes the first line that is not of type 9 and then lines of other rations than that
            // one. The first two are used, so the change and the deletion happen in different
            // rations.
            if (line.Type() != 9 && (lines.empty() || line.RationID() != lines.front()->RationID()))
                lines.push_back(&line);
        }
        // In a lambda this returns from the lambda only, but it does keep lines[1] from being read
        // when there is just one line.
        ASSERT_GE(lines.size(), 2U);
        // Both descriptions are taken before the edit, because the deleted line can no longer be
        // asked for its code and name afterwards.
        changed = lines[0]->Code() + u' ' + lines[0]->Name();
        deleted = lines[1]->Code() + u' ' + lines[1]->Name();
        const UndoStep step(Project().OpManager(), u"编辑"_s);
        lines[0]->SetQuantity(12.5);
        // A resource line is addressed by its ration's ID together with its own RGLJID.
        Project().GLJData().DeleteLineByRGLJ(lines[1]->RationID(), lines[1]->RGLJID());
    });
    std::vector<Row> lineRows;
    for (const Row& row : Audit()) {
        if (row.kind == u"工料机"_s)
            lineRows.push_back(row);
    }
    ASSERT_EQ(lineRows.size(), 2U);
    EXPECT_EQ(lineRows[0].object, changed);
    // The old quantity depends on the example, so only the text around it is fixed: 消耗量“…”改“12.5”.
    EXPECT_TRUE(lineRows[0].result.startsWith(u"消耗量“"_s) && lineRows[0].result.endsWith(u"”改“12.5”"_s))
        << lineRows[0].result.toStdString();
    EXPECT_EQ(lineRows[1], (Row{u"工料机"_s, deleted, u"被删除"_s}));
}

// A new fee standard changes every parameter after it, so those are not listed; profit and tax still are.
TEST_F(ChangeAudit, AChangedFeeStandardIsTheLastFeeParameterListed)
{
    Edit(m_audited, [&] {
        // The copies share the example's fee-rate file, which would carry the edits over to the submitted file.
        const QString ownRates = HomePath(u"审核.zvf"_s);
        // Exporting writes the separate file and opening it makes the project use it; both must
        // come before the first parameter is changed.
        ASSERT_TRUE(Project().FeeRateLib().ExportFeeRateFile(ownRates));
        ASSERT_TRUE(Project().FeeRateLib().OpenFeeRateFile(ownRates));
        ASSERT_TRUE(Project().FeeCalc().SetParamText(FeeItemID::Standard, 0, u"示例全国通用费率标准"_s));
        // This changes a parameter that comes after the standard. Its absence from the expected
        // rows is what the test is about.
        ASSERT_TRUE(Project().FeeCalc().SetParamText(FeeItemID::Winter, 0, u"冬三区 -4～-7"_s));
        const UndoStep step(Project().OpManager(), u"编辑"_s);
        Project().FeeRates().SetOtherRate(RateType::Profit, Currency::FromFloat(9.5));
    });
    const std::vector<Row> rows = Audit();
    std::vector<Row> feeRows;
    // Rows of other kinds are filtered out, so the exact list below covers the fee rates alone.
    std::ranges::copy_if(rows, std::back_inserter(feeRows), [](const Row& row) { return row.kind == u"费率"_s; });
    EXPECT_THAT(feeRows, testing::ElementsAre(
                             Row{u"费率"_s, u"费率标准"_s, u"“示例全国概预算费率标准”改“示例全国通用费率标准”"_s},
                             Row{u"费率"_s, u"利润"_s, u"“7.42”改“9.5”"_s}));
}

TEST_F(ChangeAudit, AFileOfAnotherTypeOrCutShortIsNotAudited)
{
    const QString budget = GetWorkspace()
                               .Catalogue()
                               .FindBuildProjectByName(u"示例公路"_s)
                               ->FirstChild()
                               ->NextSibling()
                               ->GetRecord()
                               ->FileName();
    ExpectHint(u"请选取两个同项目类型进行审核对比！"_s);
    // The submitted file is intact, so the differing project type is the only reason for this
    // refusal. The hint has to be expected before the call that raises it.
    EXPECT_FALSE(m_module.AuditProjects(budget, m_submitted));
    VerifyPrompts();
    EXPECT_EQ(m_module.CmpAll().RowCount(), 0);

    QFile file(m_audited);
    // Dropping the second half leaves a file that exists but cannot be opened.
    ASSERT_TRUE(file.resize(file.size() / 2));
    ExpectWarning(u""_s); // the archive's own complaints first
    ExpectWarning(u"打开文件错误！"_s);
    ExpectWarning(u"无法打开文件[%1]"_s.arg(m_audited));
    EXPECT_FALSE(m_module.AuditProjects(m_audited, m_submitted));
    EXPECT_EQ(m_module.CmpAll().RowCount(), 0);
    VerifyPrompts();
    // A refused audit leaves no project row either, unlike an audit without changes, which leaves
    // one.
    EXPECT_EQ(m_module.ProjData().RowCount(), 0);
}

} // namespace
} // namespace kovalt
