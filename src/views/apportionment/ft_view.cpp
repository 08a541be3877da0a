/*
 * Builds the apportionment page and runs its apportion command. The upper pane has the
 * apportionment bills on the left and the shares on the right, both grids reading the project's
 * apportionment data through its adapters; the lower pane gets its content when the page is first
 * activated. Activation also switches the project's apportionment data and ration data into the
 * state this page needs, and leaving switches them back. The tool pane's dock site lies beside the
 * whole, hidden at first.
 */
#include "views/apportionment/ft_view.h"

#include "controls/grid/editors/combo_editors.h"
#include "controls/widgets/dock_panel.h"
#include "foundation/messages/message_boxes.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/apportionment/perform_ft_form.h"
#include "views/common/command_table.h"
#include "views/common/detail_splitter.h"
#include "views/common/pane_layout.h"
#include "views/libraries/rations/ration_lib_selector.h"
#include "views/rations/entry_grid.h"
#include "views/rations/sub_item_view.h"

#include <QBoxLayout>
#include <QToolBar>
#include <QToolButton>

namespace kovalt {
namespace {

constexpr GridColumn kItemColumns[] = {
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "Units", .title = u"单位", .width = 50},
    {.field = "Quantity", .title = u"数量", .width = 60, .align = Qt::AlignRight},
    {.field = "UnitPrice", .title = u"单价", .width = 70, .align = Qt::AlignRight, .readOnly = true},
    {.field = "TotalPrice", .title = u"金额", .width = 80, .align = Qt::AlignRight, .readOnly = true},
};

constexpr GridColumn kShareColumns[] = {
    {.field = "Code", .title = u"编号", .width = 120},
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "FTRate", .title = u"分摊比例(%)", .width = 80, .align = Qt::AlignRight, .readOnly = true},
    {.field = "FTSum", .title = u"分摊金额", .width = 80, .align = Qt::AlignRight},
    {.field = "OldSum", .title = u"原始金额", .width = 80, .align = Qt::AlignRight},
    {.field = "NewSum", .title = u"金额小计", .width = 80, .align = Qt::AlignRight},
    {.field = "TotalSum", .title = u"清单合价", .width = 80, .align = Qt::AlignRight},
};

// The place of FTRate in kShareColumns, counted from 0; it must follow when columns are added or
// moved before it.
constexpr int kShareRateCol = 2;
constexpr double kPercent = 100;
constexpr int kItemsWidth = 470;

/// The apportionment bills, each entry a step named for adding or editing one.
class ItemGrid : public EntryGrid
{
public:
    ItemGrid(TKvProject& project, QWidget* parent)
        : EntryGrid(project, project.FTBillsData().lmvFTBills(),
                    {.name = u"zgFTBills", .columns = kItemColumns, .entryVerb = u"编辑分摊项"}, parent)
    {
        // One unit editor is made with the grid and captured by the handler, which offers it for
        // any cell of the Units column; other columns keep the control they came with.
        OnGetCellEditor = [this, units = MakeUnitEditor()](QPoint cell, QWidget*& control) {
            if (FieldAt(cell.x()) == u"Units")
                control = units;
        };
    }

protected:
    QString EntryVerb(QPoint cell) const override
    {
        // A row without a record is one where typing adds a bill, so the step gets the name for
        // adding.
        return RecordAt(cell.y()) ? EntryGrid::EntryVerb(cell) : u"增加分摊项"_s;
    }
};

} // namespace

TKvFTView::TKvFTView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_lowerPane(new QWidget)
    , m_dockSite(new TDockPanel(this))
{
    // The lower pane has a layout but no content yet; CreateSubItemView puts the sub-item view
    // into it later.
    auto* lower = new QVBoxLayout(m_lowerPane);
    lower->setContentsMargins({});
    // CreateUpperPane runs here and sets m_items, which the focus proxy below needs.
    m_splitter = new DetailSplitter(frame, CreateUpperPane(), m_lowerPane, this);
    StackInto(*this, CreateBar(), MakeSplitter(Qt::Horizontal, {m_splitter, m_dockSite}, 0));
    m_dockSite->hide();
    // Focus given to the page goes to the bills grid.
    setFocusProxy(m_items);
}

