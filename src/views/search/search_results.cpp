/*
 * Runs a search and shows what it found in one of three lists, with totals below for bills and
 * rations. Search picks the list by mode and ShowList brings it to the front; from then on the
 * index of m_lists is the only record of which list is shown, and LocateCurrent reads it to choose
 * the target of a jump. The rows come from the views of m_search, to which the adapters here are
 * tied. Resources have a second grid with the tree of their uses, and a jump from a resource goes
 * through a row of that tree.
 */
#include "views/search/search_results.h"

#include "controls/adapters/tree_adapter.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/project_frame.h"
#include "views/search/result_grid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>

namespace kovalt {
namespace {

constexpr QColor kStrayColor(255, 255, 142);
constexpr QColor kBillRowColor(240, 240, 240);
constexpr int kHintWidth = 300;

constexpr GridColumn kBillColumns[] = {
    {.field = "Code", .title = u"清单编号", .width = 68},
    {.field = "Name", .title = u"清单名称", .width = 104},
    {.field = "Units", .title = u"单位", .width = 38, .align = Qt::AlignHCenter},
    {.field = "Quantity", .title = u"数量", .width = 62, .align = Qt::AlignRight},
    {.field = "UnitPrice", .title = u"单价", .width = 68, .align = Qt::AlignRight},
    {.field = "TotalPrice", .title = u"金额", .width = 72, .align = Qt::AlignRight},
};

constexpr GridColumn kBudgetItemColumns[] = {
    {.field = "Code", .title = u"预算项目节", .width = 68},
    {.field = "Name", .title = u"分项名称", .width = 94},
    {.field = "Units", .title = u"单位", .width = 38, .align = Qt::AlignHCenter},
    {.field = "DesignQuantity", .title = u"设计数量1", .width = 64, .align = Qt::AlignRight},
    {.field = "DesignPrice", .title = u"经济指标", .width = 76, .align = Qt::AlignRight},
    {.field = "TotalPrice", .title = u"金额", .width = 72, .align = Qt::AlignRight},
};

constexpr GridColumn kRationColumns[] = {
    {.field = "Code", .title = u"编号", .width = 66},
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "Unit", .title = u"单位", .width = 60, .align = Qt::AlignHCenter},
    {.field = "Quantity", .title = u"工程量", .width = 62, .align = Qt::AlignRight},
    {.field = "UnitPrice", .title = u"单价", .width = 72, .align = Qt::AlignRight},
    {.field = "BasePrice", .title = u"基价", .width = 62, .align = Qt::AlignRight},
    {.field = "AdjustState", .title = u"调整状态", .width = 160},
};

constexpr GridColumn kResourceColumns[] = {
    {.field = "Code", .title = u"编号", .width = 68},
    {.field = "Name", .title = u"名称", .width = 144},
    {.field = "Unit", .title = u"单位", .width = 42, .align = Qt::AlignHCenter},
    {.field = "BudgetPrice", .title = u"预算价", .width = 66, .align = Qt::AlignRight},
    {.field = "Specs", .title = u"规格", .width = 92},
};

constexpr GridColumn kUseColumns[] = {
    {.field = "Code", .title = u"编号", .width = 190},
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "UnitPrice", .title = u"单价", .width = 72, .align = Qt::AlignRight},
};

/// The code of a row says how to reach it; `describe` gives the hint of its name.
template <typename Record>
void ProvideHints(TlmCustomGridDBA& adapter, std::function<QString(const Record&)> describe)
{
    // The adapter is captured by reference and asked when the hint is due, so it has to outlive
    // the grid's handler. The destructor of SearchResults sees to that.
    adapter.Grid()->OnShowHint = [&adapter, describe](QPoint cell, GridHint& hint) {
        const Record* record = adapter.RecordAtRow<Record>(cell.y());
        const QString field = adapter.FieldNameAtGridCol(cell.x());
        // Rows without a record, such as the headings, and the other columns leave the hint
        // untouched.
        if (!record || (field != u"Code" && field != u"Name"))
            return;
        hint.text = field == u"Code" ? u"双击定位"_s : describe(*record);
        // An empty description suppresses the hint; UseHint relies on this for rows that have
        // nothing to tell.
        hint.canShow = !hint.text.isEmpty();
        hint.maxWidth = kHintWidth;
    };
}

} // namespace

