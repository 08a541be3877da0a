#pragma once

#include "views/common/project_view.h"

namespace kovalt {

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
    ~TKvFrmGLJGatherView() override;

    void SetActive(bool active) override;
    void ShowDetail(bool shown, int height) override;
    void ShowDetailPage(int page) override;
    void ApplyOptions() override;

    /// Shows the material page and asks for the standard of material rates.
    void OpenMaterialDataSetup();
    /// The project has been given another unit-price file, or that file another name.
    void RefreshFileName();

signals:
    /// Also when the page has turned by itself; the side bar follows.
    void DetailPageChanged(int page);
};

} // namespace kovalt
