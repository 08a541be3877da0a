#pragma once

#include "views/resources/record_grid.h"

namespace kovalt {

class ProjectFrame;
class TKvProjectGLJRecord;

/// The list of a project's resources, with their amounts and prices.
class ResourceGrid : public RecordGrid
{
    Q_OBJECT

public:
    explicit ResourceGrid(ProjectFrame& frame, QWidget* parent = nullptr);

    // Whether resources are highlighted that have no budget price, or still have their base price.
    bool ShowZeroPrice() const { return m_showZeroPrice; }
    bool ShowPriceEquaBase() const { return m_showPriceEquaBase; }
    void SetShowZeroPrice(bool show);
    void SetShowPriceEquaBase(bool show);

    /// The first and the last selected row, as positions in the view.
    std::pair<int, int> SelectedRange() const;
    /// From the first to the last of them that is listed, over the columns of `cells`.
    void Select(std::span<const RecordPtr> resources, const CellRect& cells);

private:
    const TKvProjectGLJRecord* ResourceAt(QPoint cell) const;
    void Tint(QPoint cell, QColor& color) const;
    void MousePressed(const QMouseEvent& event);

    ProjectFrame& m_frame;
    bool m_showZeroPrice = true;
    bool m_showPriceEquaBase = true;
    bool m_nameDoubleClicked = false;
};

} // namespace kovalt
