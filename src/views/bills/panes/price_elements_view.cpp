/*
 * Lays out the fee columns for the current bill and binds them; the base class triggers the
 * gathering.
 */
#include "views/bills/panes/price_elements_view.h"

#include "controls/adapters/columns/grid_column.h"

namespace kovalt {

namespace {

// Gives the fee columns one width and the project's decimals for ration fees, and makes them
// read-only because they show sums.
constexpr GridColumn Fee(const char* field, QStringView title)
{
    return {.field = field, .title = title, .width = 100, .digits = Digit::RationFees, .readOnly = true};
}

constexpr GridColumn kColumns[] = {
    Fee("LabourFee", u"直接费|人工"),
    Fee("MaterialFee", u"|材料"),
    Fee("MachineFee", u"|机械"),
    Fee("DirectFee", u"|合计"),
    Fee("RationDirectFee", u"定额直接费"),
    Fee("OtherDirectFee", u"措施费"),
    Fee("ManageFee", u"企业管理费"),
    Fee("LocaleFee", u"规费"),
    Fee("Profit", u"利润"),
    Fee("Tax", u"税金"),
};

} // namespace

TKvFrmBillsPrcElementView::TKvFrmBillsPrcElementView(ProjectFrame& frame, QWidget* parent)
    : CurrentBillPane(frame, parent)
{
    Bind(kColumns, m_elements.View());
}

} // namespace kovalt
