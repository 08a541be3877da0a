/*
 * Converts the first sheet of a block workbook into an XML document of nested bills.
 * ReadExcelBlock loads the file and shows the messages, and ConvertExcelBlock walks the rows once,
 * from top to bottom. The level column decides what a row is: a kind such as DE adds an entry to
 * the latest bill, and other text is taken as the depth of a new bill. Number texts that cannot be
 * read are gathered along the way and shown only when the whole block was accepted.
 */
#include "interchange/excel/excel_block.h"

#include "foundation/messages/message_boxes.h"
#include "interchange/excel/excel_texts.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "reporting/workbook/sheet_grid.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

// The order is the sheet's own, from column A (0) to column P (15); a value put in between shifts
// those after it.
enum BlockColumn {
    LevelColumn = 0,
    CodeColumn,
    ListCodeColumn,
    FeeKindColumn,
    RationCodeColumn,
    NameColumn,
    UnitsColumn,
    QuantityColumn,
    Design1Column,
    Design2Column,
    AdjustColumn,
    SpecsColumn,
    LibraryColumn,
    MemoColumn,
    PriceAnalysisColumn,
    InterimColumn,
};

const QString kFirstHeader = u"层次"_s;

// Ties the text in the level column to the element that collects such rows under a bill and the
// element made for one row.
struct RowList
{
    QString kind;
    QString list;
    QString element;
};
// AddRow refers to the DE entry by its index 0, so it has to stay first.
const RowList kRowLists[] = {
    {u"DE"_s, u"RationList"_s, u"Ration"_s},
    {u"SL"_s, u"MultiList"_s, u"Multi"_s},
    {u"JD"_s, u"DeviceList"_s, u"Device"_s},
};

