/*
 * Shows the bills that a scan reports in a dialog and, for a clean-up, lets the user delete,
 * ignore or locate them. ShowZeroBills builds the form, fills it and then decides whether to open
 * it; the constructor only sets up columns and buttons, so Fill has to run before exec. The rows
 * and m_billIds come from the same scan and must stay in step. Each row carries its bill ID in the
 * code column, and the buttons work from these IDs, not from the row texts.
 */
#include "views/bills/dialogs/zero_bills_form.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace kovalt {
namespace {

// Describes one list column. The field is looked up in the bills view, and the two flags hide the
// column by kind of project: Quantity shows in a bills project and not in a budget, DesignQuantity
// the other way round. A project of neither kind shows every column.
struct ZeroColumn
{
    QStringView field;
    QStringView title;
    int width;
    Qt::Alignment align = Qt::AlignLeft;
    bool inBills = true;
    bool inBudget = true;
};

// Must stay the index of "Code" in kColumns. The cells of this column also hold the bill ID under
// Qt::UserRole.
constexpr int kCodeCol = 0;
constexpr ZeroColumn kColumns[] = {
    {u"Code", u"编号", 90},
    {u"B_Code", u"清单子目号", 90, Qt::AlignLeft, false, false},
    {u"Name", u"名称", 240},
    {u"Units", u"单位", 50},
    {u"Quantity", u"数量", 70, Qt::AlignRight, true, false},
    {u"DesignQuantity", u"设计数量1", 75, Qt::AlignRight, false, true},
    {u"UnitPrice", u"单价", 70, Qt::AlignRight, true, false},
    {u"DesignPrice", u"经济指标", 70, Qt::AlignRight, false, true},
    {u"TotalPrice", u"金额", 80, Qt::AlignRight},
};

const QString kBillsHint = u"①编号为空的(项目节号、清单子目号皆为空)清单项忽略。\n②不是最底层的清单项忽略。\n"
                           u"③套有定额或数量单价类的清单项忽略。\n④单位为“总额”的清单项忽略。\n\n双击可定位清单项。"_s;
const QString kBudgetHint = u"①编号为空的(项目节号、分项子目号皆为空)分项忽略。\n②不是最底层的分项项忽略。\n"
                            u"③套有定额或数量单价类的分项项忽略。\n④单位为“总额”的分项项忽略。\n\n双击可定位分项。"_s;

class TZeroBillsForm : public QDialog
{
public:
    TZeroBillsForm(TKvProject& project, ZeroBillsScan scan, std::function<void(int)> locate, QWidget* parent);

    /// Scans again; false when nothing is listed.
    bool Fill();

private:
    void SetUpList();
    void AddButtons(QDialogButtonBox& buttons);
    void ClearAll();
    void IgnoreSelected();
    void LocateCurrent();
    void ShowWhetherEmpty();

    TKvProject& m_project;
    ZeroBillsScan m_scan;
    std::function<void(int)> m_locate;
    QTreeWidget* m_list = new QTreeWidget;
    QLabel* m_empty = new QLabel;
    std::vector<int> m_billIds;
};

TZeroBillsForm::TZeroBillsForm(TKvProject& project, ZeroBillsScan scan, std::function<void(int)> locate,
                               QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_scan(scan)
    , m_locate(std::move(locate))
{
    const QString caption = scan == ZeroBillsScan::Check ? u"检查数量为0的%1"_s : u"清理数量和单价为0的%1"_s;
    setWindowTitle(caption.arg(project.GetItemCaption()));
    const QString none = scan == ZeroBillsScan::Check ? u"没有数量为0的%1。"_s : u"没有数量、单价和金额都为0的%1。"_s;
    m_empty->setText(none.arg(project.GetItemCaption()));
    SetUpList();
    auto* buttons = new QDialogButtonBox;
    AddButtons(*buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty);
    layout->addWidget(buttons);
    resize(760, 440);
}

void TZeroBillsForm::SetUpList()
{
    m_list->setColumnCount(std::size(kColumns));
    // col is raised only in the last call of the body, so a statement that needs the index of this
    // column has to come before it.
    for (int col = 0; const ZeroColumn& column : kColumns) {
        const bool shown = m_project.IsBillsProject() ? column.inBills
                           : m_project.IsBudgetType() ? column.inBudget
                                                      : true;
        m_list->headerItem()->setText(col, column.title.toString());
        m_list->setColumnWidth(col, column.width);
        m_list->setColumnHidden(col++, !shown);
    }
    if (m_project.IsBillsProject() || m_project.IsBudgetType())
        m_list->headerItem()->setText(kCodeCol, m_project.IsBillsProject() ? u"清单编号"_s : u"分项编号"_s);
    m_list->headerItem()->setToolTip(kCodeCol, m_project.IsBillsProject() ? kBillsHint : kBudgetHint);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);
    m_list->header()->setStretchLastSection(false);
    // Section 2 is the name, counted in kColumns, and it takes the spare width. It has to follow
    // if the columns are put in another order.
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    if (m_scan == ZeroBillsScan::CleanUp)
        connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { LocateCurrent(); }); });
}

