#pragma once

#include "views/common/project_view.h"

#include <memory>

namespace kovalt {

class BillResources;
class TWQGrid;

/// The resources that the current bill and all below it consume (清单工料). It starts inactive.
class TKvFrmBillsGLJView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvFrmBillsGLJView(ProjectFrame& frame, QWidget* parent = nullptr);
    ~TKvFrmBillsGLJView() override;

    TWQGrid& Grid() const { return *m_grid; }

    void SetActive(bool active) override;
    void Refresh();

private:
    std::unique_ptr<BillResources> m_resources;
    TWQGrid* m_grid;
    bool m_active = false;
};

} // namespace kovalt
