/*
 * Runs the dialog in which the user picks the bills that take a share of one apportionment bill,
 * the basis for sharing and the percentages. The choices live in m_run: the grids hold no data of
 * their own but ask it for the text of a cell and hand it what was entered. After a change to the
 * selection or the basis, ShowAccepters fits the right grid to the new list and redraws both.
 * Confirm hands over to m_run when the user accepts.
 */
#include "views/apportionment/perform_ft_form.h"

#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>

namespace kovalt {
namespace {

// The values are used as grid columns and must keep the order of kBillColumns below.
enum BillColumn { kTickCol, kCodeCol, kNameCol, kUnitsCol, kQuantityCol, kUnitPriceCol, kTotalCol, kLockedCol };
constexpr PlainColumn kBillColumns[] = {
    {u"选择", 36},
    {u"清单编号", 122},
    {u"名称", 170},
    {u"单位", 50},
    {u"工程量", 80, Qt::AlignRight},
    {u"综合单价", 80, Qt::AlignRight},
    {u"金额", 100, Qt::AlignRight},
    {u"锁定", 40},
};

// Same rule as for the bills: one value for each entry of kAccepterColumns, in its order.
enum AccepterColumn { kAccepterCodeCol, kAccepterNameCol, kPercentCol };
constexpr PlainColumn kAccepterColumns[] = {{u"清单编号", 110}, {u"名称", 150}, {u"分摊比例(%)", 80, Qt::AlignRight}};

// The position of a caption is its button's id and is cast to ApportionBasis, so the order must
// match that enum.
constexpr QStringView kBasisCaptions[] = {u"按清单金额分摊", u"按混凝土用量分摊", u"自定义分摊比例"};
// Below so many rows a tick is quick enough to need no hourglass.
constexpr int kRowsWithoutWaiting = 100;

QString Money(Currency value)
{
    // Groups thousands and shows at most two decimals without trailing zeros: 1234.5 reads
    // 1,234.5.
    return FormatFloat(u"#,##0.##", value);
}

QString NonZero(Extended value)
{
    return value == 0 ? QString() : FloatToStr(value);
}

} // namespace

TKvPerformFTForm::TKvPerformFTForm(TKvProject& project, int ftBillId, QWidget* parent)
    : QDialog(parent)
    , m_run(project, ftBillId)
    , m_bills(new TWQGrid)
    , m_accepters(new TWQGrid)
{
    setWindowTitle(u"执行分摊"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* item = new QLabel(m_run.FTBill().Name());
    item->setObjectName(u"lbFTItem"_s);
    // Plain text, so that a bill name containing markup is shown as it was typed.
    item->setTextFormat(Qt::PlainText);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"分摊到"_s));
    head->addWidget(item, 1);

    // Both grids must be set up before ShowAccepters below, which counts on their fixed rows and
    // handlers.
    SetUpBillsGrid();
    SetUpAccepterGrid();
    auto* grids = new QSplitter;
    grids->setChildrenCollapsible(false);
    grids->addWidget(m_bills);
    grids->addWidget(m_accepters);
    grids->setStretchFactor(0, 1);
    grids->setSizes({720, 340});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(CreateBasisGroup());
    layout->addWidget(grids, 1);
    // Confirm returns no result, so the handler answers true whenever it comes back.
    layout->addWidget(CreateOkCancel(*this, [this] {
        Confirm();
        return true;
    }));
    resize(1100, 600);
    ShowAccepters();
    m_bills->setFocus();
}

QWidget* TKvPerformFTForm::CreateBasisGroup()
{
    auto* group = new QGroupBox(u"分摊方式"_s);
    auto* row = new QHBoxLayout(group);
    m_basis = new QButtonGroup(this);
    int id = 0;
    for (const QStringView caption : kBasisCaptions) {
        auto* button = new QRadioButton(caption.toString());
        // Explicit ids from 0 up; without them Qt would give out negative ones, which do not fit
        // the enum.
        m_basis->addButton(button, id++);
        row->addWidget(button);
    }
    row->addStretch();
    // The run decides which basis is set at the start. Checking a button in code does not emit
    // idClicked, so neither this nor ChooseBasis sets off another change.
    m_basis->button(static_cast<int>(m_run.Basis()))->setChecked(true);
    connect(m_basis, &QButtonGroup::idClicked, this,
            [this](int basis) { RunGuarded([&] { ChooseBasis(static_cast<ApportionBasis>(basis)); }); });
    return group;
}