SearchResults::SearchResults(ProjectFrame& frame, ProjectSearch& search, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_search(search)
    , m_lists(new QStackedWidget)
    , m_totals(new QLabel)
{
    // In the order of List.
    m_lists->addWidget(CreateBillsList());
    m_lists->addWidget(CreateRationsList());
    m_lists->addWidget(CreateResourcesList());
    m_totals->setObjectName(u"totals"_s);
    m_totals->setMargin(4);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_lists, 1);
    layout->addWidget(m_totals);
}

SearchResults::~SearchResults()
{
    // Deletes the grids while the adapters still exist. Left to the base class, they would go
    // after m_bills, m_rations, m_resources and m_uses, to which their handlers refer.
    delete m_lists;
}

QWidget* SearchResults::CreateBillsList()
{
    TWQGrid* grid = NewResultGrid(u"foundBills", [this] { LocateCurrent(); });
    // The columns are chosen once, when the list is built: budget projects show the design
    // quantity and its price, others the quantity and unit price of the bill.
    m_bills = std::make_unique<TlmGridDBA>(*grid, m_frame.Project().IsBudgetType() ? kBudgetItemColumns : kBillColumns,
                                           &m_search.Bills());
    SetUpResultList(*m_bills);
    grid->OnCellGetColor = [this](QPoint cell, QColor& color) {
        const auto* bill = m_bills->RecordAtRow<FoundBill>(cell.y());
        // No value switches the marking off. A value of 0 is still a limit and is passed to the
        // check.
        if (bill && m_strayPercent && m_search.StraysFromAverage(*bill, *m_strayPercent))
            color = kStrayColor;
    };
    return grid;
}

QWidget* SearchResults::CreateRationsList()
{
    TWQGrid* grid = NewResultGrid(u"foundRations", [this] { LocateCurrent(); });
    m_rations = std::make_unique<TlmGridDBA>(*grid, kRationColumns, &m_search.Rations());
    SetUpResultList(*m_rations);
    ProvideHints<FoundRation>(*m_rations, [this](const FoundRation& row) { return m_search.RationContent(row.ID()); });
    return grid;
}

QWidget* SearchResults::CreateResourcesList()
{
    // A double click here first picks a use of the resource, whereas one in the tree below goes to
    // the very row that was clicked.
    TWQGrid* grid = NewResultGrid(u"foundResources", [this] { LocateFirst(); });
    m_resources = std::make_unique<TlmGridDBA>(*grid, kResourceColumns, &m_search.Resources());
    SetUpResultList(*m_resources);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(grid);
    splitter->addWidget(CreateUsesTree());
    splitter->setSizes({200, 300});
    return splitter;
}

TWQGrid* SearchResults::CreateUsesTree()
{
    TWQGrid* grid = NewResultGrid(u"resourceUses", [this] { LocateCurrent(); });
    m_uses = std::make_unique<TlmGridTreeDBA>(*grid, kUseColumns);
    m_uses->SetTreeOptions({});
    m_uses->SetTreeCellCol(0);
    m_uses->SetAutoExpand(true);
    m_uses->SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_uses->SetDataView(&m_search.Uses());
    SetUpResultList(*m_uses);
    grid->OnCellGetColor = [this](QPoint cell, QColor& color) {
        // The tree holds bills and rations together; the shade sets the bills apart.
        if (const auto* use = m_uses->RecordAtRow<ResourceUse>(cell.y()); use && !use->IsRation())
            color = kBillRowColor;
    };
    ProvideHints<ResourceUse>(*m_uses, [this](const ResourceUse& use) { return UseHint(use); });
    return grid;
}

