/*
 * Sets one budget project beside another through the running application and checks the source
 * figures and percentages this puts on the bills. The tests build the project to compare with
 * first and the one under test last, because commands and lookups act on the current project. The
 * fixture enters bills through grid text, finds the open chooser among the top-level windows and
 * picks a project in it. Replies to prompts are queued before the click that raises them.
 */
#include "views/bills/dialogs/compare_source_form.h"

#include "controls/adapters/tree_adapter.h"
#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/bills/page/bill_entry.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "shell/app_fixture.h"
#include "views/bills/bills_view.h"
#include "views/gather/build_project_frame.h"

#include <QApplication>
#include <QLineEdit>

namespace kovalt {
namespace {

constexpr QStringView kComparisonFields[] = {u"SourceQuantity", u"SourceUnitPrice", u"QuantityPercent",
                                             u"UnitPricePercent"};

class CompareSource : public AppFixture
{
protected:
    struct Figures
    {
        QString code, name, quantity, amount;
    };

    /// A bill at the end of the first part, priced by its amount. Gives its ID.
    int AddPartBill(const Figures& figures) const
    {
        // The undo step ends with the inner block, before any text is entered, so only the
        // insertion belongs to it. No unit price is entered: quantity 10 with amount 1000 is
        // expected to give 100.
        TKvProject& project = Project();
        TKvBillsItem* bill = nullptr;
        {
            const UndoStep step(project.OpManager(), u"插入分项"_s);
            bill = project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), FixedBill::BuildingWorks);
        }
        EnterBillText(*bill, u"Code", u"编号"_s, figures.code);
        EnterBillText(*bill, u"Name", u"名称"_s, figures.name);
        EnterBillText(*bill, u"DesignQuantity", u"设计数量"_s, figures.quantity);
        EnterBillText(*bill, u"TotalPrice", u"金额"_s, figures.amount);
        return bill->ID();
    }

    // The lookup runs in the current project and its result is not checked, so the ID must come
    // from a bill of that project.
    const TKvBillsRecord& Bill(int id) const { return Project().BillsTree().FindItem(id)->Record(); }

    bool ComparisonShown() const
    {
        TlmGridTreeDBA& adapter = View<TKvBillsView>().Adapter();
        // A false result means that at least one of the four columns is hidden, not that all of
        // them are.
        return std::ranges::all_of(kComparisonFields,
                                   [&adapter](QStringView field) { return adapter[field].Visible(); });
    }

    static TGetSourceForm& Chooser()
    {
        // A chooser that exists but is hidden is passed over. With none visible the throw fails
        // the test at once, instead of handing on a null form.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TGetSourceForm*>(window); form && form->isVisible())
                return *form;
        }
        throw std::logic_error("对照项目 is not shown");
    }

    /// Through "..." and the project-file picker.
    void Choose(const QString& section)
    {
        // The handler must be queued before "..." is clicked, as it answers the picker that the
        // click opens. The name is captured by value, so the handler does not depend on the
        // caller's string.
        OnDialog([section](QDialog& dialog) {
            auto& frame = Child<BuildProjectFrame>(dialog);
            // The row is found by project name and turned into a grid cell by CellOf, whose y is
            // the row the frame takes.
            frame.SetCurrentRow(CellOf(frame, FindRow(frame, u"Name", section), u"Name").y());
            ClickButton(dialog, u"确定"_s);
        });
        ClickButton(Chooser(), u"..."_s);
    }
};

