/*
 * Writes a priced bill to an Excel block file, reads it back and pastes it into the project, and
 * builds further workbooks cell by cell to test what the reader accepts. A block passes through
 * three stages: TBillsBlockExportor writes the workbook, ReadExcelBlock turns it into an
 * XmlDocument or gives none, and TExcelBlockXMLPort inserts that document relative to the current
 * bill as one undo step. The tests share a fixture that prices the earthwork bill on demand.
 * Expected messages are announced before the call that raises them.
 */
#include "data/history/operation_manager.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_block.h"
#include "interchange/excel/excel_texts.h"
#include "interchange/takeoff/excel_block_port.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/texts/resolvers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/ration_fixture.h"
#include "reporting/workbook/sheet_grid.h"
#include "reporting/workbook/workbook_file.h"
#include "support/memory_growth.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class ExcelBlock : public RationProject
{
protected:
    /// Earthwork gets 1-1-1-1 with its labour at 1.1 and an equipment item at 1,234,567.89.
    void PriceEarthwork()
    {
        TKvRationRecord& ration = ApplyRation(u"1-1-1-1"_s);
        {
            // The step lives just for the inner block, so the adjustment is finished before the
            // equipment item is created and typed.
            const UndoStep step(Project().OpManager(), u"调整"_s);
            const QString text = u"[人工×1.1]; "_s;
            const auto items = TDrawingRationResolver().Resolve(text);
            TKvRAdjustData& adjust = Rations().AdjustData();
            TKvRAdjustData::SetAdjustState(
                ration, adjust.ApplyCodeItems(items, ration,
                                              {.libId = ration.LibID(), .exactCoefText = true, .adjustText = text}));
        }
        Rations().AutoCreateEquipment(Earthwork());
        // Record 0 is the new item only while the project holds no other equipment, so this has to
        // run before anything else creates one.
        TKvRationRecord& equipment = *Rations().lmvMachineElectron().GetRecord(0);
        Type(equipment, u"Quantity", u"1"_s);
        Type(equipment, u"UnitDirectFee", u"1234567.89"_s);
        Calculate();
    }

    // Gives the first equipment row of the bill, or null when there is none, so a caller asserts
    // before it dereferences.
    const TKvRationRecord* EquipmentOf(const TKvBillsItem& bill) const
    {
        for (const TKvRationRecord& row : Rations().ListBillRations(bill.ID())) {
            if (row.IsMECalc())
                return &row;
        }
        return nullptr;
    }
};

TEST(ExcelTexts, AdjustTextGroupsCoefficients)
{
    // The coefficient on 定额 gets a bracket of its own in front, the plain entry follows, and the
    // other coefficients share the last bracket, joined by a comma. So 换12, typed last, comes out
    // in the middle, and the uneven blanks around the semicolons are gone.
    EXPECT_EQ(FormatAdjustText(u"定额×1.2; 人工×1.1;材料×1.05 ; 换12"_s), u"[定额×1.2]; 换12; [人工×1.1, 材料×1.05]"_s);
    EXPECT_EQ(FormatAdjustText(u"换12"_s), u"换12"_s);
}

