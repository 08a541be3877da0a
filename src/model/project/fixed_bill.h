#pragma once

// The bills that every project starts with have IDs that calculations, reports and exchange formats rely on.
// One ID can mean different things in a bills project and in a budget.
namespace kovalt::FixedBill {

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

// In every other project.
inline constexpr int BuildingWorks = 1;
inline constexpr int BudgetGrandTotal = 8;

} // namespace kovalt::FixedBill
