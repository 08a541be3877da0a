/*
 * Exercises the tools that work on many bills at once: finding and clearing zero bills, replacing
 * texts in a batch, relating rows, and adding rations from a template file. Each changing tool is
 * expected to leave a single undo step, so the tests compare captions and step counts and then
 * undo. The zero-bill scan is the exception: it marks records outside the history, and clearing
 * works from the list of IDs it returns. Bills that may be deleted are held by ID and looked up
 * again.
 */
#include "bills_fixture.h"
#include "foundation/settings/config_info.h"
#include "model/bills/page/bill_links.h"
#include "model/bills/page/bill_templates.h"
#include "model/bills/page/zero_bills.h"
#include "model/ration_fixture.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

using PricedBid = BillsFixture<RationProject>;

// Counts matches of the bill's ID, so a bill listed twice would pass too.
bool Lists(const std::vector<int>& listed, const TKvBillsItem& bill)
{
    return std::ranges::count(listed, bill.ID()) > 0;
}

// Adds one bill for each way of having no quantity or price, next to the priced Earthwork bill.
// The members are IDs, because the tests look bills up again after deleting them.
class ZeroBills : public PricedBid
{
protected:
    void SetUp() override
    {
        PricedBid::SetUp();
        m_empty = AddBill({.code = u"203-2"_s, .name = u"空"_s, .units = u"m3"_s}).ID();
        m_zeroRations = AddBill({.code = u"203-3"_s, .name = u"零定额"_s, .units = u"m3"_s}).ID();
        // The ration goes to the bill added just before, so this line must follow m_zeroRations
        // directly. A quantity of 0 leaves a bill that has a ration but no amount.
        Type(ApplyRation(), u"Quantity", u"0"_s);
        m_lumpSum = AddBill({.code = u"203-4"_s, .name = u"总额项"_s, .units = u"总额"_s}).ID();
        m_parent = AddBill({.code = u"204"_s, .name = u"父项"_s}).ID();
        m_child = AddBill({.code = u"204-1"_s, .name = u"子项"_s, .parentId = m_parent}).ID();
        m_uncoded = AddBill({.name = u"无编号"_s}).ID();
        // The scans are run on calculated totals.
        Calculate();
    }

    int m_empty = 0;
    int m_zeroRations = 0;
    int m_lumpSum = 0;
    int m_parent = 0;
    int m_child = 0;
    int m_uncoded = 0;
};

TEST_F(ZeroBills, CleanUpListsBareLeavesAndDeletesThemInOneStep)
{
    const std::vector<int> listed = FindZeroBills(Project(), ZeroBillsScan::CleanUp);
    EXPECT_TRUE(Lists(listed, Bill(m_empty)));
    EXPECT_TRUE(Lists(listed, Bill(m_child)));
    // A ration, a lump-sum unit, children or a missing code each keep a bill off the list, as does
    // a real quantity.
    for (const int kept : {m_zeroRations, m_lumpSum, m_parent, m_uncoded, Earthwork().ID()})
        EXPECT_FALSE(Lists(listed, Bill(kept))) << kept;
    // The parent's only child is bare, so the parent is marked although it is not listed, and it
    // outlives the clearing below.
    EXPECT_TRUE(Bill(m_parent).Record().DeleteForZero());
    EXPECT_FALSE(Bill(m_zeroRations).Record().DeleteForZero());

    EXPECT_EQ(ClearZeroBills(Project(), listed), 2);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"清理数量和单价为0的清单"_s);
    EXPECT_FALSE(Tree().FindItem(m_empty));
    EXPECT_FALSE(Tree().FindItem(m_child));
    for (const int kept : {m_zeroRations, m_lumpSum, m_parent, m_uncoded})
        EXPECT_TRUE(Tree().FindItem(kept)) << kept;
    EXPECT_EQ(Rations().ListBillRations(m_zeroRations).size(), 1);

    Undo();
    EXPECT_TRUE(Tree().FindItem(m_empty));
    EXPECT_TRUE(Tree().FindItem(m_child));
}

TEST_F(ZeroBills, MarksJoinNoneOfTheUsersSteps)
{
    // Gives the history a step of the user's own, which the undo below must reach past the marks.
    Type(Earthwork(), u"Name", u"路基石方"_s);
    const int steps = Project().OpManager().UndoCount();
    FindZeroBills(Project(), ZeroBillsScan::CleanUp);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps);

    Undo();
    EXPECT_EQ(Earthwork().GetName(), u"路基土方"_s);
    EXPECT_TRUE(Bill(m_empty).Record().DeleteForZero());

    // Ignoring the child takes the mark from its parent too, since the parent was marked on the
    // child's account. The unrelated empty bill keeps its mark.
    const int child[] = {m_child};
    IgnoreZeroBills(Project(), child);
    EXPECT_FALSE(Bill(m_child).Record().DeleteForZero());
    EXPECT_FALSE(Bill(m_parent).Record().DeleteForZero());
    EXPECT_TRUE(Bill(m_empty).Record().DeleteForZero());
    // One step fewer because of the undo above; ignoring has added none.
    EXPECT_EQ(Project().OpManager().UndoCount(), steps - 1);
}

