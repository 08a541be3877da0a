#pragma once

#include "views/common/project_view.h"

#include <array>

class QLabel;
class QStackedWidget;
class QToolBar;

namespace kovalt {

class DetailSplitter;
class MachinePane;
class MaterialPane;
class RelatedBillsPane;
class ResourceGrid;
class TGLJTypeView;
class TProjectGLJ;

/// The resource page: every resource of the project, above its bills, its material calculation or its shift price.
class TKvFrmGLJGatherView : public ProjectView
{
    Q_OBJECT

public:
    // The pages of the lower pane.
    static constexpr int kRelatedBillsPage = 1;
    static constexpr int kMaterialPage = 2;
    static constexpr int kMachinePage = 3;

    explicit TKvFrmGLJGatherView(ProjectFrame& frame, QWidget* parent = nullptr);

    ResourceGrid& Grid() const { return *m_grid; }

    void SetActive(bool active) override;
    void ShowDetail(bool shown, int height) override;
    void ShowDetailPage(int page) override;
    void ApplyOptions() override;

    /// Shows the material page and asks for the standard of material rates.
    void OpenMaterialDataSetup();
    /// Brings the page to the front and the resource into sight, whatever was hiding it.
    void LocateResource(int id);
    /// These three are about the selected resources.
    void AddCalcMaterials();
    void DeleteCalcMaterials();
    void CalcMaterials();

private:
    struct Position
    {
        int resourceId = -1;
        int topRow = 0;
    };

    QToolBar* CreateTopBar();
    void RefreshFileName();
    void ApplyFilter();
    void SavePosition();
    void RestorePosition();
    QString SelectionCaption(const QString& verb) const;

    TProjectGLJ& m_resources;
    ResourceGrid* m_grid;
    TGLJTypeView* m_types;
    RelatedBillsPane* m_relatedBills;
    MaterialPane* m_materials;
    MachinePane* m_machines;
    QStackedWidget* m_details;
    DetailSplitter* m_splitter = nullptr;
    QLabel* m_fileName = nullptr;

    std::array<Position, kMachinePage> m_positions;
    int m_page = kRelatedBillsPage;
    bool m_active = false;
};

} // namespace kovalt
