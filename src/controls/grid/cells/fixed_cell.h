#pragma once

#include "controls/grid/cells/cell.h"

namespace kovalt {

/// A header cell. It is lit beside the selected range, and shows a running number while it has no text.
class TWqProFixedCell : public TwqCell
{
public:
    void Draw(QPainter& painter, const QRect& rect) override;

    /// The display text, else the running number.
    virtual QString HeaderText() const;

private:
    bool HeadsSelectedRows() const;
    bool HeadsSelectedCols() const;
};

} // namespace kovalt
