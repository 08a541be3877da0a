#pragma once

#include "views/rations/entry_grid.h"

namespace kovalt {

/// The equipment that is bought for the current bill.
class EquipmentGrid : public EntryGrid
{
public:
    explicit EquipmentGrid(TKvProject& project, QWidget* parent = nullptr);

    void ApplyOptions();

private:
    QString EntryVerb(QPoint cell) const override;
};

} // namespace kovalt
