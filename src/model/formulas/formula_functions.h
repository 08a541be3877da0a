#pragma once

#include "model/project/project_type.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

/// What a formula refers to with a number from 500 to 999. Every other number is the ID of a bill.
namespace Function {

inline constexpr int First = 500;
inline constexpr int Last = 999;

inline constexpr int BuildingCost = 500;
inline constexpr int SafetyFeeBase = 501;
inline constexpr int BuildingCostLessEquipment = 502;
inline constexpr int RationBuildingCost = 504;
inline constexpr int RationBuildingCostLessSpecial = 505;
inline constexpr int DirectFee = 506;
inline constexpr int RationDirectFee = 507;
inline constexpr int LabourDays = 508;
inline constexpr int TrialRunFee = 509;
inline constexpr int PriceRiseReserve = 510;
inline constexpr int LoanInterest = 511;
inline constexpr int LoanBaseTotalCost = 512;
inline constexpr int LoanBaseParts = 513;
inline constexpr int FirstThreeParts = 514;
inline constexpr int ReserveLessBasic = 515;
inline constexpr int EquipmentFee = 516;
inline constexpr int DemolitionFee = 517;
inline constexpr int SpecialAssessFee = 518;
inline constexpr int TemporaryFacilities = 519;
inline constexpr int Electricity = 520;
inline constexpr int SpecialInterim = 521;
inline constexpr int OutsideChapter100 = 522;
inline constexpr int BillsRationBuildingCost = 523;
inline constexpr int SiteConstructionFee = 581;
inline constexpr int OwnerManagementFee = 582;
inline constexpr int InformationFee = 583;
inline constexpr int SupervisionFee = 584;
inline constexpr int DesignReviewFee = 585;
inline constexpr int PreliminaryWorkFee = 586;
inline constexpr int CodedBills = 601;
inline constexpr int CodedBillsOutside100 = 602;
inline constexpr int CodedSpecialInterim = 603;
inline constexpr int DirectWorkFee = 606;
inline constexpr int DirectWorkFee2 = 607;
inline constexpr int GreeningSubsidy = 609;
inline constexpr int ProfitRate = 611;
inline constexpr int TaxRate = 612;
inline constexpr int CodedBillsLessEquipment = 613;

} // namespace Function

constexpr bool IsFunctionNumber(int number)
{
    return number >= Function::First && number <= Function::Last;
}

struct NamedFunction
{
    int number;
    QStringView name;
};

/// Those that can be typed in braces in such a project, in the order in which they are offered.
std::vector<NamedFunction> NamedFunctions(ProjectType type);
/// Those of them that the formula editor lists.
std::vector<NamedFunction> OfferedFunctions(ProjectType type);
std::optional<int> FunctionNumberOf(ProjectType type, QStringView name);
std::optional<QString> FunctionNameOf(ProjectType type, int number);

} // namespace kovalt
