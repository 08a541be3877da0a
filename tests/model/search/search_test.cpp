/*
 * Checks what ProjectSearch finds, sums and renames, and how Bookmarks lists and clears marked
 * bills. A search fills the views (Bills, Rations, Resources, Uses), and the average check and
 * ReplaceNames then work on what the last search found, so the search has to come first. Names
 * turns a view into a list in row order, so that a comparison checks the order along with the
 * content.
 */
#include "model/bills/bills_data.h"
#include "model/project/data_module.h"
#include "model/project/fixed_bill.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"
#include "model/search/bookmarks.h"
#include "model/search/project_search.h"
#include "support/printers.h"

namespace kovalt {
namespace {

using SearchTest = RationProject;
using BudgetSearchTest = BudgetProject;

// Works for any view whose rows have a Name().
template <typename Record>
QStringList Names(RecordView<Record>& view)
{
    QStringList names;
    for (const Record& row : view.Records())
        names << row.Name();
    return names;
}

TEST_F(SearchTest, FindsBillsInTheirCaseAndSumsThem)
{
    AddBill({.code = u"Z-2"_s, .name = u"C30桥台"_s, .quantity = u"2.5"_s, .unitPrice = u"100"_s});
    AddBill({.code = u"Z-1"_s, .name = u"C30桥墩"_s, .quantity = u"10"_s, .unitPrice = u"12.3"_s});
    AddBill({.code = u"Z-3"_s, .name = u"c30垫层"_s});
    ProjectSearch search(Project());

    const SearchTotals totals = search.SearchBills(u"C30"_s, SearchMode::BillName);
    // Z-1 stands first though it was added second. The name with a small c is left out.
    EXPECT_EQ(Names(search.Bills()), QStringList({u"C30桥墩"_s, u"C30桥台"_s}));
    // 2.5 × 100 + 10 × 12.3 = 250 + 123.
    EXPECT_EQ(totals.amount, 373_yuan);
    EXPECT_EQ(totals.quantity, 12.5);

    search.SearchBills(u"Z-"_s, SearchMode::BillCode);
    EXPECT_EQ(Names(search.Bills()), QStringList({u"C30桥墩"_s, u"C30桥台"_s, u"c30垫层"_s}));
    // A bill without a quantity is found with a null there, not with 0.
    EXPECT_TRUE(search.Bills().GetRecord(2)->IsNull(FoundBill::Col::Quantity));

    // Empty text matches all bills of the tree.
    search.SearchBills({}, SearchMode::BillCode);
    EXPECT_EQ(search.Bills().RecordCount(), Project().BillsTree().Count());
}

TEST_F(BudgetSearchTest, ElectromechanicalBillsLieBetweenTheSecondAndThirdParts)
{
    // All three names match the text, so only the scope can leave out the first and the third.
    AddBill({.name = u"甲一"_s});
    AddBill({.name = u"甲二"_s, .parentId = FixedBill::Land});
    AddBill({.name = u"甲三"_s, .parentId = FixedBill::OtherCosts});
    ProjectSearch search(Project());
    search.SearchBills(u"甲"_s, SearchMode::BillName, BillScope::Electromechanical);
    EXPECT_EQ(Names(search.Bills()), QStringList{u"甲二"_s});
}

TEST_F(SearchTest, APriceStraysOnlyBeyondTheLimitOfItsOwnCode)
{
    // The price doubles as the name, so the lists below read as prices. Y1 averages 1; Y2 has one
    // bill, which is its own average even when negative.
    for (const auto& [code, price] :
         {std::pair{u"Y1"_s, u"0.9"_s}, {u"Y1"_s, u"1"_s}, {u"Y1"_s, u"1.1"_s}, {u"Y2"_s, u"-500"_s}})
        AddBill({.code = code, .name = price, .quantity = u"1"_s, .unitPrice = price});
    ProjectSearch search(Project());
    search.SearchBills(u"Y"_s, SearchMode::BillCode);
    const auto straying = [&](double percent) {
        QStringList names;
        for (const FoundBill& bill : search.Bills().Records()) {
            if (search.StraysFromAverage(bill, percent))
                names << bill.Name();
        }
        return names;
    };
    // At 10 percent the limits are 0.9 and 1.1, and a price on the limit does not stray. At 9
    // percent they are 0.91 and 1.09, so both outer prices do. At 0 the price equal to the average
    // still stays in.
    EXPECT_EQ(straying(10), QStringList());
    EXPECT_EQ(straying(9), QStringList({u"0.9"_s, u"1.1"_s}));
    EXPECT_EQ(straying(0), QStringList({u"0.9"_s, u"1.1"_s}));
}

TEST_F(SearchTest, EachModeListsItsOwnKindOfRowAndNoneOfQuantityZero)
{
    const int rationId = ApplyRation().ID();
    // With quantity 0 this ration must be missing from the search by code below, although the
    // empty text matches it.
    Type(ApplyRation(u"1-1-1-2"_s), u"Quantity", u"0"_s);
    TKvRationRecord& item = *Rations().InsertEmptyRow(EmptyRowKind::QuantityPriceItem);
    Type(item, u"Name", u"外购土"_s);
    Type(item, u"Quantity", u"3"_s);
    ProjectSearch search(Project());

    const SearchTotals totals = search.SearchRations({}, SearchMode::RationCode);
    ASSERT_EQ(Names(search.Rations()), QStringList{u"加固土"_s});
    EXPECT_EQ(totals.amount, 236690_yuan);
    EXPECT_EQ(totals.quantity, 100);
    EXPECT_EQ(search.Rations().CurrentRecord()->BasePrice(), 1600);
    EXPECT_TRUE(search.RationContent(rationId).contains(u"挖运"));

    // The text is in the names of both the ration and the item, so the mode alone decides.
    search.SearchRations(u"土"_s, SearchMode::QuantityPriceItems);
    EXPECT_EQ(Names(search.Rations()), QStringList{u"外购土"_s});
    EXPECT_EQ(search.RationContent(item.ID()), u"数量单价类");
    search.SearchRations({}, SearchMode::Equipment);
    EXPECT_EQ(search.Rations().RecordCount(), 0);
}

TEST_F(SearchTest, AResourceListsItsRationsUnderTheirBillsInTreeOrder)
{
    const TKvBillsItem& later = AddBill({.name = u"后项"_s, .units = u"t"_s, .quantity = u"1"_s});
    // Made first but under the later bill, so it must come last: the list follows the tree, not
    // the order of making.
    const int firstMade = ApplyRation(u"1-1-1-3"_s).ID();
    Earthwork().MakeCurrent();
    ApplyRation();
    ApplyRation(u"1-1-1-2"_s);
    ApplyRation(u"1-1-1-3"_s);
    ProjectSearch search(Project());

    search.SearchResources(kCement, SearchMode::ResourceCode);
    // Uses begins with the bills above the earthwork, one row for each level; mid(above) skips
    // them. Row above is the earthwork, above + 3 the later bill and above + 4 its ration. Ration
    // 1-1-1-2 uses no cement and is left out.
    const int above = Earthwork().Level();
    EXPECT_EQ(Names(search.Uses()).mid(above),
              QStringList({u"路基土方"_s, u"加固土"_s, u"撒布水泥"_s, u"后项"_s, u"撒布水泥"_s}));
    EXPECT_EQ(search.Uses().GetRecord(above)->NextSiblingID(), later.ID());
    EXPECT_EQ(search.Uses().GetRecord(above + 4)->ParentID(), later.ID());
    EXPECT_EQ(search.Uses().GetRecord(above + 4)->RationID(), firstMade);

    search.SearchResources({}, SearchMode::ResourceName);
    // Uses follows the current resource, so moving to the bulldozer refills it without another
    // search.
    search.Resources().Locate(u"Code", kBulldozer);
    EXPECT_EQ(Names(search.Uses()).mid(above), QStringList({u"路基土方"_s, u"加固土"_s}));
    search.SearchResources(u"无此物"_s, SearchMode::ResourceName);
    EXPECT_EQ(search.Uses().RecordCount(), 0);
}

TEST_F(SearchTest, ReplacingIgnoresCaseKeepsLaterEditsAndIsOneStep)
{
    TKvBillsItem& first = AddBill({.name = u"C30墩 c30台"_s});
    TKvBillsItem& second = AddBill({.name = u"C30板"_s});
    const TKvBillsItem& notFound = AddBill({.name = u"c30桩"_s});
    ProjectSearch search(Project());
    search.SearchBills(u"C30"_s, SearchMode::BillName);
    // Edited after the search: the replacement must start from the name as it is now, not as it
    // was found.
    Type(second, u"Name", u"C30盖板"_s);

    search.ReplaceNames(SearchMode::BillName, u"C30"_s, u"C40"_s);
    // The search respects case, the replacement does not: within a found name c30 changes too,
    // while the bill with only c30 was not found and stays.
    EXPECT_EQ(first.GetName(), u"C40墩 C40台");
    EXPECT_EQ(second.GetName(), u"C40盖板");
    EXPECT_EQ(notFound.GetName(), u"c30桩");
    Undo();
    EXPECT_EQ(first.GetName(), u"C30墩 c30台");
    // One undo takes back both replacements but not the edit typed before them.
    EXPECT_EQ(second.GetName(), u"C30盖板");
}

TEST_F(SearchTest, AReplacedRationNameIsTheUsersOwn)
{
    const TKvRationRecord& ration = ApplyRation();
    ProjectSearch search(Project());
    search.SearchRations(u"加固"_s, SearchMode::RationName);
    search.ReplaceNames(SearchMode::RationName, u"加固"_s, u"改良"_s);
    // The new name reaches the ration itself, not just the found row, and is flagged as the
    // user's.
    EXPECT_EQ(ration.Name(), u"改良土");
    EXPECT_TRUE(ration.IsUserRationName());
}

TEST_F(SearchTest, BookmarksStandInTreeOrderAndCanBeClearedAndBroughtBack)
{
    Bookmarks bookmarks(Project());
    bookmarks.Refresh();
    const TKvBillsItem& later = AddBill({.name = u"后项"_s});
    Bookmarks::ToggleCurrent(Project());
    bookmarks.SetNote(later.ID(), u"待核"_s);
    // Colours the bookmark of the current bill, so the filter on the default colour hides it
    // below.
    Project().DM().SetBookmarkColor(0x123456);
    Earthwork().MakeCurrent();
    Bookmarks::ToggleCurrent(Project());
    bookmarks.Refresh();
    EXPECT_EQ(Names(bookmarks.View()), QStringList({u"路基土方"_s, u"后项"_s}));

    bookmarks.SetOnlyDefaultColor(true);
    EXPECT_EQ(Names(bookmarks.View()), QStringList{u"路基土方"_s});
    // Cleared while the filter hides the coloured bookmark, yet that one and its note go too, as
    // the unfiltered view shows.
    bookmarks.ClearAll();
    bookmarks.SetOnlyDefaultColor(false);
    EXPECT_EQ(bookmarks.View().RecordCount(), 0);
    EXPECT_EQ(later.Record().BookmarkStr(), u"");

    Undo();
    bookmarks.Refresh();
    EXPECT_EQ(bookmarks.View().RecordCount(), 2);
    EXPECT_EQ(later.Record().BookmarkStr(), u"待核");
}

} // namespace
} // namespace kovalt
