/*
 * Builds the starting columns of the bills grid from one constant table. BillsColumns works on a
 * copy and adjusts titles, visibility and write protection, first by the kind of project and then
 * by its properties. The entries keep their order from the table to the result, and the
 * adjustments find them by field name. The bills view binds the result to its grid and shows or
 * hides some of these columns later on.
 */
#include "views/bills/bills_columns.h"

#include "model/project/project.h"
#include "model/project/project_properties.h"

#include <algorithm>

namespace kovalt {

namespace {

using enum TlmGridEditType;
using Fields = std::initializer_list<std::string_view>;

constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

// clang-format off
constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"预算项目节(长)", .width = 180},
    {.field = "B_Code", .title = u"清单子目号", .width = 85},
    {.field = "Name", .title = u"名称", .width = 240},
    {.field = "Units", .title = u"单位", .width = 70, .align = kCentre, .edit = lgeComboBox},
    {.field = "Quantity", .title = u"清单数量", .width = 90, .align = kRight},
    {.field = "DesignQuantity", .title = u"设计数量|数量1", .width = 90, .align = kRight},
    {.field = "DesignQuantity2", .title = u"设计数量|数量2", .width = 70, .align = kRight},
    {.field = "UnitPrice", .title = u"清单单价", .width = 90, .align = kRight},
    {.field = "DesignPrice", .title = u"经济指标", .width = 100, .align = kRight},
    {.field = "TotalPrice", .title = u"金额 (F)", .width = 120, .align = kRight, .edit = lgeEllipsisBtn},
    {.field = "TenderUnitPrice", .title = u"报价单价", .width = 90, .align = kRight, .visible = false},
    {.field = "TenderTotalPrice", .title = u"报价金额", .width = 110, .align = kRight, .visible = false},
    {.field = "StandardPrice", .title = u"限价", .width = 80, .align = kRight, .visible = false},
    {.field = "CapsPrice", .title = u"上限", .width = 80, .align = kRight, .readOnly = true, .visible = false},
    {.field = "LowerPrice", .title = u"下限", .width = 80, .align = kRight, .readOnly = true, .visible = false},
    {.field = "MemoStr", .title = u"备注", .width = 150},
    {.field = "LimitedPrice", .title = u"参照单价", .width = 70, .align = kRight},
    {.field = "SourceQuantity", .title = u"对照项目|数量", .width = 70, .align = kRight, .readOnly = true, .visible = false},
    {.field = "SourceUnitPrice", .title = u"|单价", .width = 70, .align = kRight, .readOnly = true, .visible = false},
    {.field = "QuantityPercent", .title = u"|数量增减(%)", .width = 90, .align = kRight, .readOnly = true, .visible = false},
    {.field = "UnitPricePercent", .title = u"|单价增减(%)", .width = 90, .align = kRight, .readOnly = true, .visible = false},
    {.field = "IsCreatePriceAnalysis", .title = u"单价分析", .width = 40, .align = kCentre, .edit = lgeCheckBox},
    {.field = "IsSpecialInterim", .title = u"专项暂定", .width = 26, .align = kCentre, .edit = lgeCheckBox, .acrossCols = u"2"},
    {.field = "InterimType", .title = u"专项暂定", .width = 80, .edit = lgeComboBox},
    {.field = "IsNonparticipation", .title = u"不分摊不调价", .width = 55, .align = kCentre, .edit = lgeCheckBox, .visible = false},
    {.field = "Locked", .title = u"锁定", .width = 45, .align = kCentre, .edit = lgeCheckBox},
    {.field = "EnglishName", .title = u"英文名称", .width = 150, .visible = false},
    {.field = "EnglishUnits", .title = u"英文单位", .width = 70, .visible = false},
    {.field = "IsQDYS", .title = u"清单预算标记", .width = 55, .align = kCentre, .edit = lgeCheckBox, .visible = false},
};
// clang-format on

} // namespace

// A project that is neither a bills project nor a budget keeps the titles of the table, and its
// visibility too except for LimitedPrice, which always follows the project's property.
std::vector<GridColumn> BillsColumns(const TKvProject& project)
{
    std::vector<GridColumn> columns(std::begin(kColumns), std::end(kColumns));
    // Sets one flag, chosen by a pointer to member, on the columns whose field is listed. A name
    // that matches no column is passed over silently, so renaming a field in the table means
    // renaming it here too.
    const auto set = [&columns](Fields fields, bool GridColumn::*flag, bool value) {
        for (GridColumn& column : columns) {
            if (std::ranges::count(fields, std::string_view(column.field)) > 0)
                column.*flag = value;
        }
    };
    // front() is the Code column only while that entry leads the table; an entry put before it
    // would receive the new title instead.
    if (project.IsBillsProject()) {
        columns.front().title = u"清单编号";
        set({"B_Code", "DesignQuantity", "DesignQuantity2", "DesignPrice"}, &GridColumn::visible, false);
    } else if (project.IsBudgetType()) {
        // A budget hides the bill number, quantity and unit price along with price analysis and
        // the interim columns. It keeps the design quantities and 经济指标, which a bills project
        // hides.
        columns.front().title = u"编号";
        set({"B_Code", "Quantity", "UnitPrice", "IsCreatePriceAnalysis", "IsSpecialInterim", "InterimType"},
            &GridColumn::visible, false);
    }
    set({"LimitedPrice"}, &GridColumn::visible, project.Property().GetDisLimitedPrice());
    set({"Code", "Name", "Units", "Quantity"}, &GridColumn::readOnly, project.Property().IsFixedBillsFile());
    // By now the properties have overridden the table for each kind of project: with a fixed bills
    // file Code, Name, Units and Quantity are read-only, while UnitPrice stays open, matching what
    // BillsClipboard::AllowsChange permits.
    return columns;
}

} // namespace kovalt
