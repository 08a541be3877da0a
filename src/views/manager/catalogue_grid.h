#pragma once

#include "controls/adapters/cells/id_tree_cell.h"
#include "controls/adapters/tree_adapter.h"
#include "projects/management/node_operations.h"

namespace kovalt {

class DateCellEdit;

/// An amount of the catalogue as the rest of the program writes amounts: 23,602,080.
QString AmountText(const QString& stored);
/// A section that was never adjusted for the tender has no adjusted total, and shows none, as the tender page does.
QString TenderTotalText(const QString& stored);

/// The icon of a folder, a construction project or a section, drawn before its name.
QIcon CatalogueIconOf(const CatalogueNode& node);
inline constexpr int kCatalogueIconSize = 16;
inline constexpr int kCatalogueIconMargin = 2;

/// A tree cell with room for its node's icon before the name.
class CatalogueNameCell : public TlmIDTreeCell
{
public:
    int TextIndent() const override { return TlmIDTreeCell::TextIndent() + kCatalogueIconSize + kCatalogueIconMargin; }
};

/// The tree of folders, construction projects and sections, with their totals.
class CatalogueGrid : public TWQGrid
{
public:
    static constexpr int kNameCol = 1;

    explicit CatalogueGrid(TManageProjects& catalogue, QWidget* parent = nullptr);

    /// Runs once the double click has been handled.
    std::function<void()> OnSectionDoubleClick;

    /// Opens the branches above the selected node, and scrolls to it.
    void RevealSelection();
    void RenameSelection();

private:
    CatalogueNode* NodeAt(int row) const { return m_adapter.NodeAtRow<CatalogueNode>(row); }
    void SetUpDisplay();
    void SetUpEditing();
    void FitAmountColumns();
    void FitAmountColumnsSoon();
    bool CanEdit(QPoint cell) const;
    bool IsFixedBillsRow(int row) const;

    TManageProjects& m_catalogue;
    TlmGridTreeDBA m_adapter;
    DateCellEdit* m_date;
    bool m_fitPending = false;
    mutable std::pair<QString, bool> m_lastProbe; // a file name, and whether it is that of fixed bills
};

} // namespace kovalt
