/*
 * Builds the price-difference page as two tabbed grids under one toolbar, bill quantities per
 * period and on-site materials, and fits their period columns to the project's settings. Both
 * grids get columns for every slot once, during construction. ShowPeriodColumns later only
 * retitles them and switches their visibility, and since it finds them by position it depends on
 * the order in which the two Create methods add them. Both grids work on the shared m_data, so
 * Calculate closes open cell editors before it changes the figures and repaints the materials
 * afterwards.
 */
#include "views/price_differences/price_diff_view.h"

#include "controls/adapters/tree_adapter.h"
#include "controls/grid/grid.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "model/price_differences/price_diff_data.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/pane_layout.h"
#include "views/common/step_adapter.h"
#include "views/price_differences/period_setup_form.h"
#include "views/rations/entry_grid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>

namespace kovalt {
namespace {

// The period columns are appended after these, and ShowPeriodColumns takes the length of this
// table as the offset of the first one. A column added here therefore moves them along without
// further changes.
constexpr GridColumn kBillColumns[] = {
    {.field = "Code", .title = u"编号", .width = 180},
    {.field = "B_Code", .title = u"清单子目号", .width = 70, .visible = false},
    {.field = "Name", .title = u"名称", .width = 180, .readOnly = true},
    {.field = "Units", .title = u"单位", .width = 55, .readOnly = true},
    {.field = "Quantity", .title = u"数量", .width = 70, .align = Qt::AlignRight, .readOnly = true},
    {.field = "CheckQuantity", .title = u"复核工程量", .width = 80, .align = Qt::AlignRight},
};

constexpr GridColumn kOnSiteColumns[] = {
    {.field = "Code", .title = u"编号", .width = 80, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 120, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 45, .readOnly = true},
    {.field = "Specs", .title = u"规格", .width = 70, .readOnly = true},
    {.field = "BasePrice", .title = u"定额价", .width = 65, .align = Qt::AlignRight, .readOnly = true},
    {.field = "BudgetPrice", .title = u"预算价", .width = 65, .align = Qt::AlignRight, .readOnly = true},
    {.field = "RiskRange", .title = u"风险幅度(%)", .width = 75, .align = Qt::AlignRight},
    {.field = "PeriodQtyCoe", .title = u"调整比例", .width = 57, .align = Qt::AlignRight},
    {.field = "PeriodBasePrice", .title = u"基准价", .width = 65, .align = Qt::AlignRight},
};

struct PeriodField
{
    QStringView field;
    QStringView title;
    bool readOnly;
};
// The slot number is appended to each field name, so slot 3 uses PeriodQuantity3, PeriodUnitPrice3
// and PeriodTotalPrice3. ShowPeriodColumns steps from slot to slot by a literal 3, which has to
// match the number of entries here.
constexpr PeriodField kOnSitePeriodFields[] = {
    {u"PeriodQuantity", u"消耗量", true}, {u"PeriodUnitPrice", u"单价", false}, {u"PeriodTotalPrice", u"价差", true}};

constexpr int kPeriodQuantityWidth = 70;
constexpr int kPeriodWidth = 60;
constexpr int kQuantityCoeWidth = 57;
constexpr int kDeepestLevel = 20;
constexpr QColor kParentBillColor{196, 202, 251};

// The values serve as tab indexes and so must follow the order in which the constructor adds the
// tabs and pages.
enum Page { kBillsPage, kOnSitePage };

/// Each entry of a period quantity is an undo step.
class PeriodBillsAdapter : public TlmGridTreeDBA
{
public:
    PeriodBillsAdapter(TWQGrid& grid, TKvProject& project)
        : TlmGridTreeDBA(grid, kBillColumns)
        , m_project(project)
    {
    }

protected:
    void GridSetCellText(QPoint cell, QString& text) override
    {
        // Runs before the caption is made, so that the undo caption and the base class both get
        // the text as this call leaves it.
        WorkOutFigure(cell, text);
        const TlmGridColumn* column = ColumnAtGridCol(cell.x());
        // The step is opened before the base class writes the value, so that the change falls
        // inside it. Without a column the caption is made with an empty title.
        UndoStep step(m_project.OpManager(),
                      EntryStepCaption(u"修改"_s, column ? column->Title().Caption() : QString(), text));
        TlmGridTreeDBA::GridSetCellText(cell, text);
        // Comes after the write, because only then is it settled whether the step holds a change.
        step.CancelIfEmpty();
    }

private:
    TKvProject& m_project;
};

// The width is only tested, not applied: a width of 0 hides the column even when shown is true. A
// null column is ignored.
void ShowPeriodColumn(TlmGridColumn* column, bool shown, int width)
{
    if (column)
        column->SetVisible(shown && width > 0);
}

} // namespace

TfrmPriceDiff::TfrmPriceDiff(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_data(frame.Project().PriceDiff())
    , m_tabs(new QTabBar)
    , m_pages(new QStackedWidget)
{
    m_tabs->addTab(u"清单工期工程量"_s);
    m_tabs->addTab(u"场内价差"_s);
    m_tabs->setExpanding(false);
    m_pages->addWidget(CreateBillsGrid());
    m_pages->addWidget(CreateOnSiteGrid());
    // Connected after both sides are filled. The bar and the stack each start at index 0 with
    // their first entry, so they agree before any signal is sent.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);
    StackInto(*this, CreateBar(), body);
    setFocusProxy(m_billsGrid);
    // Reaches into the columns of both grids, so it has to follow their creation.
    ShowPeriodColumns();
}

TfrmPriceDiff::~TfrmPriceDiff() = default;

QWidget* TfrmPriceDiff::CreateBar()
{
    QToolBar* bar = MakePaneBar();
    bar->addAction(QIcon::fromTheme(u"go-home"_s), u"返回主界面"_s, this,
                   [this] { RunGuarded([this] { Frame().SwitchView(ProjectPage::Bills); }); });
    bar->addAction(QIcon::fromTheme(u"accessories-calculator"_s), u"价差计算"_s, this,
                   [this] { RunGuarded([this] { Calculate(); }); });
    QAction* hideZero = bar->addAction(QIcon::fromTheme(u"view-filter"_s), u"隐藏0基准价"_s);
    hideZero->setCheckable(true);
    connect(hideZero, &QAction::toggled, this,
            [this](bool hide) { RunGuarded([&] { m_data.SetBasePriceFilter(hide); }); });
    bar->addAction(QIcon::fromTheme(u"configure"_s), u"设置选项..."_s, this,
                   [this] { RunGuarded([this] { ShowOptions(); }); });
    bar->addAction(QIcon::fromTheme(u"help-contents"_s), u"帮助说明"_s, this, [this] { ShowHelp(); });
    m_noDropCompensation = new QCheckBox(u"降价不补差"_s);
    m_noDropCompensation->setToolTip(u"处理值为负数，如果选中，则会自动处理 < 0 的值为0，默认为选中状态！"_s);
    connect(m_noDropCompensation, &QCheckBox::toggled, this,
            [this](bool on) { RunGuarded([&] { m_data.SetCheckNegative(on); }); });
    bar->addSeparator();
    bar->addWidget(m_noDropCompensation);
    // Each button takes its caption as object name, which lets it be found by that text. It runs
    // last so that it covers whatever has been added to the bar.
    for (QAction* action : bar->actions())
        if (QWidget* button = bar->widgetForAction(action))
            button->setObjectName(action->text());
    return bar;
}

TWQGrid* TfrmPriceDiff::CreateBillsGrid()
{
    m_billsGrid = new TWQGrid;
    m_billsGrid->setObjectName(u"zgBills"_s);
    m_billsGrid->SetFixedColCount(0);
    m_bills = std::make_unique<PeriodBillsAdapter>(*m_billsGrid, Project());
    m_bills->SetTreeCellCol(0);
    m_bills->SetOptions(aoAllowEdit);
    // Slots start at 1 because they are part of the field name: slot 3 is bound to PeriodQty3.
    // Columns are made for hidden periods too, as leaving one out would shift the positions
    // ShowPeriodColumns counts on.
    for (int slot = 1; slot <= kPricePeriodCount; ++slot) {
        TlmGridColumn& column = m_bills->Columns().Add({.width = kPeriodQuantityWidth, .align = Qt::AlignRight});
        column.SetFieldName(u"PeriodQty%1"_s.arg(slot));
    }
    m_bills->SetIDTree(&m_data.BillsTree());
    // Grid rows include the title rows, so these are subtracted to get the node: with one title
    // row, grid row 1 is node 0. Without a node the colour stays as it was passed in.
    m_billsGrid->OnCellGetColor = [this](QPoint cell, QColor& color) {
        const TlmIDTreeNode* node =
            m_bills->IDTree() ? m_bills->IDTree()->GetNode(cell.y() - m_billsGrid->FixedRowCount()) : nullptr;
        if (node && node->HasChildren())
            color = kParentBillColor;
    };
    // Bold goes by the missing parent and the colour above by having children, so a top-level bill
    // with children gets both.
    m_billsGrid->OnCellGetFont = [this](QPoint cell, CellFont& font) {
        const TlmIDTreeNode* node =
            m_bills->IDTree() ? m_bills->IDTree()->GetNode(cell.y() - m_billsGrid->FixedRowCount()) : nullptr;
        if (node && !node->Parent())
            font.font.setBold(true);
    };
    return m_billsGrid;
}

EntryGrid* TfrmPriceDiff::CreateOnSiteGrid()
{
    m_onSite = new EntryGrid(Project(), m_data.lmvOnSite(),
                             {.name = u"zgOnSite", .columns = kOnSiteColumns, .entryVerb = u"修改"}, this);
    m_onSite->KeepRows();
    TlmGridColumnList& columns = m_onSite->Adapter().Columns();
    // All three values of one slot stand side by side before the next slot begins.
    // ShowPeriodColumns computes its index from this nesting, so the loops can't be swapped
    // without changing it.
    for (int slot = 1; slot <= kPricePeriodCount; ++slot) {
        for (const PeriodField& period : kOnSitePeriodFields) {
            TlmGridColumn& column = columns.Add({.width = kPeriodWidth, .align = Qt::AlignRight});
            column.SetFieldName(period.field.toString() + QString::number(slot));
            column.SetReadOnly(period.readOnly);
        }
    }
    // The period above what is shown of it.
    m_onSite->SetFixedRowCount(2);
    return m_onSite;
}

// Reads the settings and the shown periods afresh on each call, so it can be repeated whenever
// either may have changed.
void TfrmPriceDiff::ShowPeriodColumns()
{
    const PeriodSettings settings = m_data.Settings();
    const std::vector<int> shown = m_data.Periods();
    TlmGridColumnList& onSite = m_onSite->Adapter().Columns();
    for (int slot = 1; slot <= kPricePeriodCount; ++slot) {
        const bool visible = std::ranges::find(shown, slot) != shown.end();
        // Slot 1 stands for the first period number. With beginNumber 5, slot 3 is period 5 + 3 -
        // 1 = 7, and with the unit 季 its title is 第7季.
        const int period = settings.beginNumber + slot - 1;
        const QString title = u"第%1%2"_s.arg(period).arg(settings.unit);
        if (TlmGridColumn* column = &m_bills->Columns()[std::size(kBillColumns) + slot - 1]) {
            column->Title().SetCaption(u"%1%2工程量"_s.arg(period).arg(settings.unit));
            ShowPeriodColumn(column, visible, kPeriodQuantityWidth);
        }
        for (int part = 0; part < std::ssize(kOnSitePeriodFields); ++part) {
            // The nine fixed columns come first, then three for each slot: the unit price of slot
            // 2 is at 9 + (2 - 1) * 3 + 1 = 13.
            TlmGridColumn& column = onSite[std::size(kOnSiteColumns) + (slot - 1) * 3 + part];
            // The bar separates the period from the name of the value, which go into the two title
            // rows set in CreateOnSiteGrid.
            column.Title().SetCaption(title + u'|' + kOnSitePeriodFields[part].title.toString());
            ShowPeriodColumn(&column, visible, kPeriodWidth);
        }
    }
    // This column belongs to the fixed ones and is looked up by name, so it may move within
    // kOnSiteColumns but must stay in it.
    const int coe = onSite.IndexOfFieldName(u"PeriodQtyCoe");
    ShowPeriodColumn(&onSite[coe], settings.showQuantityCoe, kQuantityCoeWidth);
}

void TfrmPriceDiff::Calculate()
{
    // No cell may still be in edit while the calculation changes the data below the grids.
    m_billsGrid->SetEditing(false);
    m_onSite->SetEditing(false);
    {
        // The inner block ends the wait cursor as soon as the calculation is done, or when it
        // throws.
        const TKvWaitCursor wait;
        m_data.CalculatePriceDiff();
    }
    m_onSite->InvalidateAll();
    if (m_tabs->currentIndex() == kBillsPage)
        m_tabs->setCurrentIndex(kOnSitePage);
}

void TfrmPriceDiff::ShowOptions()
{
    TPeriodSetupForm form(Project(), &Frame().Widget());
    // A cancelled dialog leaves the titles, the visible columns and the painted cells as they are.
    if (form.exec() != QDialog::Accepted)
        return;
    ShowPeriodColumns();
    m_onSite->InvalidateAll();
    m_billsGrid->InvalidateAll();
}

void TfrmPriceDiff::ShowHelp()
{
    QDialog help(&Frame().Widget());
    help.setWindowTitle(u"帮助说明"_s);
    // By the first formula, V = 10, p = 1, Ci = 120, Co = 100 and r = 5 give 10 * 1 * (20 - 5) =
    // 150.
    auto* text = new QLabel(
        u"<b>场内价差</b><br>场内价差公式: △Ct = V * p * (│Ci－Co│－r% *Co)<br>"
        "V：数量&nbsp;&nbsp;&nbsp;&nbsp; p：调整比例&nbsp;&nbsp;&nbsp; Ci：当季价格&nbsp;&nbsp;&nbsp;&nbsp; Co：基准价"
        "&nbsp;&nbsp;&nbsp; r%：风险幅度<br><br>"
        "<b>场外远运汽油价差</b><br>◆以运费为基数补差：<br>"
        "单位运费 = [∑(单位运价*运距)]*[1+(汽油基准价-1.3)*上涨系数]*毛重系数<br>"
        "价差 = V * [施工季单位运费－基准价单位运费*(1 + r%)]<br>"
        "◆以油价为基数补差：<br>风险幅度作用于汽油基准价。<br><br>"
        "<b>注意事项</b><br>1. 场外计算须先设置货物等级和料场，以及场内材料的风险幅度、基准价和当季价格，"
        "场内材料中须有汽油。<br>2. 场外数量须手工输入。<br>"
        "3. 在风险幅度以内、计算为负数的价差按0处理；手工输入负数数量时可能得到负的价差。"_s);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(u"确定(&O)"_s, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &help, &QDialog::accept);
    auto* layout = new QVBoxLayout(&help);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Only the width is meant: the layout keeps the dialog from getting lower than its minimum
    // height.
    help.resize(560, 0);
    help.exec();
}

// Leaving the page only ends editing. Entering it brings the check box, the rows and the period
// columns up to date, since the data may have changed in the meantime.
void TfrmPriceDiff::SetActive(bool active)
{
    if (!active) {
        m_billsGrid->SetEditing(false);
        m_onSite->SetEditing(false);
        return;
    }
    // If this changes the box, toggled is emitted and its handler passes the same value back to
    // m_data.
    m_noDropCompensation->setChecked(m_data.CheckNegative());
    m_data.RefreshViews();
    // The rows are reloaded before the tree is expanded, so the expansion applies to the refreshed
    // bills.
    m_bills->ReloadRows();
    if (m_bills->IDTree())
        m_bills->IDTree()->ExpandToLevel(kDeepestLevel);
    ShowPeriodColumns();
}

} // namespace kovalt
