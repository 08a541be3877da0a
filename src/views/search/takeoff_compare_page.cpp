/*
 * Compares a takeoff file chosen by the user with the project and lists the differences, coloured
 * by operation. CompareWithFile has the port collect the differences, and Fill turns them into
 * rows that the grid shows through its adapter. LocateCurrent leads from a row back to the project
 * window: to the bill first, then either to the bill's quantity column or on to the ration. The
 * rows are copies holding IDs, so a bill is looked up again each time and may be gone by then.
 */
#include "views/search/takeoff_compare_page.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/adapters/tree_adapter.h"
#include "data/dataset/record.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/takeoff/takeoff_port.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/search/result_list.h"
#include "platform/strings.h"
#include "views/bills/bills_view.h"
#include "views/common/project_frame.h"
#include "views/rations/sub_item_view.h"
#include "views/search/result_grid.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace kovalt {

// clang-format off
#define KOVALT_TAKEOFF_ROW_COLUMNS(COLUMN, TWINS) \
    COLUMN(BillID, Integer) COLUMN(RationID, Integer) COLUMN(Operate, WideString) COLUMN(Kind, WideString) \
    COLUMN(Code, WideString) COLUMN(Name, WideString) COLUMN(Quantity, WideString)
// clang-format on

/// One row of the comparison. A bill or ration that the file alone has leaves its ID null.
class TakeoffRow : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    // The accessors and the Col values used below, such as SetBillID and Col::RationID, come from
    // the column list above.
    KOVALT_RECORD_COLUMNS(KOVALT_TAKEOFF_ROW_COLUMNS)
};

namespace {

const QString kNoFileYet = u"请选择一个算量软件导出的XML文件"_s;
constexpr QColor kAddedColor(0, 0, 255);
constexpr QColor kDeletedColor(255, 96, 96);
/// The ration grid's column of the quantity.
constexpr int kRationQuantityColumn = 6;

// The field names are plain strings that have to match the columns of TakeoffRow; the compiler
// does not check them.
constexpr GridColumn kColumns[] = {
    {.field = "Operate", .title = u"操作", .width = 40, .align = Qt::AlignHCenter},
    {.field = "Kind", .title = u"类别", .width = 40, .align = Qt::AlignHCenter},
    {.field = "Code", .title = u"编号", .width = 80},
    {.field = "Name", .title = u"名称", .width = 120},
    {.field = "Quantity", .title = u"对比结果", .width = 160},
};

void Fill(TakeoffRow& row, const TakeoffDifference& difference)
{
    // An absent ID is left unset rather than written as 0, because LocateCurrent tells the cases
    // apart with IsNull.
    if (difference.billId)
        row.SetBillID(*difference.billId);
    if (difference.rationId)
        row.SetRationID(*difference.rationId);
    row.SetOperate(difference.operate);
    row.SetKind(difference.kind);
    row.SetCode(difference.code);
    row.SetName(difference.name);
    row.SetQuantity(difference.quantity);
}

/// The field of the quantity that the text of a bill's row names first.
QStringView QuantityField(const QString& quantity)
{
    // The order of these tests decides, not the position in the text: one with both 设一 and 设二
    // gives DesignQuantity. The plain 数量 comes last, so that it does not win over the two more
    // specific names.
    if (quantity.contains(u"设一"))
        return u"DesignQuantity";
    if (quantity.contains(u"设二"))
        return u"DesignQuantity2";
    if (quantity.contains(u"数量"))
        return u"Quantity";
    return {};
}

} // namespace

TakeoffComparePage::TakeoffComparePage(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_rows(std::make_unique<ResultList<TakeoffRow>>())
    , m_fileName(new QLineEdit(kNoFileYet))
{
    m_fileName->setObjectName(u"takeoffFile"_s);
    m_fileName->setReadOnly(true);
    TWQGrid* grid = NewResultGrid(u"takeoffDifferences", [this] { LocateCurrent(); });
    // The adapter gets a pointer to the view inside m_rows. m_rows is declared before m_list and
    // so is destroyed after it.
    m_list = std::make_unique<TlmGridDBA>(*grid, kColumns, &m_rows->View());
    SetUpResultList(*m_list);
    grid->OnCellGetFont = [this](QPoint cell, CellFont& font) {
        const TakeoffRow* row = m_list->RecordAtRow<TakeoffRow>(cell.y());
        // A grid row without a record, or with another operation, keeps its usual colour.
        if (row && row->Operate() == u"增加")
            font.color = kAddedColor;
        else if (row && row->Operate() == u"删除")
            font.color = kDeletedColor;
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_fileName);
    layout->addWidget(grid, 1);
}

// Defined here, where TakeoffRow and the list types are complete; the header only declares them,
// and unique_ptr needs the full type to delete.
TakeoffComparePage::~TakeoffComparePage() = default;

void TakeoffComparePage::CompareWithFile()
{
    const std::optional<FileChoice> file =
        ChooseFileToOpen({.title = u"算量对比"_s, .filter = u"算量对比XML文件(*.XML)|*.XML"_s});
    // Cancelling returns before the file name or the rows are touched.
    if (!file)
        return;
    const QString& path = file->paths.front();
    m_fileName->setText(path);
    TtzslXMLPort port;
    port.SetProject(Project());
    port.SetFileName(path);
    std::vector<TakeoffDifference> differences;
    port.CompareWithFile(differences);
    m_rows->Assign(differences, Fill);
}

void TakeoffComparePage::LocateCurrent()
{
    const TakeoffRow* row = m_rows->View().CurrentRecord();
    if (!row)
        return;
    // A row without a bill ID and one whose bill is no longer in the tree both end in the same
    // hint.
    TKvBillsItem* bill = row->IsNull(TakeoffRow::Col::BillID) ? nullptr : Project().BillsTree().FindItem(row->BillID());
    if (!bill) {
        ShowHintMessage(u"清单已被删除，无法定位。"_s);
        return;
    }
    bill->SetExpanded(true);
    Frame().LocateBill(bill->ID());
    const QString kind = row->Kind();
    if (kind == u"分项" || kind == u"清单") {
        FocusBillColumn(row->Quantity());
        return;
    }
    if (kind != u"定额")
        return;
    // The bill has been located above already, which is what the hint tells the user.
    if (row->IsNull(TakeoffRow::Col::RationID)) {
        ShowHintMessage(u"定额已被删除，无法定位。当前定位到删除前所在的清单。"_s);
        return;
    }
    Frame().LocateRation(row->RationID());
    if (TKvBillsView* bills = Frame().View<TKvBillsView>())
        bills->Grid().SetCurrentCol(1);
    Frame().ShowBillsLowerPage(BillsLowerPage::Rations);
    // The ration's row is located before this, so only the column and the focus remain to be set,
    // and only if the view exists.
    if (TKvBillsSubItemView* rows = Frame().View<TKvBillsSubItemView>()) {
        rows->zgRations().SetCurrentCol(kRationQuantityColumn);
        rows->zgRations().setFocus();
    }
}

void TakeoffComparePage::FocusBillColumn(const QString& quantity)
{
    TKvBillsView* bills = Frame().View<TKvBillsView>();
    if (!bills)
        return;
    const QStringView field = QuantityField(quantity);
    const int column = field.isEmpty() ? -1 : bills->Adapter().GridColOfField(field);
    // Column 1 is the fallback, both when the text names no known quantity and when the grid has
    // no column for the field.
    bills->Grid().SetCurrentCol(column >= 0 ? column : 1);
    bills->Grid().setFocus();
}

} // namespace kovalt
