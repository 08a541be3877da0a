/*
 * Translates between the numbers of functions and the names that stand for them, by type of
 * project. NamedFunctions picks the table, and the two lookups search its result, so a name and
 * its number are known in just the same projects. OfferedFunctions only shortens the list for
 * display.
 */
#include "model/formulas/formula_functions.h"

#include "model/project/fixed_bill.h"

#include <span>

namespace kovalt {

namespace {

// One entry takes its number from FixedBill, so a caller can't take a named number to be one of
// Function.
constexpr NamedFunction kBillsFunctions[] = {
    {Function::BillsRationBuildingCost, u"定额建安费"},
    {Function::TemporaryFacilities, u"临时设施费"},
    {Function::Electricity, u"总用电量"},
    {Function::LabourDays, u"人工(含机械工)工日总数"},
    {Function::SpecialInterim, u"专项暂定金合计"},
    {FixedBill::Chapters, u"各章清单合计"},
    {Function::OutsideChapter100, u"100章以外清单合计"},
};

// A name may stand for different numbers in the two tables: 定额建安费 is 504 here but 523 in a bills
// project. Look it up with the right project type.
constexpr NamedFunction kBudgetFunctions[] = {
    {Function::BuildingCost, u"建安费"},
    {Function::SafetyFeeBase, u"建安费(安全生产费专用，含施工场地建设费)"},
    {Function::BuildingCostLessEquipment, u"建安费(不含设备费)"},
    {Function::RationBuildingCost, u"定额建安费"},
    {Function::RationBuildingCostLessSpecial, u"定额建安费(不含专项费用)"},
    {Function::LabourDays, u"人工(含机械工)工日总数"},
    {Function::FirstThreeParts, u"一二三部分合计"},
    {Function::SiteConstructionFee, u"施工场地建设费"},
    {Function::OwnerManagementFee, u"建设单位(业主)管理费"},
    {Function::InformationFee, u"建设项目信息化费"},
    {Function::SupervisionFee, u"工程监理费"},
    {Function::DesignReviewFee, u"设计文件审查费"},
    {Function::PreliminaryWorkFee, u"建设项目前期工作费"},
    {Function::TrialRunFee, u"联合试运转费"},
    {Function::EquipmentFee, u"设备购置费"},
    {Function::DemolitionFee, u"拆迁补偿费"},
    {Function::SpecialAssessFee, u"专项评价(估)费"},
    {Function::PriceRiseReserve, u"价差预备费"},
    {Function::LoanInterest, u"建设期贷款利息"},
};

bool IsForProposalsOnly(int number)
{
    // Relies on the three fees having adjoining numbers, 516 to 518. A number put between them
    // would be limited to proposals too.
    return number >= Function::EquipmentFee && number <= Function::SpecialAssessFee;
}

} // namespace

std::vector<NamedFunction> NamedFunctions(ProjectType type)
{
    if (type == ProjectType::Bills)
        return {std::begin(kBillsFunctions), std::end(kBillsFunctions)};
    std::vector<NamedFunction> functions;
    for (const NamedFunction& function : kBudgetFunctions) {
        // Type by type, 516 has a name in a proposal estimate, but in another budget it is skipped
        // and FunctionNameOf returns nothing for it.
        if (type == ProjectType::ProposalEstimate || !IsForProposalsOnly(function.number))
            functions.push_back(function);
    }
    return functions;
}

std::vector<NamedFunction> OfferedFunctions(ProjectType type)
{
    std::vector<NamedFunction> functions = NamedFunctions(type);
    // Hidden from the list only: FunctionNumberOf still finds 519 in a bills project, so a formula
    // that has the name keeps its meaning.
    std::erase_if(functions, [](const NamedFunction& each) { return each.number == Function::TemporaryFacilities; });
    return functions;
}

std::optional<int> FunctionNumberOf(ProjectType type, QStringView name)
{
    for (const NamedFunction& function : NamedFunctions(type)) {
        // The match is exact, down to brackets, full-width commas and spaces.
        if (function.name == name)
            return function.number;
    }
    return {};
}

std::optional<QString> FunctionNameOf(ProjectType type, int number)
{
    for (const NamedFunction& function : NamedFunctions(type)) {
        if (function.number == number)
            return function.name.toString();
    }
    return {};
}

} // namespace kovalt
