#pragma once

namespace kovalt {

class TKvBillsItem;

/// Where a bill's remark came from. The program writes it for a bill priced by an expression: a formula's remark is
/// the formula with the figures of the bills it names filled in, a plain expression's remark repeats the expression.
enum class RemarkSource { Typed, Formula, AmountExpression };

/// The calculation leaves the loan interest's remark alone, since it describes the loans.
bool CalculationWritesRemark(int billId);

RemarkSource SourceOfRemark(const TKvBillsItem& bill);

/// Whether a tender's copy for the bidders keeps the remark: not where it spells out the owner's figures that the
/// copy leaves out. A formula names the owner's totals; a plain expression only the bill's own amount.
bool RemarkGoesToBidders(const TKvBillsItem& bill, bool amountHandedOver);

} // namespace kovalt
