#pragma once

#include "gather/compare/compare_deviation.h"
#include "gather/compare/project_compare.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kovalt {

class MainFrame;
class TWQGrid;
class TlmGridDBA;
class TlmGridTreeDBA;
struct PickedProjectFile;

/// What the compare window shows, by the number its menu entries open it with.
enum class CompareWindowMode { Bills = 0, Weights = 1, Materials = 2, Changes = 5 };

/// One comparison of an audited file (审核项目) with a submitted file (原报项目) in a grid, without the reports. It
/// owns its comparison module and is shown modally.
class TKvProjectCompareForm : public QDialog
{
public:
    /// Opens on the file of the project window in front as the audited file, and shows "就绪" afterwards.
    static void ShowProjectCompare(MainFrame& main, CompareWindowMode mode);

    TKvProjectCompareForm(MainFrame& main, const QString& auditedFile, CompareWindowMode mode);
    ~TKvProjectCompareForm() override;

    CompareWindowMode Mode() const { return m_mode; }
    const QString& AuditedFile() const { return m_audited.fileName; }
    const QString& SubmittedFile() const { return m_submitted.fileName; }
    void SetAuditedFile(const QString& fileName);
    void SetSubmittedFile(const QString& fileName);
    TKvProjectCompareDM& Module() const { return *m_compare; }
    TWQGrid& Grid() const { return *m_grid; }

    /// "审核": compares the two files and shows the result.
    void RunCompare();
    /// How an audited figure beyond the tolerated range is marked; none within it.
    static std::optional<QColor> DeviationColor(PriceDeviation deviation);

private:
    /// One side's file and how the window shows it.
    struct SideFile
    {
        QString fileName;
        QLineEdit* text = nullptr;
        QRadioButton* adjusted = nullptr;
    };

    QWidget* FilesPanel();
    QWidget* PricesPanel(const QString& caption, SideFile& side);
    void BindColumns();
    void Browse(SideFile& side);
    void ShowFile(SideFile& side, const QString& fileName);
    bool Compare();
    void ShowResult();
    void ShowMaterialHeaders();
    void ColorCell(QPoint cell, QColor& color) const;
    void ArrangeDifferences();

    MainFrame& m_main;
    const CompareWindowMode m_mode;
    std::unique_ptr<TKvProjectCompareDM> m_compare;
    SideFile m_audited;
    SideFile m_submitted;
    QCheckBox* m_showDifferences = nullptr;
    QCheckBox* m_differencesFirst = nullptr;
    TWQGrid* m_grid;
    std::unique_ptr<TlmGridTreeDBA> m_tree;
    std::unique_ptr<TlmGridDBA> m_table;
};

} // namespace kovalt
