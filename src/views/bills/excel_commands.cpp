/*
 * Provides the commands that read bills, bill blocks and prices from Excel workbooks and write
 * bills to them. AddExcelCommands puts the handlers into the command table together with the
 * conditions that enable or show them. A handler asks its questions, lets the user choose a file,
 * works under a wait cursor and reports the result. A cancelled question or file choice ends the
 * command before the project is changed.
 */
#include "views/bills/excel_commands.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_block.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/excel/price_import.h"
#include "interchange/takeoff/excel_block_port.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "reporting/workbook/sheet_grid.h"
#include "views/bills/dialogs/paste_position_form.h"
#include "views/common/command_conditions.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"
#include "views/manager/dialogs/import_dialogs.h"
#include "views/rations/ration_checks.h"

#include <QFileDialog>

#include <QDir>

namespace kovalt {
namespace {

const QString kBlockFilter = u"Excel块文件(*.xls; *.xlsx)|*.xls;*.xlsx"_s;

// Shared by the bills import and the summary table import: a project whose bills file is fixed has
// both disabled.
bool TakesExcelBills(ProjectFrame& frame)
{
    return !frame.Project().Property().IsFixedBillsFile();
}

bool IsBillsListProject(ProjectFrame& frame)
{
    const ProjectType type = frame.Project().GetProjType();
    return type == ProjectType::Bills || type == ProjectType::BillsBudget;
}

void ImportExcelBills(ProjectFrame& frame)
{
    if (!AskImportHint(TKvImportHintForm::kConfirmOnly, &frame.Widget()))
        return;
    const std::optional<QString> path = SelectExcelFileToOpen();
    if (!path)
        return;
    const TKvWaitCursor wait;
    // The project is saved only after an import that succeeded; a failed one ends here without a
    // save.
    if (ImportExcelFile(frame.Project(), *path, ExcelLayout::BillsList))
        frame.GetWorkspace().Save(frame.Project());
}

bool TakesSummaryTables(ProjectFrame& frame)
{
    const ProjectType type = frame.Project().GetProjType();
    return type != ProjectType::FeasibilityEstimate && type != ProjectType::ProposalEstimate;
}

// Imports a summary table, then shows the bill that is current afterwards, reports the ration
// codes that failed, and opens the zero quantity check if a ration has no quantity. A failed
// import returns early and skips all of these steps.
void ImportSummaryTable(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    const std::optional<int> choice = AskImportHint(static_cast<int>(project.GetProjType()), &frame.Widget());
    if (!choice)
        return;
    const std::optional<QString> path = SelectExcelFileToOpen();
    if (!path)
        return;
    // This is a reference to the list kept in the project, not a copy. It is emptied first, so
    // that codes left from an earlier run do not get into this report.
    QStringList& failed = project.ProjectGLJ().FailedCodes();
    failed.clear();
    {
        // The block ends the wait cursor before the report and the check are shown.
        const TKvWaitCursor wait;
        const ExcelLayout layout = SummaryLayoutOf(project, *choice == TKvImportHintForm::Drawing);
        if (!ImportExcelFile(project, *path, layout))
            return;
    }
    frame.LocateBill(project.BillsData().GetCurrentBillID());
    std::vector<ImportReportEntry> report;
    // The exchange hands the codes to the loop and leaves the project's list empty. Two failed
    // codes give two RationFailed entries, and the next import starts with none.
    for (const QString& code : std::exchange(failed, {}))
        report.push_back({ImportReportEntry::RationFailed, code});
    ShowImportReport(report, &frame.Widget());
    const auto rows = project.RationData().lmsRations().Records();
    // One ration with quantity 0 is enough to open the check. It looks at all rations of the
    // project, not only at those just imported.
    if (std::ranges::any_of(rows, [](const TKvRationRecord& row) { return row.Quantity() == 0; }))
        ShowZeroQuantityCheck(frame);
}

void TellCutTexts(const TBillsExportor& exporter)
{
    // The limit is filled in at both %1 places by the single arg(). The cut texts are added after
    // it, so a percent sign in one of them is not taken for a place marker.
    if (!exporter.CutTexts().isEmpty())
        ShowWarningMessage(u"以下文字超过了 %1 个字符，工作簿中只写入了前 %1 个字符：\n"_s.arg(kLongestCellText) +
                           exporter.CutTexts().join(u'\n'));
}

void ExportExcelBills(ProjectFrame& frame)
{
    const std::optional<QString> path = SelectExcelFileToSave(frame.Project().BaseData().GetProjectName());
    if (!path)
        return;
    const TKvWaitCursor wait;
    // The second argument chooses what is exported: 0 here for the bills list, 1 in
    // ExportExcelBlock for a block.
    const auto exporter = TExcelFactory::CreateExportor(frame.Project(), 0);
    exporter->Export(*path);
    ShowFilesWritten(frame.Widget(), {*path});
    TellCutTexts(*exporter);
}

// The words that differ between the two price imports: `prices` ends the status note after the
// count, while `noneTaken` is a whole message of its own.
struct PricesWording
{
    QString prices;
    QString noneTaken;
};

/// How many prices the workbook gave, or plainly that it gave none. A refusal has been told already.
void TellPricesTaken(ProjectFrame& frame, const QString& path, std::optional<int> taken, const PricesWording& wording)
{
    // No value and 0 mean different things: without a value the file was refused and nothing more
    // is said, while 0 means that it was read but no row matched.
    if (!taken)
        return;
    if (*taken == 0) {
        ShowHintMessage(wording.noneTaken);
        return;
    }
    ShowStatusNote(frame.Widget(),
                   u"已从 %1 导入 %2 条%3"_s.arg(QDir::toNativeSeparators(path)).arg(*taken).arg(wording.prices));
}

void ImportBillsPrices(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    // A single ration in the project is enough to refuse the import, and this is tested before the
    // user is asked anything.
    if (project.RationData().lmsRations().RecordCount() > 0) {
        ShowErrorMessage(u"当前分段文件中含有定额或数量单价，不可使用此功能！"_s);
        return;
    }
    if (!ConfirmOkCancel(u"当前分段文件中的清单单价将从Excel文件中读取，是否继续？"_s, u"询问"_s))
        return;
    const std::optional<QString> path = SelectExcelFileToOpen();
    if (!path)
        return;
    // The lambda runs at once and limits the wait cursor to the reading, so the cursor is back to
    // normal when TellPricesTaken shows its message.
    const std::optional<int> taken = [&] {
        const TKvWaitCursor wait;
        return TBillsPriceImportor(project).ImportFile(*path);
    }();
    TellPricesTaken(frame, *path, taken,
                    {u"清单单价"_s, u"Excel文件中没有与本项目清单编号相同且有单价的行，没有导入任何清单单价。"_s});
}

void ImportResourcePrices(ProjectFrame& frame)
{
    const std::optional<QString> path = SelectExcelFileToOpen();
    if (!path)
        return;
    const std::optional<int> taken = [&] {
        const TKvWaitCursor wait;
        return TGLJPriceImportor(frame.Project()).ImportFile(*path);
    }();
    TellPricesTaken(
        frame, *path, taken,
        {u"预算价"_s, u"Excel文件中没有编号、名称、规格和单位都与本项目工料机相同的行，没有导入任何预算价。"_s});
}

void ExportExcelBlock(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    // The bill caption is free text and may hold characters that a file name cannot have, so it is
    // cleaned before it is proposed.
    const QString proposed = SanitizeFileName(project.BillsData().GetBillCaption()) + u".xls"_s;
    const std::optional<QString> path = SelectExcelFileToSave(proposed);
    if (!path)
        return;
    const TKvWaitCursor wait;
    // Without an exporter nothing is written and nothing is reported.
    if (const auto exporter = TExcelFactory::CreateExportor(project, 1)) {
        exporter->Export(*path);
        ShowFilesWritten(frame.Widget(), {*path});
        TellCutTexts(*exporter);
    }
}

/// The chosen Excel block, converted; nothing when the choice was cancelled or the file refused.
std::optional<XmlDocument> ChooseExcelBlock(const TKvProject& project)
{
    const std::optional<FileChoice> file = ChooseFileToOpen({.filter = kBlockFilter});
    if (!file)
        return std::nullopt;
    // Ends with this function, so the question about the paste position in ImportExcelBlockFile is
    // asked with the normal cursor.
    const TKvWaitCursor wait;
    return ReadExcelBlock(file->paths.front(), project.IsBillsProject());
}

// Pastes a block from a workbook at a place the user chooses. The file is read before the place is
// asked for, so a refused file costs no second question.
void ImportExcelBlockFile(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    std::optional<XmlDocument> block = ChooseExcelBlock(project);
    if (!block)
        return;
    const std::optional<PasteChoice> choice = AskPastePosition(PasteSource::File, &frame.Widget());
    // A block from a file has to go in as bills, so the text-only choice ends the command just as
    // a cancel does.
    if (!choice || choice->position == PastePosition::TextOnly)
        return;
    // Remembered before the import, which may move the current bill. When the import returns false
    // or throws, the user is taken back to this bill; when it succeeds, the bill that is current
    // afterwards is shown.
    const int currentId = project.BillsData().GetCurrentBillID();
    TExcelBlockXMLPort port;
    port.SetProject(project);
    port.SetBlock(std::move(*block));
    try {
        if (port.ImportAt(choice->position)) {
            frame.LocateBill(project.BillsData().GetCurrentBillID());
            return;
        }
    } catch (const Error& error) {
        // The view returns to the old bill before the message opens. Only Error is handled here;
        // any other exception passes on to the caller.
        frame.LocateBill(currentId);
        ShowWarningMessage(error.Message());
        return;
    }
    frame.LocateBill(currentId);
}

void UpdateFromExcelBlock(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    std::optional<XmlDocument> block = ChooseExcelBlock(project);
    if (!block)
        return;
    // Opened only once a block has been read, so a cancelled choice leaves no step behind. The
    // port has to do its changes while the step is open.
    UndoStep step(project.OpManager(), u"更新Excel块"_s);
    TExcelBlockXMLPort port;
    port.SetProject(project);
    port.SetBlock(std::move(*block));
    UpdateOrTakeBack(port, step);
    // An update that changed nothing should not leave an empty step in the undo list.
    step.CancelIfEmpty();
}

} // namespace

// The block commands are tied to OnBill, because they start from the current bill. The bills
// import is shown only for bills list projects, while the summary table import goes by its own
// list of project types.
void AddExcelCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnImportExcelFile",
         .caption = u"导入Excel清单..."_s,
         .icon = u"document-import"_s,
         .enabled = TakesExcelBills,
         .visible = IsBillsListProject,
         .run = ImportExcelBills},
        {.id = u"actnImportReport08_1",
         .caption = u"导入08-1表"_s,
         .enabled = TakesExcelBills,
         .visible = TakesSummaryTables,
         .run = ImportSummaryTable},
        {.id = u"actnExportExcelFile",
         .caption = u"导出Excel清单..."_s,
         .icon = u"document-export"_s,
         .run = ExportExcelBills},
        {.id = u"actnImportBillsPriceFile", .caption = u"导入工程量清单单价文件"_s, .run = ImportBillsPrices},
        {.id = u"actnImportGLJPrice", .caption = u"导入Excel预算价"_s, .run = ImportResourcePrices},
        {.id = u"actnExpExcel", .caption = u"导出Excel块"_s, .enabled = OnBill, .run = ExportExcelBlock},
        {.id = u"actnImpExcel", .caption = u"导入Excel块"_s, .enabled = OnBill, .run = ImportExcelBlockFile},
        {.id = u"actnUpdateExcel", .caption = u"Excel块更新量"_s, .enabled = OnBill, .run = UpdateFromExcelBlock},
    });
}

} // namespace kovalt
