/*
 * Turns the rows of a tender bills list into a tree of bills and drawing-quantity lines.
 * FindDataRange picks the rows, and ImportRows reads them as printed tables or as one plain list;
 * both ways place rows through ImportBillRow and ImportDetailRow. The tree remembers the current
 * chapter and the last bill added, so a row's place depends on the rows before it, and they must
 * come in sheet order. AddFixedTop has to run before the first row, because both pointers start
 * null.
 */
#include "interchange/excel/bills_list_import.h"

#include "interchange/excel/excel_texts.h"
#include "model/bills/bills_data.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

enum Column { CodeColumn = 0, NameColumn, UnitsColumn, QuantityColumn, PriceColumn, TotalColumn, MemoColumn };

/// Rows start two below the title of a table.
constexpr int kTableTitleRows = 2;
/// A bill's code and name hold this many characters.
constexpr qsizetype kBillTextLength = 255;

bool IsChapterName(const QString& name)
{
    return name.contains(u"清单") && name.contains(u"第") && name.contains(u"章");
}

bool IsTotalName(const QString& name)
{
    return name.contains(u"第100章") && name.contains(u"700章");
}

/// A code or a name on one line, as much of it as the bill keeps: the rows of a list may all point at one shared text
/// of many kilobytes, and each keeps only its own bill's worth of it.
QString BillText(const SheetGrid& sheet, int row, int column)
{
    QString text = TrimmedCellText(sheet, row, column);
    // Line breaks go before the cut, so they use up none of the 255 characters.
    DeleteLineBreaks(text);
    return text.size() > kBillTextLength ? CutToCharacters(text, kBillTextLength).toString() : text;
}

} // namespace

void TBillsXlsTree::AddFixedTop()
{
    m_chapter = m_last = AddNode(FixedBill::Chapters, kRootID);
}

// Climbs from the last bill until the code fits. After 203, 203-1 and -a, a row "-b" passes "-a"
// and stops at 203-1, the first code without a leading dash, while "203-2" climbs on to 203. The
// dash added to the candidate's code keeps 203-10 from going under 203-1. A node without a code,
// such as a chapter, ends the climb.
TXlsNode* TBillsXlsTree::ParentOfCode(const QString& code) const
{
    TXlsNode* candidate = m_last;
    const bool dashed = code.startsWith(u'-');
    while (candidate && candidate->parent && !candidate->code.isEmpty() && !code.startsWith(candidate->code + u'-') &&
           (!dashed || candidate->code.startsWith(u'-')))
        candidate = candidate->parent;
    return candidate;
}

TXlsNode* TBillsXlsTree::AddBillRow(const QString& code, const QString& name)
{
    // Runs on each way out, once the node has taken its id; the total row uses up an id too.
    const auto advance = qScopeGuard([this] { AdvanceNextID(); });
    if (!code.isEmpty()) {
        TXlsNode* node = AddNode(NextID(), ParentOfCode(code)->id);
        node->code = code;
        return m_last = node;
    }
    // Must come before the chapter test, which a total name that holds 清单 passes as well.
    if (IsTotalName(name))
        return nullptr;
    if (IsChapterName(name)) {
        m_chapter = m_last = AddNode(NextID(), FirstTopNode()->id);
        m_chapter->name = name;
        return m_chapter;
    }
    // Takes uncoded rows that are no full chapter name, such as a table title cut to "第200章 路基".
    // Their parent is bill 1 until a chapter name has moved m_chapter.
    return m_last = AddNode(NextID(), m_chapter->id);
}

std::unique_ptr<TXlsTree> TQGBillsImportor::CreateTree()
{
    return std::make_unique<TBillsXlsTree>();
}

void TQGBillsImportor::BeginImport()
{
    TExcelImportor::BeginImport();
    BillsTree().SetNextDrawingID(Project().BillsData().DrawingQuantities().GetNextID());
    BillsTree().AddFixedTop();
}

void TQGBillsImportor::AfterRows()
{
    GetBillsOpr().SetMode(BillsImportMode::Bills1);
}

