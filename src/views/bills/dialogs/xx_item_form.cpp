/*
 * Shows a summary over the branches of the current bill in a read-only grid that can be copied
 * with its titles. ShowXXSummary checks the bill's code, has the bills module build the summary
 * and then opens the form on the module's view. The leading columns are fixed, and each child of
 * the bill adds one group of three, so the column table is made anew for every form.
 */
#include "views/bills/dialogs/xx_item_form.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/grid/clipboard/grid_clipboard.h"
#include "controls/grid/grid.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>

#include <deque>

namespace kovalt {
namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The visible columns here span two title rows, because the branch columns beside them have a
// group title above their own.
constexpr GridColumn kFixedColumns[] = {
    {.field = "XXCode", .title = u"XXCode", .width = 80, .readOnly = true, .visible = false},
    {.field = "Code", .title = u"分项编号", .width = 100, .readOnly = true, .acrossRows = 2},
    {.field = "Name", .title = u"工程或费用名称", .width = 170, .readOnly = true, .acrossRows = 2},
    {.field = "Units", .title = u"单位", .width = 60, .align = Qt::AlignCenter, .readOnly = true, .acrossRows = 2},
    {.field = "SumQuantity", .title = u"总数量", .width = 100, .align = kRight, .readOnly = true, .acrossRows = 2},
    {.field = "SumTotalPrice",
     .title = u"总金额(元)",
     .width = 100,
     .align = kRight,
     .readOnly = true,
     .acrossRows = 2},
};

// The prefix is completed with the branch number, counted from 1, to give the field name.
struct BranchField
{
    const char* prefix;
    QStringView title;
};
constexpr BranchField kBranchFields[] = {
    {"DesignQuantity_", u"数量"}, {"TotalPrice_", u"金额(元)"}, {"DesignPrice_", u"技术经济指标"}};

class TKvXXItemForm : public QDialog
{
public:
    TKvXXItemForm(TKvProject& project, const TKvBillsItem& parent, QWidget* owner);

private:
    void DefineColumns(const TKvBillsItem& parent);
    void CopyAll();

    TWQGrid* m_grid = new TWQGrid;
    QLabel* m_hint = new QLabel;
    // The adapter keeps pointers into these.
    std::deque<QByteArray> m_fields;
    // A deque keeps its elements in place while it grows at the end. The columns hold a pointer to
    // each name and a view of each title, so neither list may move or drop them while the grid is
    // in use.
    std::deque<QString> m_titles;
    std::vector<GridColumn> m_columns;
};

TKvXXItemForm::TKvXXItemForm(TKvProject& project, const TKvBillsItem& parent, QWidget* owner)
    : QDialog(owner)
{
    setWindowTitle(u"汇总XX清单"_s);
    // The table has to be complete before the adapter receives it, since adding columns later
    // could move the vector's storage.
    DefineColumns(parent);
    m_grid->SetFixedColCount(0);
    (new TlmGridDBA(*m_grid, m_columns, &project.BillsModule().lmvXX()))->setParent(this);
    m_grid->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    // Any press in the grid clears the message left by the last copy.
    m_grid->OnMouseDown = [this](const QMouseEvent&) { m_hint->clear(); };

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_hint, 1);
    AddButton(*bottom, u"复制栏头和数据到剪贴板"_s, [this] { CopyAll(); });
    AddButton(*bottom, u"关闭"_s, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(1100, 560);
}

// For a second child named N the group is 2.N, the fields are DesignQuantity_2, TotalPrice_2 and
// DesignPrice_2, and the first title reads 2.N|数量. Only the first field of a group carries the
// span 3|1, which stretches the group title over all three. A bill without children leaves just
// the fixed columns.
void TKvXXItemForm::DefineColumns(const TKvBillsItem& parent)
{
    m_columns.assign(std::begin(kFixedColumns), std::end(kFixedColumns));
    for (int branch = 0; branch < parent.ChildCount(); ++branch) {
        const QString group = u"%1.%2"_s.arg(branch + 1).arg(parent.GetChild(branch)->GetName());
        for (const BranchField& field : kBranchFields) {
            const QByteArray& name = m_fields.emplace_back(QByteArray(field.prefix) + QByteArray::number(branch + 1));
            const QString& title = m_titles.emplace_back(group + u'|' + field.title.toString());
            m_columns.push_back({.field = name.constData(),
                                 .title = title,
                                 .width = 100,
                                 .align = kRight,
                                 .readOnly = true,
                                 .acrossCols = &field == std::begin(kBranchFields) ? u"3|1" : u""});
        }
    }
}

void TKvXXItemForm::CopyAll()
{
    m_hint->setText(u"正在复制,请稍候..."_s);
    const TKvWaitCursor wait;
    // The range begins behind the fixed rows, as CopyWithTitles is there to bring the titles
    // along.
    GetGridClipboard().CopyWithTitles(
        *m_grid, {m_grid->FixedColCount(), m_grid->FixedRowCount(), m_grid->ColCount(), m_grid->RowCount()});
    m_hint->setText(u"已复制完成！"_s);
}

} // namespace

void ShowXXSummary(TKvProject& project, QWidget* parent)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    if (!bill)
        return;
    // Only a summary code of exactly five characters is accepted; any other bill gets the hint,
    // and no summary is built.
    if (bill->GetCode().size() != 5 || !TKvBillsModule::IsSummaryCode(bill->GetCode()))
        return ShowHintMessage(u"当前选中项不是XX结点的父结点，请重新选择！"_s);
    const TKvWaitCursor wait;
    // Runs before the form is made, whose grid shows the module's lmvXX view.
    project.BillsModule().BuildCodeSummary(*bill);
    TKvXXItemForm form(project, *bill, parent);
    form.exec();
}

} // namespace kovalt
