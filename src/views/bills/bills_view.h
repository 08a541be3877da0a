#pragma once

#include "interchange/clipboard/clip_writer.h"
#include "views/common/project_view.h"

#include <optional>

namespace kovalt {

class BillsClipboard;
class ExpressionBar;
class TKvBillsItem;
class TlmGridTreeDBA;
class TWQGrid;
struct GridHint;

/// The bills of a project as a tree, under the expression bar. The grid has its own context menu, and
/// Alt with a click runs `actnSetBookmark`. Bills that were lost from a damaged file are listed when it is first shown.
class TKvBillsView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvBillsView(ProjectFrame& frame, QWidget* parent = nullptr);
    ~TKvBillsView() override;

    TWQGrid& Grid() const { return *m_grid; }
    TlmGridTreeDBA& Adapter() const { return *m_adapter; }

    /// Makes the bill current, opens the branches above it and brings it into sight. The focus stays where it is.
    void LocateBill(int id);
    /// Opens the bill, scrolls it to the top, selects its row and takes the focus.
    void ShowChapter(int id);
    /// Shows so many levels, and takes the focus.
    void ExpandToLevel(int level);

    bool ShowZeroQuantity() const { return m_showZeroQuantity; }
    bool ShowZeroUnitPrice() const { return m_showZeroUnitPrice; }
    void SetShowZeroQuantity(bool show);
    void SetShowZeroUnitPrice(bool show);
    void SetShowLimitedPrice(bool show);
    void SetShowEnglish(bool show);
    /// The four columns of the comparison project.
    void SetShowComparison(bool show);
    void HidePriceLimitColumns();

    /// Lets the user build a formula for the current bill's amount, and stores it.
    void EditAmountFormula();
    bool CanEditAmount() const;
    void CopyWholeRows();
    /// Extends the selection to whole rows, and gives the bills they hold as a block; nothing without a bill.
    std::optional<BillsBlockRange> SelectBlockRows();
    /// Asks for a csv or txt file and pastes its rows.
    void LoadBillsFromFile();

    void ApplyOptions() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateGrid();
    void SetupEditors();
    void ConnectGrid();
    void DescribeEditSteps();
    void AttachContextMenu();

    TKvBillsItem* BillAtRow(int row) const;
    void ColorCell(QPoint cell, QColor& color) const;
    void FillHint(QPoint cell, GridHint& hint) const;
    bool HandleKey(int key);
    void EditFormulaOfCell(QPoint cell, const QString& textIfBlank);

    TWQGrid* m_grid = nullptr;
    TlmGridTreeDBA* m_adapter = nullptr;
    ExpressionBar* m_bar = nullptr;
    BillsClipboard* m_clipboard = nullptr;

    bool m_showZeroQuantity = false;
    bool m_showZeroUnitPrice = false;
    std::optional<double> m_limitedPercent; // while the reference prices are shown
};

} // namespace kovalt
