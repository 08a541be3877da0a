/*
 * Shows the bills as a tree with a tick box on each row, and returns the ids of the ticked leaves.
 * The ticks live in m_ticked as a set of bill ids, not in the records: the grid reads its tick
 * column from the set and writes to it through Tick. SelectBills runs the dialog and hands over
 * the result.
 */
#include "views/rations/adjust/select_bills_dialog.h"

#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr QSize kStartSize(820, 540);
constexpr int kTickCol = 0;
constexpr auto kRight = Qt::AlignRight;

constexpr GridColumn kColumns[] = {
    {.field = "Ticked", .title = u"选择", .width = 40, .edit = TlmGridEditType::lgeCheckBox},
    {.field = "Code", .title = u"编号", .width = 170, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 250, .readOnly = true},
    {.field = "Units", .title = u"单位", .width = 56, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Quantity", .title = u"工程量", .width = 84, .align = kRight, .readOnly = true},
    {.field = "UnitPrice", .title = u"综合单价", .width = 84, .align = kRight, .readOnly = true},
    {.field = "TotalPrice", .title = u"金额", .width = 90, .align = kRight, .readOnly = true},
};

} // namespace

TSelectBillsFrm::TSelectBillsFrm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_grid(new TWQGrid)
    , m_view(&project.BillsModule().lmsBills())
{
    setWindowTitle(u"选择项目范围"_s);
    resize(kStartSize);
    SetUpGrid(project);

    QDialogButtonBox* buttons = CreateOkCancel(*this);
    const auto addTickButton = [&](const QString& caption, bool ticked) {
        // Both buttons act on the first node of the tree and leave the spreading to TickBranch.
        // Tick ignores a null node.
        connect(buttons->addButton(caption, QDialogButtonBox::ResetRole), &QPushButton::clicked, this,
                [this, ticked] { Tick(m_adapter.IDTree()->GetNode(0), ticked); });
    };
    addTickButton(u"全选"_s, true);
    addTickButton(u"清除"_s, false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
}

void TSelectBillsFrm::SetUpGrid(const TKvProject& project)
{
    // The two kinds of project keep quantity and price in different fields. The names chosen here
    // have to serve the view's formats and the grid's columns alike.
    const bool isBills = project.IsBillsProject();
    const QString quantity = isBills ? u"Quantity"_s : u"DesignQuantity"_s;
    const QString price = isBills ? u"UnitPrice"_s : u"DesignPrice"_s;
    m_view.ResetColumns();
    m_view.FindColumn(quantity)->SetDisplayFormat(u"0.000"_s);
    m_view.FindColumn(price)->SetDisplayFormat(u"0.00"_s);
    m_view.FindColumn(u"TotalPrice")->SetDisplayFormat(project.GetTotalPriceFormat());
    m_view.Open();

    m_grid->SetFixedColCount(0);
    m_adapter.Bind(*m_grid, kColumns);
    m_adapter[u"Code"].Title().SetCaption(isBills ? u"清单编号"_s : u"分项编号"_s);
    // The column is found by the field name it has in kColumns and only then pointed elsewhere:
    // outside a bills project the Quantity column reads DesignQuantity. After this line it should
    // not be looked up under a name that assumes otherwise.
    m_adapter[u"Quantity"].SetFieldName(quantity);
    m_adapter[u"UnitPrice"].SetFieldName(price);
    m_adapter.SetOptions(aoAllowEdit);
    m_adapter.SetTreeOptions({});
    m_adapter.SetExtendRowCount(0);
    m_adapter.SetTreeCellCol(m_adapter.GridColOfField(u"Code"));
    m_adapter.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_adapter.SetAutoExpand(true);
    m_adapter.SetDataView(&m_view);

    // Only the tick column is answered here, and only on rows that have a node.
    m_grid->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (const TlmIDTreeNode* bill = cell.x() == kTickCol ? m_adapter.NodeAtRow(cell.y()) : nullptr)
            text = BoolToCellText(m_ticked.contains(bill->ID()));
    };
    // The column needs no test, because all the others are read-only in kColumns.
    m_grid->OnSetCellText = [this](QPoint cell, QString& text) {
        Tick(m_adapter.NodeAtRow(cell.y()), CellTextToBool(text));
    };
}

void TSelectBillsFrm::Tick(const TlmIDTreeNode* bill, bool ticked)
{
    if (!bill)
        return;
    TickBranch(m_ticked, *bill, ticked);
    // One tick can change a whole branch, so repainting the clicked row alone would leave others
    // out of date.
    m_grid->InvalidateAll();
}

std::vector<int> TSelectBillsFrm::ChosenBills() const
{
    std::vector<int> ids;
    for (const TlmIDTreeNode* bill : m_adapter.IDTree()->Nodes()) {
        // A ticked parent is left out, as its leaves stand for it: with parent 5 and its leaves 6
        // and 7 ticked, the result is 6 and 7.
        if (!bill->HasChildren() && m_ticked.contains(bill->ID()))
            ids.push_back(bill->ID());
    }
    return ids;
}

std::vector<int> SelectBills(TKvProject& project, QWidget* parent)
{
    TSelectBillsFrm dialog(project, parent);
    // A cancelled dialog and one accepted without ticks give the same empty list, so callers can't
    // tell them apart.
    return dialog.exec() == QDialog::Accepted ? dialog.ChosenBills() : std::vector<int>();
}

} // namespace kovalt