TEST_F(ExcelBlock, BlockGoesOutAndComesBackWithTheSameAmount)
{
    PriceEarthwork();
    const Currency amount = Earthwork().GetTotalPriceValue();
    // With an amount of zero, the comparisons of totals further down would pass without proving
    // anything.
    ASSERT_GT(amount, Currency{});
    const QString path = HomePath(u"块.xls"_s);
    TBillsBlockExportor(Project(), Earthwork()).Export(path);

    std::optional<XmlDocument> block = ReadExcelBlock(path, true);
    ASSERT_TRUE(block);
    const int undoCount = Project().OpManager().UndoCount();
    const Currency total = GrandTotal();
    // The paste position is relative to the current bill, so that is set before ImportAt. The
    // document is moved into the port and must not be read from here afterwards.
    Earthwork().MakeCurrent();
    TExcelBlockXMLPort port;
    port.SetProject(Project());
    port.SetBlock(std::move(*block));
    EXPECT_TRUE(port.ImportAt(PastePosition::After));
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount + 1);

    const TKvBillsItem& copy = *Earthwork().NextSibling();
    EXPECT_EQ(copy.GetName(), Earthwork().GetName());
    EXPECT_EQ(copy.GetTotalPriceValue(), amount);
    const TKvRationRecord* equipment = EquipmentOf(copy);
    ASSERT_TRUE(equipment);
    EXPECT_EQ(equipment->UnitDirectFee(), Currency::FromFloat(1234567.89));
    // Reads the first ration of a bill, so the bill must have at least one.
    const auto adjustmentOf = [&](const TKvBillsItem& bill) {
        return Rations().ListBillRations(bill.ID()).begin()->AdjustState();
    };
    // Checked first, since two empty states would be equal as well.
    EXPECT_FALSE(adjustmentOf(Earthwork()).isEmpty());
    EXPECT_EQ(adjustmentOf(copy), adjustmentOf(Earthwork()));
    EXPECT_EQ(GrandTotal(), total + amount);
    Undo();
    EXPECT_EQ(GrandTotal(), total);
    // The earthwork was the last of its siblings, so taking the paste back leaves none after it.
    EXPECT_EQ(Earthwork().NextSibling(), nullptr);
}

TEST_F(ExcelBlock, ABillWithRationsTakesNoBlockBelowIt)
{
    PriceEarthwork();
    const QString path = HomePath(u"块.xls"_s);
    TBillsBlockExportor(Project(), Earthwork()).Export(path);
    std::optional<XmlDocument> block = ReadExcelBlock(path, true);
    ASSERT_TRUE(block);
    const int undoCount = Project().OpManager().UndoCount();
    const Currency total = GrandTotal();

    Earthwork().MakeCurrent();
    TExcelBlockXMLPort port;
    port.SetProject(Project());
    port.SetBlock(std::move(*block));
    ExpectHint(u"该清单下套有定额，不允许插入子项。"_s);
    // The block that could go after this bill is refused below it. Undo count, total, tree and
    // current bill together show that the refusal left no half-made step behind.
    EXPECT_FALSE(port.ImportAt(PastePosition::Child));
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
    EXPECT_EQ(GrandTotal(), total);
    EXPECT_TRUE(Earthwork().IsLeaf());
    EXPECT_EQ(Project().BillsData().GetCurrentBillID(), Earthwork().ID());
}

TEST_F(ExcelBlock, ALevelWithoutABillAboveItGoesToTheTop)
{
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(u"Kovalt-Excel 块文件"_s);
    sheet.SetCell(0, 0, u"层次"_s);
    constexpr int kNameColumn = 5;
    // Level 3 follows level 1 directly, so neither 3 has a bill of level 2 to hang from. Both land
    // beside 挖方 instead of below it, in sheet order.
    const std::pair<QString, QString> rows[] = {{u"1"_s, u"挖方"_s}, {u"3"_s, u"挖土方"_s}, {u"3"_s, u"挖石方"_s}};
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
        sheet.SetCell(row + 1, 0, rows[row].first);
        sheet.SetCell(row + 1, kNameColumn, rows[row].second);
    }
    const QString path = HomePath(u"跳级.xlsx"_s);
    SaveWorkbook(workbook, path, WorkbookKind::Xlsx);

    const std::optional<XmlDocument> block = ReadExcelBlock(path, true);
    ASSERT_TRUE(block);
    QStringList top;
    // Takes direct children of BillList alone, so a bill nested under another would be missing
    // from the names.
    for (const XmlElement* bill : block->Root().FindChild(u"BillList")->ChildrenNamed(u"Bills"))
        top << bill->Attribute(u"Name");
    EXPECT_EQ(top, QStringList({u"挖方"_s, u"挖土方"_s, u"挖石方"_s}));
}

