#pragma once

#include "reporting/catalogue/template_file.h"
#include "reporting/engine/print_com.h"
#include "reporting/output/excel_output.h"
#include "reporting/sources/work_datasets.h"

namespace kovalt {

class PrintSettings;
class SqlDatabase;

struct ReportOptions
{
    /// By default the template's name.
    QString title;
    /// Lays a running table out as one long page.
    bool continuous = false;
    bool forPrinter = false;
    /// Only the preview shows the project's background text.
    bool forPreview = false;
    /// Leaves the user's print settings out, as a template can ask for itself.
    bool keepFormat = false;
    /// What the template's SQL reads instead of the project.
    SqlDatabase* connection = nullptr;
    /// Asked at most once, by a template that lists fees down to a level. No answer ends the report with Abort; without
    /// the function all levels are listed.
    std::function<std::optional<BillsLevel>()> selectBillsLevel;
    /// Answers the requests that are not for the project's own views, each number once.
    std::function<TlmDataView*(int number)> otherViews;
    /// Told once the report has read all its data, before its pages are planned and laid out: what `otherViews` gave
    /// may go.
    std::function<void()> dataRead;
};

/// One template, filled with a project's figures as they are at this moment and laid out with the user's print
/// settings. Once made it needs the project no more. Making it saves nothing, and throws when anything fails.
class ProjectReport
{
public:
    struct BillPage
    {
        QString bill;
        int page = 1;
    };

    ProjectReport(TKvProject& project, const QString& templateFile, const ReportOptions& options = {});

    const QString& Title() const { return m_title; }
    /// A report without data has no pages, unless there is a blank form for it.
    int PageCount() const { return m_pages->PageCount(); }
    const TPrintComOutputData& Pages() const { return *m_pages; }
    /// Where the table of each bill begins, in a cross-tab that names its bills in field 1012.
    const std::vector<BillPage>& BillPages() const { return m_billPages; }

    void SavePdf(const QString& fileName) const;
    /// In the format that the extension names, .xls or .xlsx.
    void SaveWorkbook(const QString& fileName, SheetMode mode = SheetMode::Single) const;

private:
    void Prepare(TKvProject& project, const QString& file, const ReportOptions& options, const PrintSettings& settings);
    std::vector<BillPage> ListBillPages() const;

    ReportEntry m_entry;
    QString m_title;
    TPrintCom m_engine;
    std::optional<TPrintComOutputData> m_pages;
    std::vector<BillPage> m_billPages;
};

} // namespace kovalt
