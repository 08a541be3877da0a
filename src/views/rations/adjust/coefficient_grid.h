#pragma once

#include "views/rations/entry_grid.h"

namespace kovalt {

class FactorPopup;

/// The conditions in the notes of the current ration, and its own two rows of factors.
class CoefficientGrid : public EntryGrid
{
public:
    explicit CoefficientGrid(TKvProject& project, QWidget* parent = nullptr);

private:
    FactorPopup* m_popup;
};

} // namespace kovalt
