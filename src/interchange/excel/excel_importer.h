#pragma once

#include "interchange/excel/excel_texts.h"
#include "model/bills/bills_import.h"
#include "model/bills/sheet_tree.h"
#include "reporting/workbook/sheet_grid.h"

#include <QString>

#include <memory>
#include <optional>

namespace kovalt {

class TKvProject;

/// The warning for a workbook in which an importer found nothing it could place.
QString ExcelFormatWarning();

/// Imports the bills of a project from one sheet layout of an Excel workbook. The layout's rows go into a sheet
/// tree first; only when every row is read and something resulted is the tree written, as one undo step with the
/// calculation that follows it, so that a workbook that fails leaves the project as it was.
class TExcelImportor
{
public:
    explicit TExcelImportor(TKvProject& project);
    virtual ~TExcelImportor();
    Q_DISABLE_COPY_MOVE(TExcelImportor)

    /// False, after one message, when nothing was imported; a workbook that cannot be read throws a FileError.
    bool ImportFile(const QString& fileName);

protected:
    TKvProject& Project() const { return m_project; }
    TXlsTree& Tree() const { return *m_tree; }
    /// Reads the cells that hold numbers; those that hold none are named after the import.
    UnreadNumbers& Numbers() { return m_numbers; }

    virtual void BeginImport();
    /// Sets the bills writer's mode to the layout's number.
    virtual void AfterRows() {}
    virtual void ImportRows(const SheetGrid& sheet, int firstRow, int lastRow) = 0;
    /// Rows from `firstRow` up to, not including, `lastRow`. False refuses the sheet.
    virtual bool FindDataRange(int& firstRow, int& lastRow, const SheetGrid& sheet);
    virtual std::unique_ptr<TXlsTree> CreateTree();
    /// Whether the rows gave anything to write.
    virtual bool HasResult() const;
    virtual std::optional<BillsImportFault> WriteToProject();
    /// The name of the undo step.
    virtual QString Caption() const;
    /// Tells, once the import has been written and calculated, what it passed over.
    virtual void ShowImportNotes() {}

    /// Shows the row's number and a text in the progress window.
    static void ShowRowProgress(int row, const QString& text);

private:
    const SheetGrid* NextSheet(int& index) const;
    const SheetGrid* NextSheetRange(int& index, int& firstRow, int& lastRow);
    /// One undo step with the calculation; false, after one message and with nothing changed, when it fails.
    bool Write();
    std::optional<BillsImportFault> WriteRows();

    TKvProject& m_project;
    LoadedWorkbook m_workbook;
    std::unique_ptr<TXlsTree> m_tree;
    UnreadNumbers m_numbers;
};

/// The layouts of the Excel import commands.
enum class ExcelLayout {
    BillsList = 1,    // 清单 with chapters 第1xx章
    Bills08_1 = 3,    // table 08-1 of a bills project
    Budget08_1 = 4,   // table 08-1 of a budget
    DrawingTable = 5, // drawing quantities
};

/// The summary table that an import reads: table 08-1 of the project's kind, or the drawing-quantity table.
ExcelLayout SummaryLayoutOf(const TKvProject& project, bool drawingTable);

/// What the import commands call: one undo step when something was imported, else one message and no change.
bool ImportExcelFile(TKvProject& project, const QString& fileName, ExcelLayout layout);

class TBillsExportor;

/// Makes the importer of a layout, or an exporter: 0 the bills list, 1 the block of the current bill. Null for a
/// code that has none.
class TExcelFactory
{
public:
    static std::unique_ptr<TExcelImportor> CreateImportor(TKvProject& project, int code);
    static std::unique_ptr<TBillsExportor> CreateExportor(TKvProject& project, int code);
};

} // namespace kovalt