// This scan is wider than the clean-up: the bills with a zero ration or a lump-sum unit are listed
// as well, while a bill without a code is still passed over.
TEST_F(ZeroBills, CheckAsksOnlyForAQuantity)
{
    const std::vector<int> listed = FindZeroBills(Project(), ZeroBillsScan::Check);
    for (const int found : {m_empty, m_zeroRations, m_lumpSum, m_child})
        EXPECT_TRUE(Lists(listed, Bill(found))) << found;
    EXPECT_FALSE(Lists(listed, Earthwork()));
    EXPECT_FALSE(Lists(listed, Bill(m_uncoded)));
}

TEST_F(PricedBid, BatchReplaceSkipsLockedBillsAndIgnoresCase)
{
    const TKvBillsItem& same = AddBill({.code = u"203-1"_s, .name = u"路基土方"_s, .units = u"M3"_s});
    TKvBillsItem& locked = AddBill({.code = u"203-1"_s, .name = u"路基土方"_s, .units = u"m3"_s});
    const TKvBillsItem& other = AddBill({.code = u"203-1"_s, .name = u"路基石方"_s, .units = u"m3"_s});
    // Locking gets its own step before the steps are counted, so that the undo at the end takes
    // back the replacement alone.
    Command([&] { locked.Record().SetLocked(true); });

    const BillTexts from = TextsOfBill(Project(), Earthwork());
    const int steps = Project().OpManager().UndoCount();
    // The new texts differ from the old ones just in the case of the unit, m3 against M3. That
    // counts as no change: nothing is replaced and no empty step is left behind.
    EXPECT_EQ(BatchReplaceBills(Project(), from, {u"203-1"_s, u"路基土方"_s, u"M3"_s}), 0);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps);

    const BillTexts to{u"203-2"_s, u"挖淤泥"_s, u"m3"_s};
    // Two are replaced, Earthwork and the bill with the unit M3. The locked one matches but is
    // skipped, and the last one has another name.
    EXPECT_EQ(BatchReplaceBills(Project(), from, to), 2);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"批量替换清单数据"_s);
    EXPECT_EQ(TextsOfBill(Project(), Earthwork()), to);
    EXPECT_EQ(TextsOfBill(Project(), same), to);
    EXPECT_EQ(TextsOfBill(Project(), locked), from);
    EXPECT_EQ(other.GetName(), u"路基石方"_s);

    Undo();
    EXPECT_EQ(TextsOfBill(Project(), Earthwork()), from);
    EXPECT_EQ(same.GetCode(), u"203-1"_s);
}

TEST_F(Bid, RelatedRowsLinkBothWaysAndLetGoTogether)
{
    TKvBillsItem& a = AddBill({.code = u"101-1"_s});
    TKvBillsItem& b = AddBill({.code = u"101-2"_s});
    TKvBillsItem& c = AddBill({.code = u"101-3"_s});
    RelateRows(a, b);
    EXPECT_EQ(RelatedRowOf(a), &b);
    EXPECT_EQ(RelatedRowOf(b), &a);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"关联行"_s);

    // A row has at most one partner, so relating a to c must also clear the link that b still
    // holds.
    RelateRows(a, c);
    EXPECT_EQ(RelatedRowOf(a), &c);
    EXPECT_EQ(RelatedRowOf(c), &a);
    EXPECT_EQ(RelatedRowOf(b), nullptr);

    // Letting go from c's side has to clear a's side too; each undo then restores both ends of one
    // step.
    UnrelateRow(c);
    EXPECT_EQ(RelatedRowOf(a), nullptr);
    EXPECT_EQ(RelatedRowOf(c), nullptr);
    Undo();
    EXPECT_EQ(RelatedRowOf(a), &c);
    Undo();
    EXPECT_EQ(RelatedRowOf(a), &b);
    EXPECT_EQ(RelatedRowOf(b), &a);
}

TEST_F(PricedBid, TemplateAddsItsValidCodesInOneStepAndLeavesTheFileAlone)
{
    const QDir folder(GetConfigInfo().GetBillsTemplatePath());
    folder.mkpath(u"."_s);
    const QString path = folder.filePath(u"路基.txt"_s);
    // Of the four lines two hold valid codes: text after a comma is dropped, and the malformed
    // code and the blank line are skipped.
    ReplaceFile(path, ToGbk(u"1-1-1-1,挖土方\r\n1-1-abc\r\n\r\n1-1-1-2\r\n"_s));
    QFile::setPermissions(path, QFile::ReadOwner);
    // Read back rather than compared with ReadOwner, because a platform may report more flags than
    // were set.
    const QFile::Permissions readOnly = QFile::permissions(path);
    EXPECT_TRUE(ListBillTemplates().contains(u"路基"_s));
    EXPECT_EQ(QFile::permissions(path), readOnly);

    const std::vector<TemplateRation> rations = ReadBillTemplate(Project(), u"路基"_s);
    ASSERT_EQ(rations.size(), 2);
    EXPECT_EQ(rations[0].code, u"1-1-1-1"_s);
    EXPECT_EQ(rations[1].unit, u"100m3"_s);

    EXPECT_EQ(AddTemplateRations(Project(), rations, std::nullopt), 2);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"添加分项模板"_s);
    EXPECT_EQ(Rations().ListBillRations(Earthwork().ID()).size(), 2);
    EXPECT_FALSE(Earthwork().GetTotalPriceValue().IsZero());
    Undo();
    EXPECT_EQ(Rations().ListBillRations(Earthwork().ID()).size(), 0);
    // The file stays on disk, and without write permission a later run might be unable to replace
    // it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
} // namespace kovalt
