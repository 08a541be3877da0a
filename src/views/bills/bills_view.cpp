/*
 * Shows the bills of a project as a tree in a grid, with an expression bar above it. The
 * constructor builds the grid and its adapter, binds columns and tree, and hooks the grid's
 * callbacks for editors, permissions, colours, hints and keys. Edits pass through BillsAdapter to
 * the model, clipboard work goes to BillsClipboard, and further actions are started through the
 * frame's command table. The SetShow methods change flags or column visibility, and painting reads
 * the flags in ColorCell. Grid rows include the title rows, so they are converted wherever the
 * model counts bills.
 */
#include "views/bills/bills_view.h"

#include "controls/adapters/tree_adapter.h"
#include "controls/grid/editors/combo_editors.h"
#include "foundation/messages/guarded.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/page/bill_entry.h"
#include "model/bills/page/comparison_source.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/bills/bills_clipboard.h"
#include "views/bills/bills_columns.h"
#include "views/bills/bills_watcher.h"
#include "views/bills/dialogs/check_bills_form.h"
#include "views/bills/dialogs/exprs_editor.h"
#include "views/bills/expression_bar.h"
#include "views/common/command_table.h"
#include "views/common/edit_steps.h"
#include "views/search/bookmark_colors.h"

#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kovalt {

namespace {

constexpr QColor kChapterColor(196, 202, 251);
constexpr QColor kZeroColor(255, 255, 170);
constexpr QColor kStrayPriceColor(255, 74, 74);

// This becomes the grid's fixed row count, which the delete step here and the paste in
// BillsClipboard subtract to turn a grid row into a bill row.
constexpr int kTitleRows = 2;

/// Makes each edit an undo step.
class BillsAdapter : public TlmGridTreeDBA
{
public:
    using TlmGridTreeDBA::TlmGridTreeDBA;

protected:
    // A record without a bill is passed over and the typed text is not stored.
    void StoreText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text) override
    {
        if (TKvBillsItem* bill = static_cast<TKvBillsRecord&>(record).GetBillsItem())
            EnterBillText(*bill, column.FieldName(), column.Title().Caption(), text);
    }
};

/// The command itself is enabled again whenever the program goes idle, so the menu gets a stand-in.
void DisableIn(QMenu& menu, QAction* action)
{
    if (!menu.actions().contains(action))
        return;
    auto* disabled = new QAction(action->icon(), action->text(), &menu);
    disabled->setEnabled(false);
    menu.insertAction(action, disabled);
    menu.removeAction(action);
}

} // namespace

// CreateGrid must come first, since the steps after it use m_grid, m_adapter or m_clipboard. The
// SetShow calls need the columns bound there, and the bar is built on the finished adapter.
TKvBillsView::TKvBillsView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
{
    CreateGrid();
    SetupEditors();
    ConnectGrid();
    DescribeEditSteps();
    AttachContextMenu();
    SetShowEnglish(GetConfigInfo().GetUseEnglish());
    SetShowComparison(HasComparisonSource(Project()));

    m_bar = new ExpressionBar(*m_adapter, frame.Commands().Action(u"actnShowExprsDlg"), this);
    new BillsWatcher(
        Project(), [this] { m_bar->FollowCell(); }, m_bar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid, 1);
    setFocusProxy(m_grid);
}

TKvBillsView::~TKvBillsView()
{
    // First, since it would store its text on losing the focus.
    delete m_bar;
}

void TKvBillsView::CreateGrid()
{
    m_grid = new TWQGrid(this);
    m_grid->setObjectName(u"zgBills"_s);
    m_grid->SetFixedColCount(1);
    m_grid->SetFixedRowCount(kTitleRows);

    m_adapter = new BillsAdapter(this);
    m_adapter->SetOption(aoAutoInsert, false);
    // With fixed rows the options are cut down to editing and the tree options are emptied, so
    // cells can be changed but the structure cannot be altered from the grid.
    if (HasFixedRows(Project())) {
        m_adapter->SetOptions(aoAllowEdit);
        m_adapter->SetTreeOptions({});
    }
    m_adapter->Bind(*m_grid, BillsColumns(Project()));
    m_adapter->SetIDTree(&Project().BillsTree());
    // BillsClipboard dereferences the adapter's grid in its constructor, so Bind has to come
    // before it. It makes itself a child of the adapter and is deleted along with it.
    m_clipboard = new BillsClipboard(Project(), *m_adapter);
}

