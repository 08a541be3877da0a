/*
 * Binds the grid of the current bill's resources to its columns; the base class decides when
 * Gather refills them. The budget price is the one column that can be edited, and both price
 * columns take their decimals from the project's digit settings.
 */
#include "views/bills/panes/bills_glj_view.h"

#include "controls/adapters/columns/grid_column.h"

namespace kovalt {

namespace {

constexpr auto kCheckBox = TlmGridEditType::lgeCheckBox;

constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 80, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 220, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 50, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Amount", .title = u"消耗量", .width = 100, .align = Qt::AlignRight, .readOnly = true},
    {.field = "BasePrice", .title = u"定额价", .width = 80, .digits = Digit::BudgetPrice, .readOnly = true},
    {.field = "BudgetPrice", .title = u"预算价", .width = 80, .digits = Digit::BudgetPrice},
    {.field = "Specs", .title = u"型号规格", .width = 150, .readOnly = true},
    {.field = "Main", .title = u"主材", .width = 45, .align = Qt::AlignHCenter, .edit = kCheckBox, .readOnly = true},
    {.field = "New", .title = u"新工料", .width = 55, .align = Qt::AlignHCenter, .edit = kCheckBox, .readOnly = true},
    {.field = "CalculateType", .title = u"材料子类", .width = 110, .readOnly = true},
};

} // namespace

TKvFrmBillsGLJView::TKvFrmBillsGLJView(ProjectFrame& frame, QWidget* parent)
    : CurrentBillPane(frame, parent)
    , m_resources(Project())
{
    // The consumption has no digits entry among the columns, so its format is fixed here: 1.5
    // shows as 1.500.
    m_resources.View().FindColumn(u"Amount")->SetDisplayFormat(QStringLiteral("0.000"));
    // Binding only attaches the view; rows arrive once the pane is activated.
    Bind(kColumns, m_resources.View());
}

} // namespace kovalt
