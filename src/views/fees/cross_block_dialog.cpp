/*
 * Runs the dialog in which road lengths are entered for the zones of each fee item, with one tab
 * per item. The form works on its own list of blocks: every grid shows the blocks of one item and
 * writes accepted lengths back into that list. Commit hands the whole list to the fee calculation,
 * so cancelling drops the edits.
 */
#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "model/fees/fee_calc.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/fees/fee_dialogs.h"
#include "views/resources/dialogs/entry_dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <vector>

namespace kovalt {
namespace {

struct ZoneTab
{
    int paramId;
    QStringView caption;
};

// In the order of kCrossBlockItems.
constexpr ZoneTab kTabs[] = {
    {FeeItemID::Winter, u"冬季施工"},  {FeeItemID::Rain, u"雨季施工"},    {FeeItemID::Highland, u"高原施工"},
    {FeeItemID::Sand, u"风沙施工"},    {FeeItemID::Heating, u"职工取暖"}, {FeeItemID::Coast, u"沿海地区"},
    {FeeItemID::Traffic, u"行车干扰"},
};

// kColCount must stay last, since it gives the grid its number of columns.
enum Col { kNumberCol, kZoneCol, kLengthCol, kColCount };
constexpr int kZoneWidth = 220;
constexpr int kLengthWidth = 100;
const QString kLengthFormat = u"0.###"_s;

class TFeeCrossBlockForm : public EntryDialog
{
public:
    TFeeCrossBlockForm(TKvProject& project, int paramId, QWidget* parent)
        : EntryDialog(u"跨区费率计算"_s, parent)
        , m_calc(project.FeeCalc())
        , m_blocks(m_calc.CrossBlocks())
    {
        // CreateGrid reads m_blocks, which the initialiser list has already filled.
        auto* tabs = new QTabWidget;
        for (const ZoneTab& tab : kTabs)
            tabs->addTab(CreateGrid(tab.paramId), tab.caption.toString());
        // Opens the tab of the item asked for: FeeItemID::Rain is found at index 1. An item
        // without a tab opens the first one.
        const auto chosen = std::ranges::find(kTabs, paramId, &ZoneTab::paramId);
        tabs->setCurrentIndex(chosen == std::end(kTabs) ? 0 : static_cast<int>(chosen - std::begin(kTabs)));

        auto* buttons = new QDialogButtonBox;
        buttons->addButton(u"确  定"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(u"取  消"_s, QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tabs, 1);
        layout->addWidget(buttons);
        resize(600, 420);
    }

private:
    bool Commit() override
    {
        const TKvWaitCursor wait;
        // The outcome of the calculation is passed on as the result of the commit.
        return m_calc.ApplyCrossBlocks(m_blocks);
    }

    TWQGrid* CreateGrid(int paramId)
    {
        // Holds positions in m_blocks, not copies of the blocks, so that an edit can find its way
        // back. If blocks 4 and 7 belong to the item, rows is {4, 7}.
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks[i].paramId == paramId)
                rows.push_back(i);
        }
        // Has no parent yet; addTab takes it over in the constructor.
        auto* grid = new TWQGrid;
        grid->SetFixedColCount(1);
        grid->SetFixedRowCount(1);
        grid->SetColCount(kColCount);
        // One row more than there are blocks, for the titles.
        grid->SetRowCount(static_cast<int>(rows.size()) + 1);
        grid->SetColWidth(kZoneCol, kZoneWidth);
        grid->SetColWidth(kLengthCol, kLengthWidth);
        grid->GetCell(kZoneCol, 0).SetText(u"分区"_s);
        grid->GetCell(kLengthCol, 0).SetText(u"公路公里"_s);
        grid->SetColAlign(kZoneCol, TextAlign::MiddleLeft);
        grid->SetColAlign(kLengthCol, TextAlign::MiddleRight);
        for (int row = 1; const std::size_t index : rows) {
            grid->GetCell(kZoneCol, row).SetText(m_blocks[index].name);
            grid->GetCell(kLengthCol, row++).SetText(FormatFloat(kLengthFormat, m_blocks[index].length));
        }
        // In a cell's point x is the column and y the row.
        grid->OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell.x() == kLengthCol; };
        // Takes rows by value, because the handler runs long after CreateGrid has returned.
        grid->OnCellTextChanging = [this, rows](QPoint cell, QString& text, bool& accept) {
            const QString typed = text.trimmed();
            // An emptied cell counts as a length of 0. Text that is no number gives an empty
            // optional, which is refused below without reaching CheckBlockLength.
            const std::optional<Extended> length = typed.isEmpty() ? Extended(0) : TryStrToFloat(typed);
            accept = length && TFeeCalc::CheckBlockLength(static_cast<double>(*length));
            if (!accept)
                return;
            // Grid row 1 belongs to rows[0] because of the title row. With rows {4, 7}, an edit in
            // row 2 changes m_blocks[7].
            m_blocks[rows[cell.y() - 1]].length = static_cast<double>(*length);
            // The cell gets the number in the same format as when the grid was filled, whatever
            // way it was typed.
            text = FormatFloat(kLengthFormat, *length);
        };
        return grid;
    }

    TFeeCalc& m_calc;
    // The form's own list, changed by accepted entries. The grids keep indexes into it, so blocks
    // must not be added, removed or reordered while the form is open.
    std::vector<CrossBlock> m_blocks;
};

} // namespace

bool ExecuteFeeCrossBlock(TKvProject& project, int paramId, QWidget* parent)
{
    return TFeeCrossBlockForm(project, paramId, parent).exec() == QDialog::Accepted;
}

} // namespace kovalt