// One combo box per field is made up front and lent to whichever cell of that column is edited.
// Units accept new text and add it to the list. Interim types are limited to the list, whose empty
// last entry lets the user clear the cell.
void TKvBillsView::SetupEditors()
{
    auto* units = new TWqComboBox(m_grid);
    units->addItems(GetConfigInfo().GetUnitList());
    units->SetAutoAddNewText(true);
    auto* interimTypes = new TWqComboBox(m_grid);
    interimTypes->setEditable(false);
    interimTypes->addItems({u"材料"_s, u"工程设备"_s, u"专业工程"_s, QString()});

    // For other fields control is left as the grid passed it.
    m_grid->OnGetCellEditor = [this, units, interimTypes](QPoint cell, QWidget*& control) {
        const QString field = m_adapter->FieldNameAtGridCol(cell.x());
        if (field == u"Units")
            control = units;
        else if (field == u"InterimType")
            control = interimTypes;
    };
}

void TKvBillsView::ConnectGrid()
{
    // A row without a bill refuses editing, and the null test keeps MayEditBillCell from being
    // given one.
    m_grid->OnCellCanEdit = [this](QPoint cell, bool& allow) {
        const TKvBillsItem* bill = BillAtRow(cell.y());
        allow = bill && MayEditBillCell(*bill, m_adapter->FieldNameAtGridCol(cell.x()));
    };
    // The cell's own editor is closed before the formula dialog opens. A blank amount starts with
    // the last invalid expression behind an equals sign, so the user can correct it instead of
    // typing it again.
    m_grid->OnCellButtonClick = [this](QPoint cell) {
        m_grid->SetEditing(false);
        EditFormulaOfCell(cell, u'=' + Project().BillsModule().LastInvalidExpression());
    };
    m_grid->OnCellGetColor = [this](QPoint cell, QColor& color) { ColorCell(cell, color); };
    m_grid->OnShowHint = [this](QPoint cell, GridHint& hint) { FillHint(cell, hint); };
    // Setting the key to 0 tells the grid that it has been dealt with. Keys with a modifier are
    // not looked at here.
    m_grid->OnKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        if (modifiers == Qt::NoModifier && HandleKey(key))
            key = 0;
    };
    // Alt with a left click sets a bookmark, but not on the titles or on rows without a bill.
    m_grid->OnMouseDown = [this](const QMouseEvent& event) {
        if (event.button() == Qt::LeftButton && event.modifiers() == Qt::AltModifier &&
            BillAtRow(m_grid->MouseToCell(event.pos()).y()))
            Frame().Commands().Run(u"actnSetBookmark");
    };
}

void TKvBillsView::DescribeEditSteps()
{
    auto* steps = new EditSteps(m_grid);
    steps->insert = u"新建节点"_s;
    steps->moveUp = u"上移节点"_s;
    steps->moveDown = u"下移节点"_s;
    steps->upLevel = u"升级节点"_s;
    steps->downLevel = u"降级节点"_s;
    steps->canCutOrPaste = [this] { return m_clipboard->AllowsChange(); };
    // An empty result means the user declined and nothing is deleted; otherwise the text names the
    // step. Both selection ends are inclusive: with two title rows, grid rows 4 to 6 become bills
    // 2 to 4, and the caption is made for 4 - 2 + 1 = 3 bills.
    steps->beforeDelete = [this]() -> std::optional<QString> {
        const int first = m_grid->GetSelTop() - m_grid->FixedRowCount();
        const int last = m_grid->GetSelBottom() - m_grid->FixedRowCount();
        if (!Project().BillsData().ConfirmDeleteBills(first, last))
            return {};
        return DeleteBillsCaption(Project(), last - first + 1);
    };
}

