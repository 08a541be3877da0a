/*
 * Opens the comparison window through its menu commands, compares two small budgets and checks the
 * colours, widths, order and emptiness of the resulting grid. SetUp writes the two projects to
 * their files, and InWindow queues what the user does, runs the command and closes the window
 * again. Inside it a test sets the files of the two sides, calls RunCompare and reads the grid or
 * the module behind it. Limits such as the deviation range come from the shared configuration, so
 * they are set before the comparison that has to obey them.
 */
#include "views/gather/compare/project_compare_window.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/grid/painting/cell_text.h"
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "shell/app_fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

namespace kovalt {
namespace {

/// A submitted budget and its audited version, the audited one in front.
class CompareWindow : public AppFixture
{
protected:
    // The project created last is the one in front, and the window takes its file for the audited
    // side by default. Tests that rely on this set only the submitted file.
    void SetUp() override
    {
        m_submitted = &NewProject(ProjectType::Budget, u"原报"_s);
        AddLeaf(*m_submitted, u"10201"_s, 100, 50000);
        m_audited = &NewProject(ProjectType::Budget, u"审核"_s);
        AddLeaf(*m_audited, u"10201"_s, 90, 46800);
    }

    /// A bill of the building works with its figures as a calculation would have left them.
    static void AddLeaf(TKvProject& project, const QString& code, double quantity, double total)
    {
        // The step is a scoped object: it stays open until the function returns, so the insertion
        // and the edits of the record fall within it.
        const UndoStep step(project.OpManager(), u"插入清单"_s);
        TKvBillsItem* bill =
            project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), FixedBill::BuildingWorks);
        TKvBillsRecord& record = bill->Record();
        record.SetCode(code);
        record.SetName(u"挖土方"_s);
        record.SetUnits(u"m3"_s);
        record.SetDesignQuantity(quantity);
        record.SetTotalPrice(Currency::FromFloat(total));
        // The window is given file names, not open projects, so the figures have to be flushed to
        // the file before a comparison can find them.
        project.BaseData().FlushData();
    }

    /// Runs the menu entry and plays the user in the window it shows.
    void InWindow(QStringView command, const std::function<void(TKvProjectCompareForm&)>& play)
    {
        OnDialog<TKvProjectCompareForm>([&](TKvProjectCompareForm& form) {
            form.resize(1286, 688); // as on a screen of 1366 × 768
            form.show();
            Settle();
            play(form);
            // Closing the window lets the command return. A failed ASSERT inside the play leaves
            // only the play, so this line is still reached.
            form.reject();
        });
        Run(command);
    }

    // Pictures are taken only when KOVALT_SNAPSHOTS is set; without it the tests leave no files
    // behind.
    static void Snapshot(QWidget& widget, const QString& name)
    {
        if (const QString folder = qEnvironmentVariable("KOVALT_SNAPSHOTS"); !folder.isEmpty())
            widget.grab().save(folder + u'/' + name + u".png"_s);
    }

    TKvProject* m_submitted = nullptr;
    TKvProject* m_audited = nullptr;
};

TEST_F(CompareWindow, AnAuditedAmountBelowTheRangeIsRedAndGoesWhenOnlyExceedingOnesAreShown)
{
    GetConfigInfo().SetFloatRange(0.05);
    InWindow(u"actnCompareProjects", [this](TKvProjectCompareForm& form) {
        EXPECT_EQ(form.AuditedFile(), m_audited->BaseData().FileName());
        form.SetSubmittedFile(m_submitted->BaseData().FileName());
        form.RunCompare();
        Settle();
        Snapshot(form, u"compare_window_bills"_s);
        TWQGrid& grid = form.Grid();
        const int row = FindRow(grid, u"Code", u"10201"_s);
        ASSERT_GE(row, 0);
        EXPECT_EQ(CellText(grid, row, u"SourcePrice"), u"50000");
        // 46,800 is below 95 % of 50,000, which is 47,500.
        EXPECT_EQ(grid.GetCellAt(CellOf(grid, row, u"ComparePrice")).GetColor(),
                  TKvProjectCompareForm::DeviationColor(PriceDeviation::Below));
        // The colour marks the audited price alone: the submitted price in the same row keeps the
        // grid's own colour.
        EXPECT_EQ(grid.GetCellAt(CellOf(grid, row, u"SourcePrice")).GetColor(), grid.Color());

        // The row deviates downwards, so it does not count as exceeding. The setting takes effect
        // with the next comparison, after which FindRow reports -1 for a row that is not there.
        GetConfigInfo().SetOnlyShowExceed(true);
        form.RunCompare();
        EXPECT_EQ(FindRow(form.Grid(), u"Code", u"10201"_s), -1);
    });
}

