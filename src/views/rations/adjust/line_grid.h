#pragma once

#include "views/rations/entry_grid.h"

namespace kovalt {

/// The labour, materials and machines of the current ration, beside those that its library prescribes.
class LineGrid : public EntryGrid
{
    Q_OBJECT

public:
    explicit LineGrid(TKvProject& project, QWidget* parent = nullptr);

private:
    /// Empty for an ordinary resource.
    QString SpecialKindAt(QPoint cell) const;
};

} // namespace kovalt
