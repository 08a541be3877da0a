#pragma once

#include "gather/analysis/project_analyse.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace kovalt {

class TManageProjects;

/// 费用项目权重分析表: the shares of each priced bill of a project's first part, for one project file that the user
/// may change.
class TKvProjectAnalyseForm : public QDialog
{
    Q_OBJECT

public:
    TKvProjectAnalyseForm(TManageProjects& catalogue, QWidget* parent = nullptr);

    void Setup(const QString& fileName);
    void Browse();
    void Analyse();
    /// The table with its headings, as tab-separated lines.
    QString TableText() const;
    QTableWidget& Grid() const { return *m_grid; }

private:
    void ShowRows();

    TManageProjects& m_catalogue;
    TKvProjectAnalyseDM m_analysis;
    QString m_fileName;
    QLineEdit* m_project = nullptr;
    QTableWidget* m_grid = nullptr;
};

/// With no file when no project is open.
void ShowProjectAnalysis(TManageProjects& catalogue, const QString& fileName, QWidget* parent);

} // namespace kovalt
