/*
 * Joins the ration grid, the equipment grid, the button bar and the side pane into one view of the
 * current bill. Bar clicks, new equipment and requests for a row lead to ShowSubItems, which sets
 * the filter of the ration data, turns to the matching page and then updates bar and side pane. A
 * change of the current bill goes through FollowBill, which may leave the equipment page and
 * refreshes the marks. The filter mode in the project's ration data is the shared state, so it has
 * to be set before ArrangeSidePane reads it.
 */
#include "views/rations/sub_item_view.h"

#include "views/rations/ration_clipboard.h"

#include "foundation/messages/guarded.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/editing/row_permissions.h"
#include "model/rations/project_ration_libs.h"
#include "views/common/command_table.h"
#include "views/libraries/rations/ration_assistant.h"
#include "views/libraries/resources/resource_picker.h"
#include "views/rations/adjust/adjust_view.h"
#include "views/rations/equipment_grid.h"
#include "views/rations/ration_expression_bar.h"
#include "views/rations/ration_grid.h"
#include "views/rations/sub_item_bar.h"

#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr int kSidePaneWidth = 565;
constexpr int kNarrowestList = 300;

} // namespace

TKvBillsSubItemView::TKvBillsSubItemView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_rations(new RationGrid(Project()))
    , m_equipment(new EquipmentGrid(Project()))
    , m_adjustView(new TKvRAdjustView(frame))
    , m_expressionBar(new RationExpressionBar(Project(), *m_rations))
    , m_bar(new SubItemBar(*m_expressionBar))
    , m_pages(new QStackedWidget)
    , m_splitter(new QSplitter)
{
    // The clipboards work on the grids given here, so both grids have to exist by now.
    m_rationClipboard = std::make_unique<RationClipboard>(Project(), *m_rations, RationViewKind::Rations);
    m_equipmentClipboard = std::make_unique<RationClipboard>(Project(), *m_equipment, RationViewKind::Equipment);
    LayOut();
    ConnectBar();
    AttachMenus();
    // Each left press ends here, but LocateRation returns at once unless following is switched on.
    m_rations->OnMouseDown = [this](const QMouseEvent& event) {
        if (event.button() == Qt::LeftButton)
            LocateRation();
    };

    connect(&Project().BillsData(), &TKvBillsData::CurrentChanged, this, &TKvBillsSubItemView::FollowBill);
    connect(&Project().RationData(), &TKvRationData::EquipmentCreated, this,
            [this] { ShowSubItems(RationFilter::Equipment); });
    connect(m_rations, &EntryGrid::RecordsChanged, this, &TKvBillsSubItemView::UpdateMarks);
    connect(m_equipment, &EntryGrid::RecordsChanged, this, &TKvBillsSubItemView::UpdateMarks);
    // The page and filter are set first, since FollowBill asks which page is shown before it
    // decides whether to leave it.
    ShowSubItems(RationFilter::AllButEquipment);
    FollowBill();
}

// The layout of m_bar made the expression bar its child, so deleting m_bar takes that too while
// m_rations still stands. The clipboards go next, as members, and the grids last, when the QWidget
// base deletes its children.
TKvBillsSubItemView::~TKvBillsSubItemView()
{
    // The expression bar must not outlive the ration grid.
    delete m_bar;
}

void TKvBillsSubItemView::LayOut()
{
    m_pages->addWidget(m_rations);
    m_pages->addWidget(m_equipment);
    m_pages->setMinimumWidth(kNarrowestList);
    m_splitter->addWidget(m_pages);
    m_splitter->addWidget(m_adjustView);
    m_splitter->setChildrenCollapsible(false);
    // Width gained by the window goes to the list; the side pane keeps its own.
    m_splitter->setStretchFactor(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_splitter, 1);
}

void TKvBillsSubItemView::ConnectBar()
{
    connect(m_bar, &SubItemBar::KindChosen, this,
            [this](RationFilter kind) { RunGuarded([&] { ShowSubItems(kind); }); });
    // The two buttons are in no exclusive group. A click passes the new checked state: on asks for
    // the button's pane, off for none, and ArrangeSidePane then releases the other button.
    const auto toggle = [this](QAction& button, SidePane pane) {
        connect(&button, &QAction::triggered, this, [this, pane](bool on) { SetSidePane(on ? pane : SidePane::None); });
    };
    toggle(m_bar->AdjustButton(), SidePane::Adjustments);
    toggle(m_bar->DrawingButton(), SidePane::DrawingQuantities);
}

