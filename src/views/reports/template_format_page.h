#pragma once

#include "reporting/catalogue/report_manager.h"
#include "reporting/catalogue/template_editor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace kovalt {

/// The page of page setup on which the format of one template after another is changed.
class TemplateFormatPage : public QWidget
{
public:
    TemplateFormatPage(const std::vector<ListedReport>& reports, const QString& currentFile, SetupChanges& changes);
    ~TemplateFormatPage() override;

    void RestoreTemplate();

private:
    void Arrange();
    void ConnectControls();
    void Load();
    /// Makes the change, and shows the template as it then is.
    void Edit(const std::function<void(TemplateEditor&)>& change);
    void ShowTemplate();
    void ShowColumns();
    void ShowElements();
    void EditColumn(int row, int column, const QString& text);
    void RenameElement(TemplateEditor::Place place);
    BandEnd Band() const;

    SetupChanges& m_changes;
    std::optional<TemplateEditor> m_editor;
    bool m_showing = false;
    QComboBox* m_reports;
    QLineEdit* m_title;
    QComboBox* m_orientation;
    QLineEdit* m_rowHeight;
    QCheckBox* m_subtotal;
    QSpinBox* m_startPage;
    QSpinBox* m_carryOver;
    QTableWidget* m_columns;
    QTableWidget* m_totals;
    QComboBox* m_band;
    std::vector<std::pair<TemplateEditor::Place, QComboBox*>> m_elements;
};

} // namespace kovalt
