/*
 * Lays out the chosen reports and writes them as PDF files or workbooks, for the open project or
 * for a list of sections. The target is asked for first, because the folder and the permission to
 * replace files steer all later writing. WriteReports then sorts each report's pages: empty ones
 * are noted, the others are collected for one file, split into parts or written singly through
 * WriteFile. The used paths, written files and empty reports add up in the object over the whole
 * export.
 */
#include "reporting/sources/report_export.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "projects/packages/package_places.h"
#include "reporting/output/excel_output.h"
#include "reporting/output/pdf_output.h"
#include "reporting/output/sheet_builder.h"
#include "reporting/sources/report_amounts.h"
#include "reporting/sources/report_progress.h"
#include "reporting/workbook/workbook_file.h"

#include <QFileInfo>

namespace kovalt {
namespace {

// These limits apply to .xls files with a sheet for each page: 31 pages stay in one file, while 32
// are split into 20 and 12.
constexpr int kMostSheets = 31;
constexpr int kSheetsPerPart = 20;

BackgroundSection OpenSection(const TProjChapterSum& section, const ProjectCatalogue& catalogue)
{
    // The cause goes to the log, and the user is told which section could not be opened.
    try {
        return {section.fileName, catalogue.GetParentID(section.id), section.name};
    } catch (const Error& error) {
        LogError(error.Message());
        throw Error(u"无法打开文件[%1]！"_s.arg(section.name));
    }
}

void SaveBook(const std::vector<TPrintComOutputData>& outputs, const ExportOptions& options, const QString& path)
{
    const bool xls = options.format == ExportFormat::Xls;
    const WorkbookKind kind = xls ? WorkbookKind::Xls : WorkbookKind::Xlsx;
    WorkbookFile file(path, kind);
    for (const TPrintComOutputData& pages : outputs) {
        // With everything in one file the book has its own sheet layout, and the singleSheet
        // option has no effect.
        if (options.oneFile) {
            AddBookSheets(file.Book(), pages, SheetCapacityOf(kind));
        } else {
            AddOutputSheets(file.Book(), pages, options.singleSheet ? SheetMode::Single : SheetMode::PerPage,
                            SheetCapacityOf(kind), xls ? SheetRules::XlsPages : SheetRules::Report);
        }
    }
    file.Save();
}

} // namespace

void SaveOutputsToPdf(const std::vector<TPrintComOutputData>& outputs, const QString& fileName)
{
    TReportPdfHelper pdf;
    // A book of several reports bears the name that the user gave it.
    if (outputs.size() > 1)
        pdf.SetTitle(QFileInfo(fileName).completeBaseName());
    for (const TPrintComOutputData& pages : outputs)
        pdf.AppendReportToPdf(pages);
    pdf.Save(fileName);
}

ReportExport::ReportExport(TKvProject& project, std::vector<ListedReport> reports, const ExportOptions& options,
                           LayOut layOut)
    : m_project(project)
    , m_reports(std::move(reports))
    , m_options(options)
    , m_layOut(std::move(layOut))
{
    // Checked once here, because later steps take the first report without looking whether there
    // is one.
    if (m_reports.empty())
        throw Error(u"请选择报表模板！"_s);
}

QStringList ReportExport::ExportProject()
{
    const QString name = AskForTarget(m_project.BaseData().GetProjectName());
    WriteReports(m_project, m_folder, name);
    TellOfEmptyReports();
    return m_written;
}

QStringList ReportExport::ExportSections(const std::vector<TProjChapterSum>& sections)
{
    if (sections.empty())
        return {};
    const QString name = AskForTarget(sections.front().name);
    // Each section is held for one turn of the loop only, so they are not all open together.
    for (const TProjChapterSum& section : sections) {
        const BackgroundSection file = OpenSection(section, m_project.BaseData().Catalogue());
        // The list may include the project that is already open; its amounts are not refreshed
        // here.
        if (&file.Project() != &m_project)
            UpdateSectionAmounts(file.Project());
        // The user names only the first section's file.
        const QString& book = &section == &sections.front() ? name : section.name;
        // With "/" as the extension the path is a folder, so each section gets its own, and a
        // second section of the same name goes to "name_2/".
        WriteReports(file.Project(), UnusedPath(m_folder, section.name, u"/"_s),
                     m_options.oneFile ? book : m_reports.front().title);
    }
    TellOfEmptyReports();
    return m_written;
}

QString ReportExport::Extension() const
{
    // The chosen format decides, not what the user typed: "表.xls" in an xlsx export is written as
    // "表.xlsx".
    if (m_options.format == ExportFormat::Pdf)
        return u".pdf"_s;
    return m_options.format == ExportFormat::Xls ? u".xls"_s : u".xlsx"_s;
}

// Settles the folder, and gives the chosen name without its extension.
QString ReportExport::AskForTarget(const QString& projectTitle)
{
    const bool pdf = m_options.format == ExportFormat::Pdf;
    const QString proposed = SanitizeFileName(m_options.oneFile ? projectTitle : m_reports.front().title);
    const auto choice = ChooseFileToSave({.folder = DefaultExportFolder(),
                                          .fileName = proposed + Extension(),
                                          .filter = pdf ? u"Pdf文件(*.pdf)|*.pdf|所有文件(*.*)|*.*"_s
                                                        : u"Excel文件(*.xlsx,*.xls)|*.xlsx;*.xls|所有文件(*.*)|*.*"_s});
    if (!choice)
        throw Abort();

    m_folder = ExtractFilePath(choice->Path());
    // The files go into a subfolder named after the project. If it exists, one yes covers every
    // file written into it; without that yes, WriteFile asks for each existing file.
    if (m_options.autoFolder) {
        m_folder += SanitizeFileName(m_project.BaseData().GetProjectName()) + u'/';
        m_mayReplace = QFileInfo::exists(m_folder);
        if (m_mayReplace && !AskYesNo(u"存在同名文件夹\"%1\", 是否替换？"_s.arg(m_folder)))
            throw Abort();
    }
    // Any other dot belongs to the name, as in "【5.1】表".
    const QString name = ExtractFileName(choice->Path());
    // Only an extension of the format's own family is cut off, so "表.xls" in a PDF export becomes
    // "表.xls.pdf".
    const bool hasExtension =
        pdf ? HasExtension(name, u".pdf") : HasExtension(name, u".xlsx") || HasExtension(name, u".xls");
    return hasExtension ? ChangeFileExt(name, {}) : name;
}

// Two reports or sections of one name must not overwrite each other.
QString ReportExport::UnusedPath(const QString& folder, const QString& name, const QString& extension)
{
    // Names are compared after sanitising, since two different titles can end up as one file name.
    // A third "汇总" in a folder becomes "汇总_3.pdf". Only paths of this export count; files already
    // on disk are left to the question in WriteFile.
    const QString stem = folder + SanitizeFileName(name);
    QString path = stem + extension;
    for (int copy = 2; m_usedPaths.contains(path); ++copy)
        path = stem + u'_' + QString::number(copy) + extension;
    m_usedPaths.insert(path);
    return path;
}

void ReportExport::WriteReports(TKvProject& project, const QString& folder, const QString& firstName)
{
    std::vector<TPrintComOutputData> collected;
    for (const ListedReport& report : m_reports) {
        TPrintComOutputData pages = m_layOut(project, report);
        // A range that does not fit is ignored, not cut down: pages 3 to 5 of a ten-page report
        // give three pages, but a four-page report is exported whole.
        if (const auto range = m_options.range;
            range && range->first <= range->last && range->last <= pages.PageCount())
            pages = pages.Range(range->first, range->last);

        // Compared by address, so a later report with the same title does not take the first one's
        // name.
        const QString& name = &report == &m_reports.front() ? firstName : report.title;
        // Tested before the other cases, so a report without pages makes no file. Reports of other
        // sections are listed with their project's name to tell them apart.
        if (pages.PageCount() == 0)
            m_empty.append(&project == &m_project ? report.title
                                                  : project.BaseData().GetProjectName() + u"："_s + report.title);
        else if (m_options.oneFile)
            collected.push_back(pages);
        else if (m_options.format == ExportFormat::Xls && !m_options.singleSheet && pages.PageCount() > kMostSheets)
            WriteInParts(pages, folder, name);
        else
            WriteFile({pages}, UnusedPath(folder, name, Extension()));
    }
    // The single file is written after all reports are laid out, and not at all if every one was
    // empty.
    if (!collected.empty())
        WriteFile(collected, UnusedPath(folder, firstName, Extension()));
}

void ReportExport::WriteInParts(const TPrintComOutputData& pages, const QString& folder, const QString& name)
{
    // Rounded up, so 45 pages make three files: pages 1 to 20, 21 to 40 and 41 to 45.
    const int parts = (pages.PageCount() + kSheetsPerPart - 1) / kSheetsPerPart;
    const ProgressScope progress(parts, u"正在处理，请稍候>>>"_s);
    for (int part = 1; part <= parts; ++part) {
        SetProgress(part, u"分 %1 个文件导出，正在导出第 %2 个文件，请稍候……"_s.arg(parts).arg(part));
        WriteFile({pages.Range((part - 1) * kSheetsPerPart + 1, std::min(part * kSheetsPerPart, pages.PageCount()))},
                  UnusedPath(folder, name, u"(%1)"_s.arg(part) + Extension()));
    }
}

void ReportExport::WriteFile(std::vector<TPrintComOutputData> outputs, const QString& path)
{
    // A no ends the whole export, not just this file; files written before it stay on disk.
    if (!m_mayReplace && QFileInfo::exists(path) &&
        !AskYesNo(u"存在同名文件\"%1\", 是否替换？"_s.arg(ExtractFileName(path))))
        throw Abort();
    const TKvWaitCursor wait;
    const ReportProgress progress;
    // The outputs were taken by value, so swapping in pages that report progress does not touch
    // the caller's.
    for (TPrintComOutputData& pages : outputs)
        pages = progress.Follow(pages);
    if (m_options.format == ExportFormat::Pdf)
        SaveOutputsToPdf(outputs, path);
    else
        SaveBook(outputs, m_options, path);
    // Reached only when saving did not throw, so the list names finished files.
    m_written.append(path);
}

// False when there was nothing else.
bool ReportExport::TellOfEmptyReports() const
{
    // When nothing was written, one general message takes the place of the list of empty reports.
    if (m_written.isEmpty())
        HintMessageBox(u"报表无数据,请选择其他报表。"_s, u"注意"_s);
    else if (!m_empty.isEmpty())
        HintMessageBox(u"以下报表无数据，没有导出：\n"_s + m_empty.join(u'\n'), u"注意"_s);
    return !m_written.isEmpty();
}

} // namespace kovalt
