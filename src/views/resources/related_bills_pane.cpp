/*
 * Shows a copy of the project's bill tree next to a ration grid, and greys the rows that the
 * current resource does not use. Activating the pane, or attaching a new bill tree, rebuilds the
 * copy in LinkToBills. That ends in RelatedBillsChanged, which also answers each change of the
 * current resource: it jumps to the first related bill, repaints both grids and sets the buttons.
 * The buttons and the jump share one search, FindRelated, and one way to move, Show. While the
 * pane is inactive it holds no linked tree, and these paths return early.
 */
#include "views/resources/related_bills_pane.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "views/common/pane_layout.h"
#include "views/resources/pane_parts.h"
#include "views/resources/record_grid.h"

#include <QSplitter>
#include <QToolBar>

namespace kovalt {
namespace {

constexpr GridColumn kBillColumns[] = {
    {.field = "Code", .title = u"编号", .width = 180},
    {.field = "B_Code", .title = u"清单子目号", .width = 80},
    {.field = "Name", .title = u"名称", .width = 180},
    {.field = "Units", .title = u"单位", .width = 64, .align = Qt::AlignHCenter},
    {.field = "Quantity", .title = u"数量", .width = 80, .digits = Digit::BillQuantity},
    {.field = "UnitPrice", .title = u"单价", .width = 85, .digits = Digit::UnitPrice},
    {.field = "TotalPrice", .title = u"金额", .width = 90, .digits = Digit::TotalPrice},
};

constexpr GridColumn kRationColumns[] = {
    {.field = "Code", .title = u"编号", .width = 80},
    {.field = "Name", .title = u"名称", .width = 190},
    {.field = "Unit", .title = u"单位", .width = 70, .align = Qt::AlignHCenter},
    {.field = "Quantity", .title = u"工程量", .width = 65, .digits = Digit::RationQuantity},
    {.field = "BuildingUnitPrice", .title = u"建安单价", .width = 80, .digits = Digit::RationBuildPrice},
};

constexpr QColor kUnrelatedColor{160, 160, 160};

} // namespace

RelatedBillsPane::RelatedBillsPane(TKvProject& project, QWidget* parent)
    : QWidget(parent)
    , m_project(project)
    , m_bills(new TWQGrid)
    , m_rations(new RecordGrid(kRationColumns, project.ProjectGLJ().lmvRelatedRations()))
{
    TProjectGLJ& resources = project.ProjectGLJ();
    m_bills->setObjectName(u"relatedBills"_s);
    m_rations->setObjectName(u"relatedRations"_s);

    QToolBar* bar = MakePaneBar();
    // Starts one row above the current one, so that a related bill in the current row is not found
    // again.
    m_previous = bar->addAction(QIcon::fromTheme(u"go-up"_s), u"上一条"_s, this,
                                Guarded([this] { Show(FindRelated(m_bills->GetCurrentRow() - 1, -1)); }));
    m_next = bar->addAction(QIcon::fromTheme(u"go-down"_s), u"下一条"_s, this,
                            Guarded([this] { Show(FindRelated(m_bills->GetCurrentRow() + 1, 1)); }));
    QSplitter* splitter = MakeSplitter(Qt::Horizontal, {m_bills, m_rations}, 0);
    splitter->setSizes({720, 540});
    StackInto(*this, bar, splitter);

    m_tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_tree.SetExpandNewNodes(true);
    m_adapter.SetOptions({});
    m_adapter.SetTreeOptions({});
    m_adapter.SetExtendRowCount(1);
    m_adapter.Bind(*m_bills, kBillColumns);
    // Columns are looked up by their field name, so this and the renaming below have to follow
    // Bind.
    m_adapter[u"B_Code"].SetVisible(project.GetProjType() == ProjectType::BillsBudget);
    // Budget projects show the design figures in the same two columns. Only the field is replaced
    // here.
    if (project.IsBudgetType()) {
        m_adapter[u"Quantity"].SetFieldName(u"DesignQuantity"_s);
        m_adapter[u"UnitPrice"].SetFieldName(u"DesignPrice"_s);
    }
    // Captures the project by reference, so it must outlive both grids. The ration grid gets a
    // copy of the same function.
    m_adapter.OnGetDigits = [&project](Digit kind) { return project.Digits().GetDigit(kind); };
    m_rations->Adapter().OnGetDigits = m_adapter.OnGetDigits;

    m_bills->OnCellGetFont = [this, &resources](QPoint cell, CellFont& font) {
        const TlmIDTreeNode* bill = m_adapter.NodeAtRow(cell.y());
        // Column 0 keeps its colour, and so does a row without a node, such as the extra one below
        // the tree.
        if (bill && cell.x() > 0 && !resources.IsRelatedBill(bill->ID()))
            font.color = kUnrelatedColor;
    };
    m_rations->OnCellGetFont = [this, &resources](QPoint cell, CellFont& font) {
        const auto* ration = m_rations->Adapter().RecordAtRow<TKvRationRecord>(cell.y());
        if (ration && cell.x() > 0 && !resources.IsRelatedRation(ration->ID()))
            font.color = kUnrelatedColor;
    };
    connect(m_bills, &TWQGrid::SelectionChanged, this, &RelatedBillsPane::UpdateButtons);
    connect(&resources, &TProjectGLJ::CurrentChanged, this, &RelatedBillsPane::RelatedBillsChanged);
    connect(&project.BillsData(), &TKvBillsData::TreeAttached, this, &RelatedBillsPane::LinkToBills);
    UpdateButtons();
}

RelatedBillsPane::~RelatedBillsPane()
{
    // The grid is a child widget and is destroyed by the QWidget base, after m_tree and m_adapter
    // are gone. A late selection signal or font request would reach those dead members, so both
    // links are cut first.
    m_bills->disconnect(this);
    m_bills->OnCellGetFont = {};
}

void RelatedBillsPane::SetActive(bool active)
{
    // The new value is stored before LinkToBills reads it. Setting the same state twice does
    // nothing, so the tree is not rebuilt.
    if (std::exchange(m_active, active) != active)
        LinkToBills();
}

void RelatedBillsPane::LinkToBills()
{
    // The adapter lets go of the tree before it is taken down, so the grid never shows a
    // half-built one. It is attached again only after the link is complete.
    m_adapter.SetIDTree(nullptr);
    m_tree.SetActive(false);
    if (!m_active)
        return;
    m_tree.SetDataView(&m_project.ProjectGLJ().lmvRelatedBills());
    m_tree.SetActive(true);
    m_tree.LinkTree(m_project.BillsTree(), TlmIDTree::Structure::Copy);
    m_adapter.SetIDTree(&m_tree);
    RelatedBillsChanged();
}

void RelatedBillsPane::RelatedBillsChanged()
{
    if (!m_active)
        return;
    // Without a related bill the first node is shown. In an empty tree that is null too, which
    // Show ignores.
    TlmIDTreeNode* first = FindRelated(m_bills->FixedRowCount(), 1);
    Show(first ? first : m_tree.FirstNode());
    // Colours depend on the current resource, which can change while the selected row stays the
    // same. Hence the repaint, and the buttons are not left to SelectionChanged.
    m_bills->InvalidateAll();
    m_rations->InvalidateAll();
    UpdateButtons();
}

TlmIDTreeNode* RelatedBillsPane::FindRelated(int row, int step) const
{
    const TProjectGLJ& resources = m_project.ProjectGLJ();
    if (!m_active || resources.RelatedBillCount() == 0)
        return nullptr;
    // Turns the grid row into a node index and limits it to the tree. With 1 fixed row and 10
    // nodes, a backward search from row 14 gives index 13, which is cut to 9, the last node. A
    // forward search may start at 10, one past the end, where the loop relies on GetNode giving
    // null, as it does below 0.
    for (int index = std::min(row - m_bills->FixedRowCount(), step < 0 ? m_tree.Count() - 1 : m_tree.Count());
         TlmIDTreeNode* bill = m_tree.GetNode(index); index += step) {
        if (resources.IsRelatedBill(bill->ID()))
            return bill;
    }
    return nullptr;
}

void RelatedBillsPane::Show(TlmIDTreeNode* bill)
{
    if (!bill)
        return;
    // Opens every ancestor before the row is asked for, so that the bill is not hidden in a
    // collapsed branch.
    for (TlmIDTreeNode* above = bill->Parent(); above; above = above->Parent())
        above->SetExpanded(true);
    const int row = m_adapter.RowOfNode(bill);
    m_bills->SetCurrentRow(row);
    m_adapter.GotoRow(row);
}

void RelatedBillsPane::UpdateButtons()
{
    // Makes the same calls as the button actions, so a button is enabled exactly when a click
    // would find a bill.
    m_previous->setEnabled(FindRelated(m_bills->GetCurrentRow() - 1, -1));
    m_next->setEnabled(FindRelated(m_bills->GetCurrentRow() + 1, 1));
}

} // namespace kovalt
