/*
 * Runs an Excel import from the loaded workbook to the calculated project, and picks the importer
 * or exporter for a command's code. ImportFile fixes the order: the subclass hooks fill a sheet
 * tree, and only then does Write change the bills, inside one undo step. Problems found while
 * reading therefore need no undoing, while those met in writing or calculating cancel the step.
 * The bills writer from GetBillsOpr is shared, so its progress callback is set only for the time
 * of the write.
 */
#include "interchange/excel/excel_importer.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/bills_list_import.h"
#include "interchange/excel/summary_import.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

/// Worksheets past this index are looked at only while they hold something.
constexpr int kLastEmptySheetLooked = 20;

} // namespace

QString ExcelFormatWarning()
{
    return u"您导入的excel清单文件非标准格式，请参照 \"文件-导入\" 下的示例进行调整。"_s;
}

TExcelImportor::TExcelImportor(TKvProject& project)
    : m_project(project)
{
}

TExcelImportor::~TExcelImportor() = default;

std::unique_ptr<TXlsTree> TExcelImportor::CreateTree()
{
    return std::make_unique<TXlsTree>();
}

bool TExcelImportor::FindDataRange(int& firstRow, int& lastRow, const SheetGrid& sheet)
{
    firstRow = 0;
    lastRow = sheet.RowCount();
    return true;
}

// A single top node without children counts as nothing, because a layout may place one before it
// reads any row, as the bills list does with bill 1. A second top node is enough for a result.
bool TExcelImportor::HasResult() const
{
    const TXlsNode* top = m_tree->FirstTopNode();
    return top && (TXlsTree::HasChildren(*top) || top->parent->children.size() > 1);
}

QString TExcelImportor::Caption() const
{
    return u"导入Excel文件"_s;
}

// Needs the tree to exist already. An override calls this first, so that its nodes are numbered
// from the project's new bill id.
void TExcelImportor::BeginImport()
{
    m_tree->SetNextID(m_project.BillsData().NewBillID());
}

std::optional<BillsImportFault> TExcelImportor::WriteToProject()
{
    return GetBillsOpr().ImportBills(m_project.BillsData(), m_tree->ToImportTree(), false);
}

void TExcelImportor::ShowRowProgress(int row, const QString& text)
{
    // Rows count from 0 in code and from 1 on screen. The text is filled in last, so a "%1" inside
    // a bill's name is not taken for a placeholder.
    SetProgress(row, u"%1  %2"_s.arg(row + 1).arg(text));
}

const SheetGrid* TExcelImportor::NextSheet(int& index) const
{
    const auto& sheets = m_workbook.sheets;
    while (index < static_cast<int>(sheets.size())) {
        // The index moves on before the test, so it already points past the sheet that is
        // returned. Empty sheets 0 to 20 are skipped; an empty one at 21 or later ends the search.
        const SheetGrid& sheet = sheets[index++];
        if (sheet.RowCount() > 0)
            return &sheet;
        if (index - 1 > kLastEmptySheetLooked)
            return nullptr;
    }
    return nullptr;
}

// Only the next sheet with rows is tried; if its range is refused, the result is null and the
// sheets after it are not looked at.
const SheetGrid* TExcelImportor::NextSheetRange(int& index, int& firstRow, int& lastRow)
{
    const SheetGrid* sheet = NextSheet(index);
    return sheet && FindDataRange(firstRow, lastRow, *sheet) ? sheet : nullptr;
}

bool TExcelImportor::ImportFile(const QString& fileName)
{
    // A file that cannot be read throws here, before the listeners are told or the project is
    // touched.
    m_workbook = LoadWorkbook(fileName);
    int index = 0;
    int firstRow = 0;
    int lastRow = 0;
    const SheetGrid* sheet = NextSheetRange(index, firstRow, lastRow);
    if (!sheet) {
        ShowWarningMessage(ExcelFormatWarning());
        return false;
    }
    m_tree = CreateTree();
    TKvBillsData& bills = m_project.BillsData();
    bills.NotifyGradeListeners({.ended = false});
    // Listeners get the closing notice on every way out, early returns and exceptions included.
    const auto endUpdate = qScopeGuard([&bills] { bills.NotifyGradeListeners({.ended = true}); });
    const ProgressScope progress(std::max(lastRow - firstRow, 0), u"正在导入Excel文件，请稍候>>>"_s);
    BeginImport();
    ImportRows(*sheet, firstRow, lastRow);
    // Has to precede Write, since a layout sets here the mode in which the bills writer works.
    AfterRows();
    // Frees the cells before the write; `sheet` points into the workbook and must not be used from
    // here on.
    m_workbook = {};
    if (!HasResult()) {
        ShowWarningMessage(ExcelFormatWarning());
        return false;
    }
    if (!Write())
        return false;
    ShowImportNotes();
    m_numbers.Show();
    return true;
}