/// A level written in digits only, whatever its size.
bool IsDigits(QStringView level)
{
    // The test for empty text is needed because all_of is true for an empty range.
    return !level.isEmpty() && std::ranges::all_of(level, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

const RowList* RowListOf(const QString& level)
{
    for (const RowList& list : kRowLists) {
        if (level == list.kind)
            return &list;
    }
    return nullptr;
}

/// A number cell as the block's reader takes it: "1,250" as 1250. A text that reads as no number is left empty and
/// kept, to be named once the block is read.
QString NumberCell(UnreadNumbers& numbers, const SheetGrid& sheet, int row, int column)
{
    const QString text = TrimmedCellText(sheet, row, column);
    if (!numbers.Read(sheet, row, column, text))
        return {};
    return TryStrToFloat(text) ? text : QString(text).remove(u',');
}

// The list is made when its first row arrives, so a bill without rations gets no empty RationList,
// and later rows join the same one.
XmlElement& ListOf(XmlElement& bill, const QString& name)
{
    XmlElement* list = bill.FindChild(name);
    return list ? *list : bill.AddChild(name);
}

void AddBill(XmlElement& bill, const SheetGrid& sheet, int row, bool billsProject, UnreadNumbers& numbers)
{
    const auto cell = [&](int column) { return TrimmedCellText(sheet, row, column); };
    const auto number = [&](int column) { return NumberCell(numbers, sheet, row, column); };
    bill.SetAttribute(u"Level"_s, cell(LevelColumn));
    bill.SetAttribute(u"Code"_s, cell(CodeColumn));
    bill.SetAttribute(u"B_Code"_s, cell(ListCodeColumn));
    bill.SetAttribute(u"Name"_s, cell(NameColumn));
    bill.SetAttribute(u"Units"_s, cell(UnitsColumn));
    // Number cells are read only for the columns this kind of project uses, so bad text in the
    // others is not reported.
    if (billsProject) {
        bill.SetAttribute(u"Quantity"_s, number(QuantityColumn));
    } else {
        bill.SetAttribute(u"DgnQuantity1"_s, number(Design1Column));
        bill.SetAttribute(u"DgnQuantity2"_s, number(Design2Column));
    }
    // Prices start at zero whatever the sheet says; no price column is read.
    for (const QString& price : {u"UnitPrice"_s, u"DgnPrice"_s, u"TotalPrice"_s})
        bill.SetAttribute(price, u"0"_s);
    bill.SetAttribute(u"MemoStr"_s, cell(MemoColumn));
    bill.SetAttribute(u"DrawingCode"_s, {});
    if (billsProject) {
        bill.SetAttribute(u"IsCreatePriceAnalysis"_s, cell(PriceAnalysisColumn));
        bill.SetAttribute(u"InterimType"_s, cell(InterimColumn));
    }
}

void AddRow(XmlElement& bill, const RowList& list, const SheetGrid& sheet, int row, UnreadNumbers& numbers)
{
    const auto cell = [&](int column) { return TrimmedCellText(sheet, row, column); };
    XmlElement& element = ListOf(bill, list.list).AddChild(list.element);
    element.SetAttribute(u"Code"_s, cell(RationCodeColumn));
    element.SetAttribute(u"Name"_s, cell(NameColumn));
    element.SetAttribute(u"Units"_s, cell(UnitsColumn));
    element.SetAttribute(u"Quantity"_s, NumberCell(numbers, sheet, row, QuantityColumn));
    element.SetAttribute(u"FeeType"_s, cell(FeeKindColumn));
    QString adjustment = cell(AdjustColumn);
    // Only DE adjustments get the closing separator: "A" becomes "A; ", while an empty one stays
    // empty. SL and JD texts go in as they stand.
    if (list.kind == kRowLists[0].kind && !adjustment.isEmpty())
        adjustment += u"; "_s;
    element.SetAttribute(u"AdjustStr"_s, adjustment);
    element.SetAttribute(u"MinorMemo"_s, {});
    element.SetAttribute(u"Specs"_s, cell(SpecsColumn));
    element.SetAttribute(u"BelongLibFileName"_s, cell(LibraryColumn));
}

} // namespace

std::optional<XmlDocument> ConvertExcelBlock(const SheetGrid& sheet, const QString& fileName, bool billsProject,
                                             UnreadNumbers& numbers)
{
    if (TrimmedCellText(sheet, 0, LevelColumn) != kFirstHeader)
        return std::nullopt;
    XmlDocument document(u"Data"_s);
    XmlElement& root = document.Root();
    root.AddChild(u"Info"_s)
        .SetAttribute(u"ProjectName"_s, fileName)
        .SetAttribute(u"DataType"_s, billsProject ? u"Gcl"_s : u"Xmj"_s);
    XmlElement& billList = root.AddChild(u"BillList"_s);
    // Slot n holds the bill that a row of level n + 1 goes under. The pointers are kept across
    // rows, so elements must not move when others are added.
    std::vector<XmlElement*> latestOfLevel; // the latest bill of each level
    XmlElement* latest = nullptr;
    for (int row = 1; row < sheet.RowCount(); ++row) {
        const QString level = TrimmedCellText(sheet, row, LevelColumn);
        if (level.isEmpty() && TrimmedCellText(sheet, row, NameColumn).isEmpty())
            continue;
        if (const RowList* list = RowListOf(level)) {
            // An entry row above the first bill has no owner and is dropped.
            if (latest)
                AddRow(*latest, *list, sheet, row, numbers);
            continue;
        }
        bool fits = false;
        // Text that is no number, and a negative level, count as 0, so a row with a name but no
        // level becomes a top bill.
        const int number = std::max(level.toInt(&fits), 0);
        // Each row goes at most one level deeper than the row above it; a level past the rows is damage, and so is
        // one of more digits than any sheet has rows.
        if (number >= sheet.RowCount() || (!fits && IsDigits(level)))
            return std::nullopt;
        // A level that skips one has no bill above it, and goes to the top.
        XmlElement* above =
            number > 0 && number <= static_cast<int>(latestOfLevel.size()) ? latestOfLevel[number - 1] : nullptr;
        latest = &(above ? *above : billList).AddChild(u"Bills"_s);
        AddBill(*latest, sheet, row, billsProject, numbers);
        // Shrinking forgets the deeper bills of the branch just left: after levels 0, 1, 2, 0 a
        // row of level 2 finds no level 1 and goes to the top. Growing past a skipped level leaves
        // its slot null, which the test of `above` covers.
        latestOfLevel.resize(number + 1);
        latestOfLevel[number] = latest;
    }
    return document;
}

std::optional<XmlDocument> ReadExcelBlock(const QString& path, bool billsProject)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString refusal = u"[%1]不是有效的Excel块文件，请重新选择！"_s.arg(fileName);
    LoadedWorkbook workbook;
    try {
        workbook = LoadWorkbook(path);
    } catch (const FileError& error) {
        ShowErrorMessage(error.Message());
        // Leaves here with the loader's own message, so that the refusal below is not shown as a
        // second one.
        return std::nullopt;
    }
    std::optional<XmlDocument> block;
    UnreadNumbers numbers;
    // A workbook without sheets leaves `block` empty and ends in the refusal.
    if (!workbook.sheets.empty())
        block = ConvertExcelBlock(workbook.sheets.front(), fileName, billsProject, numbers);
    if (block)
        numbers.Show();
    else
        ShowErrorMessage(refusal);
    return block;
}

} // namespace kovalt
