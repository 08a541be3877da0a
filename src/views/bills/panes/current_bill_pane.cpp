/*
 * Keeps a grid in step with the current bill while the pane is active. A change of the current
 * bill or a report from the watcher leads to Refresh, which hands the bill to the derived class's
 * Gather. Derived constructors call Bind once to attach their columns and data.
 */
#include "views/bills/panes/current_bill_pane.h"

#include "controls/adapters/grid_adapter.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "views/bills/bills_watcher.h"
#include "views/common/command_table.h"

#include <QVBoxLayout>

namespace kovalt {

namespace {

constexpr int kBillsWorthWaitCursor = 100;

} // namespace

CurrentBillPane::CurrentBillPane(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_grid(new TWQGrid(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_grid);
    setFocusProxy(m_grid);
    frame.Commands().AttachMenu(*m_grid, {u"actnGridCopy", u"actnGridSelectAll"});

    connect(&Project().BillsData(), &TKvBillsData::CurrentChanged, this, &CurrentBillPane::Refresh);
    new BillsWatcher(
        Project(),
        [this] {
            // Gathering again would replace the rows under an open editor, so changes reported
            // meanwhile are passed over.
            if (!m_grid->IsEditing())
                Refresh();
        },
        this);
}

void CurrentBillPane::Bind(std::span<const GridColumn> columns, TlmDataView& view)
{
    auto* adapter = new TlmGridDBA(this);
    adapter->SetOptions(aoAllowEdit);
    adapter->SetExtendRowCount(1);
    adapter->OnGetDigits = [this](Digit digit) { return Project().Digits().GetDigit(digit); };
    adapter->Bind(*m_grid, columns);
    adapter->SetDataView(&view);
    // A row without a record behind it cannot be edited.
    m_grid->OnCellCanEdit = [adapter](QPoint cell, bool& allow) { allow = adapter->RecordAtRow(cell.y()) != nullptr; };
}

void CurrentBillPane::SetActive(bool active)
{
    m_grid->SetEditing(false);
    // Only a real change acts: activating gathers at once, deactivating empties the grid, and a
    // repeated call does neither.
    if (std::exchange(m_active, active) != active)
        active ? Refresh() : Gather(nullptr);
}

void CurrentBillPane::Refresh()
{
    if (!m_active)
        return;
    const TKvBillsItem* bill = Project().BillsData().GetCurrentBill();
    // Stays empty up to 100 descendants; from 101 the wait cursor lasts until Gather returns.
    std::optional<TKvWaitCursor> wait;
    if (bill && bill->DescendantCount() > kBillsWorthWaitCursor)
        wait.emplace();
    Gather(bill);
}

} // namespace kovalt