void TKvBillsView::AttachContextMenu()
{
    // clang-format off
    const CommandIds items = {
        u"actnGridInsert", u"actnGridDelete", kSeparator,
        u"actnGridUpLevel", u"actnGridDownLevel", u"actnGridUpMove", u"actnGridDownMove", kSeparator,
        u"actnGridCut", u"actnGridCopy", u"actnCopyBills", u"actnGridPaste", u"actnGridRemapedPaste", kSeparator,
        u"actnShowExprsDlg", u"actnBuildLoan", u"actnCalcCurBill", u"actnRenumberCode", u"actnRenumberAllCode", kSeparator,
        u"actnClearCurRationsQuantity", u"actnClearEmptyRation", u"actnClearZeroBills", u"actnCreateRelateBill",
        u"actnRelateBill", u"actnShowBillsTemplate", u"actnSaveBillsTemplate", u"actnBatchReplaceBillsInfo", u"actnAutoIsQDYS", u"actnXXCur",
        kSeparator, u"actnSetBookmark"};
    // clang-format on
    CommandTable& commands = Frame().Commands();
    // The callback completes the menu for the current bill: it adds the submenus and disables or
    // removes what does not apply there.
    commands.AttachMenu(*m_grid, items, [this, &commands](QMenu& menu) {
        const int billId = Project().BillsData().GetCurrentBillID();
        // The submenu belongs to the menu and goes with it. Its place is given by the command it
        // is inserted before, so that command must be among the items above.
        const auto addSubMenu = [&](const QString& title, QStringView before, CommandIds ids) {
            auto* subMenu = new QMenu(title, &menu);
            commands.Fill(*subMenu, ids);
            return menu.insertMenu(commands.Action(before), subMenu);
        };
        addSubMenu(u"插入层次"_s, u"actnGridDelete",
                   {u"actnInsertBillAfter", u"actnInsertBillBefore", u"actnInsertBillChild"})
            ->setEnabled(!HasFixedRows(Project()));
        // The three submenus placed before actnSetBookmark appear in the order of these calls,
        // since each lands directly ahead of it. The separator added last therefore falls between
        // them and the bookmark.
        addSubMenu(u"块文件"_s, u"actnSetBookmark",
                   {u"actnImpBlock", u"actnExpBlock", u"actnExpBlockToLib", u"actnExpExcel", u"actnImpExcel",
                    u"actnUpdateExcel"})
            ->setEnabled(!TKvBillsData::IsFixedRootID(billId));
        addSubMenu(u"模板克隆"_s, u"actnSetBookmark",
                   {u"actnBatchExpBlocksToLib", u"actnCloneFromBlockLib", u"actnCloneToMem", u"actnCloneFromMem"});
        addSubMenu(u"算量数据更新对比"_s, u"actnSetBookmark", {u"actnUpdateFromXML_DQ", u"actnCompareFromXML_DQ"});
        menu.insertSeparator(commands.Action(u"actnSetBookmark"));
        if (TKvBillsData::IsFixedRootID(billId))
            DisableIn(menu, commands.Action(u"actnGridPaste"));
        // Loan interest is a budget's bill of its own, and the menu offers its settings there alone.
        if (billId != FixedBill::LoanInterest)
            menu.removeAction(commands.Action(u"actnBuildLoan"));
        return true;
    });
}

// Returns null for a row without a node and also for a node without a record, so callers may read
// the record of the bill they get.
TKvBillsItem* TKvBillsView::BillAtRow(int row) const
{
    auto* bill = m_adapter->NodeAtRow<TKvBillsItem>(row);
    return bill && bill->GetRecord() ? bill : nullptr;
}

// The first matching case wins. A bookmark beats the rest, so a bookmarked chapter shows its
// bookmark's shade, and a stray unit price is coloured as such before the check for zeros is
// reached. Where nothing matches, the grid's colour stands.
void TKvBillsView::ColorCell(QPoint cell, QColor& color) const
{
    const TKvBillsItem* bill = cell.x() >= m_grid->FixedColCount() ? BillAtRow(cell.y()) : nullptr;
    if (!bill)
        return;
    if (bill->Record().HaveBookmark())
        color = BookmarkShade(bill->Record().BookmarkColor());
    else if (!bill->Parent())
        color = m_grid->Color();
    else if (bill->ParentID() == FixedBill::Chapters)
        color = kChapterColor;
    else if (m_limitedPercent && m_adapter->FieldNameAtGridCol(cell.x()) == u"UnitPrice" &&
             StraysFromReferencePrice(*bill, *m_limitedPercent))
        color = kStrayPriceColor;
    else if ((m_showZeroQuantity && LacksQuantity(*bill)) || (m_showZeroUnitPrice && LacksUnitPrice(*bill)))
        color = kZeroColor;
}

