/*
 * Lists the bills kept by deletions beside the project's bills tree, and puts a chosen entry back
 * into that tree or drops it. ShowNodeRecycleBin builds the dialog, loads it and then runs it. The
 * browser object owns the views behind the grids and knows which entry is selected, while the tree
 * in the middle mirrors the project's bills and supplies the place to restore to. Restoring and
 * deleting take effect on the click, so closing the dialog commits nothing more. After a restore
 * the tree is rebuilt from the project rather than patched.
 */
#include "views/bills/dialogs/recycle_bin_form.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/editing/cell_texts.h"
#include "model/recycle/recycle_bin.h"
#include "model/recycle/recycle_browser.h"
#include "model/recycle/restore_place.h"
#include "platform/strings.h"
#include "views/bills/dialogs/paste_position_form.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

namespace kovalt {
namespace {

using enum TlmGridEditType;

// The three starting widths add up to 1300, the width the constructor gives the dialog.
constexpr int kFilesWidth = 320;
constexpr int kTreeWidth = 440;
constexpr int kSavedWidth = 540;
// Bills nest six and seven deep, and each level pushes the code to the right of the one above.
constexpr int kTreeIndent = 12;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// A | in a title parts the upper title line from the lower one. The span 3|1 is split the same
// way: the upper title covers all three columns and the lower only its own, which is why the next
// two titles begin with an empty part.
constexpr GridColumn kFileColumns[] = {
    {.field = "ID", .title = u"已删除节点列表(双击还原)|序号", .width = 40, .acrossCols = u"3|1"},
    {.field = "Name", .title = u"|名称", .width = 120},
    {.field = "DeleteTime", .title = u"|删除时间", .width = 135},
};

// B_Code and the design columns are defined but hidden. The number of decimals is not fixed here:
// digits names a kind that NewGrid looks up in the project.
constexpr GridColumn kBillColumns[] = {
    {.field = "ID", .title = u"序号", .width = 40},
    {.field = "Code", .title = u"项目编号", .width = 80},
    {.field = "B_Code", .title = u"清单编号", .width = 80, .visible = false},
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "Units", .title = u"单位", .width = 45},
    {.field = "Quantity", .title = u"清单数量", .width = 70, .digits = Digit::BillQuantity},
    {.field = "Quantity2", .title = u"清单数量2", .width = 70, .digits = Digit::BillQuantity},
    {.field = "UnitPrice", .title = u"单价", .width = 70, .digits = Digit::UnitPrice},
    {.field = "DesignQuantity",
     .title = u"设计数量|数量1",
     .width = 70,
     .digits = Digit::BillQuantity,
     .visible = false},
    {.field = "DesignQuantity2", .title = u"|数量2", .width = 70, .digits = Digit::BillQuantity, .visible = false},
    {.field = "DesignPrice", .title = u"经济指标", .width = 70, .digits = Digit::UnitPrice, .visible = false},
    {.field = "TotalPrice", .title = u"金额", .width = 90, .digits = Digit::TotalPrice},
    {.field = "MemoStr", .title = u"备注", .width = 100},
};

constexpr GridColumn kRationColumns[] = {
    {.field = "ID", .title = u"序号", .width = 40},
    {.field = "Code", .title = u"编号", .width = 80},
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "Unit", .title = u"单位", .width = 50},
    {.field = "Quantity", .title = u"工程量", .width = 70, .digits = Digit::RationQuantity},
    {.field = "QuantityXS", .title = u"分解系数", .width = 60, .align = kRight},
    {.field = "GetFeeKind", .title = u"取费类别", .width = 60},
    {.field = "AdjustState", .title = u"调整状态", .width = 120},
    {.field = "UnitDirectFee", .title = u"单价", .width = 70, .digits = Digit::RationFees},
    {.field = "BuildingFee", .title = u"建安费", .width = 80, .digits = Digit::RationFees},
};

// The unit price takes another digit kind than in the ration columns, RationBuildPrice instead of
// RationFees. The check boxes only show their flags, since NewGrid refuses editing in every cell.
constexpr GridColumn kItemColumns[] = {
    {.field = "ID", .title = u"序号", .width = 40},
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "Unit", .title = u"单位", .width = 50},
    {.field = "Quantity", .title = u"工程量", .width = 70, .digits = Digit::RationQuantity},
    {.field = "UnitDirectFee", .title = u"单价", .width = 70, .digits = Digit::RationBuildPrice},
    {.field = "BuildingFee", .title = u"建安费", .width = 80, .digits = Digit::RationFees},
    {.field = "GetFeeKind", .title = u"取费类别", .width = 60},
    {.field = "QuantityXS", .title = u"分解系数", .width = 60, .align = kRight},
    {.field = "CountPriceType", .title = u"类型", .width = 50},
    {.field = "IsCalcProfit", .title = u"计算利润", .width = 60, .edit = lgeCheckBox},
    {.field = "IsCalcTax", .title = u"计算税金", .width = 60, .edit = lgeCheckBox},
};