QWidget* TKvFTView::CreateBar()
{
    QToolBar* bar = MakePaneBar();
    CommandTable& commands = Frame().Commands();
    commands.Fill(*bar, {u"actnExecFT", u"actnCancelFT", u"actnCancelAllFT", kSeparator});
    AddStretch(*bar);
    bar->addWidget(new TKvRationLibManageFrm(Project().RationLibs()));
    commands.Fill(*bar, {kSeparator, u"actnShowRationAssistant", u"actnShowBillsLib", u"actnShowBlockManager",
                         u"actnShowBillsElf", u"actnToggleToolPane"});
    // The tool bar makes its button when the action is added, so it can be found only after Fill.
    // The cast gives null when the action has no tool button here, and the style is then left
    // alone.
    if (auto* toggle = qobject_cast<QToolButton*>(bar->widgetForAction(commands.Action(u"actnToggleToolPane"))))
        toggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

QWidget* TKvFTView::CreateUpperPane()
{
    TKvProject& project = Project();
    m_items = new ItemGrid(project, this);
    m_shares = new EntryGrid(project, project.FTBillsData().lmvFTDetail(),
                             {.name = u"zgDetailBills", .columns = kShareColumns, .entryVerb = u"修改"}, this);
    m_shares->KeepRows(TlmGridDBAOptions{});
    // A share keeps the ratio it was given, a fraction to three places; it is shown in percent, as the apportioning
    // dialog asks for it.
    m_shares->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        const TlmCustomGridDBA& shares = m_shares->Adapter();
        // The grid column is first mapped to a data column, since the two are counted differently.
        // Columns other than the ratio, and rows without a record, keep the text they have.
        const auto* share = shares.ColumnIndexAtGridCol(cell.x()) == kShareRateCol
                                ? shares.RecordAtRow<TKvFTDetailRecord>(cell.y())
                                : nullptr;
        if (share)
            text = share->FTRate() == 0 ? QString() : FloatToStr(share->FTRate() * kPercent);
    };
    Frame().Commands().AttachMenu(*m_items,
                                  {u"actnGridCut", u"actnGridCopy", u"actnGridPaste", kSeparator, u"actnGridDelete"});
    QSplitter* pane = MakeSplitter(Qt::Horizontal, {m_items, m_shares}, 1);
    // Starts with the shares twice as wide as the bills, 470 to 940. By the stretch factors below,
    // extra width then goes to the shares while the bills keep theirs.
    pane->setSizes({kItemsWidth, 2 * kItemsWidth});
    pane->setStretchFactor(0, 0);
    pane->setStretchFactor(1, 1);
    return pane;
}

// Made on first use: most projects never apportion, and the bills page's own stays the one that commands find.
void TKvFTView::CreateSubItemView()
{
    m_subItems = new TKvBillsSubItemView(Frame(), m_lowerPane);
    m_lowerPane->layout()->addWidget(m_subItems);
}

bool TKvFTView::ExecuteFT()
{
    TKvProject& project = Project();
    // With real-time calculation off the totals may be out of date, so the user is asked to
    // calculate first and can stop here. With it on, no question appears.
    if (!project.IsRealTimeCalc() &&
        !ConfirmOkCancel(u"您已关闭实时计算，为确保分摊的正确性，请在执行分摊前，手工点击“造价计算”。是否继续？"_s,
                         u"提示"_s))
        return false;
    // A negative id means that there is no current bill; the dialog is then not opened and the
    // caller gets false.
    const int id = project.FTBillsData().GetCurrentFTBillID();
    if (id < 0)
        return false;
    // Ends cell editing before the dialog starts to work on the same data.
    m_items->SetEditing(false);
    const bool done = ShowPerformFTForm(project, id, &Frame().Widget());
    // Both grids are redrawn however the dialog ended, as they do not depend on its result here.
    m_items->InvalidateAll();
    m_shares->InvalidateAll();
    return done;
}

// Both switches follow the page and come before the early return, so that leaving the page turns
// them off too. Without that the project would stay in apportionment mode on other pages.
void TKvFTView::SetActive(bool active)
{
    TKvProject& project = Project();
    project.FTBillsData().SetRationGuard(active);
    project.RationData().SetApportionMode(active);
    if (!active) {
        // The sub-item view is missing if the page was never activated, so leaving must allow for
        // null.
        if (m_subItems)
            m_subItems->SetActive(false);
        return;
    }
    if (!m_subItems)
        CreateSubItemView();
    // Bills may have changed while another page was in front, so the sums are refreshed on each
    // activation, before the lower view wakes up.
    project.FTBillsData().RefreshDetailSums();
    m_subItems->SetActive(true);
}

void TKvFTView::ShowDetail(bool shown, int height)
{
    m_splitter->ShowDetail(shown, height);
}

} // namespace kovalt
