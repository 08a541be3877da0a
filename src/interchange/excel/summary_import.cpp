/*
 * Turns 08-1 tables and drawing tables into a tree of bills, rations and drawing quantities, and
 * writes that tree to the project. An importer's ImportRows classifies a row by the cells it
 * fills, adds level rows to the tree as nodes, and hangs detail rows under the tree's current
 * bill, so rows have to be read in sheet order. WriteToProject then converts the tree, places the
 * summary rows and runs the bills writer. Texts about rows and bills left out gather in m_refused,
 * m_unread and m_replacedText until ShowImportNotes shows them in one warning.
 */
#include "interchange/excel/summary_import.h"

#include "foundation/messages/message_boxes.h"
#include "interchange/excel/excel_texts.h"
#include "interchange/excel/summary_placement.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "reporting/workbook/sheet_grid.h"

#include <QHash>

#include <algorithm>

namespace kovalt {
namespace {

bool NamesAChapter(const QString& name)
{
    // Looks for "100章", "200章" and so on up to "700章", with the number directly before 章. A range
    // such as "第100章至第700章合计" counts as well, so callers have to tell totals from chapters
    // themselves.
    for (int chapter = 100; chapter <= 700; chapter += 100) {
        if (name.contains(u"%1章"_s.arg(chapter)))
            return true;
    }
    return false;
}

/// Where a calculated item's note writes its amount: between "*" and "元" ("按 * 1500元计"); nothing without a "*".
QStringView CalculatedAmountText(QStringView memo)
{
    const qsizetype star = memo.indexOf(u'*');
    if (star < 0)
        return {};
    // 元 is sought from the star on, so one that stands before it does not cut the amount. Without
    // 元 the rest of the note is taken. The result points into `memo`, which has to outlive it.
    const qsizetype yuan = memo.indexOf(u'元', star);
    return memo.mid(star + 1, yuan < 0 ? -1 : yuan - star - 1);
}

/// Fee classes that have a number of their own in the table, and those it writes as text.
int MapWholeFeeNumber(int number)
{
    static const QHash<int, int> kMoved = {{7, 8}, {8, 17}, {9, 11}, {10, 18}, {13, 14}};
    constexpr int kOther = 19;
    // Negative numbers and 1 to 6 stay as they are, and 7 becomes 8 by the table. Numbers in
    // neither group, such as 0, 11 or 12, become kOther.
    if (number < 0 || (number >= 1 && number <= 6))
        return number;
    return kMoved.value(number, kOther);
}

/// A bill whose figure the section works out by a formula, as the safety fee, or a bill of the template that sums
/// such bills, as 专项费用: the table's rows do not stand for them.
bool WorksOutItsFigure(const TKvBillsItem& bill)
{
    // A formula further down counts for bills of the template alone, whose IDs go up to HighestID.
    // Another bill needs a formula of its own.
    return bill.HasFormula() ||
           (bill.ID() <= FixedBill::HighestID && std::ranges::any_of(bill.Descendants(), &TKvBillsItem::HasFormula));
}

} // namespace

int MapFeeRateNumber(const QString& text)
{
    static const QHash<QString, int> kTexts = {{u"6-1"_s, 7},  {u"06-1"_s, 7},  {u"8-1"_s, 16}, {u"8-2"_s, 9},
                                               {u"8-3"_s, 10}, {u"10-1"_s, 12}, {u"10-2"_s, 13}};
    constexpr int kOther = 19;
    bool whole = false;
    const int number = text.toInt(&whole);
    // A whole number takes the other mapping, so "7" gives 8, whereas "6-1" is looked up as text
    // and gives 7. An empty text is no number and no key, so a row without a fee rate gets kOther.
    if (whole)
        return MapWholeFeeNumber(number);
    return kTexts.value(text, kOther);
}

bool TReportImportor::SplitAtMarker(const QString& text, const QString& marker, QString& head)
{
    // "1-2-3换" with the marker 换 gives the head "1-2-3" and true; what follows the marker is
    // dropped. Without the marker the head is the whole text, so `head` is set either way.
    const qsizetype at = text.indexOf(marker);
    head = at < 0 ? text : text.left(at);
    return at >= 0;
}

void TReportImportor::FillNode(TXlsNode& node, const QString& code, const QString& name, const QString& units) const
{
    node.filled = true;
    // A node directly under the root keeps the code it already has; the row's code is taken
    // further down only.
    if (node.parent && node.parent != &Tree().Root())
        node.code = code;
    // A name that the node already carries outranks the wording of the row, while the units are
    // overwritten below in either case.
    if (node.name.isEmpty())
        node.name = name;
    node.units = units;
}

bool TReportImportor::ReadDesignQuantities(const SheetGrid& sheet, int row, int column, TXlsNode& node)
{
    const QString text = TrimmedCellText(sheet, row, column);
    const qsizetype slash = text.indexOf(u'/');
    // Without a slash the node is left untouched, and the caller reads the cell as a single
    // number. With one, the result is true even when a half is unreadable: that half stays empty
    // and the cell is kept for the warning.
    if (slash < 0)
        return false;
    node.designQuantity = Numbers().Read(sheet, row, column, QStringView(text).left(slash));
    node.designQuantity2 = Numbers().Read(sheet, row, column, QStringView(text).sliced(slash + 1));
    return true;
}

bool TReportImportor::HasResult() const
{
    return !Tree().Root().children.empty();
}

QString TReportImportor::RefusedText() const
{
    // One message for all the rows that found no place, however many.
    constexpr int kRowsNamed = 10;
    // With 13 refused rows, ten are named and the last line gives 13, the total and not the
    // remainder.
    QStringList named = m_refused.mid(0, kRowsNamed);
    if (m_refused.size() > kRowsNamed)
        named << u"……共%1行未导入。"_s.arg(m_refused.size());
    return named.join(u'\n');
}

QString TReportImportor::ReplacedText(const std::vector<int>& replaced) const
{
    constexpr int kBillsNamed = 10;
    const TKvBillsTree& bills = Project().BillsTree();
    QStringList named;
    int count = 0;
    for (const int id : replaced) {
        const TKvBillsItem* top = bills.FindItem(id);
        if (!top)
            continue;
        // Replacing a bill takes what lies below it along, so its descendants are examined too.
        std::vector<const TKvBillsItem*> below = {top};
        for (const TKvBillsItem* bill : top->Descendants())
            below.push_back(bill);
        for (const TKvBillsItem* bill : below) {
            // A bill whose amount is zero takes nothing out of the totals, so it is not worth a
            // warning.
            if (!WorksOutItsFigure(*bill) || bill->GetTotalPriceValue().IsZero())
                continue;
            // Counting goes on past the bills that are named, so that the closing line can give
            // the full number.
            if (++count <= kBillsNamed)
                named << u"%1 %2  %3"_s.arg(bill->GetCode(), bill->GetName(),
                                            FormatFloat(u"#,##0.00", bill->GetTotalPriceValue()));
        }
    }
    if (named.isEmpty())
        return {};
    if (count > kBillsNamed)
        named << u"……共%1项"_s.arg(count);
    return u"表中的行替换了项目模板中以下自行计算金额的清单，其金额不再计入（可撤销导入）：\n"_s + named.join(u'\n');
}

void TReportImportor::ShowImportNotes()
{
    // The three texts share one message box, parted by blank lines; with none of them set, no box
    // appears.
    QStringList notes;
    if (!m_unread.isEmpty())
        notes << m_unread;
    if (!m_refused.isEmpty())
        notes << RefusedText();
    if (!m_replacedText.isEmpty())
        notes << m_replacedText;
    if (!notes.isEmpty())
        ShowWarningMessage(notes.join(u"\n\n"_s));
}

std::optional<BillsImportFault> TReportImportor::WriteToProject()
{
    TKvBillsData& bills = Project().BillsData();
    BillsImportTree tree = Tree().ToImportTree(Project().RationData().NewRationID());
    // The rows refused here join those refused while reading, so the fault text and the later
    // notes name both.
    m_refused << PlaceSummaryRows(bills.GetBillsTree(), tree);
    // Nothing would take the place of what is deleted, and the bills tree would not be built anew.
    if (tree.IsEmpty()) {
        const QString refused = RefusedText();
        return BillsImportFault{refused.isEmpty() ? ExcelFormatWarning() : refused + u'\n' + ExcelFormatWarning()};
    }
    // Has to run before the writer: it looks up the names and amounts of bills that the import is
    // about to replace.
    m_replacedText = ReplacedText(tree.replaced);
    TKvBillsOpr& writer = GetBillsOpr();
    writer.SetMode(Mode());
    const ParsedRowOptions options{.reader = WithDrawings() ? ParsedRowOptions::Reader::DrawingQuantities
                                                            : ParsedRowOptions::Reader::RationCodes};
    // On a fault the drawing lines are not added either.
    if (auto fault = writer.ImportDrawingBills(bills, tree, options))
        return fault;
    // Comes after the import, because the lines are checked against the bills tree that the import
    // has just changed.
    if (WithDrawings()) {
        // Lines of a row that was passed over would name no bill.
        std::erase_if(tree.drawings, [this](const TDrawingQuantityItem& line) {
            return !Project().BillsTree().FindItem(line.billsId);
        });
        bills.DrawingQuantities().AddLines(tree.drawings);
    }
    return std::nullopt;
}

void TReport08_1Importor::RestartCounters()
{
    // Rations count from 1 and items from 200, so their numbers stay apart under a bill with fewer
    // than 200 rations. The equipment counter is not restarted here.
    m_nextRationNo = 1;
    m_nextItemNo = 200;
}

QString TReport08_1Importor::Cell(const SheetGrid& sheet, int row, Column column) const
{
    // A column that the header did not name is -1 and reads as an empty text. The optional marker
    // column relies on this.
    return TrimmedCellText(sheet, row, m_columns[column]);
}

std::optional<double> TReport08_1Importor::Number(const SheetGrid& sheet, int row, Column column)
{
    return Numbers().Read(sheet, row, m_columns[column]);
}

bool TReport08_1Importor::ScanHeader(const SheetGrid& sheet, int row)
{
    static const QString kNames[ColumnCount] = {u"标识"_s, u"项"_s,   u"目"_s,     u"节"_s,     u"细目"_s,
                                                u"名称"_s, u"单位"_s, u"工程量"_s, u"费率号"_s, u"备注"_s};
    // Cleared for each row tried, so headings spread over two rows do not add up to a header: one
    // row has to hold them together.
    std::ranges::fill(m_columns, -1);
    // Only the row's own cells can name a column.
    for (int column = 0; column < sheet.CellCount(row); ++column) {
        // Headings are often spaced or broken to fit their cells; "工 程 量" still names its column.
        const QString text = DeleteBlanksAndBreaks(GetCellText(sheet, row, column));
        for (int index = 0; index < ColumnCount; ++index) {
            if (text.compare(kNames[index], Qt::CaseInsensitive) == 0)
                m_columns[index] = column;
        }
    }
    // The first entry, the marker column, is skipped because a table may do without it. Marker
    // therefore has to stay the first Column.
    return std::all_of(std::begin(m_columns) + 1, std::end(m_columns), [](int column) { return column >= 0; });
}

int TReport08_1Importor::FindHeaderRow(const SheetGrid& sheet, int row) const
{
    // Searches with the columns that ScanHeader found and returns the row below the header.
    // RowCount means that there is none, or that nothing follows it.
    for (; row < sheet.RowCount(); ++row) {
        if (Cell(sheet, row, Xiang) == u"项" && Cell(sheet, row, Mu) == u"目" && Cell(sheet, row, Jie) == u"节" &&
            Cell(sheet, row, Ximu) == u"细目")
            return row + 1;
    }
    return sheet.RowCount();
}

RowKind TReport08_1Importor::DetailLevel(const SheetGrid& sheet, int row) const
{
    const bool bills = Project().IsBillsProject();
    const QString fee = Cell(sheet, row, FeeRate);
    const bool priced = Cell(sheet, row, Memo).contains(u"元");
    // A 细目 item has no fee-rate number; a ration has one, or a code that is no number.
    const bool ximu = fee.isEmpty() && (!priced || IsWholeNumber(Cell(sheet, row, Ximu)));
    // Without a fee rate, code "11" stays a bill even if its note speaks of 元. With such a note
    // and an empty code the row is a detail, since an empty text is no whole number. A budget uses
    // the kind one level higher for the same columns; IsLevelKind and IsDetailKind are built on
    // that shift.
    if (ximu)
        return bills ? RowKind::Ximu : RowKind::Jie;
    return bills ? RowKind::Further : RowKind::Ximu;
}

RowKind TReport08_1Importor::ClassifyRow(const SheetGrid& sheet, int& row, QString& code, QString& name)
{
    // While no header is in force, the search moves `row` itself to the first row below the next
    // one, and that row is then classified in this same call. Callers have to go on with the
    // changed `row`.
    if (!m_headerFound) {
        const int searched = row;
        row = FindHeaderRow(sheet, row);
        m_headerFound = true;
        if (row >= sheet.RowCount()) {
            // A search that began after an empty row and found no further header may have passed
            // over rows with content, and these are reported. A page that closed with 编制 leaves
            // m_emptyRow at -1 and gives no such note.
            if (m_emptyRow >= 0 && m_emptyRow < searched)
                NoteUnreadRows(sheet, m_emptyRow);
            return RowKind::None;
        }
        m_emptyRow = -1;
    }
    const bool bills = Project().IsBillsProject();
    const QString xiang = Cell(sheet, row, Xiang);
    name = Cell(sheet, row, Name);
    code.clear();
    // 编制 in the 项 column marks the foot of a page: what follows is passed over up to the next
    // header.
    if (xiang.contains(u"编制")) {
        m_headerFound = false;
        return RowKind::None;
    }
    if (!xiang.isEmpty()) {
        code = xiang;
        // "200" opens a chapter, while "1" or "一" is a part. The whole-number test comes first
        // because toLongLong gives 0 for other texts, and 0 would pass as a multiple of 100.
        return IsWholeNumber(xiang) && xiang.toLongLong() % 100 == 0 ? RowKind::Xiang : RowKind::Part;
    }
    // Tested before the remaining code columns, so a marked row stays a detail even with a code in
    // 细目. `code` stays empty here; ImportDetailRow reads the cell itself.
    if (m_columns[Marker] >= 0) {
        const QString marker = Cell(sheet, row, Marker);
        if (marker == u"计算项")
            return RowKind::Ration;
        if (marker == u"设备")
            return RowKind::Detail;
    }
    // From here on the leftmost filled code column sets the level, and a budget names it one kind
    // higher than a bills project.
    if (const QString mu = Cell(sheet, row, Mu); !mu.isEmpty()) {
        code = mu;
        return bills ? RowKind::Mu : RowKind::Xiang;
    }
    if (const QString jie = Cell(sheet, row, Jie); !jie.isEmpty()) {
        code = jie;
        return bills ? RowKind::Jie : RowKind::Mu;
    }
    const QString ximu = Cell(sheet, row, Ximu);
    // An amount in the note is enough to make a row, so an item priced there is not taken for an
    // empty line when it has no code.
    if (!ximu.isEmpty() || Cell(sheet, row, Memo).contains(u"元")) {
        code = ximu;
        return DetailLevel(sheet, row);
    }
    if (!name.isEmpty()) {
        if (bills) {
            if (!NamesAChapter(name))
                return RowKind::BillLine;
            // Has to precede the test for totals: this name ends in 合计 too and would come out as
            // Total instead of Part.
            if (name.startsWith(u"第100章至第700章合计"))
                return RowKind::Part;
            return IsTotalRowName(name) ? RowKind::Total : RowKind::Xiang;
        }
        return IsBudgetSummaryName(name) ? RowKind::Part : RowKind::BillLine;
    }
    // Neither a code, nor a name, nor an amount in the note: the row ends the page. It is
    // remembered so that rows below it can be reported if no header follows.
    m_headerFound = false;
    m_emptyRow = row;
    return RowKind::None;
}

QString TReport08_1Importor::RowText(const SheetGrid& sheet, int row) const
{
    QString code;
    for (const Column column : kCodeColumns) {
        // The first filled column of kCodeColumns gives the code. Trimming at the end drops the
        // joining blank when the code or the name is empty.
        if (code.isEmpty())
            code = Cell(sheet, row, column);
    }
    return QStringList({code, Cell(sheet, row, Name)}).join(u' ').trimmed();
}

bool TReport08_1Importor::HoldsARow(const SheetGrid& sheet, int row) const
{
    // The foot of a page is no lost row, so it does not count as content below an empty line.
    if (Cell(sheet, row, Xiang).contains(u"编制"))
        return false;
    return !RowText(sheet, row).isEmpty();
}

void TReport08_1Importor::NoteUnreadRows(const SheetGrid& sheet, int emptyRow)
{
    int first = -1;
    int last = -1;
    for (int row = emptyRow + 1; row < sheet.RowCount(); ++row) {
        if (HoldsARow(sheet, row)) {
            first = first < 0 ? row : first;
            last = row;
        }
    }
    // Trailing empty rows or a page foot alone lose nothing and leave no note.
    if (first < 0)
        return;
    // Rows count from 0 here and from 1 in the message: an empty row 30 with content in rows 32 to
    // 40 is told as 31, 33 and 41.
    m_unread =
        u"工作表“%1”第%2行是空行，其后没有表头，导入到此为止：第%3行至第%4行（自“%5”起）未导入。"_s.arg(sheet.Name())
            .arg(emptyRow + 1)
            .arg(first + 1)
            .arg(last + 1)
            .arg(RowText(sheet, first));
}

bool TReport08_1Importor::IsLevelKind(RowKind kind) const
{
    // Relies on the order of RowKind, where the levels run on from Part. In a budget Ximu lies
    // beyond the deepest level, and IsDetailKind takes it for a ration.
    const RowKind deepest = Project().IsBillsProject() ? RowKind::Ximu : RowKind::Jie;
    return kind == RowKind::BillLine || (kind >= RowKind::Part && kind <= deepest);
}

bool TReport08_1Importor::IsDetailKind(RowKind kind) const
{
    const RowKind ration = Project().IsBillsProject() ? RowKind::Further : RowKind::Ximu;
    return kind == ration || kind == RowKind::Ration || kind == RowKind::Detail;
}

void TReport08_1Importor::ImportRows(const SheetGrid& sheet, int firstRow, int lastRow)
{
    RestartCounters();
    for (int row = firstRow; row < lastRow; ++row) {
        if (!m_headerComplete) {
            // Rows above the first complete header are passed over. The header row itself goes on
            // to ClassifyRow, which steps past it.
            m_headerComplete = ScanHeader(sheet, row);
            if (!m_headerComplete)
                continue;
        }
        QString code;
        QString name;
        const RowKind kind = ClassifyRow(sheet, row, code, name);
        // ClassifyRow may have moved `row` to the end of the range while looking for a header; its
        // result then belongs to no row to be read.
        if (row >= lastRow)
            break;
        code = DeleteBlanksAndBreaks(code);
        if (IsLevelKind(kind)) {
            ImportLevelRow(sheet, row, kind, code, name);
            // Numbering starts afresh under the next bill, so this follows a refused level row as
            // well.
            RestartCounters();
        } else if (IsDetailKind(kind)) {
            ImportDetailRow(sheet, row);
        }
        ShowRowProgress(row, code);
    }
}

void TReport08_1Importor::ImportLevelRow(const SheetGrid& sheet, int row, RowKind kind, const QString& code,
                                         const QString& name)
{
    // A budget tree writes its own reasons into m_refused. The count tells whether it did, so that
    // the general message is not added on top.
    const qsizetype refusedBefore = m_refused.size();
    TXlsNode* node = AddLevelNode(code, name, kind);
    // Cleared by the next level row, so a refusal reaches just the detail rows directly under the
    // refused one.
    m_refusedRow.clear();
    if (!node) {
        m_refusedRow = QStringList({code, name}).join(u' ').trimmed();
        if (m_refused.size() == refusedBefore)
            m_refused << u"“%1”在项目中找不到上级清单，未导入。"_s.arg(m_refusedRow);
        return;
    }
    FillNode(*node, code, name, Cell(sheet, row, Units));
    // Clears a second figure that the node may already hold, as a row with one number would
    // otherwise leave it standing.
    node->designQuantity2.reset();
    if (!ReadDesignQuantities(sheet, row, m_columns[Quantity], *node)) {
        // A single number is the quantity of the bill in a bills table and a design quantity in a
        // budget table.
        if (IsBillsTable())
            node->quantity = Number(sheet, row, Quantity);
        else
            node->designQuantity = Number(sheet, row, Quantity);
    }
    node->memo = Cell(sheet, row, Memo);
}

void TReport08_1Importor::ImportDetailRow(const SheetGrid& sheet, int row)
{
    if (!m_refusedRow.isEmpty()) {
        // Under the row before, it would price a bill that the table does not put it under.
        m_refused << u"“%1”在未导入的“%2”下面，未导入。"_s.arg(RowText(sheet, row), m_refusedRow);
        return;
    }
    // The cast is unchecked: CreateTree of a subclass has to return a tree of this type or one
    // derived from it.
    auto& tree = static_cast<TXlsIpt08_1Tree&>(Tree());
    const int billId = tree.CurrentBillID();
    // No bill has been opened yet, so there is nothing that the row could belong to, and it is
    // passed over without a note.
    if (billId == TXlsTree::kRootID)
        return;
    TXlsRation& ration = tree.AddRation(billId);
    const QString code = Cell(sheet, row, Ximu);
    const QString marker = m_columns[Marker] >= 0 ? Cell(sheet, row, Marker) : QString();
    QString memo = Cell(sheet, row, Memo);
    memo.remove(u'\r');
    if (marker == u"设备") {
        ration.kind = TXlsRation::Kind::Item;
        ration.subKind = TXlsRation::SubKind::Equipment;
        // Equipment has its own counter but uses up an item number too: calculated, equipment,
        // calculated gives the two calculated items 200 and 202.
        ration.rationId = m_nextEquipmentNo++;
        ++m_nextItemNo;
        ration.code = code;
    } else if (marker == u"计算项" || code.isEmpty() || IsWholeNumber(code)) {
        ration.kind = TXlsRation::Kind::Item;
        ration.subKind = TXlsRation::SubKind::Calculated;
        ration.rationId = m_nextItemNo++;
        // "按 * 1500元计" gives 1500. A note without a star gives 0; an unreadable amount gives 0
        // too, and its cell is kept for the warning.
        ration.value = Numbers().Read(sheet, row, m_columns[Memo], CalculatedAmountText(memo)).value_or(0);
        ration.code = code;
    } else {
        ration.rationId = m_nextRationNo++;
        // "1-2-3换" is stored as code "1-2-3" and marked as adjusted. Such a code is no whole
        // number, which is what separates it from a calculated item above.
        ration.adjusted = SplitAtMarker(code, u"换"_s, ration.code);
    }
    ration.name = Cell(sheet, row, Name);
    ration.units = Cell(sheet, row, Units);
    ration.quantity = Number(sheet, row, Quantity);
    ration.feeRateId = MapFeeRateNumber(Cell(sheet, row, FeeRate));
    ration.memo = memo;
}

std::unique_ptr<TXlsTree> TReportBudget08_1Importor::CreateTree()
{
    return std::make_unique<TXlsIptBudget08_1Tree>(Project().IsBillsProject());
}

TXlsNode* TReportBudget08_1Importor::AddLevelNode(const QString& code, const QString& name, RowKind)
{
    // The row kind is not passed on: this tree gets just the code and the name, and reports
    // refusals straight into m_refused.
    return static_cast<TXlsIptBudget08_1Tree&>(Tree()).AddTreeNode(code, name, m_refused);
}

std::unique_ptr<TXlsTree> TReportBills08_1Importor::CreateTree()
{
    return std::make_unique<TXlsIpt08_1Tree>(TItemList::Flavour::Bills, Project().IsBillsProject());
}

TXlsNode* TReportBills08_1Importor::AddLevelNode(const QString& code, const QString& name, RowKind kind)
{
    // This tree gets the row kind as well. It is not handed m_refused, so ImportLevelRow writes
    // the message for a refused row.
    return static_cast<TXlsIpt08_1Tree&>(Tree()).AddLevelRow(code, name, kind);
}

TDrawingExcelImportor::TDrawingExcelImportor(TKvProject& project, ColumnSet columns)
    : TReportImportor(project)
    , m_columnSet(columns)
{
    // The presets hold one position per Column, in the order of the enum, and serve where
    // ReadHeader meets no heading for a column. -1 stands for a column that the set does not have
    // and reads as empty.
    std::ranges::fill(m_columns, -1);
    if (columns == ColumnSet::ThreeLevel) {
        const int preset[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, -1, 8, 9};
        std::ranges::copy(preset, m_columns);
    } else {
        const int preset[] = {0, -1, 1, 2, 3, 4, 4, -1, -1, -1, 5, 6};
        std::ranges::copy(preset, m_columns);
    }
}

std::unique_ptr<TXlsTree> TDrawingExcelImportor::CreateTree()
{
    return std::make_unique<TXlsIptDrawingTree>(m_columnSet, Project().IsBillsProject());
}

bool TDrawingExcelImportor::FindDataRange(int& firstRow, int& lastRow, const SheetGrid& sheet)
{
    // Row 1 is the header that ImportRows reads first, so row 0 is not part of the range. lastRow
    // is exclusive: it is the closing note or the end of the sheet. A header with nothing below it
    // still gives true.
    firstRow = 1;
    lastRow = firstRow;
    while (lastRow < sheet.RowCount() && !IsClosingNote(sheet, lastRow))
        ++lastRow;
    return lastRow > firstRow;
}

QString TDrawingExcelImportor::Cell(const SheetGrid& sheet, int row, Column column) const
{
    return TrimmedCellText(sheet, row, m_columns[column]);
}

std::optional<double> TDrawingExcelImportor::Number(const SheetGrid& sheet, int row, Column column)
{
    return Numbers().Read(sheet, row, m_columns[column]);
}

void TDrawingExcelImportor::ReadHeader(const SheetGrid& sheet, int row)
{
    struct Heading
    {
        QString text;
        Column column;
    };
    static const std::vector<Heading> kBudget = {
        {u"项目节编号"_s, Code}, {u"定额编号"_s, RationCode}, {u"名称"_s, Name}, {u"单位"_s, Units},
        {u"工程量"_s, Quantity}, {u"费率"_s, FeeRate},        {u"备注"_s, Memo}};
    static const std::vector<Heading> kBills = {
        {u"清单编号"_s, Code}, {u"定额编号"_s, RationCode}, {u"名称"_s, Name},
        {u"单位"_s, Units},    {u"工程量"_s, Quantity},     {u"清单单价"_s, ListPrice},
        {u"金额"_s, Amount},   {u"费率"_s, FeeRate},        {u"备注"_s, Memo}};
    static const std::vector<Heading> kThreeLevel = {{u"项目节编号"_s, Code},     {u"清单子目号"_s, ListCode},
                                                     {u"定额编号"_s, RationCode}, {u"名称"_s, Name},
                                                     {u"单位"_s, Units},          {u"设计数量"_s, Design1},
                                                     {u"设计数量2"_s, Design2},   {u"工程量"_s, Quantity},
                                                     {u"费率"_s, FeeRate},        {u"备注"_s, Memo}};
    const auto& headings = m_columnSet == ColumnSet::Bills        ? kBills
                           : m_columnSet == ColumnSet::ThreeLevel ? kThreeLevel
                                                                  : kBudget;
    for (int column = 0; column < sheet.CellCount(row); ++column) {
        const QString text = TrimmedCellText(sheet, row, column);
        // The whole text has to agree, so 设计数量 and 设计数量2 stay apart. A column whose heading is not
        // met keeps its preset, and of two equal headings the right one counts.
        for (const Heading& heading : headings) {
            if (text == heading.text)
                m_columns[heading.column] = column;
        }
    }
}

RowKind TDrawingExcelImportor::ClassifyRow(const SheetGrid& sheet, int row) const
{
    const bool bills = m_columnSet == ColumnSet::Bills;
    const QString code = Cell(sheet, row, Code);
    // 概 and 预 in the code column tell the kind of a ration and are no bill code, so such a row
    // goes on to the ration column.
    if (!code.isEmpty() && code != u"概" && code != u"预") {
        // The number of parts is cast to a RowKind, which ties this to the enum's values. In a
        // bills table "203-1-a" has 3 parts and gives kind 5; in the other tables 3 parts give
        // kind 3. The limits of 4 and 6 parts both end at kind 6, and longer codes become plain
        // bill lines.
        const int parts = static_cast<int>(code.split(u'-').size());
        if (bills)
            return parts > 4 ? RowKind::BillLine : static_cast<RowKind>(parts + 2);
        return parts > 6 ? RowKind::BillLine : static_cast<RowKind>(parts);
    }
    if (const QString ration = Cell(sheet, row, RationCode); !ration.isEmpty())
        return ration == u"图" ? RowKind::Detail : RowKind::Ration;
    const QString name = Cell(sheet, row, Name);
    if (name.isEmpty())
        return RowKind::None;
    if (!bills)
        return IsBudgetSummaryName(name) ? RowKind::Part : RowKind::BillLine;
    if (!NamesAChapter(name))
        return RowKind::BillLine;
    // Has to come before the test for totals, since ImportRows leaves out Total rows and the sum
    // of the chapters would be lost with them.
    if (name.contains(u"100章至"))
        return RowKind::Part;
    return IsTotalRowName(name) ? RowKind::Total : RowKind::Xiang;
}

void TDrawingExcelImportor::ImportRows(const SheetGrid& sheet, int firstRow, int lastRow)
{
    // Set before the first row is read, so that the lines of this import are numbered from the
    // project's next drawing ID.
    Tree().SetNextDrawingID(Project().BillsData().DrawingQuantities().GetNextID());
    m_nextRationNo = 1;
    ReadHeader(sheet, firstRow);
    for (int row = firstRow + 1; row < lastRow; ++row) {
        // A code of exactly "2" ends the reading, and nothing below it is taken; "2-1" does not
        // match.
        if (Cell(sheet, row, Code) == u"2")
            break;
        const RowKind kind = ClassifyRow(sheet, row);
        if (kind == RowKind::Ration) {
            ImportDetailRow(sheet, row);
            // Advances even when the ration was refused. ImportDetailRow uses the number without
            // changing it, so the step belongs here.
            ++m_nextRationNo;
        } else if (kind == RowKind::Detail) {
            ImportDrawingRow(sheet, row);
        } else if (kind != RowKind::None && kind != RowKind::Total) {
            ImportLevelRow(sheet, row, kind);
            m_nextRationNo = 1;
        }
        ShowRowProgress(row, Cell(sheet, row, Code));
    }
}

void TDrawingExcelImportor::ImportLevelRow(const SheetGrid& sheet, int row, RowKind kind)
{
    const QString code = Cell(sheet, row, Code);
    const QString name = Cell(sheet, row, Name);
    TXlsNode* node = DrawingTree().AddLevelRow(code, name, kind);
    if (!node) {
        // The warning speaks of the format as a whole, so it is kept once, however many rows fail.
        if (!m_refused.contains(ExcelFormatWarning()))
            m_refused << ExcelFormatWarning();
        return;
    }
    FillNode(*node, code, name, Cell(sheet, row, Units));
    if (m_columnSet == ColumnSet::Bills) {
        node->quantity = Number(sheet, row, Quantity);
        // When the table lacks a price column, the node keeps what it holds instead of being given
        // an empty value.
        if (m_columns[ListPrice] >= 0)
            node->unitPrice = Numbers().ReadAmount(sheet, row, m_columns[ListPrice]);
        if (m_columns[Amount] >= 0)
            node->totalPrice = Numbers().ReadAmount(sheet, row, m_columns[Amount]);
    } else if (!ReadDesignQuantities(sheet, row, m_columns[Quantity], *node)) {
        // Reached when the cell has no slash: "12/3" has already filled both design quantities,
        // while "12" fills the first alone.
        node->designQuantity = Number(sheet, row, Quantity);
    }
    node->memo = Cell(sheet, row, Memo);
}

bool TDrawingExcelImportor::HasBillAbove(const SheetGrid& sheet, int row)
{
    // The root as current bill means that no level row has been accepted yet. Rations and drawing
    // lines both ask here, so either is refused by code and name.
    if (DrawingTree().CurrentBillID() != TXlsTree::kRootID)
        return true;
    m_refused << u"“%1 %2”因找不到父节点，添加失败，该节点已被忽略！"_s.arg(Cell(sheet, row, RationCode),
                                                                            Cell(sheet, row, Name));
    return false;
}

void TDrawingExcelImportor::ImportDetailRow(const SheetGrid& sheet, int row)
{
    if (!HasBillAbove(sheet, row))
        return;
    const int billId = DrawingTree().CurrentBillID();
    TXlsRation& ration = Tree().AddRation(billId);
    ration.code = Cell(sheet, row, RationCode);
    ration.rationId = m_nextRationNo;
    // 概 alone makes it no budget ration; 预 and an empty cell both count as one.
    ration.isBudgetRation = Cell(sheet, row, Code) != u"概";
    ration.name = Cell(sheet, row, Name);
    ration.units = Cell(sheet, row, Units);
    ration.quantity = Number(sheet, row, Quantity);
    ration.feeRateId = MapFeeRateNumber(Cell(sheet, row, FeeRate));
    QString memo = Cell(sheet, row, Memo);
    memo.remove(u'\r');
    ration.memo = memo.trimmed();
    // In these tables a filled note is itself the sign of an adjustment, whatever it says.
    // Trimming comes first so that blanks or line breaks alone do not count.
    ration.adjusted = !ration.memo.isEmpty();
}

void TDrawingExcelImportor::ImportDrawingRow(const SheetGrid& sheet, int row)
{
    if (!HasBillAbove(sheet, row))
        return;
    const int billId = DrawingTree().CurrentBillID();
    TDrawingQuantityItem& item = Tree().AddDrawingQuantity(billId);
    item.name = Cell(sheet, row, Name);
    item.units = Cell(sheet, row, Units);
    item.quantity1 = Number(sheet, row, Quantity).value_or(0); // 0 leaves the line empty
    item.memo = Cell(sheet, row, Memo);
}

} // namespace kovalt
