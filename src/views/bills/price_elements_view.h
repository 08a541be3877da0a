#pragma once

#include "views/common/project_view.h"

#include <memory>

namespace kovalt {

class PriceElements;
class TWQGrid;

/// The fees of the current bill's rations, summed in one row (费用组成). It starts inactive.
class TKvFrmBillsPrcElementView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvFrmBillsPrcElementView(ProjectFrame& frame, QWidget* parent = nullptr);
    ~TKvFrmBillsPrcElementView() override;

    TWQGrid& Grid() const { return *m_grid; }

    void SetActive(bool active) override;
    void Refresh();

private:
    std::unique_ptr<PriceElements> m_elements;
    TWQGrid* m_grid;
    bool m_active = false;
};

} // namespace kovalt
