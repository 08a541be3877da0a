/*
 * Shows one standard item list as a tree grid with tick boxes, a search row above and the drawing
 * quantities of the current item below. Ticks and the search position are kept by an item's flat
 * index in the tree, not by grid row, so collapsing a node does not shift them. A double click or
 * the add button hands items to the project together with an optional block hook, and the bills
 * view then moves to the bill that comes back.
 */
#include "views/bills/library/bills_lib_view.h"

#include "controls/adapters/cells/tree_cell.h"
#include "controls/adapters/tree_adapter.h"
#include "foundation/files/folders.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/blocks/block_clone.h"
#include "model/bills/page/bill_entry.h"
#include "model/bills/page/library_bills.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/bills/bills_view.h"
#include "views/common/plain_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kovalt {

namespace {

// The order must match kColumns, because the grid's handlers compare a cell's x with these values.
enum LibraryCol { kTickCol, kCodeCol, kNameCol, kUnitCol, kDetailCol };

constexpr GridColumn kColumns[] = {
    {.field = "Ticked", .title = u"选用", .width = 36, .align = Qt::AlignHCenter, .cellClass = kCellClass<TickCell>},
    {.field = "Code", .title = u"编号", .width = 155, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 116, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 58, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Detail", .title = u"详情", .width = 40, .edit = TlmGridEditType::lgeEllipsisBtn, .readOnly = true},
};

constexpr int kDrawingQuantityCol = 2;
constexpr int kDrawingListHeight = 100;

void ShowDetails(const StdBillRecord& item)
{
    const QString work = item.JobContent().isEmpty() ? u"[工作内容：无]"_s : item.JobContent();
    const QString memo = item.MemoStr().isEmpty() ? u"[备注：无]"_s : item.MemoStr();
    ShowMemoText(u"详情（工作内容、备注）"_s, work + u"\n\n"_s + memo);
}

/// The block libraries, read again each time the list drops down.
class BlockLibCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // The name is taken before clear() empties the box. Without one the default library is looked
    // up; a name that is not found gives -1, which max turns into 0, the first entry.
    void Refill()
    {
        const QString chosen = currentText();
        clear();
        addItems(GetSubDirectories(GetBlockLibs().Folder()));
        setCurrentIndex(std::max(0, findText(chosen.isEmpty() ? kDefaultBlockLibName : chosen)));
    }

protected:
    void showPopup() override
    {
        Refill();
        QComboBox::showPopup();
    }
};

} // namespace

TBillsLibView::TBillsLibView(ProjectFrame& frame, const QString& path, QWidget* parent)
    : ProjectView(frame, parent)
{
    m_library.SetFileName(path);
    m_library.Open();
    // One flag per tree node, so the size can be set only after Open has filled the tree.
    m_ticked.resize(m_library.Tree().Count());
    if (TStdBillNode* first = m_library.Tree().FirstNode())
        first->Expand();
    // This list must exist before the grid, whose current-cell handler fills it through
    // m_drawings.
    CreateDrawingList();
    CreateGrid();

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_grid);
    splitter->addWidget(m_drawings);
    splitter->setStretchFactor(0, 1);
    // The grid starts with 400 against 100 for the drawings and, having the only stretch factor,
    // takes the extra height when the view grows.
    splitter->setSizes({4 * kDrawingListHeight, kDrawingListHeight});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addLayout(MakeFindRow());
    layout->addWidget(splitter, 1);
    layout->addLayout(MakeAddRow());
    setFocusProxy(m_grid);
}

TBillsLibView::~TBillsLibView()
{
    // The grid's events read the library, which goes before the child widgets would.
    delete m_grid;
}

