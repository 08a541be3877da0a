#pragma once

#include "reporting/sources/project_report.h"
#include "reporting/sources/report_amounts.h"
#include "reporting/sources/report_export.h"

#include <QMainWindow>

class QActionGroup;
class QCheckBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QSpinBox;
class QToolBar;

namespace kovalt {

class CompareReportRequests;
class GatherReportRequests;
struct GatherChoosers;
class ComparePickers;
class ProjectFrame;
class ReportList;
class ReportPreview;

/// Where the reports of one project are chosen, looked at, printed and exported. It belongs to the project's window,
/// and goes with it.
class TKvReportsForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TKvReportsForm(ProjectFrame& frame);
    ~TKvReportsForm() override;

    /// Lays the selected report out again, with the project's figures as they are now.
    void ShowSelected();

signals:
    /// Page setup may have changed the print settings.
    void SettingsChanged();

private:
    enum class Sections { Current, Several };

    QAction* AddCommand(QToolBar& bar, const QString& name, const QString& caption, const QString& icon,
                        const std::function<void()>& run);
    void AddExportCommand(QToolBar& bar, const QString& name, const QString& caption, const QString& icon,
                          std::function<ExportFormat()> format);
    void BuildPrintBar();
    void BuildViewCommands(QToolBar& bar);
    void BuildOptionsBar();
    void BuildExportOptions(QToolBar& bar);
    void BuildStatusBar();
    void BuildBillList();
    void ChangeSetting(QStringView section, QStringView key, const QString& value);
    void FollowPreview();

    std::unique_ptr<ProjectReport> Open(TKvProject& project, const ListedReport& report, ReportOptions options = {});
    std::vector<ListedReport> CollectChosenReports();
    std::optional<PageRange> ChosenRange() const;
    bool IsOneFile() const;
    void Print();
    void PrintCurrentPage();
    void Export(ExportFormat format, Sections sections);
    void Setup();
    GatherChoosers Choosers();

    ProjectFrame& m_frame;
    ReportAmounts m_amounts;
    ReportList* m_list;
    ReportPreview* m_preview;
    QActionGroup* m_views = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_pageCount = nullptr;
    QSpinBox* m_firstPage = nullptr;
    QSpinBox* m_lastPage = nullptr;
    QCheckBox* m_singleSheet = nullptr;
    QCheckBox* m_oneFile = nullptr;
    QCheckBox* m_continuous = nullptr;
    QCheckBox* m_autoFolder = nullptr;
    QCheckBox* m_xlsx = nullptr;
    QDockWidget* m_billPane = nullptr;
    QListWidget* m_bills = nullptr;
    QSet<int> m_gatheredSections;
    std::unique_ptr<ComparePickers> m_comparePickers;
    std::unique_ptr<CompareReportRequests> m_compares;
    /// The gathers of the window's project, kept while the window is open as its comparisons are.
    std::unique_ptr<GatherReportRequests> m_gathers;
    /// The template on screen, whose comparison printing and exporting read again; empty while none is.
    QString m_reportOnScreen;
};

/// Brings the project's reports window to the front; makes it first, if need be.
TKvReportsForm& ShowReportsWindow(ProjectFrame& frame);

} // namespace kovalt
