/*
 * Checks how items of a bills library become bills of a project. A small library is built from
 * text, or the shipped one is opened, and its items are added singly or as a list; the tests then
 * compare the resulting codes, totals, drawing lines and undo steps. The library must be open
 * before anything is added, since items are looked up in its tree by ID. Further tests cover fixed
 * bills, whose ID comes from the item, and the budget mark, which comes from the library or the
 * parent bill.
 */
#include "model/bills/page/library_bills.h"

#include "foundation/settings/config_info.h"
#include "libraries/bills/bills_lib.h"
#include "model/bills/bills_fixture.h"
#include "model/bills/drawing_quantities.h"
#include "model/loans/build_loan.h"
#include "platform/paths.h"
#include "tools/data/data_builder.h"

namespace kovalt {
namespace {

// ParentID and NextID point to other rows, with -1 for none, so 1, 8 and 9 form the top level in
// that order. Item 203-2 stands before 203-10: the codes are ordered by number, where plain text
// order would turn them round. Rows 8 and 9 carry a StaticID that a bill must take as its own ID.
const QString kItems = u"ID,ParentID,NextID,Code,Name,Unit,StaticID,Expr,IsQDYS\n"
                       "1,-1,8,,第100章至第700章合计,,1,,\n"
                       "2,1,-1,,清单 第200章  路基,,,,\n"
                       "3,2,5,202,场地清理,,,,\n"
                       "4,3,-1,202-1,清理现场,m2,,,1\n"
                       "5,2,-1,203,挖方路基,,,,\n"
                       "6,5,7,203-2,改河挖方,m3,,,\n"
                       "7,5,-1,203-10,弃方,m3,,,\n"
                       "8,-1,9,,保险费,,11,={各章清单合计}*0.01,\n"
                       "9,-1,-1,,不可预见费,,8,,\n"_s;
// Both lines belong to item 6, so adding that item must bring them into the project.
const QString kDrawings = u"ID,BillsID,Name,Units,DesignQuantity,MemoStr\n1,6,松土,m3,12.5,K1\n2,6,硬土,m3,0,\n"_s;

// The base is a template parameter, so the same library helpers serve different kinds of project.
// Its members are reached through "this->" because the compiler cannot look them up in a dependent
// base otherwise.
template <class Base>
class WithLibrary : public Base
{
protected:
    // Writes a real data file beside the program and opens it, so the tests go through the same
    // loading as a shipped library. The drawing lines are the same for whatever items are given.
    void OpenLibrary(const QString& title, const QString& items)
    {
        m_library.SetFileName(GetAppPath() + title + u".dat"_s);
        datatool::BuildDataFileFromText(u"container = Plain\nschema = BillsLib"_s,
                                        {{u"BillsTree.csv"_s, items}, {u"DrawingQuantity.csv"_s, kDrawings}},
                                        m_library.FileName());
        m_library.Open();
    }

    // Returns the new bill, or the one already there, and null when the item is refused.
    TKvBillsItem* Add(int id) { return AddLibraryBill(this->Project(), m_library, *m_library.Tree().FindNode(id)); }
    TKvBillsItem* AddMany(std::initializer_list<int> ids)
    {
        std::vector<const TStdBillNode*> items;
        for (const int id : ids)
            items.push_back(m_library.Tree().FindNode(id));
        return AddLibraryBills(this->Project(), m_library, items);
    }

    // Lists the codes in tree order with one ">" for each level beyond the first below top: 202-1,
    // two levels down, becomes ">202-1".
    static QString CodesBelow(const TKvBillsItem& top)
    {
        QStringList codes;
        for (const TKvBillsItem* bill : top.Descendants())
            codes << QString(bill->Level() - top.Level() - 1, u'>') + bill->GetCode();
        return codes.join(u' ');
    }

    TBillsLibData m_library;
};

class BillLibrary : public WithLibrary<Bid>
{
    void SetUp() override
    {
        Bid::SetUp();
        OpenLibrary(u"范本"_s, kItems);
    }
};
using PartialList = WithLibrary<Budget>;

constexpr QStringView kSpecialFeesCode = u"110";

/// The project table that comes with the program, over a new file of each kind of budget.
class ShippedTable : public WithLibrary<BillsFixture<ModelFixture>>, public testing::WithParamInterface<ProjectType>
{
protected:
    void SetUp() override
    {
        NewProject(GetParam());
        m_library.SetFileName(GetConfigInfo().GetStandardLibs(u"Budget"_s).value(0));
        m_library.Open();
    }

    /// Each bill in tree order: its level, the fixed ID that it may have, what it is and what it comes to.
    QStringList Contents() const
    {
        QStringList rows;
        for (const TKvBillsItem* bill : Tree().Nodes()) {
            // IDs above the fixed range depend on the order in which bills were created, so they
            // are masked; otherwise a rebuilt table could not equal a fresh one.
            const QString id = bill->ID() <= FixedBill::HighestID ? QString::number(bill->ID()) : u"-"_s;
            rows << u"%1 #%2 %3 %4 %5: %6"_s.arg(bill->Level())
                        .arg(id, bill->GetCode(), bill->GetName(), bill->Record().Units(),
                             bill->GetTotalPriceValue().ToString());
        }
        return rows;
    }

