/*
 * Builds the adjustment view of a ration: a tab bar over a stack of pages, plus a drawing-quantity
 * page that has no tab. AddPage adds to the bar and the stack together, so their indexes run in
 * parallel, and the page without a tab comes last. A click goes through ChooseTab, which ends
 * editing and may refuse the page, to ShowPage, which sets the tab, the page, m_page and the
 * adjust mode of the data together. Code that wants another page should therefore use ShowPage and
 * not the stack.
 */
#include "views/rations/adjust/adjust_view.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/rations/adjust/coefficient_grid.h"
#include "views/rations/adjust/drawing_quantity_page.h"
#include "views/rations/adjust/line_grid.h"

#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr auto kRight = Qt::AlignRight;

constexpr GridColumn kParameterColumns[] = {
    {.field = "ParamName", .title = u"参数", .width = 220, .readOnly = true},
    {.field = "BaseValue", .title = u"定额值", .width = 80, .align = kRight, .readOnly = true},
    {.field = "NewValue", .title = u"实际值", .width = 80, .align = kRight},
};
constexpr GridColumn kVariantColumns[] = {
    {.field = "Selected", .title = u"选择", .width = 40, .edit = TlmGridEditType::lgeCheckBox},
    {.field = "MinorName", .title = u"可选调整", .width = 340, .readOnly = true},
};
constexpr GridColumn kRateColumns[] = {
    {.field = "RYSRate", .title = u"定额油石比", .width = 100, .align = kRight, .readOnly = true},
    {.field = "YSRate", .title = u"自定油石比", .width = 100, .align = kRight},
};
constexpr GridColumn kProportionColumns[] = {
    {.field = "GLJCode", .title = u"材料编号", .width = 80, .readOnly = true},
    {.field = "GLJName", .title = u"材料名称", .width = 180, .readOnly = true},
    {.field = "RProportion", .title = u"定额配合比", .width = 84, .align = kRight, .readOnly = true},
    {.field = "Proportion", .title = u"调整配合比", .width = 84, .align = kRight},
};

// Whether a cell can be edited is asked at the time of the edit, so the answer follows the current
// state of the project. A caller may replace the handler, as MakeParametersPage does for the
// variants.
EntryGrid* MakeGrid(TKvProject& project, TlmDataView& view, const EntryGrid::Setup& setup)
{
    auto* grid = new EntryGrid(project, view, setup);
    grid->KeepRows();
    grid->OnCellCanEdit = [&project](QPoint, bool& allow) { allow = project.AdjustData().CanEdit(); };
    return grid;
}

QWidget* Stacked(QWidget* upper, QWidget* lower)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    layout->addWidget(upper);
    layout->addWidget(lower);
    page->setFocusProxy(upper);
    return page;
}

/// Keeps the grid as high as its titles and so many rows, also when its font changes.
void FitToRows(EntryGrid& grid, int rows)
{
    // The height is the title row, the wanted rows, the frame on both sides and 2 pixels more: a
    // title of 24, two rows of 20 and a frame of 1 give 24 + 40 + 2 + 2 = 68. The row count is
    // captured by value because the connection outlives this call.
    const auto fit = [&grid, rows] {
        grid.setFixedHeight(grid.GetRowHeight(0) + rows * grid.DefaultRowHeight() + 2 * grid.frameWidth() + 2);
    };
    grid.SetOptionsEx(goxHideHorzScrollBar | goxHideVertScrollBar);
    QObject::connect(&grid, &EntryGrid::RecordsChanged, &grid, fit);
    fit();
}

} // namespace

TKvRAdjustView::TKvRAdjustView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_tabs(new QTabBar)
    , m_pages(new QStackedWidget)
    , m_drawingQuantities(new DrawingQuantityPage(frame))
{
    TKvProject& project = Project();
    AddPage(AdjustPage::Lines, u"工料机/砼"_s, MakeLinesPage());
    AddPage(AdjustPage::Coefficients, u"附注条件"_s, new CoefficientGrid(project));
    AddPage(AdjustPage::Parameters, u"辅助定额"_s, MakeParametersPage());
    AddPage(AdjustPage::Proportions, u"稳定土"_s,
            MakeGrid(project, project.AdjustData().lmvPBAdjust(), {u"zgPBAdjust", kProportionColumns, u"修改配比"}));
    // Comes after the four tabbed pages, so its stack index 4 equals the number of tabs. ShowPage
    // relies on that.
    m_pages->addWidget(m_drawingQuantities);

    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    // Connected after the tabs are added, because the first tab becomes current at once and would
    // already call ChooseTab.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { RunGuarded([&] { ChooseTab(index); }); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);
    ShowPage(AdjustPage::Lines);
}

void TKvRAdjustView::AddPage(AdjustPage page, const QString& caption, QWidget* content)
{
    // The tab carries its page as data, so ShowPage and ChooseTab don't depend on the numeric
    // order of AdjustPage.
    m_tabs->setTabData(m_tabs->addTab(caption), static_cast<int>(page));
    m_pages->addWidget(content);
}

