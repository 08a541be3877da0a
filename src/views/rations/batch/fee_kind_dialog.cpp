/*
 * Gives several rations another fee kind in one go. The constructor sets up the columns, copies
 * the display texts of the project's ration view into a tree and loads the fee kinds into the
 * combo box. Each tree item is paired with its ration's ID in m_rationIds, which TickAll and
 * accept walk instead of the tree. The project stays unchanged until accept collects the ticked
 * IDs and passes them to SetRationsFeeKind.
 */
#include "views/rations/batch/fee_kind_dialog.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/rations/editing/batch_fee_kinds.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace kovalt {
namespace {

struct RowColumn
{
    QStringView field;
    QStringView title;
    int width;
    Qt::Alignment align = Qt::AlignLeft;
};

constexpr int kTickCol = 0;
// Position in kColumns of the title with the %1 placeholder. SetUpRows picks the title by this
// index, so the two must move together.
constexpr int kUnitPriceCol = 7;
constexpr RowColumn kColumns[] = {
    {u"", u"选择", 40},
    {u"Code", u"定额编号", 80},
    {u"Name", u"定额名称", 160},
    {u"Unit", u"定额单位", 60},
    {u"Quantity", u"工程量", 70, Qt::AlignRight},
    {u"FeeKindName", u"取费类别", 95},
    {u"AdjustState", u"调整状态", 120},
    {u"UnitPrice", u"%1单价", 80, Qt::AlignRight},
    {u"BuildingUnitPrice", u"建安单价", 70, Qt::AlignRight},
    {u"BuildingFee", u"建安费", 80, Qt::AlignRight},
};
constexpr int kRowHeight = 30;

class TBatchRationDataForm : public QDialog
{
public:
    TBatchRationDataForm(TKvProject& project, QWidget* parent);

    void accept() override;

private:
    void SetUpRows();
    void FillRows();
    void TickAll(Qt::CheckState state);

    TKvProject& m_project;
    QTreeWidget* m_rows = new QTreeWidget;
    QComboBox* m_feeKinds = new QComboBox;
    QCheckBox* m_everywhere = new QCheckBox(u"本分段所有相同定额同步修改取费类别"_s);
    // The items are owned by m_rows; the number is the ID of the ration that the item shows.
    std::vector<std::pair<QTreeWidgetItem*, int>> m_rationIds;
};

TBatchRationDataForm::TBatchRationDataForm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setWindowTitle(u"批量修改定额取费类别"_s);
    SetUpRows();
    FillRows();
    // The code travels as item data, and accept reads it back with currentData, so the text serves
    // for display alone.
    for (const FeeKindEntry& kind : project.FeeRates().GetFeeKindList())
        m_feeKinds->addItem(kind.text, kind.code);

    auto* choice = new QHBoxLayout;
    AddButton(*choice, u"全选"_s, [this] { TickAll(Qt::Checked); });
    AddButton(*choice, u"清空"_s, [this] { TickAll(Qt::Unchecked); });
    choice->addSpacing(16);
    choice->addWidget(new QLabel(u"修改取费类别："_s));
    choice->addWidget(m_feeKinds, 1);
    choice->addSpacing(16);
    choice->addWidget(m_everywhere);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rows, 1);
    layout->addLayout(choice);
    layout->addWidget(CreateOkCancel(*this));
    resize(960, 480);
}

// The unit price title carries the unit of the current bill: with the unit m3 it reads m3单价.
// Without a current bill the placeholder is replaced by nothing and 单价 remains.
void TBatchRationDataForm::SetUpRows()
{
    const TKvBillsItem* bill = m_project.BillsData().GetCurrentBill();
    const QString units = bill ? bill->Record().Units() : QString();
    m_rows->setColumnCount(std::size(kColumns));
    for (int col = 0; const RowColumn& column : kColumns) {
        const QString title = col == kUnitPriceCol ? column.title.toString().arg(units) : column.title.toString();
        m_rows->headerItem()->setText(col, title);
        // The increment sits in the last use of col, so the title and the width go to the same
        // column.
        m_rows->setColumnWidth(col++, column.width);
    }
    m_rows->setRootIsDecorated(false);
    m_rows->setUniformRowHeights(true);
    m_rows->setStyleSheet(u"QTreeView::item { height: %1px; }"_s.arg(kRowHeight));
    m_rows->header()->setDefaultAlignment(Qt::AlignCenter);
    m_rows->header()->setStretchLastSection(false);
    // Column 2 is the ration name; it takes the width that the other columns leave.
    m_rows->header()->setSectionResizeMode(2, QHeaderView::Stretch);
}

// Rows follow the order of the view. Only the current ration starts ticked, so confirming at once
// changes that row alone unless m_everywhere is ticked too.
void TBatchRationDataForm::FillRows()
{
    TKvRationData& rations = m_project.RationData();
    const TKvRationData::View& view = rations.lmvRations();
    const int currentId = rations.CurrentRationID();
    for (int row = 0; row < view.RecordCount(); ++row) {
        const TKvRationRecord& ration = *view.GetRecord(row);
        auto* item = new QTreeWidgetItem(m_rows);
        for (int col = 0; const RowColumn& column : kColumns) {
            // A column that the view does not have keeps an empty cell but still gets its
            // alignment.
            if (const TlmViewColumn* shown = view.FindColumn(column.field))
                item->setText(col, view.GetCellDisplayText(row, shown->Index()));
            item->setTextAlignment(col++, column.align | Qt::AlignVCenter);
        }
        item->setCheckState(kTickCol, ration.ID() == currentId ? Qt::Checked : Qt::Unchecked);
        m_rationIds.emplace_back(item, ration.ID());
        if (ration.ID() == currentId)
            m_rows->setCurrentItem(item);
    }
}

void TBatchRationDataForm::TickAll(Qt::CheckState state)
{
    for (const auto& [item, id] : m_rationIds)
        item->setCheckState(kTickCol, state);
}

// With no row ticked, or with an empty combo box, whose index is -1, the dialog closes and leaves
// the project as it was. Otherwise m_everywhere decides whether the change stops at the ticked
// rows or reaches the rations of the same codes.
void TBatchRationDataForm::accept()
{
    std::vector<int> chosen;
    for (const auto& [item, id] : m_rationIds) {
        if (item->checkState(kTickCol) == Qt::Checked)
            chosen.push_back(id);
    }
    if (!chosen.empty() && m_feeKinds->currentIndex() >= 0)
        SetRationsFeeKind(m_project, chosen, m_feeKinds->currentData().toInt(),
                          m_everywhere->isChecked() ? FeeKindReach::SameCodeEverywhere : FeeKindReach::ChosenRows);
    QDialog::accept();
}

} // namespace

void ShowBatchFeeKindDialog(ProjectFrame& frame)
{
    TBatchRationDataForm form(frame.Project(), &frame.Widget());
    form.exec();
}

} // namespace kovalt
