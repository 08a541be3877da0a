#pragma once

#include "platform/currency.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class TKvProject;

/// The quantity-price items of one resource, which 批量调整数量单价 edits together.
struct CountPriceRow
{
    QString key; // code, name, specs and unit
    std::optional<int> gljId;
    QString code;
    QString name;
    QString specs;
    QString unit;
    double quantity = 0; // of all its items
    // Those of its first item.
    Currency unitDirectFee;
    Currency rationUnitDirectFee;
    bool isCalcProfit = false;
    bool isCalcTax = false;
    /// A user's own resource, or none: its base price may be typed.
    bool baseEditable = false;
    /// One without a code, or a user's own: a first unit price becomes its base price too.
    bool baseFollows = false;
    /// Only what the user has changed is written back.
    bool modified = false;

    /// The base price of a user's own resource follows a first unit price.
    void SetUnitPrice(Currency price);
    void SetBasePrice(Currency price);
    void SetCalcProfit(bool on);
    void SetCalcTax(bool on);
};

/// Ordered by code, name, specs and unit.
std::vector<CountPriceRow> ListCountPriceRows(const TKvProject& project);

/// Writes the changed rows into every item of their resource, as one undo step "批量调整数量单价", and then works the
/// bills out once. Nothing asks whether base prices follow, and without a change nothing happens.
void ApplyCountPriceRows(TKvProject& project, std::span<const CountPriceRow> rows);

} // namespace kovalt