// One column of the bills tree. FillTree looks the field up in the project's bills view, and a
// field that the view lacks leaves its cells empty.
struct TreeColumn
{
    QStringView field;
    QStringView title;
    int width;
    bool visible = true;
};

// Both constants are positions in kTreeColumns and must follow any change of its order. Column 0
// takes the row number, column 1 the branches and the indentation.
constexpr int kSerialCol = 0;
constexpr int kTreeCol = 1;
constexpr TreeColumn kTreeColumns[] = {
    {u"ID", u"序号", 45},    {u"Code", u"项目编号", 140}, {u"B_Code", u"清单编号", 80, false},
    {u"Name", u"名称", 190}, {u"Units", u"单位", 45},
};

// Deleted entries stand on the left, the project's tree in the middle, and the bills, rations and
// price items held by the browser on the right. The constructor only sets up the panes; the tree
// stays empty until Load has run.
class TNodeRecycleBinFrm : public QDialog
{
public:
    TNodeRecycleBinFrm(TKvProject& project, QWidget* parent);
    // The grids look at the browser's views, so they go first.
    ~TNodeRecycleBinFrm() override { delete m_panes; }

    /// Gives the files that could not be read.
    QStringList Load();

private:
    TWQGrid* NewGrid(std::span<const GridColumn> columns, TlmDataView& view);
    QWidget* MakeFilesPanel();
    QWidget* MakeTreePanel();
    QWidget* MakeSavedPanel();
    void FillTree();
    void NumberShownRows();
    static void NumberRows(TlmDataView& view);
    void ShowKindsByName(TlmDataView& view);
    void RestoreEntry();
    void DeleteEntry();
    // An empty full name stands for no selected entry, and then neither restoring nor deleting
    // does anything.
    bool HasEntry() const { return !m_browser.GetFullName().isEmpty(); }

    TKvProject& m_project;
    TNodeRecycleBinDM m_browser;
    // Has no parent until the constructor puts it in the layout. Deleting it in the destructor
    // also takes it off the dialog's list of children, so it is not deleted a second time.
    QSplitter* m_panes = new QSplitter;
    TWQGrid* m_files = nullptr;
    QTreeWidget* m_tree = new QTreeWidget;
};

TNodeRecycleBinFrm::TNodeRecycleBinFrm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setWindowTitle(u"节点回收站"_s);
    NumberRows(m_browser.cdsFileInfo());
    NumberRows(m_browser.cdsBills());
    ShowKindsByName(m_browser.cdsRations());
    ShowKindsByName(m_browser.cdsCountPrice());
    m_panes->addWidget(MakeFilesPanel());
    m_panes->addWidget(MakeTreePanel());
    m_panes->addWidget(MakeSavedPanel());
    // Panes count from 0, so the extra width of a growing dialog goes to the saved rows on the
    // right.
    m_panes->setStretchFactor(2, 1);
    m_panes->setSizes({kFilesWidth, kTreeWidth, kSavedWidth});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panes);
    resize(1300, 680);
}

TWQGrid* TNodeRecycleBinFrm::NewGrid(std::span<const GridColumn> columns, TlmDataView& view)
{
    auto* grid = new TWQGrid;
    grid->SetFixedColCount(0);
    // The adapter keeps using the column table after this call, so the span must refer to storage
    // that outlives it. The callers pass the constant tables above.
    auto* adapter = new TlmGridDBA(*grid, columns, &view);
    adapter->setParent(this);
    // The project is asked at each call, so the decimals follow its current digit settings.
    adapter->OnGetDigits = [this](Digit kind) { return m_project.Digits().GetDigit(kind); };
    grid->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    return grid;
}

// 序号 counts the rows; the IDs that the recycle files keep mean nothing to the user.
void TNodeRecycleBinFrm::NumberRows(TlmDataView& view)
{
    // IndexOf counts from 0, so the first record shows 1. The number is worked out whenever the
    // text is asked for and stays right after an entry is removed.
    view.OnGetText = [&view](QString& text, TlmDataRecord& record, TlmValue, const TlmViewColumn& column, TextPurpose) {
        if (column.FieldName() == u"ID")
            text = QString::number(view.IndexOf(&record) + 1);
    };
}