void TKvBillsSubItemView::AttachMenus()
{
    CommandTable& commands = Frame().Commands();
    commands.AttachMenu(*m_rations, {u"actnInsertNullRation",
                                     u"actnInsertNullCountPrice",
                                     u"actnSelectGLJCountPrice",
                                     u"actnGridDelete",
                                     kSeparator,
                                     u"actnGridCopy",
                                     u"actnCopyRations",
                                     u"actnGridPaste",
                                     u"actnGridRemapedPaste",
                                     kSeparator,
                                     u"actnGridUpMove",
                                     u"actnGridDownMove",
                                     kSeparator,
                                     u"actnRestoreRation",
                                     u"actnBatchReplaceRation",
                                     u"actnBatchRAdjust",
                                     u"actnBatchEditFeeKind",
                                     u"actnBatchCountPrice",
                                     u"actnCalculateCurXS",
                                     u"actnClearEmptyRation",
                                     kSeparator,
                                     u"actnLocateRation",
                                     u"actnShowRationDetail",
                                     u"actnGatherRations",
                                     u"actnAutoConvertAmount",
                                     u"actnAutoRationQDL"});
    commands.AttachMenu(*m_equipment, {u"actnInsertNullME", u"actnSelectEquipment", u"actnAutoCreateEquipment",
                                       u"actnGridDelete", kSeparator, u"actnGridCopy", u"actnCopyDevices",
                                       u"actnGridPaste", kSeparator, u"actnGridUpMove", u"actnGridDownMove"});
}

TWQGrid& TKvBillsSubItemView::zgRations() const
{
    return *m_rations;
}

TWQGrid& TKvBillsSubItemView::zgMachineElectron() const
{
    return *m_equipment;
}

void TKvBillsSubItemView::ApplyOptions()
{
    m_rations->ApplyOptions();
    m_equipment->ApplyOptions();
}

// Both grids stop editing before the filter changes the rows. Rations and quantity-price items
// share one grid and differ by filter alone, so only Equipment turns the page. The focus proxy
// moves along, so that setFocus on this view reaches the grid in sight.
void TKvBillsSubItemView::ShowSubItems(RationFilter kind)
{
    m_rations->SetEditing(false);
    m_equipment->SetEditing(false);
    if (Project().RationData().FilterMode() != kind)
        Project().RationData().SetFilterMode(kind);
    m_pages->setCurrentWidget(kind == RationFilter::Equipment ? static_cast<QWidget*>(m_equipment) : m_rations);
    setFocusProxy(m_pages->currentWidget());
    m_bar->ShowKind(kind);
    ArrangeSidePane();
}

bool TKvBillsSubItemView::ShowsEquipment() const
{
    return m_pages->currentWidget() == m_equipment;
}

// An ID that FindRation does not know takes the same path as a ration. The list is switched before
// the row is sought, so the filter already fits the row, and setFocus goes to the grid that
// ShowSubItems made the focus proxy.
void TKvBillsSubItemView::ShowRow(int rationId)
{
    TKvRationData& rations = Project().RationData();
    const TKvRationRecord* row = rations.FindRation(rationId);
    if (row && row->IsEquipment()) {
        ShowSubItems(RationFilter::Equipment);
        rations.GotoEquipment(rationId);
    } else {
        ShowSubItems(RationFilter::AllButEquipment);
        rations.GotoRation(rationId);
    }
    setFocus();
}

// Without a current bill, takesEquipment is false, so the equipment page is left and its button
// hidden, while the base price setting stays as it was. The page is left before the button goes,
// so that no hidden button stands for the list shown.
void TKvBillsSubItemView::FollowBill()
{
    if (Project().BillsTree().IsUpdating())
        return;
    const TKvBillsItem* bill = Project().BillsData().GetCurrentBill();
    const bool takesEquipment = bill && CanHoldEquipment(*bill);
    if (ShowsEquipment() && !takesEquipment)
        ShowSubItems(RationFilter::AllButEquipment);
    m_bar->OfferEquipment(takesEquipment);
    if (bill)
        m_rations->ShowBasePrice(bill->IsUnderBill(FixedBill::BuildingWorks));
    UpdateMarks();
}

// Counts both lists whichever page is shown, so a mark can announce items that are not in sight.
void TKvBillsSubItemView::UpdateMarks()
{
    TKvRationData& rations = Project().RationData();
    m_bar->Mark(rations.sdvCountPrice().RecordCount() > 0, rations.lmvMachineElectron().RecordCount() > 0);
}

// The quantity-price list counts as suitable although no pane stands beside it, because
// ShowAdjustPane(true) switches to the list of all items first.
bool TKvBillsSubItemView::CanShowAdjustPane() const
{
    return isVisible() && !ShowsEquipment();
}

// Asks isHidden, not isVisible: the answer stays true while only a parent of the view is hidden,
// but turns false when ArrangeSidePane has hidden the pane itself.
bool TKvBillsSubItemView::IsAdjustPaneShown() const
{
    return m_sidePane == SidePane::Adjustments && !m_adjustView->isHidden();
}