bool TQGBillsImportor::FindDataRange(int& firstRow, int& lastRow, const SheetGrid& sheet)
{
    const int rowCount = sheet.RowCount();
    firstRow = -1;
    for (int row = 0; row < rowCount && firstRow < 0; ++row) {
        if (IsChapterName(GetCellText(sheet, row, NameColumn)))
            firstRow = row;
    }
    // The search for the closing note starts at the chapter row: a chapter at row 4 and a note at
    // row 60 give rows 4 to 59. Without a note the range runs to the end of the sheet.
    lastRow = std::max(firstRow, 0);
    while (lastRow < rowCount && !IsClosingNote(sheet, lastRow))
        ++lastRow;
    return firstRow >= 0 && lastRow > 0 && lastRow >= firstRow;
}

void TQGBillsImportor::ImportRows(const SheetGrid& sheet, int firstRow, int lastRow)
{
    // A list handed out under the title 工程量清单 is no printed table when no table title follows.
    if (sheet.RowCount() > 0 && GetCellText(sheet, 0, CodeColumn).contains(u"工程量清单") &&
        ImportTables(sheet, lastRow))
        return;
    for (int row = firstRow; row < lastRow; ++row)
        ImportPlainRow(sheet, row);
}

// A sheet printed as several tables, each with its chapter's title; a table ends at its first row without a code,
// or with the sheet.
bool TQGBillsImportor::ImportTables(const SheetGrid& sheet, int lastRow)
{
    // Starts at the top of the sheet, not at FindDataRange's first row. A false result means that
    // no row was placed, so ImportRows can go on to read the plain list without doubling bills.
    int row = 0;
    bool titled = false;
    while (row < lastRow) {
        while (row < lastRow && !TrimmedCellText(sheet, row, CodeColumn).contains(u"00章"))
            ++row;
        if (row == lastRow)
            return titled;
        titled = true;
        const QString title = TrimmedCellText(sheet, row, CodeColumn);
        const QString chapter = title.sliced(std::max<qsizetype>(title.indexOf(u"第"), 0));
        // A title repeated over the next table of the same chapter adds no second bill.
        if (chapter != m_lastChapter) {
            m_lastChapter = chapter;
            ImportBillRow(sheet, row, {}, chapter);
        }
        // A title in row 10 has its first bill in row 12. This step can pass lastRow, which the
        // outer loop's less-than test allows for.
        for (row += kTableTitleRows; row < lastRow && !TrimmedCellText(sheet, row, CodeColumn).isEmpty(); ++row)
            ImportPlainRow(sheet, row);
    }
    return titled;
}

void TQGBillsImportor::ImportPlainRow(const SheetGrid& sheet, int row)
{
    const QString code = BillText(sheet, row, CodeColumn);
    const QString name = BillText(sheet, row, NameColumn);
    // Other total rows are dropped, but the grand total goes on: its name holds 章, which sends it
    // to ImportBillRow.
    if (code.isEmpty() && (name.isEmpty() || (IsTotalRowName(name) && !IsTotalName(name))))
        return;
    if (code.isEmpty() && !name.contains(u"清单") && !name.contains(u"章"))
        ImportDetailRow(sheet, row);
    else
        ImportBillRow(sheet, row, code, name);
    ShowRowProgress(row, name);
}

void TQGBillsImportor::ImportBillRow(const SheetGrid& sheet, int row, const QString& code, const QString& name)
{
    if (code.contains(u"…"))
        return;
    TXlsNode* node = BillsTree().AddBillRow(code, name);
    // The grand total's figures go to the top bill, whose name is left alone below.
    if (!node)
        node = Tree().FirstTopNode();
    if (node->id != FixedBill::Chapters)
        node->name = name;
    node->units = TrimmedCellText(sheet, row, UnitsColumn);
    node->quantity = Numbers().Read(sheet, row, QuantityColumn);
    node->unitPrice = Numbers().ReadAmount(sheet, row, PriceColumn);
    node->totalPrice = Numbers().ReadAmount(sheet, row, TotalColumn);
    node->memo = TrimmedCellText(sheet, row, MemoColumn);
}

void TQGBillsImportor::ImportDetailRow(const SheetGrid& sheet, int row)
{
    // The total row does not change the current bill, so a detail row after it still belongs to
    // the last bill added.
    TDrawingQuantityItem& item = Tree().AddDrawingQuantity(BillsTree().CurrentBillID());
    item.name = TrimmedCellText(sheet, row, NameColumn);
    item.units = TrimmedCellText(sheet, row, UnitsColumn);
    item.quantity1 = Numbers().Read(sheet, row, QuantityColumn).value_or(0); // 0 leaves the line empty
    item.memo = TrimmedCellText(sheet, row, MemoColumn);
}

} // namespace kovalt
