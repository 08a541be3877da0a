/*
 * Writes report output into workbooks, either as new files or as sheets added to a workbook that
 * the caller holds. The page exports first check the range, then have the engine build those
 * pages, and FillSheets lays them out under the chosen rules and the capacity of the file kind.
 * File-based functions add their sheets to WorkbookFile's book before calling Save.
 */
#include "reporting/output/excel_output.h"

#include "reporting/output/sheet_builder.h"
#include "reporting/workbook/workbook_file.h"

namespace kovalt {

namespace {

QString PageSheetName(int page)
{
    return u"第%1页"_s.arg(page);
}

bool HasPages(const TPrintCom& engine, int fromPage, int toPage)
{
    // Pages count from 1, so a report without pages fails for every range. The exports check this
    // before they build or open anything, and a false result means that nothing was written.
    return fromPage > 0 && fromPage <= toPage && toPage <= engine.GetPageCount();
}

void Save(const TPrintComOutputData& data, SheetMode mode, SheetRules rules, const QString& fileName, WorkbookKind kind)
{
    WorkbookFile file(fileName, kind);
    AddOutputSheets(file.Book(), data, mode, SheetCapacityOf(kind), rules);
    file.Save();
}

SheetNames BookSheetNames(const TPrintComOutputData& data)
{
    return {.whole = data.SheetName(), .part = data.SheetName()};
}

} // namespace

void AddOutputSheets(Workbook& workbook, const TPrintComOutputData& data, SheetMode mode, SheetCapacity capacity,
                     SheetRules rules)
{
    if (mode == SheetMode::Single) {
        // Under XlsPages the single sheet is called 第1页, whichever page the export begins with.
        const QString whole = rules == SheetRules::XlsPages ? PageSheetName(1) : u"全部页"_s;
        FillSheets(workbook, {.whole = whole}, data, rules,
                   rules == SheetRules::Report ? PageGaps::Keep : PageGaps::Drop, capacity);
        return;
    }
    for (int position = 1; position <= data.PageCount(); ++position) {
        const TPrintComOutputData page = data.Range(position, position);
        // The name follows the page's own number, not its position in the output: a page numbered
        // 5 becomes 第5页 even if it comes first.
        FillSheets(workbook, {.whole = PageSheetName(page.FirstPageNumber())}, page, rules, PageGaps::Drop, capacity);
    }
}

void AddBookSheets(Workbook& workbook, const TPrintComOutputData& data, SheetCapacity capacity)
{
    FillSheets(workbook, BookSheetNames(data), data, SheetRules::Report, PageGaps::Keep, capacity);
}

void SaveOutputToXlsx(const TPrintComOutputData& data, SheetMode mode, const QString& fileName)
{
    Save(data, mode, SheetRules::Report, fileName, WorkbookKind::Xlsx);
}

void SaveOutputsToXlsxBook(std::span<const TPrintCom::Output> outputs, const QString& fileName)
{
    WorkbookFile file(fileName, WorkbookKind::Xlsx);
    for (const TPrintCom::Output& output : outputs) {
        // Outputs without pages add no sheet, yet the file is saved even if all of them are
        // skipped. The pointers are used unchecked, so each must be set.
        if (output->PageCount() > 0)
            AddBookSheets(file.Book(), *output, SheetCapacityOf(WorkbookKind::Xlsx));
    }
    file.Save();
}

bool ExportPagesToXls(const TPrintCom& engine, int fromPage, int toPage, SheetMode mode, const QString& fileName,
                      const TPrintCom::Frame& frame)
{
    if (!HasPages(engine, fromPage, toPage))
        return false;
    Save(engine.BuildOutputPages(fromPage, toPage, frame), mode, SheetRules::XlsPages, fileName, WorkbookKind::Xls);
    return true;
}

bool ExportPagesToXlsx(const TPrintCom& engine, int fromPage, int toPage, SheetMode mode, const QString& fileName,
                       const TPrintCom::Frame& frame)
{
    if (!HasPages(engine, fromPage, toPage))
        return false;
    // The file name decides the kind here, and Save takes the sheet capacity from that kind;
    // ExportPagesToXls writes Xls whatever the name.
    Save(engine.BuildOutputPages(fromPage, toPage, frame), mode, SheetRules::XlsxPages, fileName,
         WorkbookKindOf(fileName));
    return true;
}

bool ExportPagesToXlsx(const TPrintCom& engine, int fromPage, int toPage, Workbook& workbook,
                       const TPrintCom::Frame& frame)
{
    if (!HasPages(engine, fromPage, toPage))
        return false;
    const TPrintComOutputData data = engine.BuildOutputPages(fromPage, toPage, frame);
    // Adds to the caller's workbook and leaves saving to the caller. The sheets are named after
    // the output, not after page numbers.
    FillSheets(workbook, BookSheetNames(data), data, SheetRules::XlsxPages, PageGaps::Drop,
               SheetCapacityOf(WorkbookKind::Xlsx));
    return true;
}

} // namespace kovalt
