#pragma once

#include "model/formulas/exprs_data.h"
#include "model/rations/ration_record.h"

// What the rules for the quantities of rows have in common.

namespace kovalt {

class TKvBillsItem;

/// In an expression, the quantity of the row's bill.
inline constexpr QStringView kBillQuantityWord = u"QDL";
inline constexpr int kCoefficientDigits = 5;

/// The 10 of "10m3"; 1 for a unit that does not begin with a number.
double UnitMultiple(QStringView unit);
/// How many of the bill's units one of the row's is. Without a bill, the row's multiple.
double UnitRatioTo(const TKvRationRecord& row, const TKvBillsItem* bill);
/// How much of the row one unit of the bill holds; 1 while the bill has no quantity.
double ContentCoefficient(const TKvRationRecord& row, double quantity, const TKvBillsItem* bill);

bool MentionsBillQuantity(const QString& expression);
/// Written out in full, without an exponent.
QString NumberInExpression(double number);
/// The quantity goes in brackets, so that its sign cannot change the meaning.
QString WithBillQuantity(QString expression, double billQuantity);

inline ExprKey ExprKeyOf(const TKvRationRecord& row, ExprKind kind)
{
    return {row.IsRation() ? ExprOwner::Ration : ExprOwner::Item, kind, row.ID()};
}

} // namespace kovalt
