/*
 * Fixed column layouts of the compare window, one constant table per mode, and the caption that
 * goes with each mode. The window asks for both by its mode and binds the returned span to its
 * grid adapter, so nothing here depends on loaded files. The field names are the link to the rest:
 * the adapter fetches cells by them, and the window looks some of them up by text to colour, move,
 * stretch or retitle columns. A renamed field therefore has to change there as well.
 */
#include "views/gather/compare/compare_window_columns.h"

#include "platform/strings.h"

namespace kovalt {
namespace {

// Set by hand on the quantity and economic index columns, which name no `digits` kind. Columns
// that do name one leave their alignment unset.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// A `|` in a title separates header rows: `原报|数量` has 原报 in the upper row and 数量 in the lower. The
// group name is written only at the group's first column, and its followers start with a bare `|`,
// as in `|金额`. The two 增减 columns stand before the 审核 group, which matches the window's check
// boxes as they start out, so no rearranging is needed when the window opens. `ArrangeDifferences`
// finds them, and `CompareQuantity`, by field name.
constexpr GridColumn kBillsColumns[] = {
    {.field = "Code", .title = u"编号", .width = 90, .readOnly = true},
    {.field = "B_Code", .title = u"清单编号", .width = 80, .readOnly = true, .visible = false},
    {.field = "Name", .title = u"名称", .width = 200, .readOnly = true},
    {.field = "Units", .title = u"单位", .width = 55, .align = kCentre, .readOnly = true},
    {.field = "SourceQuantity", .title = u"原报|数量", .width = 70, .align = kRight, .readOnly = true},
    {.field = "SourcePrice", .title = u"|金额", .width = 95, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "SourceEcoLine", .title = u"|技术经济指标", .width = 80, .align = kRight, .readOnly = true},
    {.field = "DifferQuantity", .title = u"增减|数量", .width = 70, .align = kRight, .readOnly = true},
    {.field = "DifferPrice", .title = u"|金额", .width = 95, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "CompareQuantity", .title = u"审核|数量", .width = 70, .align = kRight, .readOnly = true},
    {.field = "ComparePrice", .title = u"|金额", .width = 95, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "CompareEcoLine", .title = u"|技术经济指标", .width = 80, .align = kRight, .readOnly = true},
};

// Each of the three groups repeats quantity, unit price, total and weight in the same order and
// widths: 70 + 75 + 90 + 55 = 290, so 870 for the three. With the visible leading columns, 90 +
// 200 + 60 = 350, the grid comes to 1220. The weight columns use the digits of unit prices, so a
// change to that kind shows in both.
constexpr GridColumn kWeightColumns[] = {
    {.field = "Code", .title = u"编号", .width = 90, .readOnly = true},
    {.field = "B_Code", .title = u"清单编号", .width = 80, .readOnly = true, .visible = false},
    {.field = "Name", .title = u"名称", .width = 200, .readOnly = true},
    {.field = "Units", .title = u"单位", .width = 60, .align = kCentre, .readOnly = true},
    {.field = "SourceQuantity", .title = u"原报|数量", .width = 70, .align = kRight, .readOnly = true},
    {.field = "SourceUnitPrice", .title = u"|单价", .width = 75, .digits = Digit::UnitPrice, .readOnly = true},
    {.field = "SourcePrice", .title = u"|金额", .width = 90, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "SourceProportion", .title = u"|权重", .width = 55, .digits = Digit::UnitPrice, .readOnly = true},
    {.field = "DifferQuantity", .title = u"对比|数量", .width = 70, .align = kRight, .readOnly = true},
    {.field = "DifferUnitPrice", .title = u"|单价", .width = 75, .digits = Digit::UnitPrice, .readOnly = true},
    {.field = "DifferPrice", .title = u"|金额", .width = 90, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "DifferProportion", .title = u"|权重", .width = 55, .digits = Digit::UnitPrice, .readOnly = true},
    {.field = "CompareQuantity", .title = u"审核|数量", .width = 70, .align = kRight, .readOnly = true},
    {.field = "CompareUnitPrice", .title = u"|单价", .width = 75, .digits = Digit::UnitPrice, .readOnly = true},
    {.field = "ComparePrice", .title = u"|金额", .width = 90, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "CompareProportion", .title = u"|权重", .width = 55, .digits = Digit::UnitPrice, .readOnly = true},
};

// The first column of each side's group carries the group's two header rows, which the window fills in once the
// side's totals are known.
constexpr GridColumn kMaterialColumns[] = {
    {.field = "CodeSN", .title = u"", .width = 0, .readOnly = true, .visible = false},
    {.field = "Code", .title = u"代号", .width = 60, .readOnly = true},
    {.field = "Name", .title = u"材料名称", .width = 130, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 45, .align = kCentre, .readOnly = true},
    {.field = "SourceAmount",
     .title = u"原报||数量",
     .width = 75,
     .digits = Digit::GLJQuantity,
     .readOnly = true,
     .acrossCols = u"5|5"},
    {.field = "SourceBudgetPrice", .title = u"||单价", .width = 65, .digits = Digit::BudgetPrice, .readOnly = true},
    {.field = "SourcePrice", .title = u"||金额", .width = 85, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "SourceMatePercent",
     .title = u"||占材料费(%)",
     .width = 88,
     .digits = Digit::UnitPrice,
     .readOnly = true},
    {.field = "SourceBuildPercent",
     .title = u"||占建安费(%)",
     .width = 88,
     .digits = Digit::UnitPrice,
     .readOnly = true},
    {.field = "DifferAmount",
     .title = u"对比||数量",
     .width = 75,
     .digits = Digit::GLJQuantity,
     .readOnly = true,
     .acrossCols = u"5|5"},
    {.field = "DifferBudgetPrice", .title = u"||单价", .width = 65, .digits = Digit::BudgetPrice, .readOnly = true},
    {.field = "DifferPrice", .title = u"||金额", .width = 85, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "DifferMatePercent",
     .title = u"||占材料费(%)",
     .width = 88,
     .digits = Digit::UnitPrice,
     .readOnly = true},
    {.field = "DifferBuildPercent",
     .title = u"||占建安费(%)",
     .width = 88,
     .digits = Digit::UnitPrice,
     .readOnly = true},
    {.field = "CompareAmount",
     .title = u"审核||数量",
     .width = 75,
     .digits = Digit::GLJQuantity,
     .readOnly = true,
     .acrossCols = u"5|5"},
    {.field = "CompareBudgetPrice", .title = u"||单价", .width = 65, .digits = Digit::BudgetPrice, .readOnly = true},
    {.field = "ComparePrice", .title = u"||金额", .width = 85, .digits = Digit::TotalPrice, .readOnly = true},
    {.field = "CompareMatePercent",
     .title = u"||占材料费(%)",
     .width = 88,
     .digits = Digit::UnitPrice,
     .readOnly = true},
    {.field = "CompareBuildPercent",
     .title = u"||占建安费(%)",
     .width = 88,
     .digits = Digit::UnitPrice,
     .readOnly = true},
};

// A flat list with single-row titles, since each row describes one finding and not two sides with
// figures. `CompResult` is the column that the window stretches over its free room. `ID` is bound
// but hidden.
constexpr GridColumn kChangeColumns[] = {
    {.field = "Kind", .title = u"分类", .width = 70, .align = kCentre, .readOnly = true},
    {.field = "Object", .title = u"名称", .width = 200, .readOnly = true},
    {.field = "CompResult", .title = u"审核结果", .width = 320, .readOnly = true},
    {.field = "BelongBill", .title = u"所属清单", .width = 170, .readOnly = true},
    {.field = "BelongRation", .title = u"所属定额", .width = 170, .readOnly = true},
    {.field = "ID", .title = u"ID", .width = 40, .readOnly = true, .visible = false},
};

} // namespace

// The span points into constant tables that last as long as the program, so the caller may keep it
// without copying the columns.
std::span<const GridColumn> CompareWindowColumns(CompareWindowMode mode)
{
    // Without a default branch, a compiler that checks enum switches can report a mode that was
    // added but not handled here.
    switch (mode) {
    case CompareWindowMode::Bills:
        return kBillsColumns;
    case CompareWindowMode::Weights:
        return kWeightColumns;
    case CompareWindowMode::Materials:
        return kMaterialColumns;
    case CompareWindowMode::Changes:
        return kChangeColumns;
    }
    // Reached only by a value that names no mode. The numbers are not contiguous: 3 and 4 lie
    // between `Materials` (2) and `Changes` (5), and a cast from either ends here with no columns.
    return {};
}

// Has to cover the same modes as `CompareWindowColumns`; a number without a mode gives an empty
// caption.
QString CompareWindowCaption(CompareWindowMode mode)
{
    switch (mode) {
    case CompareWindowMode::Bills:
        return u"审核/比较表"_s;
    case CompareWindowMode::Weights:
        return u"概（预）算项目权重对比"_s;
    case CompareWindowMode::Materials:
        return u"主要材料费用权重对比"_s;
    case CompareWindowMode::Changes:
        return u"原报数据审核表"_s;
    }
    return {};
}

} // namespace kovalt
