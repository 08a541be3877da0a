#pragma once

#include "model/grading/grade_errors.h"
#include "views/common/project_view.h"

class QAction;
class QComboBox;
class QSplitter;
class QTableWidget;

namespace kovalt {

class TKvBillsGradeData;
class TKvBillsItem;
class TreeStepAdapter;
class TWQGrid;

/// 清单评分: the project's bills with their grades against the standard item libraries. The user grades, marks or
/// ignores errors by hand, and reads the statistics below.
class TfrmBillsGrade : public ProjectView
{
    Q_OBJECT

public:
    explicit TfrmBillsGrade(ProjectFrame& frame, QWidget* parent = nullptr);

    TWQGrid& wgBillsGrade() const { return *m_grid; }
    QComboBox& cbbPBLib() const { return *m_libraries; }
    QTableWidget& wgStat() const { return *m_statistics; }
    QTableWidget& wgValues() const { return *m_totals; }

    void SetActive(bool active) override;
    /// The bill of the grid's current row.
    TKvBillsItem* CurrentBill() const;

    // The commands of its bar and menu.
    void GradeAll();
    void GradeCurrent();
    void CalculateStatistics();
    void ClearUserFlags();
    void MarkError(GradeError kind);
    void IgnoreError(GradeError kind);
    void MarkLostLines();
    void UpdateStatPanel();
    void ShowTotals();

private:
    QWidget* CreateBar();
    void CreateGrid();
    QWidget* CreateStatPanel();
    void CreateMenu();
    void FillLibraries();
    void Grade(bool all);
    void ShowHint(QPoint cell, struct GridHint& hint) const;
    void AfterCommand();
    TKvBillsGradeData& Grading() const;

    TWQGrid* m_grid = nullptr;
    TreeStepAdapter* m_adapter = nullptr;
    QComboBox* m_libraries = nullptr;
    QAction* m_statVisible = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_statPanel = nullptr;
    QTableWidget* m_statistics = nullptr;
    QTableWidget* m_totals = nullptr;
};

} // namespace kovalt
