/*
 * Declares the tabbed pane that keeps the current project's id and passes it to its grids and
 * gather controls.
 */
#pragma once

#include <QTabWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;

namespace kovalt {

class KeyedPropertiesGrid;
class MainFrame;
class RelatedFilesGrid;
class TlmGridDBA;
class TManageProjects;
enum class GatheredFee;

/// The pages of a construction project: its library files with its gather options, and its keyed properties.
class BuildProjectPane : public QTabWidget
{
public:
    explicit BuildProjectPane(MainFrame& main, QWidget* parent = nullptr);
    // Defined in the .cpp, where TlmGridDBA is complete, as the unique_ptr needs it to be for
    // deleting.
    ~BuildProjectPane() override;

    /// -1 shows none.
    void ShowBuildProject(int id);

private:
    QWidget* CreateFilesPage(MainFrame& main);
    QWidget* CreateGatherOptions();
    QComboBox* CreateBaseChoice(GatheredFee fee, const QString& gatheredText);
    QWidget* CreateSectionList();
    void ShowGatherOptions();

    TManageProjects& m_catalogue;
    int m_id = -1;
    RelatedFilesGrid* m_files = nullptr;
    QComboBox* m_otherFees = nullptr;
    QComboBox* m_siteConstruction = nullptr;
    QComboBox* m_scale = nullptr;
    QLineEdit* m_coefficient = nullptr;
    // Members go before the child widgets, so the adapter is destroyed while its grid still
    // exists.
    std::unique_ptr<TlmGridDBA> m_sections;
    std::vector<KeyedPropertiesGrid*> m_properties;
};

} // namespace kovalt