TEST_F(ExcelBlock, QuantitiesTypedAsTextAreReadOrNamed)
{
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(u"Kovalt-Excel 块文件"_s);
    sheet.SetCell(0, 0, u"层次"_s);
    constexpr int kNameColumn = 5;
    constexpr int kQuantityColumn = 7;
    const std::vector<std::vector<QString>> rows = {
        {u"1"_s, u"挖方"_s, u" 1,250 "_s},
        {u"DE"_s, u"挖掘机挖土方"_s, u"约三"_s},
        {u"DE"_s, u"推土机推土"_s, u"45,600.5"_s},
    };
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        sheet.SetCell(row + 1, 0, rows[row][0]);
        sheet.SetCell(row + 1, kNameColumn, rows[row][1]);
        sheet.SetCell(row + 1, kQuantityColumn, rows[row][2]);
    }
    const QString path = HomePath(u"文字数量.xlsx"_s);
    SaveWorkbook(workbook, path, WorkbookKind::Xlsx);

    // Data starts below the header: rows[1] goes to row index 2, which the message counts as row
    // 3, and column index 7 is H.
    ExpectWarning(u"工作表“Kovalt-Excel 块文件”第3行H列"_s);
    const std::optional<XmlDocument> block = ReadExcelBlock(path, true);
    VerifyPrompts();
    ASSERT_TRUE(block);
    const XmlElement* bill = block->Root().FindDescendant(u"Bills");
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->Attribute(u"Quantity"), u"1250"_s);
    QStringList rations;
    for (const XmlElement* ration : bill->FindChild(u"RationList")->ChildrenNamed(u"Ration"))
        rations << ration->Attribute(u"Quantity");
    // DE rows become rations of the bill above them. The unreadable 约三 leaves its quantity empty
    // but keeps its ration, so the results stay in step with the rows.
    EXPECT_EQ(rations, QStringList({QString(), u"45600.5"_s}));
}

TEST_F(ExcelBlock, OtherWorkbooksAreRefused)
{
    Workbook workbook;
    workbook.AddSheet(u"A"_s).SetCell(0, 0, u"编号"_s);
    const QString path = HomePath(u"list.xlsx"_s);
    SaveWorkbook(workbook, path, WorkbookKind::Xlsx);
    // The workbook itself is readable, but its first cell says 编号 where a block has 层次. The
    // message gives the file name without its folder.
    ExpectError(u"[list.xlsx]不是有效的Excel块文件，请重新选择！"_s);
    EXPECT_FALSE(ReadExcelBlock(path, true));
}

TEST_F(ExcelBlock, ALevelDeeperThanTheSheetIsDamage)
{
    // Three data rows can reach level 3 at most, so 4 is the smallest level too deep. 2147483647
    // is the largest signed 32-bit value, the next is one more, and the last exceeds 64 bits too,
    // so a level must not wrap round to a small one.
    for (const QString& level : {u"4"_s, u"50000000"_s, u"2147483647"_s, u"2147483648"_s, u"99999999999999999999"_s}) {
        SCOPED_TRACE(level.toStdString());
        Workbook workbook;
        Worksheet& sheet = workbook.AddSheet(u"Kovalt-Excel 块文件"_s);
        sheet.SetCell(0, 0, u"层次"_s);
        constexpr int kNameColumn = 5;
        const std::pair<QString, QString> rows[] = {{u"1"_s, u"挖方"_s}, {u"2"_s, u"挖土方"_s}, {level, u"挖石方"_s}};
        for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
            sheet.SetCell(row + 1, 0, rows[row].first);
            sheet.SetCell(row + 1, kNameColumn, rows[row].second);
        }
        const QString path = HomePath(u"深.xlsx"_s);
        SaveWorkbook(workbook, path, WorkbookKind::Xlsx);
        // Started after the save, so that writing the file does not count. One byte for each of
        // 50,000,000 levels would already take about 50 MB, well over the limit of 20.
        const PeakMemoryGrowth memory;
        ExpectError(u"[深.xlsx]不是有效的Excel块文件，请重新选择！"_s);
        EXPECT_FALSE(ReadExcelBlock(path, true));
        if constexpr (PeakMemoryGrowth::kTellsTheProgramsNeed) {
            EXPECT_LT(memory.Megabytes(), 20.0);
        }
    }
}

} // namespace
} // namespace kovalt