// The saved rows show their fee kind and item kind as the ration grid does, not as stored codes.
void TNodeRecycleBinFrm::ShowKindsByName(TlmDataView& view)
{
    // This fills the same OnGetText slot that NumberRows uses, so these views get their row
    // numbers here as well.
    view.OnGetText = [this, &view](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn& column,
                                   TextPurpose) {
        if (column.FieldName() == u"ID")
            text = QString::number(view.IndexOf(&record) + 1);
        // The row number is set before this test and so does not depend on the stored ID. A null
        // kind keeps the text it came with instead of being read as an integer.
        if (value.GetFieldIndex() < 0 || value.GetIsNull())
            return;
        if (column.FieldName() == u"GetFeeKind")
            text = m_project.FeeRates().GetFeeKindText(value.GetAsInteger());
        else if (column.FieldName() == u"CountPriceType")
            text = ItemKindName(value.GetAsInteger());
    };
}

QWidget* TNodeRecycleBinFrm::MakeFilesPanel()
{
    m_files = NewGrid(kFileColumns, m_browser.cdsFileInfo());
    // Rows below FixedRowCount are titles. With two title rows, y is 0 or 1 on a title and 2 on
    // the first entry, so a double click on a title restores nothing.
    m_files->OnMouseDown = [this](const QMouseEvent& event) {
        if (IsLeftDoubleClick(event) && m_files->MouseToCell(event.pos()).y() >= m_files->FixedRowCount())
            RunGuarded([this] { RestoreEntry(); });
    };
    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, u"还原节点"_s, [this] { RestoreEntry(); });
    AddButton(*buttons, u"删除节点"_s, [this] { DeleteEntry(); });
    AddButton(*buttons, u"关闭"_s, [this] { reject(); });

    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins({});
    layout->addWidget(m_files, 1);
    layout->addLayout(buttons);
    return panel;
}

QWidget* TNodeRecycleBinFrm::MakeTreePanel()
{
    m_tree->setColumnCount(std::size(kTreeColumns));
    m_tree->headerItem()->setText(0, u"项目清单列表"_s);
    for (int col = 0; const TreeColumn& column : kTreeColumns) {
        m_tree->headerItem()->setText(col, column.title.toString());
        m_tree->setColumnWidth(col, column.width);
        m_tree->setColumnHidden(col++, !column.visible);
    }
    // Without this the branches would be drawn in column 0, in front of the row numbers.
    m_tree->setTreePosition(kTreeCol);
    m_tree->setIndentation(kTreeIndent);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setDefaultAlignment(Qt::AlignCenter);
    m_tree->setToolTip(u"还原的节点放在此处选中的行的前面、后面或下面"_s);
    // Expanding or collapsing changes which rows are shown, so every number further down shifts.
    connect(m_tree, &QTreeWidget::itemExpanded, this, &TNodeRecycleBinFrm::NumberShownRows);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &TNodeRecycleBinFrm::NumberShownRows);
    return m_tree;
}

QWidget* TNodeRecycleBinFrm::MakeSavedPanel()
{
    auto* pages = new QTabWidget;
    pages->setTabPosition(QTabWidget::South);
    pages->addTab(NewGrid(kRationColumns, m_browser.cdsRations()), u"定额计算"_s);
    pages->addTab(NewGrid(kItemColumns, m_browser.cdsCountPrice()), u"数量单价"_s);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(NewGrid(kBillColumns, m_browser.cdsBills()));
    split->addWidget(pages);
    return split;
}

QStringList TNodeRecycleBinFrm::Load()
{
    const TKvWaitCursor wait;
    // Browse fills the browser and gives back the paths it could not read. They are handed on to
    // the caller, and the tree is filled either way.
    const QStringList unreadable = m_project.RecycleBin().Browse(m_browser);
    FillTree();
    return unreadable;
}