TEST_F(CompareSource, TheChosenProjectStandsBesideTheBillsWithTheChangeInPerCent)
{
    NewProject(ProjectType::Budget, u"原报"_s);
    AddPartBill({u"191"_s, u"便道养护"_s, u"10"_s, u"1000"_s});
    AddPartBill({u"192"_s, u"临时码头"_s, u"0"_s, u"0"_s});
    Run(u"actnCalculate");
    NewProject(ProjectType::Budget, u"审核"_s);
    // Unit prices are 1320 / 12 = 110 here and 1000 / 10 = 100 in the other project. The quantity
    // therefore changes by (12 - 10) / 10 = 20 per cent and the price by (110 - 100) / 100 = 10
    // per cent.
    const int same = AddPartBill({u"191"_s, u"便道养护"_s, u"12"_s, u"1320"_s});
    const int fromZero = AddPartBill({u"192"_s, u"临时码头"_s, u"5"_s, u"500"_s});
    const int added = AddPartBill({u"193"_s, u"临时电力"_s, u"1"_s, u"100"_s});
    Run(u"actnCalculate");
    EXPECT_FALSE(ComparisonShown());

    // Confirming with nothing chosen brings only a hint; the chooser must stay open, since the
    // next step uses it again.
    Run(u"actnSelectCompareProj");
    ExpectHint(u"请选择对照项目文件！"_s);
    ClickButton(Chooser(), u"确定"_s);
    Choose(u"原报"_s);
    EXPECT_EQ(Child<QLineEdit>(Chooser(), u"edtCompare"_s).text(), u"示范路\\原报"_s);
    ClickButton(Chooser(), u"确定"_s);
    Settle();

    ASSERT_TRUE(ComparisonShown());
    EXPECT_EQ(Bill(same).SourceQuantity(), 10);
    EXPECT_EQ(Bill(same).SourceUnitPrice(), 100);
    EXPECT_EQ(Bill(same).QuantityPercent(), 20);
    EXPECT_EQ(Bill(same).UnitPricePercent(), 10);
    const TWQGrid& grid = View<TKvBillsView>().Grid();
    EXPECT_EQ(CellText(grid, FindRow(grid, u"Code", u"191"_s), u"QuantityPercent"), u"20.00"_s);
    // A counterpart's 0 is no figure, and nothing changes against it.
    EXPECT_TRUE(Bill(fromZero).IsNull(TKvBillsRecord::Col::SourceQuantity));
    EXPECT_TRUE(Bill(fromZero).IsNull(TKvBillsRecord::Col::QuantityPercent));
    // Bill 193 exists only in the current project, so it has no source figure to show.
    EXPECT_TRUE(Bill(added).IsNull(TKvBillsRecord::Col::SourceQuantity));
    // Setting the comparison is one undoable operation with its own caption.
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销[选择对照项目]"_s);

    Run(u"actnClearCompareData");
    EXPECT_TRUE(Bill(same).IsNull(TKvBillsRecord::Col::SourceQuantity));
    EXPECT_FALSE(ComparisonShown());
}

// A bills list has nothing to set beside a budget's items: it is refused, and the chooser stays open for another.
TEST_F(CompareSource, ABillsListIsRefusedAsTheComparisonOfABudget)
{
    NewProject(ProjectType::Bills, u"清单"_s);
    // The budget is created last so that it is the current project when the command runs.
    NewProject(ProjectType::Budget, u"预算"_s);
    AddPartBill({u"191"_s, u"便道养护"_s, u"12"_s, u"1320"_s});
    Run(u"actnCalculate");
    // The undo caption is kept to show later that the refused choice recorded no operation.
    const QString undoBefore = Caption(u"actnUndo");
    Run(u"actnSelectCompareProj");
    Choose(u"清单"_s);
    ExpectWarning(u"[清单]是工程量清单项目，不能作为预算项目的对照项目。"_s);
    ClickButton(Chooser(), u"确定"_s);
    Settle();
    EXPECT_TRUE(Chooser().isVisible());
    EXPECT_FALSE(ComparisonShown());
    EXPECT_EQ(Caption(u"actnUndo"), undoBefore);
}

// A path typed into the box stands for the file, as one chosen through "..." does; one that names no file is refused.
TEST_F(CompareSource, ATypedPathIsTheFileToCompareWith)
{
    // The path is taken before the second project becomes current; it is typed into the box
    // further down.
    const QString fileName = NewProject(ProjectType::Budget, u"原报"_s).BaseData().FileName();
    AddPartBill({u"191"_s, u"便道养护"_s, u"10"_s, u"1000"_s});
    Run(u"actnCalculate");
    NewProject(ProjectType::Budget, u"审核"_s);
    const int same = AddPartBill({u"191"_s, u"便道养护"_s, u"12"_s, u"1320"_s});
    Run(u"actnCalculate");
    Run(u"actnSelectCompareProj");
    auto& box = Child<QLineEdit>(Chooser(), u"edtCompare"_s);

    const QString missing = HomePath(u"无此文件.zvb"_s);
    Focus(box);
    Type(missing);
    ExpectWarning(u"文件[%1]不存在！"_s.arg(missing));
    ClickButton(Chooser(), u"确定"_s);
    EXPECT_TRUE(Chooser().isVisible());

    // The refused path is still in the box, so it is selected for the typing to replace it rather
    // than add to it.
    Focus(box);
    box.selectAll();
    Type(fileName);
    ClickButton(Chooser(), u"确定"_s);
    Settle();
    ASSERT_TRUE(ComparisonShown());
    EXPECT_EQ(Bill(same).SourceQuantity(), 10);
    EXPECT_EQ(Bill(same).UnitPricePercent(), 10);
}

TEST_F(CompareSource, IsNoCommandOfABillsProject)
{
    NewProject(ProjectType::Bills);
    Settle();
    // The action still exists in a bills project and is merely hidden; a budget project shows it
    // again.
    EXPECT_FALSE(Commands().Action(u"actnSelectCompareProj")->isVisible());
    NewProject(ProjectType::Budget);
    Settle();
    EXPECT_TRUE(Commands().Action(u"actnSelectCompareProj")->isVisible());
}

} // namespace
} // namespace kovalt
