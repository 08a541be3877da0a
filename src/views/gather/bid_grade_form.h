/*
 * Declares the bid grading dialog, which owns its TKvBidGrade and mirrors it in a table and in
 * edits found by field name; Setup must be called before it is shown, as ShowBidGradeForm does.
 */
#pragma once

#include "gather/bids/bid_grade.h"

#include <QDialog>

#include <map>

class QLineEdit;
class QLabel;
class QTableWidget;

namespace kovalt {

class TManageProjects;

/// 投标评分: the bids of one construction project, the owner's control price and float-down rate, and the scores.
class TKvBidGradeForm : public QDialog
{
    Q_OBJECT

public:
    TKvBidGradeForm(TManageProjects& catalogue, QWidget* parent = nullptr);

    void Setup(int buildProjectId);
    TKvBidGrade& Grade() { return m_grade; }
    QTableWidget& Grid() const { return *m_grid; }
    // Takes the field without its "edt" prefix, such as ControlPrice; an unknown one throws
    // std::out_of_range.
    QLineEdit& Edit(const QString& field) const { return *m_edits.at(field); }

    void SelectAll();
    void Calculate();
    void ExportWorkbook();

protected:
    void done(int result) override;

private:
    QWidget* CreateFigures();
    void CreateGrid();
    void ShowFigures();
    void ShowRows();
    bool TakeFigures();
    void ShowCreditLevel(int row, const QString& level);
    void TakeRow(int row);

    TKvBidGrade m_grade;
    std::map<QString, QLineEdit*> m_edits;
    QTableWidget* m_grid = nullptr;
    QLabel* m_unpriced = nullptr;
    // True while ShowRows fills the table, so that its own changes are not taken for the user's.
    bool m_showing = false;
};

void ShowBidGradeForm(TManageProjects& catalogue, int buildProjectId, QWidget* parent);

} // namespace kovalt
