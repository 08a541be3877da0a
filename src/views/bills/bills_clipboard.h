#pragma once

#include "interchange/clipboard/clip_writer.h"

#include <QObject>

namespace kovalt {

class TKvProject;
class TlmGridTreeDBA;
class TWQGrid;
class TWqSheet;
struct CellRect;

/// Cutting, pasting, clearing and dragging in the bills grid. Each is one undo step, however many cells it takes.
class BillsClipboard : public QObject
{
public:
    BillsClipboard(TKvProject& project, TlmGridTreeDBA& adapter);

    /// In an owner's fixed bills, only unit prices are cut and pasted.
    bool AllowsChange() const;
    void ClearSelection();
    void CopyWholeRows();
    std::optional<BillsBlockRange> SelectBlockRows();
    /// Whether the cells are whole rows, as a click on the row numbers selects them.
    bool IsWholeRows(const CellRect& cells) const;
    /// Asks for a csv or txt file and pastes its rows.
    void LoadFromFile();

private:
    /// The rows' text, and their bills as a bills block.
    void CopyRows(const CellRect& rows);
    void PasteBlock(const CellRect& target);
    void Cut(const CellRect& cells);
    bool AllowsClipboardContent() const;
    bool AllowsTarget(const CellRect& target) const;
    /// Whole rows start in the first column wherever the cursor is, or their figures would land in the wrong fields.
    CellRect Aligned(const CellRect& target) const;
    void Paste(const CellRect& target, const TWqSheet& sheet);

    TKvProject& m_project;
    TlmGridTreeDBA& m_adapter;
    TWQGrid& m_grid;
    bool m_dragging = false;
};

} // namespace kovalt