void TKvBillsView::FillHint(QPoint cell, GridHint& hint) const
{
    // Hints are for the rows below the titles that hold no bill; elsewhere the hint stays as it
    // came.
    if (cell.y() < m_grid->FixedRowCount() || BillAtRow(cell.y()))
        return;
    const QString field = m_adapter->FieldNameAtGridCol(cell.x());
    hint.canShow = true;
    if (field == u"Quantity" || field == u"TotalPrice") {
        hint.text = u"直接输入工程量或金额数值或表达式，如：3.5*3200"_s;
        return;
    }
    hint.text = Project().IsBillsProject() ? u"要建立清单，可以：\n1-从清单范本选择清单，或\n"_s
                                           : u"要建立项目表，可以：\n1-从标准项目表选择清单，或\n"_s;
    hint.text += u"2-从EXCEL复制，再粘贴到Kovalt，或\n3-直接输入清单编号、名称等"_s;
}

// Returns true when the key has been used up, which makes the caller clear it.
bool TKvBillsView::HandleKey(int key)
{
    // Return adds a bill only at the end of the chapters; anywhere else it stays with the grid.
    // The editor is closed first so that the new bill is not added under an open edit.
    if (key == Qt::Key_Return && BillAtRow(m_grid->GetCurrentRow()) && IsAtEndOfChapters(Project())) {
        m_grid->SetEditing(false);
        AddBillAfterCurrent(Project());
        return true;
    }
    const CellRect range = m_grid->Selection().Range();
    // While a cell is being edited, Delete belongs to the editor.
    if (key != Qt::Key_Delete || m_grid->IsEditing())
        return false;
    // Whole rows are bills: the key deletes them as 编辑 → 删除 does, asking first. Cells only lose their texts.
    if (m_clipboard->IsWholeRows(range)) {
        Frame().Commands().Run(u"actnGridDelete");
        return true;
    }
    // A single cell is not handled here: the method returns false and the grid deals with the key.
    if (range.Width() > 1 || range.Height() > 1) {
        m_clipboard->ClearSelection();
        return true;
    }
    return false;
}

bool TKvBillsView::CanEditAmount() const
{
    const TKvBillsItem* bill = BillAtRow(m_grid->GetCurrentRow());
    return bill && MayEditBillCell(*bill, u"TotalPrice");
}

void TKvBillsView::EditAmountFormula()
{
    const int col = m_adapter->GridColOfField(u"TotalPrice");
    m_grid->SetCurrentCol(col);
    m_grid->setFocus();
    // The grid may not have moved to the amount column, and then the formula must not be opened on
    // whatever cell is current.
    if (m_grid->GetCurrentCol() == col)
        EditFormulaOfCell(m_grid->Selection().Current(), u"="_s);
}

void TKvBillsView::EditFormulaOfCell(QPoint cell, const QString& textIfBlank)
{
    const TKvBillsItem* bill = BillAtRow(cell.y());
    if (!bill || !MayEditBillCell(*bill, u"TotalPrice"))
        return;
    const QString present = m_grid->GetCellText(cell, CellText::Value).trimmed();
    // A value that reads as 0 counts as blank, so a cell showing 0.00 opens with textIfBlank,
    // while 3200 opens with its own figure.
    const bool isBlank = present.isEmpty() || TryStrToFloat(present) == 0;
    // Without a result from the dialog the cell keeps its value.
    if (const auto text = EditBaseExpression(Frame(), isBlank ? textIfBlank : present, bill->ID()))
        m_grid->GetCellAt(cell).SetValueText(*text);
}

void TKvBillsView::CopyWholeRows()
{
    m_clipboard->CopyWholeRows();
}

std::optional<BillsBlockRange> TKvBillsView::SelectBlockRows()
{
    return m_clipboard->SelectBlockRows();
}