bool TExcelImportor::Write()
{
    UndoStep step(m_project.OpManager(), Caption());
    try {
        if (const auto fault = WriteRows()) {
            step.Cancel();
            ShowWarningMessage(fault->text);
            return false;
        }
        SetProgressMessage(u"正在刷新数据>>>"_s);
        // WriteRows has returned, so the real-time setting is already restored. Calculating inside
        // the step makes one undo take back both the bills and their results.
        m_project.Calculate();
    } catch (const ArithmeticError&) {
        // Figures that each fit, such as a quantity and its price, can still overflow what they make together.
        step.Cancel();
        ShowWarningMessage(u"Excel文件中的数值过大，计算结果超出范围，没有导入任何内容。"_s);
        return false;
    }
    return true;
}

std::optional<BillsImportFault> TExcelImportor::WriteRows()
{
    // The old setting is captured before the next line turns it off, and comes back on a fault or
    // an exception as well.
    const auto restore = qScopeGuard([this, was = m_project.IsRealTimeCalc()] { m_project.SetRealTimeCalc(was); });
    m_project.SetRealTimeCalc(false);
    GetBillsOpr().OnImportProgress = [](int count, const QString& name) { SetProgress(count, name); };
    const auto detach = qScopeGuard([] { GetBillsOpr().OnImportProgress = nullptr; });
    return WriteToProject();
}

namespace {

TXlsIptDrawingTree::ColumnSet DrawingColumnsOf(ProjectType type)
{
    using ColumnSet = TXlsIptDrawingTree::ColumnSet;
    switch (type) {
    case ProjectType::Bills:
        return ColumnSet::Bills;
    case ProjectType::BillsBudget:
        return ColumnSet::ThreeLevel;
    default:
        return ColumnSet::Budget;
    }
}

} // namespace

ExcelLayout SummaryLayoutOf(const TKvProject& project, bool drawingTable)
{
    // The drawing table takes precedence over the kind of project, which matters only for table
    // 08-1.
    if (drawingTable)
        return ExcelLayout::DrawingTable;
    return project.IsBillsProject() ? ExcelLayout::Bills08_1 : ExcelLayout::Budget08_1;
}

bool ImportExcelFile(TKvProject& project, const QString& fileName, ExcelLayout layout)
{
    const std::unique_ptr<TExcelImportor> importer = TExcelFactory::CreateImportor(project, static_cast<int>(layout));
    if (!importer)
        return false;
    // Only file errors become a message here; other exceptions pass on to the caller.
    try {
        return importer->ImportFile(fileName);
    } catch (const FileError& error) {
        ShowErrorMessage(error.Message());
        return false;
    }
}

std::unique_ptr<TExcelImportor> TExcelFactory::CreateImportor(TKvProject& project, int code)
{
    // Codes come in as plain integers, and one without a layout, such as 2, ends in the default
    // branch as null.
    switch (static_cast<ExcelLayout>(code)) {
    case ExcelLayout::BillsList:
        return std::make_unique<TQGBillsImportor>(project);
    case ExcelLayout::Bills08_1:
        return std::make_unique<TReportBills08_1Importor>(project);
    case ExcelLayout::Budget08_1:
        return std::make_unique<TReportBudget08_1Importor>(project);
    case ExcelLayout::DrawingTable:
        return std::make_unique<TDrawingExcelImportor>(project, DrawingColumnsOf(project.GetProjType()));
    default:
        return nullptr;
    }
}

std::unique_ptr<TBillsExportor> TExcelFactory::CreateExportor(TKvProject& project, int code)
{
    // These codes are separate from ExcelLayout: 1 means the bills list for an import but the
    // block for an export.
    constexpr int kBillsList = 0;
    constexpr int kBillBlock = 1;
    if (code == kBillsList)
        return std::make_unique<TBillsExportor>(project);
    const TKvBillsItem* current = project.BillsData().GetCurrentBill();
    // The exporter keeps a reference to this bill, so the bill has to outlive it. With no current
    // bill there is no block to write, and the result is null.
    if (code == kBillBlock && current)
        return std::make_unique<TBillsBlockExportor>(project, *current);
    return nullptr;
}

} // namespace kovalt
