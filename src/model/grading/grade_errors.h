#pragma once

#include "platform/currency.h"

#include <QString>

namespace kovalt {

class TKvBillsItem;

/// What grading can find wrong with a bill. The numbers are those of the table `GradeErrorTexts`.
enum class GradeError {
    NewSection = 0,
    NewSubItem = 1,
    Name = 2,
    Unit = 3,
    QuantityMissing = 4,
    Quantity = 5,
    DesignQuantity1Missing = 6,
    DesignQuantity2Missing = 7,
    DesignQuantityPlace = 8,
    RepeatedLine = 9,
    MissingChildren = 10,
    MissingBefore = 11,
    MissingAfter = 12,
    TooDeep = 13,
    CodeCarriedOn = 14,
    UnitMissing = 15,
};

/// A section bill (预算项目节) has no sub-item code; a sub-item bill (清单子目) has one.
enum class GradeBillType { Neutral = 0, Section = 1, SubItem = 2 };

GradeBillType GradeTypeOf(const TKvBillsItem& bill);
bool IsMissingLines(GradeError kind);

/// The text of a kind; the missing-line kinds say how many lines.
QString GradeErrorText(GradeError kind, int count = 1);
/// Points lost, 0 or negative; the missing-line kinds lose one point per line.
Currency DeductionOf(GradeBillType type, GradeError kind, int count = 1);
/// What a bill is worth: 2 for a sub-item, 1.5 for a weighted section, 1 for any other section.
Currency StandardGradeOf(const QString& code, const QString& bCode);

/// A bill never loses more than it is worth: a deduction beyond the standard grade stops there.
Currency CapDeduction(Currency standardGrade, Currency deducted);
/// Adds the kind's deduction, never below the bill's standard grade, and its text to the bill's hints.
void AddGradeError(TKvBillsItem& bill, GradeBillType type, GradeError kind, int count = 1);
/// Takes out the first occurrence of a text with one "；" next to it.
QString RemoveHintText(const QString& hints, const QString& text);
/// `ErrorHint` with the text added after a "；".
QString AppendHintText(const QString& hints, const QString& text);

} // namespace kovalt
