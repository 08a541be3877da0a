#pragma once

#include <QStringView>

#include <span>

namespace kovalt {

/// A fee of a ration or a bill as the interchange formats carry it: the column that holds it, its code in the data
/// standard, its caption and the code in braces that formulas use.
struct CostItem
{
    QStringView fee;
    QStringView code;
    QStringView caption;
    QStringView braced;
};

/// The fourteen fees, labour first, building and installation cost last.
std::span<const CostItem> CostItems();

/// The fourteen fee columns, then the same with the prefix "Tender": 28 names that are columns of RationCalcList and
/// fee values of a bill alike.
std::span<const QStringView> FeeFieldNames();

/// A part of a machine's shift price: the column of the machine price table and its number in the data standard,
/// which for the variable costs is the resource's code.
struct MachineCostItem
{
    QStringView column;
    QStringView number;
    QStringView caption;
};

std::span<const MachineCostItem> MachineFixedCostItems();
std::span<const MachineCostItem> MachineVariableCostItems();

} // namespace kovalt