void TBillsLibView::CreateGrid()
{
    m_grid = new TWQGrid(this);
    m_grid->setObjectName(u"zgBillsLib"_s);
    m_grid->SetFixedColCount(0);
    m_grid->SetOption(goRangeSelect, false);
    m_adapter = new TlmGridTreeDBA(this);
    m_adapter->SetOptions(aoAllowEdit);
    m_adapter->SetTreeOptions({});
    m_adapter->SetExtendRowCount(0);
    m_adapter->Bind(*m_grid, kColumns);
    (*m_adapter)[u"Detail"].SetVisible(Project().GetProjType() >= ProjectType::BillsBudget);
    m_adapter->SetIDTree(&m_library.Tree());
    StretchColumn(*m_grid, kNameCol);

    // Ticks come from m_ticked, not from the tree's records; a row without a record keeps the text
    // it was given.
    m_grid->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (const TStdBillNode* item = cell.x() == kTickCol ? ItemAtRow(cell.y()) : nullptr)
            text = BoolToCellText(m_ticked[item->FlatIndex()]);
    };
    m_grid->OnSetCellText = [this](QPoint cell, QString& text) {
        if (const TStdBillNode* item = cell.x() == kTickCol ? ItemAtRow(cell.y()) : nullptr)
            SetTicked(*item, CellTextToBool(text));
    };
    m_grid->OnCellButtonClick = [this](QPoint cell) {
        if (const TStdBillNode* item = ItemAtRow(cell.y()))
            ShowDetails(*item->GetRecord());
    };
    m_grid->OnShowHint = [](QPoint cell, GridHint& hint) {
        if (cell.x() == kTickCol) {
            hint.text = u"双击名称添加项目"_s;
            hint.canShow = true;
        }
    };
    m_grid->OnMouseDown = [this](const QMouseEvent& event) { HandlePress(event); };
    m_grid->SetOnCurrentChanged([this](QPoint cell) { ListDrawings(ItemAtRow(cell.y())); });
}

void TBillsLibView::CreateDrawingList()
{
    m_drawings = new QTreeWidget(this);
    m_drawings->setRootIsDecorated(false);
    m_drawings->setHeaderLabels({u"名称"_s, u"单位"_s, u"设计数量"_s, u"备注"_s});
    m_drawings->setToolTip(u"随此项添加的图纸工程量"_s);
    m_drawings->header()->setDefaultSectionSize(70);
    m_drawings->header()->resizeSection(0, 140);
}

QLayout* TBillsLibView::MakeFindRow()
{
    const auto findNext = [this] { RunGuarded([this] { FindFrom(m_findPosition + 1); }); };
    auto* row = new QHBoxLayout;
    // Typing in either box searches again from the top with both texts, while Enter and the button
    // continue after the last position.
    const auto addBox = [&](const QString& name, const QString& hint) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setPlaceholderText(hint);
        connect(box, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { FindFrom(0); }); });
        connect(box, &QLineEdit::returnPressed, this, findNext);
        row->addWidget(box);
        return box;
    };
    m_findCode = addBox(u"edtFindByCode"_s, u"查找按编号"_s);
    m_findName = addBox(u"edtFindByName"_s, u"按名称"_s);
    auto* next = new QPushButton(u"查找下条"_s, this);
    connect(next, &QPushButton::clicked, this, findNext);
    row->addWidget(next);
    return row;
}

QLayout* TBillsLibView::MakeAddRow()
{
    m_attachBlocks = new QCheckBox(u"挂接模板库"_s, this);
    auto* libs = new BlockLibCombo(this);
    libs->setObjectName(u"cbbBlockLib"_s);
    // Filled once here so that BlockHook has a library name even if the list is never dropped
    // down.
    libs->Refill();
    libs->setEnabled(false);
    m_blockLib = libs;
    connect(m_attachBlocks, &QCheckBox::toggled, libs, &QWidget::setEnabled);
    auto* add = new QPushButton(QIcon::fromTheme(u"list-add"_s), u"添加"_s, this);
    add->setEnabled(!HasFixedRows(Project()));
    connect(add, &QPushButton::clicked, this, [this] { RunGuarded([this] { AddTicked(); }); });

    auto* row = new QHBoxLayout;
    row->addWidget(m_attachBlocks);
    row->addWidget(libs, 1);
    row->addWidget(add);
    return row;
}

