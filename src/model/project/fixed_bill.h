#pragma once

// The bills that every project starts with have IDs that calculations, reports and exchange formats rely on.
// One ID can mean different things in a bills project and in a budget.
namespace kovalt::FixedBill {

/// The bills that the user adds have higher ones.
inline constexpr int HighestID = 99;

// In a bills project.
inline constexpr int Chapters = 1;
inline constexpr int SpecialInterim = 2;
inline constexpr int ChaptersLessInterim = 3;
inline constexpr int DayWork = 4;
inline constexpr int DayWorkLabour = 5;
inline constexpr int DayWorkMaterial = 6;
inline constexpr int DayWorkMachine = 7;
inline constexpr int ProvisionalSum = 8;
inline constexpr int GrandTotal = 9;

constexpr bool IsDayWorkKind(int id)
{
    return id >= DayWorkLabour && id <= DayWorkMachine;
}

// In every other project.
inline constexpr int BuildingWorks = 1;
inline constexpr int Land = 2;
inline constexpr int OtherCosts = 3;
inline constexpr int Reserve = 4;
inline constexpr int FourParts = 5;
inline constexpr int LoanInterest = 6;
inline constexpr int AddedCosts = 7;
inline constexpr int BudgetGrandTotal = 8;
inline constexpr int BasicReserve = 9;
inline constexpr int SpecialFees = 10;
inline constexpr int PriceReserve = 11;
inline constexpr int SafetyFee = 15;
inline constexpr int SiteConstruction = 16;
inline constexpr int PreliminaryWork = 21;

} // namespace kovalt::FixedBill