// The audit of a large road runs to thirteen digits: each column of amounts or indicators is as wide as its widest
// figure, in the bold of a top-level row, the difference of the two sides too, and a digit's room apart from its
// neighbour.
TEST_F(CompareWindow, ThirteenDigitAmountsAreShownWhole)
{
    // The two amounts differ by 2,963,146,883,112, which has thirteen digits too, so the
    // difference column is put to the same test. The quantity of 1 keeps the indicators as long as
    // the amounts.
    AddLeaf(*m_submitted, u"10202"_s, 1, 3963146883112.0);
    AddLeaf(*m_audited, u"10202"_s, 1, 1000000000000.0);
    InWindow(u"actnCompareProjects", [this](TKvProjectCompareForm& form) {
        form.SetSubmittedFile(m_submitted->BaseData().FileName());
        form.RunCompare();
        Settle();
        Snapshot(form, u"compare_thirteen_digits"_s);
        TWQGrid& grid = form.Grid();
        const int row = FindRow(grid, u"Code", u"10202"_s);
        ASSERT_GE(row, 0);
        QFont bold = grid.font();
        bold.setBold(true);
        for (const QStringView field :
             {u"SourcePrice", u"SourceEcoLine", u"DifferPrice", u"ComparePrice", u"CompareEcoLine"}) {
            const QPoint cell = CellOf(grid, row, field);
            const QFontMetrics metrics(bold);
            // The room for text in the column must hold the figure plus one more digit, both
            // measured in bold, whatever font the row itself is drawn in.
            EXPECT_GE(TextWidthIn(grid.GetColWidth(cell.x())),
                      metrics.horizontalAdvance(grid.GetCellText(cell)) + metrics.horizontalAdvance(u'0'))
                << grid.GetCellText(cell).toStdString();
        }
    });
}

TEST_F(CompareWindow, WithoutARangeAnyHigherAuditedAmountIsYellow)
{
    // The sides are swapped here: the file with 50,000 is the audited one and that with 46,800 the
    // submitted one, so the audited amount is higher by 3,200, about 6.8 %.
    InWindow(u"actnCompareWeights", [this](TKvProjectCompareForm& form) {
        form.SetAuditedFile(m_submitted->BaseData().FileName());
        form.SetSubmittedFile(m_audited->BaseData().FileName());
        form.RunCompare();
        TWQGrid& grid = form.Grid();
        const int row = FindRow(grid, u"Code", u"10201"_s);
        ASSERT_GE(row, 0);
        EXPECT_EQ(grid.GetCellAt(CellOf(grid, row, u"ComparePrice")).GetColor(),
                  TKvProjectCompareForm::DeviationColor(PriceDeviation::Above));
    });
}

TEST_F(CompareWindow, TheChangeAuditTakesNoPricesAndNeedsBothFiles)
{
    InWindow(u"actnAuditChanges", [this](TKvProjectCompareForm& form) {
        EXPECT_EQ(form.Mode(), CompareWindowMode::Changes);
        for (const QGroupBox* prices : form.findChildren<QGroupBox*>())
            EXPECT_FALSE(prices->isVisible()) << prices->title().toStdString();
        // The audited side is already filled from the project in front, so the hint asks for the
        // submitted file, and no result rows may appear.
        ExpectHint(u"请选择原报项目文件！"_s);
        form.RunCompare();
        EXPECT_EQ(form.Module().CmpAll().RowCount(), 0);
    });
}

