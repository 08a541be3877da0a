#pragma once

#include "reporting/catalogue/report_manager.h"

#include <QWidget>

namespace kovalt {

class TExTreeNode;
class TExTreeView;

/// The tree of a project's reports, under the commands that manage templates and solutions.
class ReportList : public QWidget
{
    Q_OBJECT

public:
    explicit ReportList(const TKvProject& project, QWidget* parent = nullptr);

    /// Keeps the selected title and the ticks, where that side has them.
    void ShowSide(Side side);
    Side ShownSide() const { return m_side; }
    const std::vector<ListedReport>& Reports() const { return m_reports; }
    /// Null for a folder.
    const ListedReport* Selected() const;
    std::vector<ListedReport> Checked() const;
    /// The checked ones, or else the selected one.
    std::vector<ListedReport> Chosen() const;
    /// What the tree needs to show every title whole.
    int WidthForTitles() const;
    /// The first report in the order of the tree, if there is one.
    void SelectFirstReport();

signals:
    void SelectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ListedReport* ReportOf(const TExTreeNode* node) const;
    QStringList CheckedTitles() const;
    void Check(const QStringList& titles);
    void Fill();
    void Rescan();
    void ImportTemplates();
    void ExportTemplates();
    void DeleteTemplates();
    void SaveSolution();
    void ChooseSolution();

    const TKvProject& m_project;
    TKvReportManager m_catalogue;
    Side m_side = Side::Budget;
    std::vector<ListedReport> m_reports;
    TExTreeView* m_tree;
};

} // namespace kovalt
