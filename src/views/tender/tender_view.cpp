#include "views/tender/tender_view.h"

#include "controls/adapters/tree_adapter.h"
#include "data/history/operation_manager.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/tender/tender_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/pane_layout.h"
#include "views/common/tree_step_adapter.h"
#include "views/tender/adjust_xs_dialog.h"
#include "views/tender/fee_tender_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovalt {

namespace {

constexpr QColor kChapterColor(196, 202, 251);
constexpr int kTitleRows = 2;
constexpr int kTickCol = 0;
constexpr auto kRight = Qt::AlignRight;
constexpr auto kCheck = TlmGridEditType::lgeCheckBox;
constexpr int kCoefficientBoxWidth = 60;

constexpr GridColumn kColumns[] = {
    {.field = "Ticked", .title = u"选择", .width = 36, .edit = kCheck},
    {.field = "Code", .title = u"清单编号", .width = 160, .readOnly = true},
    {.field = "B_Code", .title = u"清单子目号", .width = 80, .readOnly = true, .visible = false},
    {.field = "Name", .title = u"名称", .width = 172, .readOnly = true},
    {.field = "Units", .title = u"单位", .width = 44, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Quantity", .title = u"工程量", .width = 76, .align = kRight, .readOnly = true},
    {.field = "DesignQuantity", .title = u"设计数量|数量1", .align = kRight, .readOnly = true, .visible = false},
    {.field = "DesignQuantity2", .title = u"设计数量|数量2", .align = kRight, .readOnly = true, .visible = false},
    {.field = "UnitPrice", .title = u"初始报价|综合单价", .width = 76, .align = kRight, .readOnly = true},
    {.field = "DesignPrice", .title = u"初始报价|经济指标", .align = kRight, .readOnly = true, .visible = false},
    {.field = "TotalPrice", .title = u"初始报价|金额", .width = 92, .align = kRight, .readOnly = true},
    {.field = "TenderTargetUnitPrice", .title = u"反向目标|综合单价", .width = 76, .align = kRight},
    {.field = "TenderTargetPrice", .title = u"反向目标|金额", .width = 92, .align = kRight},
    {.field = "TenderUnitPrice", .title = u"调整后报价|综合单价", .width = 76, .align = kRight, .readOnly = true},
    {.field = "TenderDesignPrice",
     .title = u"调整后报价|经济指标",
     .align = kRight,
     .readOnly = true,
     .visible = false},
    {.field = "TenderTotalPrice", .title = u"调整后报价|金额", .width = 92, .align = kRight, .readOnly = true},
    {.field = "StandardPrice", .title = u"限价", .align = kRight, .readOnly = true, .visible = false},
    {.field = "CapsPrice", .title = u"上限", .align = kRight, .readOnly = true, .visible = false},
    {.field = "LowerPrice", .title = u"下限", .align = kRight, .readOnly = true, .visible = false},
    {.field = "IsTender_Labour", .title = u"消耗量乘系数调整|人工", .width = 24, .edit = kCheck, .acrossCols = u"6|2"},
    {.field = "XS_Labour", .title = u"消耗量乘系数调整|人工", .width = 44, .align = kRight},
    {.field = "IsTender_Material",
     .title = u"消耗量乘系数调整|材料",
     .width = 24,
     .edit = kCheck,
     .acrossCols = u"0|2"},
    {.field = "XS_Material", .title = u"消耗量乘系数调整|材料", .width = 44, .align = kRight},
    {.field = "IsTender_Machine", .title = u"消耗量乘系数调整|机械", .width = 24, .edit = kCheck, .acrossCols = u"0|2"},
    {.field = "XS_Machine", .title = u"消耗量乘系数调整|机械", .width = 44, .align = kRight},
    {.field = "IsCreatePriceAnalysis", .title = u"单价分析", .width = 60, .edit = kCheck},
};

QString CoefficientText(double coefficient)
{
    return FormatFloat(u"0.00##", coefficient);
}

QLineEdit* MakeCoefficientBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFixedWidth(kCoefficientBoxWidth);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TKvTenderView::TKvTenderView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
{
    CreateGrid();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(CreateTopBar());
    layout->addWidget(m_grid, 1);
    setFocusProxy(m_grid);
    ShowCoefficients();
    Project().Tender().OnRatesChanged = [view = QPointer(this)] {
        if (view)
            view->ShowCoefficients();
    };
}

QWidget* TKvTenderView::CreateTopBar()
{
    QToolBar* bar = MakePaneBar();
    Frame().Commands().Fill(*bar, {u"actnClearXS", u"actnSetXSInBatches", u"actnSetFeeAndPriceXS", kSeparator,
                                   u"actnReverseTender", u"actnForwardTender"});
    AddStretch(*bar);
    m_feeCoefficient = MakeCoefficientBox(u"edtFeeTenderXS"_s);
    m_priceCoefficient = MakeCoefficientBox(u"edtGLJPriceXS"_s);
    bar->addWidget(new QLabel(u"费率调整系数:"_s));
    bar->addWidget(m_feeCoefficient);
    bar->addWidget(new QLabel(u" 单价调整系数:"_s));
    bar->addWidget(m_priceCoefficient);
    return bar;
}

void TKvTenderView::CreateGrid()
{
    m_grid = new TWQGrid(this);
    m_grid->setObjectName(u"zgTenderBills"_s);
    m_grid->SetFixedColCount(0);
    m_grid->SetFixedRowCount(kTitleRows);

    m_adapter = new TreeStepAdapter(Project(), u"修改调价"_s, this);
    m_adapter->SetOptions(aoAllowEdit);
    m_adapter->SetTreeOptions({});
    m_adapter->SetOption(aoAutoInsert, false);
    m_adapter->SetExtendRowCount(0);
    m_adapter->Bind(*m_grid, kColumns);
    m_adapter->SetTreeCellCol(m_adapter->GridColOfField(u"Code"));
    m_adapter->SetTopLevelBold(true);

    m_grid->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (const TKvBillsItem* bill = cell.x() == kTickCol ? BillAtRow(cell.y()) : nullptr)
            text = BoolToCellText(IsTicked(bill->ID()));
    };
    m_grid->OnSetCellText = [this](QPoint cell, QString& text) {
        if (const TKvBillsItem* bill = cell.x() == kTickCol ? BillAtRow(cell.y()) : nullptr)
            Tick(*bill, CellTextToBool(text));
    };
    m_grid->OnCellGetColor = [this](QPoint cell, QColor& color) { ColorCell(cell, color); };
    // So that a width the user has dragged outlasts leaving the page.
    m_grid->OnColWidthChange = [this](int col, int width) {
        if (TlmGridColumn* column = m_adapter->ColumnAtGridCol(col))
            column->SetWidth(width);
    };
    Frame().Commands().AttachMenu(
        *m_grid, {u"actnGridCopy", u"actnGridCut", u"actnGridPaste", kSeparator, u"actnGridSelectAll"});
}

// The tender tree is a tree of its own over the bills, so its rows find their bills by ID.
const TKvBillsItem* TKvTenderView::BillAtRow(int row) const
{
    const TlmIDTreeNode* node = m_adapter->NodeAtRow(row);
    return node ? Project().BillsTree().FindItem(node->ID()) : nullptr;
}

void TKvTenderView::ColorCell(QPoint cell, QColor& color) const
{
    if (const TKvBillsItem* bill = BillAtRow(cell.y()); bill && bill->ParentID() == FixedBill::Chapters)
        color = kChapterColor;
}

void TKvTenderView::SetActive(bool active)
{
    TKvTenderData& tender = Project().Tender();
    if (!active) {
        m_adapter->SetIDTree(nullptr);
        return;
    }
    tender.ApplyDisplayFormats();
    m_adapter->SetIDTree(&tender.Tree());
    ShowCoefficients();
}

void TKvTenderView::ShowCoefficients()
{
    const TKvProjProperty& property = Project().Property();
    m_feeCoefficient->setText(CoefficientText(property.GetFeeTenderXS()));
    m_priceCoefficient->setText(CoefficientText(property.GetGLJPriceXS()));
}

void TKvTenderView::Tick(const TKvBillsItem& bill, bool ticked)
{
    TickBranch(m_ticked, bill, ticked);
    m_grid->InvalidateAll();
}

std::vector<int> TKvTenderView::TickedBills() const
{
    std::vector<int> ids;
    for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
        if (m_ticked.contains(bill->ID()))
            ids.push_back(bill->ID());
    }
    return ids;
}

void TKvTenderView::ClearCoefficients()
{
    Project().Tender().ClearCoefficients();
    AfterCommand();
}

void TKvTenderView::SetXSInBatches()
{
    const auto batch = ShowAdjustXSDialog({}, this);
    if (!batch)
        return;
    const std::vector<int> ticked = TickedBills();
    // With nothing ticked, only "选择所有清单项目" reaches any bill.
    if (batch->allBills || !ticked.empty())
        Project().Tender().SetCoefficientsInBatches(batch->coefficients, batch->allBills ? std::vector<int>() : ticked);
    AfterCommand();
}

void TKvTenderView::SetFeeAndPriceXS()
{
    TSetFeeTenderForm dialog(Project(), this);
    dialog.exec();
    AfterCommand();
}

void TKvTenderView::ReverseAdjust()
{
    Project().Tender().ReverseAdjust();
    AfterCommand();
}

void TKvTenderView::ForwardAdjust()
{
    Project().Tender().ForwardAdjust();
    AfterCommand();
}

void TKvTenderView::AfterCommand()
{
    m_grid->InvalidateAll();
    m_grid->setFocus();
}

} // namespace kovalt
