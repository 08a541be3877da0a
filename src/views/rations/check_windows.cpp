/*
 * Lists rations that need attention in windows that stay open beside the main one and lead the
 * user to each of them. The base class keeps copies of the records in a table of its own, shown
 * through m_view and m_adapter, and calls the subclass's Fill and Locate. Follow must come before
 * anything that uses Frame, since it supplies the frame and then fills the list. The copies do not
 * follow later changes in the project, so the way back to it goes through the stored IDs.
 */
#include "views/rations/check_windows.h"

#include "data/history/operation_manager.h"
#include "data/provider/custom_provider.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/common/project_frame.h"
#include "views/resources/zero_price_check.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr QSize kStartSize(600, 380);

constexpr GridColumn kNullRationColumns[] = {
    {.field = "Code", .title = u"编号", .width = 140},
    {.field = "Name", .title = u"名称", .width = 300},
    {.field = "Unit", .title = u"单位", .width = 80, .align = Qt::AlignHCenter},
};
constexpr GridColumn kZeroQuantityColumns[] = {
    {.field = "Code", .title = u"编号", .width = 110},
    {.field = "Name", .title = u"名称", .width = 330},
    {.field = "Type", .title = u"数量单价类", .width = 80, .edit = TlmGridEditType::lgeCheckBox},
};

} // namespace

// Fill is left to Follow: a virtual call from here would not reach the subclass, and there is no
// frame yet.
RationListWindow::RationListWindow(const QString& explanation, std::span<const GridColumn> columns, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_grid(new TWQGrid)
    , m_buttons(new QDialogButtonBox)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kStartSize);

    OpenInMemory(m_rows);
    m_view.Open();
    m_grid->SetDefaultFixedColWidth(30);
    // No editing and no blank rows: the records are copies, so an entry would not reach the
    // project.
    m_adapter.SetOptions({});
    m_adapter.SetExtendRowCount(0);
    m_adapter.Bind(*m_grid, columns);
    m_adapter.SetDataView(&m_view);
    // The handler also receives double clicks. One that hits no record, such as below the last
    // row, is ignored.
    m_grid->OnMouseDown = [this](const QMouseEvent& event) {
        if (event.type() == QEvent::MouseButtonDblClick && RowAt(m_grid->MouseToCell(event.pos()).y()))
            LocateCurrent();
    };

    AddButton(u"定位"_s, [this] { LocateCurrent(); });
    m_buttons->addButton(u"关闭"_s, QDialogButtonBox::RejectRole);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* label = new QLabel(explanation);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_buttons);
}

void RationListWindow::AddButton(const QString& caption, std::function<void()> run)
{
    connect(m_buttons->addButton(caption, QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            [run = std::move(run)] { RunGuarded(run); });
}

void RationListWindow::Follow(ProjectFrame& frame)
{
    m_frame = &frame;
    // Follow may be called again for another frame, and the window must then no longer die with
    // the former project.
    disconnect(m_closing);
    // Deleted at once instead of closed: WA_DeleteOnClose would put the deletion off, and
    // finished, which opens the next check in TCheckNullRationForm, would be emitted for a project
    // that is going away.
    m_closing = connect(&frame.Project(), &TKvProject::AboutToClose, this, [this] { delete this; });
    Fill();
}

// Replaces the list with copies; an empty span clears it. Only the fields set here are filled, so
// a new grid column needs its field copied too. The ID and the bill's ID are there for Locate.
void RationListWindow::ShowRows(std::span<TKvRationRecord* const> rations)
{
    {
        const TlmCustomGridDBA::Update update(m_adapter);
        m_rows.DeleteAll();
        for (const TKvRationRecord* ration : rations) {
            m_rows.AddRecord([ration](TKvRationRecord& row) {
                row.SetID(ration->ID());
                row.SetBillsItemID(ration->BillsItemID());
                row.SetType(ration->Type());
                row.SetCode(ration->Code());
                row.SetName(ration->Name());
                row.SetUnit(ration->Unit());
            });
        }
    }
    m_view.First();
}

void RationListWindow::LocateCurrent()
{
    const TKvRationRecord* row = RowAt(m_grid->GetCurrentRow());
    if (!row)
        return;
    // The bill may have been deleted since the list was filled. The test keeps the promise to
    // Locate that it exists.
    if (Frame().Project().BillsTree().FindItem(row->BillsItemID()))
        Locate(*row);
    else
        ShowHintMessage(u"找不到对应清单。"_s);
}

TCheckNullRationForm::TCheckNullRationForm(QWidget* parent)
    : RationListWindow(u"检查到没有工料机的定额。双击定额或点“定位”可以定位至该定额。"_s, kNullRationColumns, parent)
{
    // However the user closes this window, the check for zero prices follows on the same frame.
    connect(this, &QDialog::finished, this, [this] { RunGuarded([this] { ShowZeroPriceCheck(Frame()); }); });
}

void TCheckNullRationForm::Fill()
{
    const TKvProject& project = Frame().Project();
    setWindowTitle(u"定额检查[%1]"_s.arg(project.BaseData().GetProjectName()));
    ShowRows(project.RationData().RationsWithoutResources());
}

// Falls back to the bill when the ration itself has been deleted since the list was filled.
void TCheckNullRationForm::Locate(const TKvRationRecord& row)
{
    if (Frame().Project().RationData().FindRation(row.ID()))
        Frame().LocateRation(row.ID());
    else
        Frame().LocateBill(row.BillsItemID());
}

TShowRationsZeroQuantityForm::TShowRationsZeroQuantityForm(QWidget* parent)
    : RationListWindow(u"下面是所有工程量为0的定额和数量单价类。双击定额或点“定位”可以定位至所属的清单项目。"_s,
                       kZeroQuantityColumns, parent)
{
    setWindowTitle(u"检查定额/数量单价工程量 = 0"_s);
    AddButton(u"清理"_s, [this] { DeleteListed(); });
    Grid().OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        // The last column is Type, shown as a check box: the text comes from IsItem instead of the
        // stored type. The column must therefore stay last in kZeroQuantityColumns.
        if (const TKvRationRecord* row = RowAt(cell.y()); row && cell.x() == Grid().ColCount() - 1)
            text = BoolToCellText(row->IsItem());
    };
}

void TShowRationsZeroQuantityForm::Fill()
{
    ShowRows(Frame().Project().RationData().RowsWithoutQuantity());
}

void TShowRationsZeroQuantityForm::Locate(const TKvRationRecord& row)
{
    Frame().LocateBill(row.BillsItemID());
}

void TShowRationsZeroQuantityForm::DeleteListed()
{
    if (IsEmpty())
        return;
    // The listed copies supply the IDs; the deletion itself works on the project's records.
    std::vector<int> ids;
    for (const TKvRationRecord& row : Rows())
        ids.push_back(row.ID());

    const TKvWaitCursor wait;
    // Opened before the deletion so that all of it is undone as one step. A deletion that changes
    // nothing leaves no step behind.
    UndoStep step(Frame().Project().OpManager(), u"清理数量为0的定额"_s);
    Frame().Project().RationData().DeleteZeroRations(ids);
    step.CancelIfEmpty();
    ShowRows({});
}

} // namespace kovalt