    /// Every item beyond the works themselves, parents before their children: the special fees of the building works
    /// too, which a new file prices by formula.
    std::vector<const TStdBillNode*> ItemsBeyondBuildingWorks() const
    {
        std::vector<const TStdBillNode*> items;
        for (const TStdBillNode* item : m_library.Tree().Nodes()) {
            const TStdBillNode* top = item;
            // Climbs to the highest ancestor that still has a record, stopping below a root
            // without one. The StaticID of that ancestor tells which part the item belongs to.
            while (top->Parent() && top->Parent()->GetRecord())
                top = top->Parent();
            if (top->StaticID() != FixedBill::BuildingWorks || item->GetRecord()->Code().startsWith(kSpecialFeesCode))
                items.push_back(item);
        }
        return items;
    }
};

// The rate of the basic reserve differs between the kinds of budget, so the one table leaves it to be typed.
// A proposal is left out: its demolition and assessment fees follow its own rates, which the table cannot carry.
TEST_P(ShippedTable, BuildsTheOtherPartsAsANewFileHasThem)
{
    // Gives the formulas something to work on. With no amount typed, a rebuilt formula that is
    // wrong could still come to the same zero as the right one.
    Type(Bill(101), u"TotalPrice", u"20000000"_s);
    Project().Property().SetRaiseRateByYear(0.05);
    Project().Property().SetRaiseYear(3);
    Calculate();
    const QStringList fresh = Contents();
    // Kept before the bill is deleted, because it is typed again after the rebuild.
    const QString reserveFormula = CellText(FixedBill::BasicReserve, u"TotalPrice");
    ASSERT_TRUE(reserveFormula.startsWith(u"={一二三部分合计}*"));

    // As a budget that came from elsewhere with its building works alone.
    Command([&] {
        for (const int id :
             {FixedBill::SpecialFees, FixedBill::Land, FixedBill::OtherCosts, FixedBill::Reserve, FixedBill::FourParts,
              FixedBill::LoanInterest, FixedBill::AddedCosts, FixedBill::BudgetGrandTotal}) {
            Bill(id).Record().SetIsPreDefine(false);
            ASSERT_TRUE(Tree().DeleteNodeByID(id));
        }
    });
    ASSERT_TRUE(AddLibraryBills(Project(), m_library, ItemsBeyondBuildingWorks()));
    Type(Bill(FixedBill::BasicReserve), u"TotalPrice", reserveFormula);
    Calculate();
    EXPECT_EQ(Contents(), fresh);

    // The loan window has its bill again.
    ASSERT_TRUE(Bill(FixedBill::LoanInterest).MakeCurrent());
    EXPECT_TRUE(Project().BillsData().BuildLoan().Confirm());
}

INSTANTIATE_TEST_SUITE_P(, ShippedTable,
                         testing::Values(ProjectType::Budget, ProjectType::BudgetEstimate,
                                         ProjectType::FeasibilityEstimate));

TEST_F(BillLibrary, AddsOnlyTheMissingLevelsInCodeOrder)
{
    // Added out of order on purpose. Item 7 brings its parent 203, item 4 then brings 202 in front
    // of it, and item 6 reuses 203 and goes before 203-10.
    Add(7);
    Add(4);
    const TKvBillsItem* bill = Add(6);
    EXPECT_EQ(CodesBelow(Bill(Chapter(2))), u"202 >202-1 203 >203-2 >203-10"_s);
    EXPECT_EQ(Bills().GetCurrentBill(), bill);
    EXPECT_EQ(bill->Record().Units(), u"m3"_s);
    EXPECT_EQ(bill->Record().StandardLibBillID(), 6);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"从清单范本新增清单"_s);

    // Found again, also behind a greater code.
    Command([&] { Bill(bill->ID()).MoveDown(); });
    const int steps = Project().OpManager().UndoCount();
    EXPECT_EQ(Add(6), bill);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps);

    const auto lines = Bills().DrawingQuantities().LinesOfBill(bill->ID());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].DQuantity1(), 12.5);
    EXPECT_EQ(lines[0].MemoContext(), u"K1"_s);
    EXPECT_EQ(lines[1].ID(), 2);
    EXPECT_EQ(lines[1].SerinalNo(), 2);
}

TEST_F(BillLibrary, ManyItemsAreOneStepWithoutACalculationForEach)
{
    const QStringList before = Outline();
    int calculations = 0;
    // Declared after the counter and so destroyed before it, which cuts the connection while the
    // captured reference is still valid.
    const QObject context;
    QObject::connect(&Bills(), &TKvBillsData::Calculated, &context, [&] { ++calculations; });
    // Items 1 and 2 are matched with bills that the project already has. The result is the bill of
    // the last item.
    EXPECT_EQ(AddMany({1, 2, 3, 4, 5, 6, 7})->GetCode(), u"203-10"_s);
    EXPECT_EQ(calculations, 0);

    Undo();
    EXPECT_EQ(Outline(), before);
    // The drawing lines belong to the same undo step as the bills.
    EXPECT_EQ(Bills().DrawingQuantities().lmsDrawingQuantity().RecordCount(), 0);
    Redo();
    SaveAndReopen();
    EXPECT_EQ(CodesBelow(Bill(Chapter(2))), u"202 >202-1 203 >203-2 >203-10"_s);
}