void TKvPerformFTForm::SetUpBillsGrid()
{
    TWQGrid& grid = *m_bills;
    grid.setObjectName(u"zgBills"_s);
    SetUpPlainGrid(grid, kBillColumns);
    StretchColumn(grid, kNameCol);
    grid.CellClasses().SetColCellClass(kTickCol, kCellClass<TickCell>);
    grid.CellClasses().SetColCellClass(kLockedCol, kCellClass<TWqCheckBoxCell>);
    // One row for each node of the bills tree. The count is set once, as the dialog itself adds no
    // bills.
    grid.SetRowCount(grid.FixedRowCount() + m_run.Project().BillsTree().Count());

    grid.OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        const TKvBillsItem* bill = BillAt(cell.y());
        // Fixed rows have no bill and keep the text that they have.
        if (!bill)
            return;
        const TKvBillsRecord& record = bill->Record();
        switch (cell.x()) {
        case kTickCol:
            text = BoolToCellText(m_run.IsSelected(*bill));
            break;
        case kCodeCol:
            // Two spaces for each level show the tree in a flat grid: level 2 is indented by four.
            text = QString(bill->Level() * 2, u' ') + bill->GetCode();
            break;
        case kNameCol:
            text = bill->GetName();
            break;
        case kUnitsCol:
            text = record.Units();
            break;
        case kQuantityCol:
            text = NonZero(record.Quantity());
            break;
        case kUnitPriceCol:
            // An empty cell for a zero price, as for the quantity; the total below is shown even
            // when it is zero.
            text = record.UnitPrice() == Currency{} ? QString() : Money(record.UnitPrice());
            break;
        case kTotalCol:
            text = Money(record.TotalPrice());
            break;
        case kLockedCol:
            text = BoolToCellText(m_run.IsLocked(*bill));
            break;
        default:
            break;
        }
    };
    grid.OnCellGetFont = [this](QPoint cell, CellFont& font) {
        // Bills without a parent, the top of the tree, are set in bold.
        if (const TKvBillsItem* bill = BillAt(cell.y()); bill && !bill->Parent())
            font.font.setBold(true);
    };
    grid.OnCellCanEdit = [this](QPoint cell, bool& allow) {
        const TKvBillsItem* bill = BillAt(cell.y());
        // The tick is the one editable column, and m_run decides which bills may be chosen. The
        // setter below can therefore take any text it gets as a tick.
        allow = cell.x() == kTickCol && bill && m_run.CanSelect(*bill);
    };
    grid.OnSetCellText = [this](QPoint cell, QString& text) {
        if (const TKvBillsItem* bill = BillAt(cell.y()))
            Tick(bill->ID(), CellTextToBool(text));
    };
}

void TKvPerformFTForm::SetUpAccepterGrid()
{
    TWQGrid& grid = *m_accepters;
    grid.setObjectName(u"zgAccpetBills"_s);
    SetUpPlainGrid(grid, kAccepterColumns);
    StretchColumn(grid, kAccepterNameCol);
    grid.OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        const auto index = AccepterAt(cell.y());
        if (!index)
            return;
        const AcceptingBill& row = m_run.Accepters()[*index];
        switch (cell.x()) {
        case kAccepterCodeCol:
            text = m_run.CodeOf(row);
            break;
        case kAccepterNameCol:
            text = m_run.NameOf(row);
            break;
        case kPercentCol:
            text = NonZero(m_run.PercentOf(row));
            break;
        default:
            break;
        }
    };
    // AccepterAt is tested for having a value, so the first row, index 0, counts as well.
    grid.OnCellCanEdit = [this](QPoint cell, bool& allow) { allow = cell.x() == kPercentCol && AccepterAt(cell.y()); };
    grid.OnSetCellText = [this](QPoint cell, QString& text) {
        // A row that no longer exists is ignored silently; the hint appears when m_run refuses the
        // text for an existing one.
        if (const auto index = AccepterAt(cell.y()); index && !m_run.SetPercent(*index, text))
            ShowHintMessage(u"分摊比例必须是数值！"_s);
        // Redraws all rows, so that after a refused entry the cell shows the percentage that m_run
        // holds.
        m_accepters->InvalidateAll();
    };

    auto* menu = new QMenu(this);
    menu->addAction(u"定位到"_s, this, [this] { RunGuarded([this] { LocateAccepter(); }); });
    menu->addAction(u"删除"_s, this, [this] {
        RunGuarded([this] {
            // Both menu commands work on the current row and not on the one under the pointer.
            // Without a valid row nothing happens.
            if (const auto index = AccepterAt(m_accepters->GetCurrentRow())) {
                m_run.RemoveAccepter(*index);
                // Removing shifts the later rows up, so the row count has to be set anew at once.
                ShowAccepters();
            }
        });
    });
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the grid and must be turned into screen coordinates
    // for the menu.
    connect(&grid, &QWidget::customContextMenuRequested, menu,
            [this, menu](QPoint at) { menu->popup(m_accepters->mapToGlobal(at)); });
}