// An empty hook means that bills are added without blocks, which happens when the box is unticked
// and also when the chosen library is not found. The hook is built anew for each adding, so it
// follows the current choice.
NewLeafHook TBillsLibView::BlockHook() const
{
    if (!m_attachBlocks->isChecked())
        return {};
    TBlockLib* lib = GetBlockLibs().FindLib(m_blockLib->currentText());
    if (!lib)
        return {};
    return [lib](TKvBillsItem& bill) { return ApplyFirstMatchingBlock(*lib, bill); };
}

// Gives null both for a row without a node and for a node without a record, so callers may use
// GetRecord() on the result.
TStdBillNode* TBillsLibView::ItemAtRow(int row) const
{
    auto* item = m_adapter->NodeAtRow<TStdBillNode>(row);
    return item && item->GetRecord() ? item : nullptr;
}

// Sets the item and its whole subtree, whose nodes follow it directly in flat order: index 5 with
// 3 descendants covers 5 to 8. The ticks of its ancestors stay as they are.
void TBillsLibView::SetTicked(const TStdBillNode& item, bool ticked)
{
    std::fill_n(m_ticked.begin() + item.FlatIndex(), item.DescendantCount() + 1, ticked);
    m_grid->InvalidateCols(kTickCol, 1);
}

void TBillsLibView::ListDrawings(const TStdBillNode* item)
{
    m_drawings->clear();
    for (const StdDrawingItem& line : m_library.DrawingItemsOf(TStdBillNode::IdOf(item))) {
        const QString quantity = line.designQuantity == 0 ? QString() : FloatToStr(line.designQuantity);
        auto* row = new QTreeWidgetItem(m_drawings, {line.name, line.units, quantity, line.memoStr});
        row->setTextAlignment(kDrawingQuantityCol, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The position is the flat index to search from: after a hit at 12 the next search gets 13, while
// changed text starts at 0. Without a hit, the position and the current row stay.
void TBillsLibView::FindFrom(int position)
{
    TStdBillNode* item = m_library.FindItem(m_findCode->text(), m_findName->text(), position);
    if (!item)
        return;
    m_findPosition = item->FlatIndex();
    if (!item->Visible())
        item->Parent()->SetExpanded(true);
    m_grid->SetCurrentRow(m_adapter->RowOfNode(item));
}

void TBillsLibView::HandlePress(const QMouseEvent& event)
{
    const QPoint cell = m_grid->MouseToCell(event.pos());
    TStdBillNode* item = ItemAtRow(cell.y());
    if (!item)
        return;
    // Any press on an item moves the search position, so the next search continues from the row
    // last clicked.
    m_findPosition = item->FlatIndex();
    if (!IsLeftDoubleClick(event) || cell.x() == kTickCol || cell.x() >= kDetailCol)
        return;
    // In the code column a parent item folds or unfolds instead of being added; a leaf there, or
    // any item in the name or unit column, is added. The cast to TreeCell relies on the cell being
    // in the code column.
    if (cell.x() != kCodeCol || !item->HasChildren()) {
        if (const TKvBillsItem* bill = AddLibraryBill(Project(), m_library, *item, BlockHook()))
            ShowInProject(bill);
    } else if (!static_cast<const TreeCell&>(m_grid->GetCellAt(cell)).HitExpandButton(event.pos())) {
        item->SetExpanded(!item->GetExpanded());
    }
}

// A ticked parent normally brings its descendants as entries of their own, because SetTicked marks
// the subtree; those unticked again are left out. The ticks stay set after adding.
void TBillsLibView::AddTicked()
{
    std::vector<const TStdBillNode*> items;
    for (const TStdBillNode* item : m_library.Tree().Nodes()) {
        if (m_ticked[item->FlatIndex()])
            items.push_back(item);
    }
    if (items.empty())
        ShowHintMessage(u"未在项目前打勾。"_s);
    ShowInProject(items.empty() ? nullptr : AddLibraryBills(Project(), m_library, items, BlockHook()));
}

void TBillsLibView::ShowInProject(const TKvBillsItem* bill)
{
    if (auto* bills = Frame().View<TKvBillsView>()) {
        bills->LocateBill(TKvBillsItem::IdOf(bill));
        bills->setFocus();
    }
}

} // namespace kovalt
