#pragma once

#include "views/common/project_view.h"

#include <span>

namespace kovalt {

class TKvBillsItem;
class TlmDataView;
class TWQGrid;
struct GridColumn;

/// A grid below the bills that sums something over the current bill. It starts inactive, and is empty while it is.
class CurrentBillPane : public ProjectView
{
    Q_OBJECT

public:
    TWQGrid& Grid() const { return *m_grid; }

    void SetActive(bool active) override;
    void Refresh();

protected:
    CurrentBillPane(ProjectFrame& frame, QWidget* parent);

    void Bind(std::span<const GridColumn> columns, TlmDataView& view);
    /// Null empties the grid.
    virtual void Gather(const TKvBillsItem* bill) = 0;

private:
    TWQGrid* m_grid;
    bool m_active = false;
};

} // namespace kovalt
