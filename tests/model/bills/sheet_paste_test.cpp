/*
 * Pastes sheets of text cells into the bill tree and checks the structure, figures and undo that
 * result. Each test sets up bills, makes one current or picks a first row, and calls
 * PasteBillSheet through Paste. With a position the rows become new bills beside or below the
 * current one; without it they run over existing rows.
 */
#include "model/bills/page/sheet_paste.h"

#include "model/bills/bills_fixture.h"

namespace kovalt {
namespace {

class SheetPaste : public Bid
{
protected:
    /// Cells are divided by "|".
    void Paste(const QStringList& lines, PasteChoice choice, const QString& fields = kAll, int firstRow = 0)
    {
        // The field list says what each column means; firstRow is a place in the flattened tree.
        BillSheet sheet{.fields = fields.split(u'|'), .firstRow = firstRow};
        for (const QString& line : lines)
            sheet.rows.push_back(line.split(u'|'));
        PasteBillSheet(Project(), sheet, choice);
    }

    QString NamesOfChapter(int number) const
    {
        QStringList names;
        // Bills directly in a chapter get no mark, and each deeper level gets one ">".
        for (const TKvBillsItem* bill : Bill(Chapter(number)).Descendants())
            names << QString(bill->Level() - 2, u'>') + bill->GetName();
        return names.join(u' ');
    }

    static inline const QString kAll = u"Code|Name|Units|Quantity|UnitPrice|TotalPrice"_s;
};

TEST_F(SheetPaste, BuildsThePricedTreeAsOneStep)
{
    const QStringList before = Outline();
    Bill(Chapter(2)).MakeCurrent();
    // Codes give the levels: 203-1 goes below 203, and "-a" below 203-1. Amounts may hold
    // thousands separators.
    Paste({u"203|挖方||||138,245"_s, u"203-1|路基||||138,245"_s, u"-a|土|m3|11,200|12.34|138,208"_s,
           u"-b|石|m3|3|12.35|37"_s, u"204|填方|m3|10|5|"_s, u"205|包干||||900"_s},
          {PastePosition::After});

    EXPECT_EQ(NamesOfChapter(2), u"挖方 >路基 >>土 >>石 填方 包干"_s);
    EXPECT_EQ(GrandTotal(), 139195_yuan); // 138208 + 37 + 50 + 900
    EXPECT_EQ(CellText(Bill(Chapter(2)).FirstChild()->LastDescendant()->ID(), u"UnitPrice"), u"12.35"_s);
    EXPECT_EQ(Bills().GetCurrentBill()->GetName(), u"包干"_s);
    EXPECT_TRUE(Project().IsRealTimeCalc());

    Undo();
    EXPECT_EQ(Outline(), before);
}

TEST_F(SheetPaste, GoesWhereTheUserChose)
{
    TKvBillsItem& first = AddBill({.code = u"102"_s, .name = u"甲"_s});
    Paste({u"101|前"_s}, {PastePosition::Before});
    first.MakeCurrent();
    Paste({u"102-1|子|m|7|2|14"_s, u"102-2|丑"_s}, {PastePosition::Child, true});
    EXPECT_EQ(NamesOfChapter(1), u"前 甲 >子 >丑"_s);
    // The flag beside Child leaves the quantity 7 out but keeps the price.
    EXPECT_EQ(first.FirstChild()->Record().Quantity(), 0);
    EXPECT_EQ(first.FirstChild()->Record().UnitPrice(), 2_yuan);
}

TEST_F(SheetPaste, TextOverwritesBillsButNeverAFixedOne)
{
    const TKvBillsItem& bill = AddBill({.code = u"101"_s, .name = u"旧"_s});
    // 一 renames the bill; the next row is the fixed chapter 2, so 二 and 三 become new bills before
    // it.
    Paste({u"一"_s, u"二"_s, u"三"_s}, {}, u"Name"_s, bill.FlatIndex());
    EXPECT_EQ(NamesOfChapter(1), u"一 二 三"_s);
    EXPECT_EQ(Bill(Chapter(2)).GetName(), u"清单 第200章  路基"_s);
}

TEST_F(SheetPaste, FixedBillsTakeOnlyUnlockedPrices)
{
    const TKvBillsItem& open = AddBill({.code = u"101"_s, .quantity = u"10"_s});
    TKvBillsItem& locked = AddBill({.code = u"102"_s, .quantity = u"1"_s, .unitPrice = u"500"_s});
    AddBill({.code = u"201"_s, .quantity = u"2"_s, .parentId = Chapter(2)});
    Type(locked, u"Locked", u"True"_s);
    Project().Property().SetStaticBills(1);
    const int count = Tree().Count();

    // The rows meet 101, the locked 102, chapter 2 and 201: 10 × 3 + 500 + 2 × 4 = 538.
    Paste({u"3"_s, u"9"_s, u""_s, u"4"_s}, {}, u"UnitPrice"_s, open.FlatIndex());
    EXPECT_EQ(Tree().Count(), count);
    EXPECT_EQ(GrandTotal(), 538_yuan);
}

} // namespace
} // namespace kovalt