// Rebuilds the tree from the project's bills. All items are new, so the current row is carried
// over by its bill ID, and only the rows above it are expanded again.
void TNodeRecycleBinFrm::FillTree()
{
    const int currentId = m_tree->currentItem() ? m_tree->currentItem()->data(0, Qt::UserRole).toInt() : -1;
    m_tree->clear();
    const TlmDataView& view = m_project.BillsModule().lmvBills();
    QTreeWidgetItem root;
    QHash<int, QTreeWidgetItem*> items;
    QFont bold;
    bold.setBold(true);
    for (const TKvBillsItem* bill : m_project.BillsTree().Nodes()) {
        const int row = view.IndexOf(&bill->Record());
        // The parent is looked up among the items made so far, so Nodes() has to give a parent
        // before its children. A bill whose parent is not found hangs under root and becomes a top
        // row.
        auto* item = items[bill->ID()] = new QTreeWidgetItem(items.value(bill->ParentID(), &root));
        for (int col = 0; const TreeColumn& column : kTreeColumns) {
            // The serial column stays blank here, because its numbers depend on what is expanded
            // and come from NumberShownRows.
            if (const TlmViewColumn* shown = view.FindColumn(column.field); shown && col != kSerialCol)
                item->setText(col, view.GetCellDisplayText(row, shown->Index()));
            if (!bill->Parent())
                item->setFont(col, bold);
            ++col;
        }
        // RestoreEntry finds the bill again by this ID; the text of column 0 is only a row number.
        item->setData(0, Qt::UserRole, bill->ID());
    }
    // takeChildren empties root as well, which would otherwise delete the rows when it goes out of
    // scope.
    m_tree->addTopLevelItems(root.takeChildren());
    // The ID may no longer be in the tree, and then no row is made current. Expanding has an
    // effect only now that the items belong to the widget.
    if (QTreeWidgetItem* current = items.value(currentId)) {
        for (QTreeWidgetItem* above = current->parent(); above; above = above->parent())
            above->setExpanded(true);
        m_tree->setCurrentItem(current);
    }
    // Expanding a row numbers the tree too, but there may have been nothing to expand.
    NumberShownRows();
}

// 序号 counts the rows as they are shown: the rows under a collapsed bill take no number.
void TNodeRecycleBinFrm::NumberShownRows()
{
    // With A expanded over two children and followed by B, the numbers are A 1, the children 2 and
    // 3, and B 4. Once A is collapsed, B becomes 2; the hidden children keep their old text until
    // A is expanded and all are numbered again.
    int number = 0;
    // A lambda cannot call itself by name here, so it is passed to itself as self.
    const auto numberChildren = [&number](const QTreeWidgetItem& parent, const auto& self) -> void {
        for (int i = 0; i < parent.childCount(); ++i) {
            QTreeWidgetItem& child = *parent.child(i);
            child.setText(kSerialCol, QString::number(++number));
            if (child.isExpanded())
                self(child, self);
        }
    };
    numberChildren(*m_tree->invisibleRootItem(), numberChildren);
}

// Needs a selected entry and a current tree row. Without an entry it returns silently, without a
// row it tells the user to pick one.
void TNodeRecycleBinFrm::RestoreEntry()
{
    const QTreeWidgetItem* row = m_tree->currentItem();
    if (!HasEntry())
        return;
    if (!row)
        return ShowHintMessage(u"请先在项目清单列表中选择还原的位置。"_s);
    // The bill is looked up at the moment of restoring, so the tree rows need no pointers into the
    // project. A bill that is not found ends the same way as a cancelled question.
    TKvBillsItem* bill = m_project.BillsTree().FindItem(row->data(0, Qt::UserRole).toInt());
    const std::optional<PasteChoice> choice = bill ? AskPastePosition(PasteSource::File, this) : std::nullopt;
    if (!choice)
        return;
    // The entry leaves the list only after a successful restore, and DeleteFile::No keeps this
    // call from deleting its file. If restoring fails, list and tree stay as they were.
    if (RestoreRecycledBill(m_project, m_browser.GetFullName(), *bill, choice->position)) {
        m_browser.DeleteEntry(TNodeRecycleBinDM::DeleteFile::No);
        FillTree();
    }
}

// Drops the entry together with its file. The project's bills do not change, so the tree is not
// refilled.
void TNodeRecycleBinFrm::DeleteEntry()
{
    if (HasEntry())
        m_browser.DeleteEntry(TNodeRecycleBinDM::DeleteFile::Yes);
}

} // namespace

// Unreadable files are reported once, by file name without the folder, before the dialog opens.
// The result of exec is not needed, as each action has already been carried out.
void ShowNodeRecycleBin(TKvProject& project, QWidget* parent)
{
    TNodeRecycleBinFrm form(project, parent);
    if (const QStringList unreadable = form.Load(); !unreadable.isEmpty()) {
        QStringList names;
        for (const QString& path : unreadable)
            names << QFileInfo(path).fileName();
        ShowWarningMessage(u"下列已删除节点的文件已损坏，不能还原：\n"_s + names.join(u'\n'));
    }
    form.exec();
}

} // namespace kovalt