void TKvBillsView::LoadBillsFromFile()
{
    m_clipboard->LoadFromFile();
}

void TKvBillsView::LocateBill(int id)
{
    TKvBillsItem* bill = Project().BillsTree().FindItem(id);
    if (!bill)
        return;
    if (!bill->Visible())
        bill->Parent()->SetExpanded(true);
    // The row is asked for after the parent is expanded, since expanding shifts the rows below it.
    // The column stays where the cursor was.
    const QPoint cell(m_grid->GetCurrentCol(), m_adapter->RowOfNode(bill));
    m_grid->Selection().SetCurrent(cell);
    bill->MakeCurrent();
    m_grid->MakeCellVisible(cell);
}

void TKvBillsView::ShowChapter(int id)
{
    if (TKvBillsItem* bill = Project().BillsTree().FindItem(id)) {
        bill->SetExpanded(true);
        const int row = m_adapter->RowOfNode(bill);
        m_grid->Selection().SelectRows(row, row);
        // Makes the chapter the top row of the grid, so that the bills just expanded show below
        // it.
        m_grid->SetTopLeft({m_grid->FixedColCount(), row});
    }
    // The grid gets the focus even when the id is unknown.
    m_grid->setFocus();
}

void TKvBillsView::ExpandToLevel(int level)
{
    m_grid->SetEditing(false);
    Project().BillsTree().ExpandToLevel(level);
    const TKvBillsItem* shown = Project().BillsData().GetCurrentBill();
    // Folding the tree may have hidden the current bill. The climb stops at the nearest ancestor
    // still shown: if the bill and its parent are hidden, two steps lead to the grandparent.
    // Locating the hidden bill itself would expand its parent again and undo the folding.
    while (shown && !shown->Visible())
        shown = shown->Parent();
    LocateBill(TKvBillsItem::IdOf(shown));
    HidePriceLimitColumns();
    m_grid->setFocus();
}

void TKvBillsView::SetShowZeroQuantity(bool show)
{
    // ColorCell reads the flag while painting, so the grid has to be repainted for the change to
    // show.
    m_showZeroQuantity = show;
    m_grid->InvalidateAll();
}

void TKvBillsView::SetShowZeroUnitPrice(bool show)
{
    m_showZeroUnitPrice = show;
    m_grid->InvalidateAll();
}

void TKvBillsView::SetShowLimitedPrice(bool show)
{
    // The percentage is copied here and serves as the switch for the colouring too: without a
    // value ColorCell skips the price comparison. After the property changes, this must be called
    // again.
    m_limitedPercent = show ? std::optional(Project().Property().GetLimitedPercent()) : std::nullopt;
    (*m_adapter)[u"LimitedPrice"].SetVisible(show);
    m_grid->InvalidateAll();
}

void TKvBillsView::SetShowEnglish(bool show)
{
    // Both conditions are needed: outside a bills project the English columns stay hidden whatever
    // the setting says.
    for (const QStringView field : {u"EnglishName", u"EnglishUnits"})
        (*m_adapter)[field].SetVisible(show && Project().IsBillsProject());
}

void TKvBillsView::SetShowComparison(bool show)
{
    for (const QStringView field : {u"SourceQuantity", u"SourceUnitPrice", u"QuantityPercent", u"UnitPricePercent"})
        (*m_adapter)[field].SetVisible(show);
}

void TKvBillsView::HidePriceLimitColumns()
{
    for (const QStringView field : {u"StandardPrice", u"CapsPrice", u"LowerPrice"})
        (*m_adapter)[field].SetVisible(false);
}

void TKvBillsView::ApplyOptions()
{
    // The setting is read anew, so this can be called after the options have changed.
    SetShowEnglish(GetConfigInfo().GetUseEnglish());
    m_grid->InvalidateAll();
}

void TKvBillsView::showEvent(QShowEvent* event)
{
    ProjectView::showEvent(event);
    auto orphans = Project().BillsData().TakeOrphanBills();
    if (orphans.empty())
        return;
    // Once the window stands behind the notice.
    QTimer::singleShot(0, this,
                       [this, orphans = std::move(orphans)] { RunGuarded([&] { ShowOrphanBills(orphans, this); }); });
}

} // namespace kovalt