TEST_F(CompareWindow, TheChangeColumnsFitTheWindowAndTheResultsTakeWhatIsLeft)
{
    InWindow(u"actnAuditChanges", [](TKvProjectCompareForm& form) {
        // Replaces the size that InWindow has just given the window; the grid must be laid out
        // anew before its widths are read, hence the Settle.
        form.resize(1066, 468); // its size on a screen of 1366 × 768
        Settle();
        Snapshot(form, u"compare_window_changes"_s);
        const TWQGrid& grid = form.Grid();
        EXPECT_LE(grid.GetVisibleColsWidth(), grid.viewport()->width());
        EXPECT_GT(grid.GetColWidth(CellOf(grid, 0, u"CompResult").x()), 320); // its starting width
    });
}

TEST_F(CompareWindow, AFailedComparisonLeavesTheGridEmpty)
{
    // Creating this project brings it to the front, so the window would start with it as the
    // audited file. The test therefore sets both sides itself.
    const QString bills = NewProject(ProjectType::Bills, u"清单"_s).BaseData().FileName();
    InWindow(u"actnCompareProjects", [&](TKvProjectCompareForm& form) {
        form.SetAuditedFile(m_audited->BaseData().FileName());
        form.SetSubmittedFile(m_submitted->BaseData().FileName());
        // A successful comparison comes first, so that there is a row to lose: the check at the
        // end would prove little on a grid that had never been filled.
        form.RunCompare();
        ASSERT_GE(FindRow(form.Grid(), u"Code", u"10201"_s), 0);

        form.SetSubmittedFile(bills);
        ExpectHint(u"请选取两个同项目类型进行审核对比！"_s);
        form.RunCompare();
        EXPECT_EQ(FindRow(form.Grid(), u"Code", u"10201"_s), -1);
        EXPECT_EQ(form.Module().Compare().RowCount(), 0);
    });
}

TEST_F(CompareWindow, AFileThatIsNoProjectIsNamedSo)
{
    const QString text = WriteHomeFile(u"笔记.zvp"_s, "原报项目的说明");
    const QString empty = WriteHomeFile(u"空白.zvp"_s, "");
    InWindow(u"actnCompareProjects", [&](TKvProjectCompareForm& form) {
        form.SetAuditedFile(m_audited->BaseData().FileName());
        // One file has text that is no project, the other has no bytes at all; both must end in
        // the same warning, which gives the file's name without its folder.
        for (const QString& path : {text, empty}) {
            form.SetSubmittedFile(path);
            ExpectWarning(u"文件[%1]不是有效的Kovalt项目文件！"_s.arg(QFileInfo(path).fileName()));
            form.RunCompare();
            // Checked within the loop, so that each file has to raise its own warning before the
            // next one is tried.
            VerifyPrompts();
            EXPECT_EQ(form.Module().Compare().RowCount(), 0);
        }
    });
}

TEST_F(CompareWindow, TheDifferenceColumnsMoveBehindTheAuditedOnesAndHide)
{
    InWindow(u"actnCompareProjects", [](TKvProjectCompareForm& form) {
        // Reads the last two columns afresh at each call, because the buttons rearrange the grid
        // between the calls.
        const auto lastColumns = [&form] {
            const auto* adapter = AdapterOf(form.Grid());
            const int last = form.Grid().ColCount() - 1;
            return adapter->FieldNameAtGridCol(last - 1) + u' ' + adapter->FieldNameAtGridCol(last);
        };
        EXPECT_EQ(lastColumns(), u"ComparePrice CompareEcoLine"_s);
        ClickButton(form, u"增减列在审核列前"_s);
        EXPECT_EQ(lastColumns(), u"DifferQuantity DifferPrice"_s);
        // The button is a toggle: a second press brings back the first order.
        ClickButton(form, u"增减列在审核列前"_s);
        EXPECT_EQ(lastColumns(), u"ComparePrice CompareEcoLine"_s);
        ClickButton(form, u"显示增减列"_s);
        // A field without a column in the grid is reported as -1.
        EXPECT_EQ(AdapterOf(form.Grid())->GridColOfField(u"DifferPrice"), -1);
    });
}

} // namespace
} // namespace kovalt
