#pragma once

#include "interchange/clipboard/ration_paste.h"

namespace kovalt {

class EntryGrid;
class TKvProject;

/// Copies the selected rows of a grid of the sub-item view as text and as a ration list, and pastes a ration list
/// after the current row. The grid's own paste handles text.
class RationClipboard
{
public:
    RationClipboard(TKvProject& project, EntryGrid& grid, RationViewKind kind);

    void CopyRows();

private:
    void Paste();

    TKvProject& m_project;
    EntryGrid& m_grid;
    RationViewKind m_kind;
};

} // namespace kovalt