// Turns a grid row into a bill; null for the fixed rows and beyond the end. With one fixed row,
// grid row 3 is node 2.
const TKvBillsItem* TKvPerformFTForm::BillAt(int row) const
{
    const int index = row - m_bills->FixedRowCount();
    const TKvBillsTree& tree = m_run.Project().BillsTree();
    return index >= 0 && index < tree.Count() ? tree.GetNode(index) : nullptr;
}

std::optional<int> TKvPerformFTForm::AccepterAt(int row) const
{
    const int index = row - m_accepters->FixedRowCount();
    // The list changes with ticks, removals and the basis, so the index is checked against its
    // present size and should not be kept across such a change.
    return index >= 0 && index < std::ssize(m_run.Accepters()) ? std::optional(index) : std::nullopt;
}

void TKvPerformFTForm::Tick(int billId, bool ticked)
{
    const TKvBillsItem* bill = m_run.Project().BillsTree().FindItem(billId);
    if (!bill)
        return;
    // Empty for a small branch; once filled, the hourglass stays until the function ends and so
    // covers the redrawing too. A bill with 100 descendants gets none, one with 101 does.
    std::optional<TKvWaitCursor> wait;
    if (bill->DescendantCount() > kRowsWithoutWaiting)
        wait.emplace();
    m_run.SetSelected(*bill, ticked);
    // Selecting may change the list of accepting bills, so the right grid is fitted again.
    ShowAccepters();
}

void TKvPerformFTForm::ChooseBasis(ApportionBasis basis)
{
    m_run.SetBasis(basis);
    if (QAbstractButton* button = m_basis->button(static_cast<int>(basis)))
        button->setChecked(true);
    ShowAccepters();
}

// Brings both grids in line with m_run; to be called after anything that changes the list of
// accepting bills.
void TKvPerformFTForm::ShowAccepters()
{
    const int current = m_accepters->GetCurrentRow();
    m_accepters->SetRowCount(m_accepters->FixedRowCount() + static_cast<int>(m_run.Accepters().size()));
    // Keeps the user's row if it still exists in the new list. When the list has become shorter
    // than that, the row is left to the grid.
    if (current < m_accepters->RowCount())
        m_accepters->SetCurrentRow(current);
    m_accepters->InvalidateAll();
    // The ticks on the left are read from the same run, so removing an accepter on the right can
    // change them too.
    m_bills->InvalidateAll();
}

void TKvPerformFTForm::LocateAccepter()
{
    const auto index = AccepterAt(m_accepters->GetCurrentRow());
    // An accepter holds just the id of its bill, which is looked up in the tree; if it is not
    // found, the left grid stays where it is.
    const TKvBillsItem* bill = index ? m_run.Project().BillsTree().FindItem(m_run.Accepters()[*index].billId) : nullptr;
    if (!bill)
        return;
    // The reverse of BillAt: the bill's place in the flat tree plus the fixed rows.
    const int row = m_bills->FixedRowCount() + bill->FlatIndex();
    m_bills->SetCurrentRow(row);
    m_bills->MakeCellVisible({kCodeCol, row});
}

void TKvPerformFTForm::Confirm()
{
    // Editing ends in both grids first, so that no cell editor is open while the run is carried
    // out.
    m_bills->SetEditing(false);
    m_accepters->SetEditing(false);
    const TKvWaitCursor wait;
    m_run.Confirm();
}

// Blocks until the dialog is closed. The form and its run live on the stack, so choices that were
// not confirmed go with them; cancelling gives false.
bool ShowPerformFTForm(TKvProject& project, int ftBillId, QWidget* parent)
{
    TKvPerformFTForm form(project, ftBillId, parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace kovalt