TEST_F(BillLibrary, StopsAtAPricedParentAndKeepsTheItemsBefore)
{
    // An amount typed on 203 bars it from taking children. Item 4 goes in first and stays, item 6
    // fails with the warning, and item 7 is not added either, so the result is the bill of item 4.
    AddBill({.code = u"203"_s, .name = u"挖方路基"_s, .amount = u"500"_s, .parentId = Chapter(2)});
    ExpectWarning(u"部分节点可能未正确添加。"_s);
    EXPECT_EQ(AddMany({4, 6, 7})->GetCode(), u"202-1"_s);
    EXPECT_EQ(CodesBelow(Bill(Chapter(2))), u"202 >202-1 203"_s);
}

TEST_F(BillLibrary, FixedBillTakesItsPlaceAndItsFormula)
{
    AddBill({.code = u"101"_s, .amount = u"20000"_s});
    const TKvBillsItem* insurance = Add(8);
    ASSERT_TRUE(insurance);
    // The bill takes StaticID 11 as its ID and goes to its fixed place after the day work; its
    // formula gives 20000 × 0.01 = 200.
    EXPECT_EQ(insurance->ID(), 11);
    EXPECT_EQ(insurance->PrevSiblingID(), FixedBill::DayWork);
    EXPECT_EQ(Total(11), 200_yuan);

    // Item 9 asks for ID 8, which a bill of another name holds already, so nothing is added and
    // the result is null.
    ExpectHint(u"固定ID(8)已被清单“暂列金额（不含计日工总额）”占用"_s);
    EXPECT_FALSE(Add(9));

    // With the bills set static, both the single and the list call return null.
    Project().Property().SetStaticBills(1);
    EXPECT_FALSE(Add(4));
    EXPECT_FALSE(AddMany({4}));
}

TEST_F(BillLibrary, BudgetMarkComesFromTheLibraryOrTheParent)
{
    TKvBillsItem& known = *Add(4);
    TKvBillsItem& own = AddBill({.code = u"202-9"_s, .parentId = known.ParentID()});
    // Each mark starts as the opposite of what is expected. The known bill takes its mark from the
    // library although its parent has none; 202-9 is not in the library and falls back on its
    // parent.
    known.Parent()->Record().SetIsQDYS(false);
    own.Record().SetIsQDYS(true);
    UpdateIsQDYS(m_library, known);
    UpdateIsQDYS(m_library, own);
    EXPECT_TRUE(known.GetIsQDYS());
    EXPECT_FALSE(own.GetIsQDYS());
}

TEST_F(BillLibrary, EveryBillTakesItsMarkAfterItsParentInOneStep)
{
    TKvBillsItem& known = *Add(4);
    TKvBillsItem& section = *known.Parent();
    TKvBillsItem& own = AddBill({.code = u"202-9"_s, .parentId = section.ID()});
    TKvBillsItem& ownChild = AddBill({.code = u"202-9-a"_s, .parentId = own.ID()});
    for (TKvBillsItem* bill : {&section, &own, &ownChild})
        bill->Record().SetIsQDYS(true);
    known.Record().SetIsQDYS(false);

    // Parents must be settled first. The library clears the section, 202-9 takes that from the
    // section, and 202-9-a takes it from 202-9; in the reverse order the last would copy a mark
    // that is about to change.
    UpdateAllIsQDYS(Project(), m_library);
    EXPECT_TRUE(known.GetIsQDYS());
    EXPECT_FALSE(section.GetIsQDYS());
    EXPECT_FALSE(own.GetIsQDYS());
    EXPECT_FALSE(ownChild.GetIsQDYS());
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"根据指南标准勾选清单预算标记"_s);
    Project().OpManager().Undo();
    EXPECT_TRUE(ownChild.GetIsQDYS());
    EXPECT_FALSE(known.GetIsQDYS());
}

TEST_F(PartialList, GoesBelowTheCurrentBillAndContinuesItsOwnBranch)
{
    OpenLibrary(u"路基项目分表"_s, u"ID,ParentID,NextID,Code,Name\n1,-1,-1,,分表\n2,1,-1,LJ01,场地清理\n"
                                   "3,2,4,LJ0101,清理\n4,2,-1,LJ0102,挖除\n"_s);
    TKvBillsItem& line = AddBill({.code = u"199"_s, .name = u"连接线"_s});
    Add(4);
    Add(3);
    // The branch starts under the current bill, without the list's top row. Item 3 joins the LJ01
    // that item 4 created, and comes after LJ0102 because here the order of adding counts, not the
    // code.
    EXPECT_EQ(CodesBelow(line), u"LJ01 >LJ0102 >LJ0101"_s);
}

} // namespace
} // namespace kovalt