QString SearchResults::UseHint(const ResourceUse& use) const
{
    const FoundResource* resource = m_search.Resources().CurrentRecord();
    // Bills get no hint, and without a current resource there is nothing to compare with.
    if (!use.IsRation() || !resource)
        return {};
    // A ration with another code is described by its content. When the codes agree, the row stands
    // for the resource itself, and its own data are shown instead.
    if (use.Code() != resource->Code())
        return m_search.RationContent(use.RationID());
    return u"编号: %1\n名称: %2\n规格: %3\n单位: %4\n单价: %5"_s.arg(resource->Code(), resource->Name(),
                                                                     resource->Specs(), resource->Unit(),
                                                                     FormatFloat(u"0.##", resource->BudgetPrice()));
}

// Modes other than the four named here fall to the ration search, so a new mode ends up there
// unless it gets a branch. The scope matters only to the search for bills. In each branch the
// search runs before ShowList, so the list comes to the front with its new rows.
void SearchResults::Search(const QString& text, SearchMode mode, BillScope scope)
{
    if (mode == SearchMode::BillCode || mode == SearchMode::BillName) {
        ShowList(List::Bills, m_search.SearchBills(text, mode, scope));
    } else if (mode == SearchMode::ResourceCode || mode == SearchMode::ResourceName) {
        m_search.SearchResources(text, mode);
        ShowList(List::Resources, std::nullopt);
    } else {
        ShowList(List::Rations, m_search.SearchRations(text, mode));
    }
}

void SearchResults::ShowList(List list, std::optional<SearchTotals> totals)
{
    m_lists->setCurrentIndex(static_cast<int>(list));
    // Resources come without totals, which hides the label. Totals of zero, as after a search that
    // found nothing, are a value and stay visible.
    m_totals->setVisible(totals.has_value());
    if (totals) {
        m_totals->setText(
            u"【金额合计】%1 【数量合计】%2"_s.arg(FormatFloat(u"", totals->amount), FloatToStr(totals->quantity)));
    }
}

void SearchResults::SetStrayPercent(std::optional<double> percent)
{
    m_strayPercent = percent;
    // The limit is read while the cells are painted, so a repaint is enough and the search need
    // not run again.
    m_bills->Grid()->InvalidateAll();
}

void SearchResults::LocateFirst()
{
    const bool showsResources = m_lists->currentIndex() == static_cast<int>(List::Resources);
    // The current use may be a bill. Moving to one that is a ration lets the jump lead to the
    // ration as well as to its bill.
    if (showsResources)
        m_search.Uses().Locate(u"IsRation", true);
    // The focus is set only after the jump, so that it ends in the results. For resources it goes
    // to the tree of uses, from where the user can move on to the next one.
    LocateCurrent();
    (showsResources ? m_uses->Grid() : m_lists->currentWidget())->setFocus();
}

void SearchResults::LocateCurrent()
{
    // An empty list has no current record, and nothing happens. The last argument begins the
    // message about a missing bill: for a ration in a bills project it reads
    // "无法定位，该定额所在的清单可能已被删除。", for a bill itself just "无法定位，清单可能已被删除。".
    switch (static_cast<List>(m_lists->currentIndex())) {
    case List::Bills:
        if (const FoundBill* bill = m_search.Bills().CurrentRecord())
            LocateRow(bill->ID(), std::nullopt, {});
        break;
    case List::Rations:
        if (const FoundRation* ration = m_search.Rations().CurrentRecord())
            LocateRow(ration->BillsItemID(), ration->ID(), u"该定额所在的");
        break;
    case List::Resources:
        // A use that is a bill passes no ration ID, so the jump stops at the bill.
        if (const ResourceUse* use = m_search.Uses().CurrentRecord())
            LocateRow(use->BillsItemID(), use->IsRation() ? std::optional(use->RationID()) : std::nullopt,
                      u"该工料机所在的");
        break;
    }
}

void SearchResults::LocateRow(int billId, std::optional<int> rationId, QStringView owner)
{
    // The bill is located first, and the ration only if its bill still exists. The test of
    // rationId asks whether there is a value, so an ID of 0 would count as well.
    if (LocateBillOrExplain(m_frame, billId, owner) && rationId)
        m_frame.LocateRation(*rationId);
}

} // namespace kovalt