void TZeroBillsForm::AddButtons(QDialogButtonBox& buttons)
{
    if (m_scan == ZeroBillsScan::CleanUp) {
        OnClick(buttons.addButton(u"全部清理(&R)"_s, QDialogButtonBox::ActionRole), [this] { ClearAll(); });
        OnClick(buttons.addButton(u"忽略选中项"_s, QDialogButtonBox::ActionRole), [this] { IgnoreSelected(); });
        if (m_locate)
            OnClick(buttons.addButton(u"定位(&L)"_s, QDialogButtonBox::ActionRole), [this] { LocateCurrent(); });
    }
    QPushButton* close = buttons.addButton(u"关闭(&C)"_s, QDialogButtonBox::RejectRole);
    // With the focus in the list, Enter closes the dialog and does not reach a button that changes
    // the bills.
    close->setDefault(true);
    connect(&buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TZeroBillsForm::Fill()
{
    m_list->clear();
    m_billIds = FindZeroBills(m_project, m_scan);
    const TlmDataView& view = m_project.BillsModule().lmvBills();
    for (const int id : m_billIds) {
        const TKvBillsItem* bill = m_project.BillsTree().FindItem(id);
        // The texts are read through the view by row, so the list shows numbers just as the view
        // formats them.
        const int row = view.IndexOf(&bill->Record());
        auto* item = new QTreeWidgetItem(m_list);
        for (int col = 0; const ZeroColumn& column : kColumns) {
            // A field that the view does not have leaves the cell empty. The alignment below is
            // still set, and col still moves on to the next column.
            if (const TlmViewColumn* shown = view.FindColumn(column.field))
                item->setText(col, view.GetCellDisplayText(row, shown->Index()));
            item->setTextAlignment(col++, column.align | Qt::AlignVCenter);
        }
        item->setData(kCodeCol, Qt::UserRole, id);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    ShowWhetherEmpty();
    return !m_billIds.empty();
}

// Deletes the listed bills after a question and closes the dialog. Ignored bills have left
// m_billIds by then, so they are kept. Nothing happens for an empty list or when the user says no.
void TZeroBillsForm::ClearAll()
{
    if (m_billIds.empty() || !AskYesNo(u"确定要全部清理这些显示的清单项吗？"_s))
        return;
    ClearZeroBills(m_project, m_billIds);
    m_billIds.clear();
    m_list->clear();
    accept();
}

void TZeroBillsForm::IgnoreSelected()
{
    std::vector<int> ignored;
    // selectedItems() returns a list of its own, so items can be deleted inside the loop. The ID
    // has to be read before the item goes, and the delete itself takes the row out of the tree.
    for (QTreeWidgetItem* item : m_list->selectedItems()) {
        ignored.push_back(item->data(kCodeCol, Qt::UserRole).toInt());
        delete item;
    }
    IgnoreZeroBills(m_project, ignored);
    // Keeps m_billIds equal to the rows that are left: with 4, 7 and 9 listed and 7 ignored, 4 and
    // 9 remain for a later ClearAll.
    std::erase_if(m_billIds, [&ignored](int id) { return std::ranges::count(ignored, id) > 0; });
    ShowWhetherEmpty();
}

void TZeroBillsForm::ShowWhetherEmpty()
{
    m_empty->setVisible(m_billIds.empty());
}

void TZeroBillsForm::LocateCurrent()
{
    // The callback is optional, and a double click gets here even when the locate button was left
    // out, so both the item and m_locate are tested.
    if (const QTreeWidgetItem* item = m_list->currentItem(); item && m_locate)
        m_locate(item->data(kCodeCol, Qt::UserRole).toInt());
}

} // namespace

bool ShowZeroBills(TKvProject& project, ZeroBillsScan scan, ShowWhen when, QWidget* parent,
                   std::function<void(int billId)> locate)
{
    TZeroBillsForm form(project, scan, std::move(locate), parent);
    // Taken before the user acts: a clean-up that then deletes every listed bill still returns
    // true.
    const bool found = form.Fill();
    if (scan == ZeroBillsScan::Check && found)
        ShowHintMessage(u"[%1]\n下列%2数量为0，不能导出数据文件，请打开项目检查。"_s.arg(
            project.BaseData().GetProjectName(), project.GetItemCaption()));
    // With ShowWhen::Found an empty scan opens no dialog. With Always the dialog opens and shows
    // the line that says nothing was found.
    if (found || when == ShowWhen::Always)
        form.exec();
    return found;
}

} // namespace kovalt