void TKvBillsSubItemView::ShowAdjustPane(bool shown)
{
    if (shown)
        ShowSubItems(RationFilter::AllButEquipment);
    SetSidePane(shown ? SidePane::Adjustments : SidePane::None);
}

// The chosen page is set before the pane appears. With None the page is left alone, as the pane is
// about to be hidden.
void TKvBillsSubItemView::SetSidePane(SidePane pane)
{
    m_sidePane = pane;
    if (pane != SidePane::None)
        m_adjustView->ShowPage(pane == SidePane::Adjustments ? AdjustPage::Lines : AdjustPage::DrawingQuantities);
    ArrangeSidePane();
}

// The pane is hidden beside equipment and quantity-price items, yet m_sidePane keeps the choice,
// so it returns with the list of all items. setChecked does not emit triggered, so the buttons can
// be matched to the choice here without calling SetSidePane again.
void TKvBillsSubItemView::ArrangeSidePane()
{
    const RationFilter kind = Project().RationData().FilterMode();
    const bool shown =
        m_sidePane != SidePane::None && kind != RationFilter::Equipment && kind != RationFilter::QuantityPriceItems;
    m_bar->AdjustButton().setChecked(m_sidePane == SidePane::Adjustments);
    m_bar->DrawingButton().setChecked(m_sidePane == SidePane::DrawingQuantities);
    m_adjustView->setVisible(shown);
    // The exchange runs only when the pane is shown, so the first showing sets the sizes and later
    // ones keep where the user dragged the splitter. At a width of 1200 the pane gets 565 and the
    // list 635; at 700 the pane is cut to 400 so that the list keeps 300.
    if (shown && !std::exchange(m_sidePaneSized, true)) {
        const int paneWidth = std::min(kSidePaneWidth, width() - kNarrowestList);
        m_splitter->setSizes({width() - paneWidth, paneWidth});
    }
}

// Does nothing when the current bill cannot take a ration, and adds nothing when the picker
// returns no choice. The keys are passed on with the library they were picked from, which need not
// be the one active at the start.
void TKvBillsSubItemView::AddResourcesAsItems(PickedAs kind)
{
    TKvBillsData& bills = Project().BillsData();
    if (!bills.CanAddRation(bills.GetCurrentBillID()))
        return;
    const int type = kind == PickedAs::Equipment ? static_cast<int>(ResourceType::Equipment) : 0;
    const ResourceRequest request{
        .libId = Project().RationLibs().ActiveLibID(), .multiSelect = true, .limits = {.type = type}};
    if (const auto picked = ShowBrowseGLJForm(this, Project().RationLibs(), request))
        Project().RationData().AddResourceItems(picked->keys, picked->libId, kind);
}

bool TKvBillsSubItemView::HasCurrentRow() const
{
    return !ShowsEquipment() && m_rations->HasCurrentRecord();
}

// HasCurrentRow comes first, as the row is dereferenced without a further check.
bool TKvBillsSubItemView::HasCurrentRation() const
{
    return HasCurrentRow() && m_rations->RowAt(m_rations->GetCurrentRow())->IsRation();
}

bool TKvBillsSubItemView::CanCopyRations() const
{
    return !ShowsEquipment() && m_rations->RecordAt(m_rations->GetSelTop());
}

bool TKvBillsSubItemView::CanCopyDevices() const
{
    return m_equipment->RecordAt(m_equipment->GetSelTop()) != nullptr;
}

void TKvBillsSubItemView::CopyRations()
{
    m_rationClipboard->CopyRows();
}

void TKvBillsSubItemView::CopyDevices()
{
    m_equipmentClipboard->CopyRows();
}

bool TKvBillsSubItemView::CanLocateRation() const
{
    return Project().RationLibs().Count() > 0 && HasCurrentRation();
}

// Switching on locates the current ration at once, without waiting for a click; switching off
// makes LocateRation return at its first test.
void TKvBillsSubItemView::SetFollowsRation(bool follows)
{
    m_followsRation = follows;
    LocateRation();
}

// CanLocateRation guarantees a current row from a library, which makes the dereference below
// valid. The project may still lack that ration's library, or the ration a code; then neither the
// tool pane nor the active library changes. The ration's own library is made active before its
// code is looked up.
void TKvBillsSubItemView::LocateRation()
{
    if (!m_followsRation || !CanLocateRation())
        return;
    const TKvRationRecord& ration = *m_rations->RowAt(m_rations->GetCurrentRow());
    const TKvProjectRationLib* lib = Project().RationLibs().LibByID(ration.LibID());
    if (!lib || ration.Code().isEmpty())
        return;
    Frame().ShowToolPane(ToolPage::RationAssistant);
    Project().RationLibs().SetActiveLib(lib->ID());
    if (auto* assistant = Frame().View<TfrmRationAssistant>())
        assistant->LocateRation(ration.Code());
}

} // namespace kovalt
