/*
 * Holds the fixed vocabulary of fees and of machine shift price parts, and hands it out as
 * read-only spans. The accessors return views of constexpr arrays with static storage, so nothing
 * is copied and a span stays valid for the whole run. The two fee tables run in parallel: a
 * position in kCostItems is also the position of the same fee in kFeeFieldNames.
 */
#include "foundation/codes/cost_items.h"

namespace kovalt {
namespace {

constexpr CostItem kCostItems[] = {
    {u"LabourFee", u"RGF", u"人工费", u"{RGF}"},
    {u"MaterialFee", u"CLF", u"材料费", u"{CLF}"},
    {u"MachineFee", u"JXSYF", u"机械使用费", u"{JXSYF}"},
    {u"DirectFee", u"ZJF", u"直接费", u"{ZJF}"},
    {u"RationDirectFee", u"DEZJF", u"定额直接费", u"{DEZJF}"},
    {u"OtherDirectFee", u"CSF", u"措施费", u"{CSF}"},
    {u"OtherFee1", u"CSF1", u"措施费Ⅰ", u"{CSF1}"},
    {u"OtherFee2", u"CSF2", u"措施费Ⅱ", u"{CSF2}"},
    {u"ManageFee", u"QYGLF", u"企业管理费", u"{QYGLF}"},
    {u"LocaleFee", u"GF", u"规费", u"{GF}"},
    {u"Profit", u"LR", u"利润", u"{LR}"},
    {u"Tax", u"SJ", u"税金", u"{SJ}"},
    {u"RationBuildingFee", u"DEJAF", u"定额建筑安装工程费", u"{DEJAF}"},
    {u"BuildingFee", u"JAF", u"建筑安装工程费", u"{JAF}"},
};

// The second half repeats the order of the first, so the tender column of fee i stands at i + 14:
// DirectFee is at 3 and TenderDirectFee at 17.
constexpr QStringView kFeeFieldNames[] = {
    u"LabourFee",
    u"MaterialFee",
    u"MachineFee",
    u"DirectFee",
    u"RationDirectFee",
    u"OtherDirectFee",
    u"OtherFee1",
    u"OtherFee2",
    u"ManageFee",
    u"LocaleFee",
    u"Profit",
    u"Tax",
    u"RationBuildingFee",
    u"BuildingFee",
    u"TenderLabourFee",
    u"TenderMaterialFee",
    u"TenderMachineFee",
    u"TenderDirectFee",
    u"TenderRationDirectFee",
    u"TenderOtherDirectFee",
    u"TenderOtherFee1",
    u"TenderOtherFee2",
    u"TenderManageFee",
    u"TenderLocaleFee",
    u"TenderProfit",
    u"TenderTax",
    u"TenderRationBuildingFee",
    u"TenderBuildingFee",
};

constexpr MachineCostItem kFixedCosts[] = {
    {u"ZJ", u"0", u"折旧费"},
    {u"DXL", u"1", u"检修费"},
    {u"JCXL", u"2", u"维护费"},
    {u"AZFZ", u"3", u"安拆辅助费"},
};

constexpr MachineCostItem kVariableCosts[] = {
    {u"RG", u"1051001", u"机械工"},  {u"ZY", u"3003001", u"重油"},     {u"QY", u"3003002", u"汽油"},
    {u"CY", u"3003003", u"柴油"},    {u"Mei", u"3005001", u"煤"},      {u"Dian", u"3005002", u"电"},
    {u"Shui", u"3005004", u"水"},    {u"MC", u"4003007", u"木柴"},     {u"YHQ", u"3005005", u"液化气"},
    {u"TRQ", u"3006007", u"天燃气"}, {u"YLCC", u"8099100", u"车船税"},
};

// Catches a fee added to one table only, 14 * 2 against 28. It compares sizes, not names, so the
// order has to be kept by hand.
static_assert(std::size(kCostItems) * 2 == std::size(kFeeFieldNames));

} // namespace

std::span<const CostItem> CostItems()
{
    return kCostItems;
}

std::span<const QStringView> FeeFieldNames()
{
    return kFeeFieldNames;
}

std::span<const MachineCostItem> MachineFixedCostItems()
{
    return kFixedCosts;
}

std::span<const MachineCostItem> MachineVariableCostItems()
{
    return kVariableCosts;
}

} // namespace kovalt