QWidget* TKvRAdjustView::MakeLinesPage()
{
    TKvRAdjustData& adjust = Project().AdjustData();
    m_lines = new LineGrid(Project());
    // Both handlers below copy this test, as they live on after the method returns.
    const auto mayEdit = [this] { return Project().BillsData().CanEditCurrentRations(); };
    const CommandIds commands = {
        u"actnReplaceGLJ",      u"actnReplaceOutConcrete",     u"actnAdd", u"actnDelete", kSeparator,
        u"actnBatchReplaceGLJ", u"actnBatchReplaceOutConcrete"};
    Frame().Commands().AttachMenu(*m_lines, commands, [this, mayEdit](QMenu&) { return mayEdit() && CurrentLine(); });
    // The cell button emits the signal of a context menu request at the lower right corner of the
    // cell, so it takes the same way as a right click.
    m_lines->OnCellButtonClick = [this, mayEdit](QPoint) {
        if (mayEdit())
            emit m_lines->customContextMenuRequested(m_lines->GetCurrentCell().GetPixelRect().bottomRight());
    };

    EntryGrid* rates = MakeGrid(Project(), adjust.lmvYSRate(), {u"zgYSRate", kRateColumns, u"修改油石比", 0});
    FitToRows(*rates, 1);
    QWidget* page = Stacked(m_lines, rates);
    // Set only after Stacked has given the grid a parent; showing it earlier would open it as a
    // window of its own. Later changes arrive through the two signals below, so the grid is hidden
    // while there are no rates.
    rates->setVisible(adjust.lmvYSRate().RecordCount() > 0);
    connect(&adjust, &TKvRAdjustData::RateRowsChanged, rates, &QWidget::setVisible);
    connect(rates, &EntryGrid::RecordsChanged, rates,
            [rates] { rates->setVisible(rates->Adapter().RecordCount() > 0); });
    return page;
}

QWidget* TKvRAdjustView::MakeParametersPage()
{
    constexpr int kMostParameters = 2;
    TKvRAdjustData& adjust = Project().AdjustData();
    EntryGrid* parameters =
        MakeGrid(Project(), adjust.lmvFZAdjust(), {u"zgFZAdjust", kParameterColumns, u"修改辅助定额"});
    FitToRows(*parameters, kMostParameters);

    EntryGrid* variants =
        MakeGrid(Project(), adjust.lmvMultiMinorRation(), {u"zgMinorRations", kVariantColumns, u"修改辅助定额"});
    // They are chosen like radio buttons.
    variants->OnCellCanEdit = [variants, &adjust](QPoint cell, bool& allow) {
        // This handler replaces the one from MakeGrid, so CanEdit has to be asked again. The
        // variant already chosen can't be edited: its tick goes away only by choosing another one.
        // A row without a record is refused too.
        const auto* variant = variants->RecordAt<TKvMultiMinorRationRecord>(cell.y());
        allow = variant && adjust.CanEdit() && !adjust.IsCurrentMinorIndex(variant->MinorIndex());
    };
    // The tick is kept with the parameter.
    connect(parameters, &EntryGrid::RecordsChanged, variants, &TWQGrid::InvalidateAll);
    return Stacked(parameters, variants);
}

// The result can be null, and callers such as the menu condition in MakeLinesPage test for it.
TKvGLJRecord* TKvRAdjustView::CurrentLine() const
{
    return m_lines->RecordAt<TKvGLJRecord>(m_lines->GetCurrentRow());
}

void TKvRAdjustView::ShowPage(AdjustPage page)
{
    // DrawingQuantities matches no tab, so the search runs to the end and leaves index 4, which is
    // its place in the stack.
    int index = 0;
    while (index < m_tabs->count() && m_tabs->tabData(index).toInt() != static_cast<int>(page))
        ++index;
    // Without the blocker, setting the tab would emit currentChanged and come back here through
    // ChooseTab. For index 4 the bar ignores the call and keeps its tab, but is hidden.
    const QSignalBlocker chosenAlready(m_tabs);
    m_tabs->setCurrentIndex(index);
    m_tabs->setVisible(page != AdjustPage::DrawingQuantities);
    m_pages->setCurrentIndex(index);
    m_page = page;
    Project().AdjustData().SetAdjustMode(page);
}

void TKvRAdjustView::ChooseTab(int index)
{
    // Goes through the whole stack, nested grids included, so no editor stays open on a page that
    // is about to be hidden.
    for (TWQGrid* grid : m_pages->findChildren<TWQGrid*>())
        grid->SetEditing(false);
    const auto page = static_cast<AdjustPage>(m_tabs->tabData(index).toInt());
    // The click has already moved the tab bar. If the coefficients are refused, showing m_page
    // again moves it back to the page still in view.
    ShowPage(page != AdjustPage::Coefficients || CanShowCoefficients() ? page : m_page);
}

// Without a current ration the page is refused silently. The warning appears only if the library
// is found but not open.
bool TKvRAdjustView::CanShowCoefficients() const
{
    const TKvRationRecord* ration = Project().RationData().CurrentRation();
    if (!ration)
        return false;
    // An entry that isn't a ration looks up no library, and a missing library counts as no
    // obstacle, so both are let through.
    const TKvProjectRationLib* lib = ration->IsRation() ? Project().RationLibs().LibByID(ration->LibID()) : nullptr;
    if (!lib || lib->IsOpened())
        return true;
    ShowWarningMessage(u"当前定额库无法连接，请替换为有效的定额库或者点击“计算”-“调整营改增”。"_s);
    return false;
}

} // namespace kovalt
